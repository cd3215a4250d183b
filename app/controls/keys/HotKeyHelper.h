#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class KeyLayout;

// Key codes and the characters of the keyboard layout: the character on a
// key, the key codes that type the same character (the top-row and the keypad
// digit), the key code of a key name, and the function keys F1 to F20. The
// layout's tables are built once, at the first lookup, from key codes 0 to
// 300. Main thread.
class HotKeyHelper {
public:
    // Over the built-in layout (KeyLayout::usLayout).
    static HotKeyHelper& shared();

    explicit HotKeyHelper(const KeyLayout& layout);

    std::optional<std::string> characterForKeyCode(std::uint16_t keyCode) const;
    void buildTables();
    // Every key code typing the upper-cased character of `keyCode`, ascending;
    // none when the key types no character.
    std::optional<std::vector<std::uint16_t>> equivalentKeyCodes(std::uint16_t keyCode);
    // The first key code under the upper-cased name; 0 when none (or empty).
    std::uint16_t keyCodeForKeyName(const std::string& name);
    bool isFunctionKey(std::uint16_t keyCode) const;

private:
    const KeyLayout& layout_;
    std::map<std::string, std::vector<std::uint16_t>> keyDictionary_;
    std::map<std::uint16_t, std::string> charKeyDictionary_;
    std::set<std::uint16_t> functionalSet_;
};

} // namespace quantelo
