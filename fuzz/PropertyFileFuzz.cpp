// libFuzzer target of the property files (Settings.json and the other stored
// property lists) and their entry encoder: the input is read as such a file.
// A file that reads writes a text that reads back to the same text.
#include "AppFuzzSupport.h"

#include "platform/JsonFileStore.h"
#include "properties/model/PropertyObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using File = std::map<std::string, quantelo::PropertyObject>;
    quantelo::fuzz::ensureApplication();
    const std::string folder = quantelo::fuzz::writeInput(data, size, "Settings");
    const quantelo::JsonFileRead<File> read = quantelo::readJsonFile<File>({}, folder, "Settings");
    if (read.value) {
        const nlohmann::json written = *read.value;
        const nlohmann::json again = written.get<File>();
        if (again != written) {
            __builtin_trap();
        }
    }
    std::fflush(stdout);
    return 0;
}
