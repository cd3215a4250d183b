/*
 * Holds the text name of each PropertyType value and hands that table to the macro that defines
 * the enum's protocol support. The names match the enumerators' spelling, and the rows follow the
 * order of the raw values.
 */
#include "properties/model/PropertyType.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// The array takes its size from its rows, so a new enumerator needs its own row added by hand.
// Pairing is by enumerator and not by position, which keeps a text with its value if rows move.
constexpr EnumCase<PropertyType> kPropertyTypeCases[] = {
    {PropertyType::withoutType, "withoutType"},
    {PropertyType::account, "account"},
    {PropertyType::symbol, "symbol"},
    {PropertyType::quantity, "quantity"},
    {PropertyType::discQuantity, "discQuantity"},
    {PropertyType::side, "side"},
    {PropertyType::orderType, "orderType"},
    {PropertyType::tif, "tif"},
    {PropertyType::goodTilDate, "goodTilDate"},
    {PropertyType::fullTif, "fullTif"},
    {PropertyType::productType, "productType"},
    {PropertyType::price, "price"},
    {PropertyType::price2, "price2"},
    {PropertyType::trStop, "trStop"},
    {PropertyType::slPrice, "slPrice"},
    {PropertyType::slLimitPrice, "slLimitPrice"},
    {PropertyType::tpPrice, "tpPrice"},
    {PropertyType::slInfo, "slInfo"},
    {PropertyType::tpInfo, "tpInfo"},
    {PropertyType::accountRisk, "accountRisk"},
    {PropertyType::accountRiskConverted, "accountRiskConverted"},
    {PropertyType::leverage, "leverage"},
    {PropertyType::al_action, "al_action"},
    {PropertyType::al_notify, "al_notify"},
    {PropertyType::al_order, "al_order"},
    {PropertyType::al_type, "al_type"},
    {PropertyType::al_condition, "al_condition"},
    {PropertyType::al_value, "al_value"},
    {PropertyType::al_importance, "al_importance"},
    {PropertyType::al_expiration, "al_expiration"},
    {PropertyType::al_afterEx, "al_afterEx"},
    {PropertyType::al_titleMessage, "al_titleMessage"},
    {PropertyType::al_message, "al_message"},
    {PropertyType::al_button, "al_button"},
};

} // namespace

// Must come after the table, which it takes by name and which is visible in this source alone.
QUANTELO_DEFINE_PROTOCOL_ENUM(PropertyType, kPropertyTypeCases)

} // namespace quantelo
