#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QKeyEvent;

namespace quantelo {

// A key-down event in the terms hot keys are stored in: the hardware key code
// and the raw modifier flags (Shift 0x20000, Control 0x40000, Option 0x80000,
// Command 0x100000, keypad 0x200000, function/arrow/navigation 0x800000).
struct KeyPress {
    static constexpr std::uint64_t capsLockFlag = 0x10000;
    static constexpr std::uint64_t numericPadFlag = 0x200000;
    static constexpr std::uint64_t functionFlag = 0x800000;

    std::uint16_t keyCode = 0;
    std::uint64_t rawFlags = 0;
    // What the key types without modifiers ("a" for the A key, " " for Space).
    std::string charactersIgnoringModifiers;
    bool isAutoRepeat = false;
    // When the window system made the event (milliseconds of its own
    // clock); none for a press made in code. One physical press keeps its
    // time on each road it travels (its shortcut check, its key-down).
    std::optional<std::uint64_t> timestamp;

    // The physical key of the event (its native scan code; its Qt key when
    // it has none, as offscreen) through a fixed table. Ctrl, Alt, Meta and
    // Shift are Control, Option, Command and Shift. A key outside the table
    // gives key code 0 (a key no hot key is on).
    static KeyPress fromEvent(const QKeyEvent& event);

    // The flags kept and compared: the device-independent bits without the
    // Function and Caps Lock bits.
    static std::uint64_t normalized(std::uint64_t rawFlags);
};

} // namespace quantelo
