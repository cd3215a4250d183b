/*
 * Translates a Qt key event into the key code, modifier flags and unmodified character that hot
 * keys are stored with. The event is matched to a row of a fixed table of physical keys, by native
 * scan code where there is one and otherwise by Qt key, and that row supplies the code, the keypad
 * or function flag and usually the character. Modifiers are read from the event itself, so they
 * are present even when no row matches. Flags can then be reduced with normalized to the bits
 * worth comparing.
 */
#include "controls/keys/KeyPress.h"

#include "controls/keys/HotKey.h"

#include <QKeyEvent>

#include <array>

namespace quantelo {

namespace {

// Decides the extra flag of a press: keypad adds numericPadFlag, function adds functionFlag, plain
// adds none. Arrows and navigation keys such as Home and Delete are of the function kind too.
enum class Kind { plain, keypad, function };

// One key in its three numberings. The hot-key code is the result; the other two are what an event
// can be matched by.
struct PhysicalKey {
    std::uint16_t keyCode;
    // X11/Wayland key code (Linux input code + 8); 0 when none.
    quint32 scanCode;
    // Not unique: Qt::Key_1 stands in the row of code 18 and in that of the keypad's 83, so a
    // match by Qt key also needs the kind.
    int qtKey;
    Kind kind;
    // Typed without modifiers, for keys whose character Qt does not report
    // the same way (letters are lower case).
    const char* plain;
};

// clang-format off
constexpr PhysicalKey physicalKeys[] = {
    {0, 38, Qt::Key_A, Kind::plain, "a"}, {1, 39, Qt::Key_S, Kind::plain, "s"},
    {2, 40, Qt::Key_D, Kind::plain, "d"}, {3, 41, Qt::Key_F, Kind::plain, "f"},
    {4, 43, Qt::Key_H, Kind::plain, "h"}, {5, 42, Qt::Key_G, Kind::plain, "g"},
    {6, 52, Qt::Key_Z, Kind::plain, "z"}, {7, 53, Qt::Key_X, Kind::plain, "x"},
    {8, 54, Qt::Key_C, Kind::plain, "c"}, {9, 55, Qt::Key_V, Kind::plain, "v"},
    {11, 56, Qt::Key_B, Kind::plain, "b"}, {12, 24, Qt::Key_Q, Kind::plain, "q"},
    {13, 25, Qt::Key_W, Kind::plain, "w"}, {14, 26, Qt::Key_E, Kind::plain, "e"},
    {15, 27, Qt::Key_R, Kind::plain, "r"}, {16, 29, Qt::Key_Y, Kind::plain, "y"},
    {17, 28, Qt::Key_T, Kind::plain, "t"}, {18, 10, Qt::Key_1, Kind::plain, "1"},
    {19, 11, Qt::Key_2, Kind::plain, "2"}, {20, 12, Qt::Key_3, Kind::plain, "3"},
    {21, 13, Qt::Key_4, Kind::plain, "4"}, {22, 15, Qt::Key_6, Kind::plain, "6"},
    {23, 14, Qt::Key_5, Kind::plain, "5"}, {24, 21, Qt::Key_Equal, Kind::plain, "="},
    {25, 18, Qt::Key_9, Kind::plain, "9"}, {26, 16, Qt::Key_7, Kind::plain, "7"},
    {27, 20, Qt::Key_Minus, Kind::plain, "-"}, {28, 17, Qt::Key_8, Kind::plain, "8"},
    {29, 19, Qt::Key_0, Kind::plain, "0"}, {30, 35, Qt::Key_BracketRight, Kind::plain, "]"},
    {31, 32, Qt::Key_O, Kind::plain, "o"}, {32, 30, Qt::Key_U, Kind::plain, "u"},
    {33, 34, Qt::Key_BracketLeft, Kind::plain, "["}, {34, 31, Qt::Key_I, Kind::plain, "i"},
    {35, 33, Qt::Key_P, Kind::plain, "p"}, {36, 36, Qt::Key_Return, Kind::plain, "\r"},
    {37, 46, Qt::Key_L, Kind::plain, "l"}, {38, 44, Qt::Key_J, Kind::plain, "j"},
    {39, 48, Qt::Key_Apostrophe, Kind::plain, "'"}, {40, 45, Qt::Key_K, Kind::plain, "k"},
    {41, 47, Qt::Key_Semicolon, Kind::plain, ";"}, {42, 51, Qt::Key_Backslash, Kind::plain, "\\"},
    {43, 59, Qt::Key_Comma, Kind::plain, ","}, {44, 61, Qt::Key_Slash, Kind::plain, "/"},
    {45, 57, Qt::Key_N, Kind::plain, "n"}, {46, 58, Qt::Key_M, Kind::plain, "m"},
    {47, 60, Qt::Key_Period, Kind::plain, "."}, {48, 23, Qt::Key_Tab, Kind::plain, "\t"},
    {49, 65, Qt::Key_Space, Kind::plain, " "}, {50, 49, Qt::Key_QuoteLeft, Kind::plain, "`"},
    {51, 22, Qt::Key_Backspace, Kind::plain, "\x7f"}, {53, 9, Qt::Key_Escape, Kind::plain, "\x1b"},
    {64, 191, Qt::Key_F17, Kind::function, nullptr}, {65, 91, Qt::Key_Period, Kind::keypad, "."},
    {67, 63, Qt::Key_Asterisk, Kind::keypad, "*"}, {69, 86, Qt::Key_Plus, Kind::keypad, "+"},
    {71, 77, Qt::Key_NumLock, Kind::keypad, nullptr}, {75, 106, Qt::Key_Slash, Kind::keypad, "/"},
    {76, 104, Qt::Key_Enter, Kind::keypad, "\x03"}, {78, 82, Qt::Key_Minus, Kind::keypad, "-"},
    {79, 192, Qt::Key_F18, Kind::function, nullptr}, {80, 193, Qt::Key_F19, Kind::function, nullptr},
    {81, 125, Qt::Key_Equal, Kind::keypad, "="}, {82, 90, Qt::Key_0, Kind::keypad, "0"},
    {83, 87, Qt::Key_1, Kind::keypad, "1"}, {84, 88, Qt::Key_2, Kind::keypad, "2"},
    {85, 89, Qt::Key_3, Kind::keypad, "3"}, {86, 83, Qt::Key_4, Kind::keypad, "4"},
    {87, 84, Qt::Key_5, Kind::keypad, "5"}, {88, 85, Qt::Key_6, Kind::keypad, "6"},
    {89, 79, Qt::Key_7, Kind::keypad, "7"}, {90, 194, Qt::Key_F20, Kind::function, nullptr},
    {91, 80, Qt::Key_8, Kind::keypad, "8"}, {92, 81, Qt::Key_9, Kind::keypad, "9"},
    {96, 71, Qt::Key_F5, Kind::function, nullptr}, {97, 72, Qt::Key_F6, Kind::function, nullptr},
    {98, 73, Qt::Key_F7, Kind::function, nullptr}, {99, 69, Qt::Key_F3, Kind::function, nullptr},
    {100, 74, Qt::Key_F8, Kind::function, nullptr}, {101, 75, Qt::Key_F9, Kind::function, nullptr},
    {103, 95, Qt::Key_F11, Kind::function, nullptr}, {105, 183, Qt::Key_F13, Kind::function, nullptr},
    {106, 186, Qt::Key_F16, Kind::function, nullptr}, {107, 184, Qt::Key_F14, Kind::function, nullptr},
    {109, 76, Qt::Key_F10, Kind::function, nullptr}, {111, 96, Qt::Key_F12, Kind::function, nullptr},
    {113, 185, Qt::Key_F15, Kind::function, nullptr}, {114, 118, Qt::Key_Insert, Kind::function, nullptr},
    {115, 110, Qt::Key_Home, Kind::function, nullptr}, {116, 112, Qt::Key_PageUp, Kind::function, nullptr},
    {117, 119, Qt::Key_Delete, Kind::function, nullptr}, {118, 70, Qt::Key_F4, Kind::function, nullptr},
    {119, 115, Qt::Key_End, Kind::function, nullptr}, {120, 68, Qt::Key_F2, Kind::function, nullptr},
    {121, 117, Qt::Key_PageDown, Kind::function, nullptr}, {122, 67, Qt::Key_F1, Kind::function, nullptr},
    {123, 113, Qt::Key_Left, Kind::function, nullptr}, {124, 114, Qt::Key_Right, Kind::function, nullptr},
    {125, 116, Qt::Key_Down, Kind::function, nullptr}, {126, 111, Qt::Key_Up, Kind::function, nullptr},
};
// clang-format on

// Shifted U.S. characters Qt reports as the key: the key under them.
int unshifted(int qtKey) {
    // The pairs follow the U.S. layout, where Shift+2 types "@", so Key_At leads back to Key_2.
    // Key_Asterisk and Key_Plus pass through unchanged, as the table has keypad rows under those
    // very keys.
    switch (qtKey) {
    case Qt::Key_Exclam: return Qt::Key_1;
    case Qt::Key_At: return Qt::Key_2;
    case Qt::Key_NumberSign: return Qt::Key_3;
    case Qt::Key_Dollar: return Qt::Key_4;
    case Qt::Key_Percent: return Qt::Key_5;
    case Qt::Key_AsciiCircum: return Qt::Key_6;
    case Qt::Key_Ampersand: return Qt::Key_7;
    case Qt::Key_ParenLeft: return Qt::Key_9;
    case Qt::Key_ParenRight: return Qt::Key_0;
    case Qt::Key_Underscore: return Qt::Key_Minus;
    case Qt::Key_BraceLeft: return Qt::Key_BracketLeft;
    case Qt::Key_BraceRight: return Qt::Key_BracketRight;
    case Qt::Key_Colon: return Qt::Key_Semicolon;
    case Qt::Key_QuoteDbl: return Qt::Key_Apostrophe;
    case Qt::Key_Less: return Qt::Key_Comma;
    case Qt::Key_Greater: return Qt::Key_Period;
    case Qt::Key_Question: return Qt::Key_Slash;
    case Qt::Key_Bar: return Qt::Key_Backslash;
    case Qt::Key_AsciiTilde: return Qt::Key_QuoteLeft;
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, which has no row in the table.
    case Qt::Key_Backtab: return Qt::Key_Tab;
    default: return qtKey;
    }
}

// The scan code is preferred because it names the physical key whatever the active layout types
// with it. The pointer returned is into the constant table, or null when no row matches.
const PhysicalKey* findKey(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) {
        for (const PhysicalKey& key : physicalKeys) {
            if (key.scanCode == event.nativeScanCode()) {
                return &key;
            }
        }
        // A scan code the table does not know ends the search. The Qt key is not tried instead, so
        // the press keeps key code 0.
        return nullptr;
    }
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const int qtKey = unshifted(event.key());
    const PhysicalKey* other = nullptr;
    for (const PhysicalKey& key : physicalKeys) {
        if (key.qtKey != qtKey) {
            continue;
        }
        // Both sides are booleans: a keypad row must meet a keypad event, and any other row an
        // event without that modifier. Key_1 with KeypadModifier therefore passes over code 18 and
        // returns 83.
        if ((key.kind == Kind::keypad) == keypad) {
            return &key;
        }
        // Remembers the first row with the right Qt key but the other kind, for keys that exist in
        // one kind only. Key_Left with KeypadModifier still gives code 123, and Key_Enter without
        // it still gives 76.
        if (other == nullptr) {
            other = &key;
        }
    }
    return other;
}

} // namespace

// The mask keeps bits 16 to 31, then the Caps Lock and function bits are removed. Shift with Caps
// Lock, 0x30000, becomes 0x20000, and Option with an arrow key, 0x880000, becomes 0x80000. The
// keypad bit 0x200000 stays, so a keypad key remains distinct from its top-row twin.
std::uint64_t KeyPress::normalized(std::uint64_t rawFlags) {
    return rawFlags & 0xFFFF0000ULL & ~functionFlag & ~capsLockFlag;
}

// For a press of the keypad's 1 with scan code 87 and no modifiers, the result is key code 83,
// rawFlags 0x200000 and the character "1".
KeyPress KeyPress::fromEvent(const QKeyEvent& event) {
    KeyPress out;
    out.isAutoRepeat = event.isAutoRepeat();
    // An event made in code has no time (0).
    if (event.timestamp() != 0) {
        out.timestamp = event.timestamp();
    }
    // The flags are collected before the key is looked up, so an unknown key returned early below
    // still carries its modifiers.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        out.rawFlags |= HotKey::shiftFlag;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        out.rawFlags |= HotKey::controlFlag;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        out.rawFlags |= HotKey::optionFlag;
    }
    if (modifiers.testFlag(Qt::MetaModifier)) {
        out.rawFlags |= HotKey::commandFlag;
    }
    const PhysicalKey* key = findKey(event);
    // keyCode keeps its default of 0 here and the text is whatever Qt reports, so it may reflect
    // the modifiers held.
    if (key == nullptr) {
        out.charactersIgnoringModifiers = event.text().toStdString();
        return out;
    }
    out.keyCode = key->keyCode;
    // The flag follows the row that was found, not the event's KeypadModifier, so a key matched by
    // scan code gets it even if Qt left the modifier out.
    if (key->kind == Kind::keypad) {
        out.rawFlags |= numericPadFlag;
    } else if (key->kind == Kind::function) {
        out.rawFlags |= functionFlag;
    }
    // The table's character ignores modifiers: Shift with the top-row 1 gives "1", where the
    // event's text would be "!". Rows without one, such as the function keys, fall back to the
    // event's text.
    out.charactersIgnoringModifiers = key->plain != nullptr ? key->plain : event.text().toStdString();
    return out;
}

} // namespace quantelo
