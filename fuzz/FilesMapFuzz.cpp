// libFuzzer target of the history cache's index file ("<series>.map"): the
// input is written as the file and read. An index that reads writes a file
// that reads back to the same index.
#include "ScratchFolder.h"
#include "history/cache/FilesMap.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder() {
    static const quantelo::fuzz::ScratchFolder scratch("files-map");
    return scratch.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folder() / "series.map";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<quantelo::FilesMap> index = quantelo::FilesMap::read(file);
    if (index) {
        const std::filesystem::path copy = folder() / "copy.map";
        if (!index->write(copy)) {
            __builtin_trap();
        }
        const std::optional<quantelo::FilesMap> back = quantelo::FilesMap::read(copy);
        if (!back || nlohmann::json(*back) != nlohmann::json(*index)) {
            __builtin_trap();
        }
    }
    return 0;
}
