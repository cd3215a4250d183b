#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// A named special key: its key code, the character it types and the symbol
// shown for it. Twenty-nine entries: F1 to F20, Delete, Escape, Return, Tab,
// the four arrows and Space.
struct FunctionKey {
    std::uint16_t keyCode = 0;
    char32_t unicode = 0;
    std::string string;

    // The table's entry of `keyCode`; none when it is no special key.
    static std::optional<FunctionKey> forKeyCode(std::uint16_t keyCode);
    // The entry "F1" … "F20" (1 … 20).
    static FunctionKey f(int number);

    static const FunctionKey& deleteKey();
    static const FunctionKey& returnKey();
    static const FunctionKey& tab();
    static const FunctionKey& upArrow();
    static const FunctionKey& downArrow();
    static const FunctionKey& leftArrow();
    static const FunctionKey& rightArrow();

    // The one-character UTF-8 string of `unicode`.
    std::string character() const;
};

} // namespace quantelo
