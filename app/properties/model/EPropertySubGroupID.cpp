/*
 * Names the sections of a settings page and derives each title key from the section's case name.
 * There is no second list to keep in step, but changing a name in the case table also changes the
 * key that is looked up.
 */
#include "properties/model/EPropertySubGroupID.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<EPropertySubGroupID> kSubGroupCases[] = {
    {EPropertySubGroupID::general, "general"},         {EPropertySubGroupID::view, "view"},
    {EPropertySubGroupID::colors, "colors"},           {EPropertySubGroupID::system, "system"},
    {EPropertySubGroupID::tables, "tables"},           {EPropertySubGroupID::trading, "trading"},
    {EPropertySubGroupID::content, "content"},         {EPropertySubGroupID::chart, "chart"},
    {EPropertySubGroupID::marketDepth, "marketDepth"}, {EPropertySubGroupID::positions, "positions"},
    {EPropertySubGroupID::watchlist, "watchlist"},     {EPropertySubGroupID::workingOrders, "workingOrders"},
    {EPropertySubGroupID::matrix, "matrix"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(EPropertySubGroupID, kSubGroupCases)

std::string title(EPropertySubGroupID subGroup) {
    // marketDepth gives "property.group.marketDepth", built anew on each call.
    return "property.group." + std::string(caseName(subGroup));
}

} // namespace quantelo
