/*
 * Translates the system's modifier bits into hot-key flags through a table, testing each bit on
 * its own.
 */
#include "settings/SymbolicHotKeySource.h"

#include "controls/keys/HotKey.h"

#include <array>
#include <utility>

namespace quantelo {

std::uint64_t SymbolicHotKeySource::modifierFlags(std::int64_t systemModifiers) {
    constexpr std::array<std::pair<std::int64_t, std::uint64_t>, 4> bits{{
        {0x100, HotKey::commandFlag},
        {0x200, HotKey::shiftFlag},
        {0x800, HotKey::optionFlag},
        {0x1000, HotKey::controlFlag},
    }};
    std::uint64_t flags = 0;
    // Bits outside the table are ignored: 0x300 gives command and shift, 0x10100 gives command
    // alone, and 0 gives no flags.
    for (const auto& [system, flag] : bits) {
        if ((systemModifiers & system) != 0) {
            flags |= flag;
        }
    }
    return flags;
}

} // namespace quantelo
