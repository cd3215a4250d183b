// libFuzzer target of the defaults file: the input is written as the file and
// a store is opened on it, read and written once. Loading never fails, a
// change is always kept in memory, and a file the store did not take is never
// overwritten: it is either still there unchanged or set aside unchanged.
#include "ScratchFolder.h"
#include "platform/UserDefaults.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path& folder() {
    static const quantelo::fuzz::ScratchFolder scratch("defaults");
    return scratch.path();
}

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder() / "defaults.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;
    {
        quantelo::UserDefaults defaults(file.string());
        (void)defaults.boolForKey("autoLogin");
        (void)defaults.stringForKey("SelectedTimeZone");
        (void)defaults.integerForKey("selectedServerIndex");
        (void)defaults.dataForKey("BiometricDate");
        const bool tookTheFile = !std::filesystem::exists(file.string() + ".damaged");
        const bool saved = defaults.setBool(true, "fuzz.written");
        if (!defaults.boolForKey("fuzz.written")) {
            __builtin_trap();
        }
        if (!tookTheFile && contentsOf(file.string() + ".damaged") != input) {
            __builtin_trap();
        }
        if (!saved && contentsOf(file) != input) {
            __builtin_trap();
        }
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored)) {
        std::filesystem::remove(entry.path(), ignored);
    }
    return 0;
}
