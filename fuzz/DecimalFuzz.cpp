// libFuzzer target of decimal parsing: any text gives a number or NaN; a
// number reads back from its own text, and arithmetic never traps.
#include "foundation/numbers/Decimal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quantelo::Decimal value = quantelo::Decimal::fromString(text);
    const std::string shown = value.description();
    const quantelo::Decimal again = quantelo::Decimal::fromString(shown);
    if (value.isNaN() != again.isNaN() || (!value.isNaN() && !(again == value))) {
        __builtin_trap();
    }
    const quantelo::Decimal half = quantelo::Decimal::fromString(text.substr(size / 2));
    (void)(value + half).description();
    (void)(value - half).description();
    (void)(value * half).description();
    (void)(value / half).description();
    (void)value.doubleValue();
    (void)value.formatted(0, 8);
    return 0;
}
