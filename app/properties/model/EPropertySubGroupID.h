#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>

namespace quantelo {

// The section of a settings page a property belongs to. Part of the storage key,
// never stored by itself.
enum class EPropertySubGroupID : std::int32_t {
    general = 0,
    view = 1,
    colors = 2,
    system = 3,
    tables = 4,
    trading = 5,
    content = 6,
    chart = 7,
    marketDepth = 8,
    positions = 9,
    watchlist = 10,
    workingOrders = 11,
    matrix = 12,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(EPropertySubGroupID)

// "property.group." followed by the case name ("property.group.workingOrders").
std::string title(EPropertySubGroupID subGroup);

} // namespace quantelo
