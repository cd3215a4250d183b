// libFuzzer target of identifier parsing: only the canonical 36-character form
// is accepted, and an accepted identifier reads back from its own text.
#include "platform/UUID.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto uuid = quantelo::UUID::fromString(text);
    if (!uuid) {
        return 0;
    }
    if (size != 36) {
        __builtin_trap();
    }
    const auto again = quantelo::UUID::fromString(uuid->uuidString());
    if (!again || !(*again == *uuid)) {
        __builtin_trap();
    }
    return 0;
}
