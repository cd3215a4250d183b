#pragma once

// The system's own shortcuts, read for the hot keys' validation. An entry's
// fields are absent when the system gave them missing or not as numbers.
// This platform offers no list: the default source has none (validation then
// finds no hot key taken by the system); tests give a list of their own.
// Recording a hot key suspends and switches nothing.

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

struct SymbolicHotKey {
    std::optional<bool> enabled;
    std::optional<std::uint32_t> keyCode;
    // The system's modifier bits: command 0x100, shift 0x200, option 0x800,
    // control 0x1000; others are dropped.
    std::optional<std::int64_t> modifiers;
};

class SymbolicHotKeySource {
public:
    virtual ~SymbolicHotKeySource() = default;
    // The list as the system gives it now; none when it gives none.
    virtual std::optional<std::vector<SymbolicHotKey>> symbolicHotKeys() const { return std::nullopt; }

    // The system modifier bits as hot-key modifier flags.
    static std::uint64_t modifierFlags(std::int64_t systemModifiers);
};

} // namespace quantelo
