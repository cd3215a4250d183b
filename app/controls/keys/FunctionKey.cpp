/*
 * Answers lookups of special keys from one fixed table of codes, characters and names. Position in
 * it carries meaning: slots 0 to 19 are F1 to F20 in order, and slots 20 to 28 the named keys,
 * which the accessors and the sign lookup reach by number. An entry moved or inserted therefore
 * needs those numbers changed with it.
 */
#include "controls/keys/FunctionKey.h"

#include <QString>

#include <array>

namespace quantelo {

namespace {

// The function-key characters key events carry for F1 … F20 and the arrows.
constexpr char32_t f1Character = 0xF704;

// Built on the first call and alive until the program ends, so the accessors below can return
// references into it.
const std::array<FunctionKey, 29>& functionKeyTable() {
    static const std::array<FunctionKey, 29> keys = [] {
        constexpr std::array<std::uint16_t, 20> fCodes = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                          103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
        std::array<FunctionKey, 29> out;
        // Slot i holds F(i + 1): i = 4 gives code 96, character 0xF704 + 4 = 0xF708 and the name
        // "F5".
        for (std::size_t i = 0; i < fCodes.size(); ++i) {
            std::string name = "F";
            name += std::to_string(i + 1);
            out[i] = {fCodes[i], f1Character + static_cast<char32_t>(i), std::move(name)};
        }
        out[20] = {51, 0x7F, "Backspace"};
        out[21] = {53, 27, "Esc"};
        out[22] = {36, 0x0D, "Return"};
        out[23] = {48, 0x09, "Tab"};
        out[24] = {126, 0xF700, "Up"};
        out[25] = {125, 0xF701, "Down"};
        out[26] = {123, 0xF702, "Left"};
        out[27] = {124, 0xF703, "Right"};
        out[28] = {49, 32, "Space"};
        return out;
    }();
    return keys;
}

} // namespace

// Sign i belongs to slot 20 + i: code 53 with "⎋" matches at i = 1, slot 21, and gives "Esc". Code
// and sign must both agree, so an arrow sign stored on another key is left alone.
std::optional<std::string> FunctionKey::nameForSymbol(std::uint16_t keyCode, const std::string& name) {
    // The signs earlier versions stored for these keys, in table order.
    static const std::array<const char*, 9> symbols = {"⌫", "⎋", "⏎", "⇥", "↑", "↓", "←", "→", "␣"};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const FunctionKey& key = functionKeyTable()[20 + i];
        if (key.keyCode == keyCode && name == symbols[i]) {
            return key.string;
        }
    }
    return std::nullopt;
}

std::optional<FunctionKey> FunctionKey::forKeyCode(std::uint16_t keyCode) {
    for (const FunctionKey& key : functionKeyTable()) {
        if (key.keyCode == keyCode) {
            return key;
        }
    }
    return std::nullopt;
}

// Callers keep to 1 to 20, as the slots after those hold the named keys; 0 wraps to a huge index
// and at() throws std::out_of_range.
FunctionKey FunctionKey::f(int number) { return functionKeyTable().at(static_cast<std::size_t>(number - 1)); }

const FunctionKey& FunctionKey::deleteKey() { return functionKeyTable()[20]; }
const FunctionKey& FunctionKey::returnKey() { return functionKeyTable()[22]; }
const FunctionKey& FunctionKey::tab() { return functionKeyTable()[23]; }
const FunctionKey& FunctionKey::upArrow() { return functionKeyTable()[24]; }
const FunctionKey& FunctionKey::downArrow() { return functionKeyTable()[25]; }
const FunctionKey& FunctionKey::leftArrow() { return functionKeyTable()[26]; }
const FunctionKey& FunctionKey::rightArrow() { return functionKeyTable()[27]; }

std::string FunctionKey::character() const {
    const char32_t units[] = {unicode};
    return QString::fromUcs4(units, 1).toStdString();
}

} // namespace quantelo
