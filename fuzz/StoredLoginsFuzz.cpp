// libFuzzer target of the stored logins' property file
// (AuthDataProperties.json): the input is read as the file. A file that reads
// writes a text that reads back to the same text.
#include "AppFuzzSupport.h"

#include "login/AuthDataObjects.h"
#include "platform/JsonFileStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quantelo::fuzz::ensureApplication();
    const std::string folder = quantelo::fuzz::writeInput(data, size, "AuthDataProperties");
    const auto read = quantelo::readJsonFile<quantelo::AuthDataObjects>({}, folder, "AuthDataProperties");
    if (read.value) {
        const nlohmann::json written = *read.value;
        const nlohmann::json again = written.get<quantelo::AuthDataObjects>();
        if (again != written) {
            __builtin_trap();
        }
    }
    return 0;
}
