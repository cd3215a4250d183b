/*
 * Ties the settings groups to two kinds of text: the case names handed to the protocol enum macro,
 * and the localisation keys that title() returns. The lists are separate because some keys differ
 * from their case names. The title lookup goes by position, so a new group needs its key at the
 * index of its raw value as well as an entry among the cases.
 */
#include "properties/model/EPropertyGroupID.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// Each entry pairs an enumerator with its exact name, including the trailing underscore of
// sounds_, which its title key does not have.
constexpr EnumCase<EPropertyGroupID> kGroupCases[] = {
    {EPropertyGroupID::general, "general"},
    {EPropertyGroupID::view, "view"},
    {EPropertyGroupID::sounds_, "sounds_"},
    {EPropertyGroupID::hotkeys, "hotkeys"},
    {EPropertyGroupID::tradingDefaults, "tradingDefaults"},
    {EPropertyGroupID::confirmations, "confirmations"},
    {EPropertyGroupID::warnings, "warnings"},
    {EPropertyGroupID::rss, "rss"},
    {EPropertyGroupID::column, "column"},
    {EPropertyGroupID::row, "row"},
    {EPropertyGroupID::connections, "connections"},
    {EPropertyGroupID::hidden, "hidden"},
    {EPropertyGroupID::colors, "colors"},
    {EPropertyGroupID::proxy, "proxy"},
    {EPropertyGroupID::agregationStyle, "agregationStyle"},
    {EPropertyGroupID::timeScale, "timeScale"},
    {EPropertyGroupID::priceScale, "priceScale"},
    {EPropertyGroupID::mouseTrading, "mouseTrading"},
    {EPropertyGroupID::chartOrderEntry, "chartOrderEntry"},
    {EPropertyGroupID::infoWindow, "infoWindow"},
    {EPropertyGroupID::appearance, "appearance"},
    {EPropertyGroupID::points, "points"},
    {EPropertyGroupID::parameters, "parameters"},
    {EPropertyGroupID::properties, "properties"},
    {EPropertyGroupID::fibonacci, "fibonacci"},
    {EPropertyGroupID::tabOrder, "tabOrder"},
    {EPropertyGroupID::alert, "alert"},
    {EPropertyGroupID::notifications, "notifications"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(EPropertyGroupID, kGroupCases)

namespace {

// Title keys by raw value, as the string tables spell them.
constexpr std::string_view kTitleKeys[] = {
    "property.group.general",         "property.group.view",
    "property.group.sounds",          "property.group.hotkeys",
    "property.group.tradingDefaults", "property.group.confirmations",
    "property.group.warnings",        "property.group.rss",
    "property.group.column",          "property.group.row",
    "property.group.connections",     "property.group.hidden",
    "property.group.colors",          "property.group.proxy",
    "property.group.agregationStyle", "property.group.timeScale",
    "property.group.priceScale",      "property.group.mouseTrading",
    "property.group.chartOrderEntry", "property.group.infoWindow",
    "property.group.appearance",      "property.group.points",
    "property.group.patameters",      "property.group.properties",
    "property.group.fibonacci",       "property.group.tabOrder",
    "property.group.alert",           "property.group.notifications",
};
// Catches a group added to one list and not to the other. It compares lengths only: two swapped
// title keys would still compile and put the wrong titles on both tabs.
static_assert(std::size(kTitleKeys) == std::size(kGroupCases));

} // namespace

// The raw value is the index: parameters is 22 and gives "property.group.patameters". A negative
// raw value becomes a huge unsigned number in the cast, so the single comparison refuses both ends
// and an empty view comes back. The views refer to string literals, so they stay valid for the
// whole run.
std::string_view title(EPropertyGroupID group) noexcept {
    const auto raw = static_cast<std::size_t>(rawValue(group));
    return raw < std::size(kTitleKeys) ? kTitleKeys[raw] : std::string_view{};
}

} // namespace quantelo
