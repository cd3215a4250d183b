#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// A named special key: its key code, the character it types and its name as
// this platform writes it ("F5", "Backspace", "Esc", "Up"). Twenty-nine
// entries: F1 to F20, Delete (the Backspace key), Escape, Return, Tab, the
// four arrows and Space.
struct FunctionKey {
    std::uint16_t keyCode = 0;
    char32_t unicode = 0;
    std::string string;

    // The table's entry of `keyCode`; none when it is no special key.
    static std::optional<FunctionKey> forKeyCode(std::uint16_t keyCode);
    // The key's name for the sign an earlier version stored for it ("⌫" on
    // the Delete key gives "Backspace"); none for any other name or key.
    static std::optional<std::string> nameForSymbol(std::uint16_t keyCode, const std::string& name);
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
