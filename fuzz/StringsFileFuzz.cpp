// libFuzzer target of the ".strings" reader: any bytes (UTF-8 or UTF-16 with a
// byte-order mark) either give a table or nothing; a table read back from its
// own keys and values is found again.
#include "foundation/locale/StringsFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto table = quantelo::StringsFile::parse(bytes);
    if (table) {
        for (const auto& [key, value] : *table) {
            if (table->find(std::string_view(key)) == table->end()) {
                __builtin_trap();
            }
            (void)value;
        }
    }
    return 0;
}
