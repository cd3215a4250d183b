#include "sim/SimRole.h"

namespace quantelo::sim {

std::string_view toString(SimRole role) noexcept {
    switch (role) {
    case SimRole::entryPoint: return "entry";
    case SimRole::tradeNode: return "trade";
    }
    return "entry";
}

std::optional<SimRole> simRoleFromText(std::string_view text) noexcept {
    if (text == "entry")
        return SimRole::entryPoint;
    if (text == "trade")
        return SimRole::tradeNode;
    return std::nullopt;
}

} // namespace quantelo::sim
