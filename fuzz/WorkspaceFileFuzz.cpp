// libFuzzer target of the workspace file (WorkspaceManager.json, read at
// logon): the input is read as the file. A file that reads writes a text that
// reads back to the same text.
#include "AppFuzzSupport.h"

#include "platform/JsonFileStore.h"
#include "workspace/records/WorkspaceManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quantelo::fuzz::ensureApplication();
    const std::string folder = quantelo::fuzz::writeInput(data, size, "WorkspaceManager");
    const auto read = quantelo::readJsonFile<quantelo::WorkspaceManager>({}, folder, "WorkspaceManager");
    if (read.value && !read.value->workspaces.empty()) {
        const nlohmann::json written = *read.value;
        const nlohmann::json again = written.get<quantelo::WorkspaceManager>();
        if (again != written) {
            __builtin_trap();
        }
    }
    return 0;
}
