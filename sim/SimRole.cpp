/*
 * Translates roles to short names and back. Both functions must list the same names, which also
 * serve as placeholder names in the simulator.
 */
#include "sim/SimRole.h"

namespace quantelo::sim {

std::string_view toString(SimRole role) noexcept {
    switch (role) {
    case SimRole::entryPoint: return "entry";
    case SimRole::tradeNode: return "trade";
    case SimRole::branding: return "branding";
    case SimRole::recovery: return "recovery";
    case SimRole::quoteNode: return "quote";
    case SimRole::historyNode: return "history";
    }
    // Reached only by a value outside the enumeration, as the switch covers each role.
    return "entry";
}

// The comparison is exact: "Entry" gives none.
std::optional<SimRole> simRoleFromText(std::string_view text) noexcept {
    if (text == "entry")
        return SimRole::entryPoint;
    if (text == "trade")
        return SimRole::tradeNode;
    if (text == "branding")
        return SimRole::branding;
    if (text == "recovery")
        return SimRole::recovery;
    if (text == "quote")
        return SimRole::quoteNode;
    if (text == "history")
        return SimRole::historyNode;
    return std::nullopt;
}

} // namespace quantelo::sim
