#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string_view>

namespace quantelo {

// The settings group of a property: the tab of a settings window it is shown on.
// Raw values are the positions below; the raw value is stored with every value.
enum class EPropertyGroupID : std::int32_t {
    general = 0,
    view = 1,
    sounds_ = 2,
    hotkeys = 3,
    tradingDefaults = 4,
    confirmations = 5,
    warnings = 6,
    rss = 7,
    column = 8,
    row = 9,
    connections = 10,
    hidden = 11,
    colors = 12,
    proxy = 13,
    agregationStyle = 14,
    timeScale = 15,
    priceScale = 16,
    mouseTrading = 17,
    chartOrderEntry = 18,
    infoWindow = 19,
    appearance = 20,
    points = 21,
    parameters = 22,
    properties = 23,
    fibonacci = 24,
    tabOrder = 25,
    alert = 26,
    notifications = 27,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(EPropertyGroupID)

// The localisation key of the group's tab title ("property.group.patameters"
// for parameters and "property.group.sounds" for sounds_, as the string tables
// spell them).
std::string_view title(EPropertyGroupID group) noexcept;

} // namespace quantelo
