#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>

namespace quantelo {

// The row of a trading form a property edits; forms key their properties and
// the order's error texts by it. Raw values 0 to 33.
enum class PropertyType : std::int32_t {
    withoutType = 0,
    account = 1,
    symbol = 2,
    quantity = 3,
    discQuantity = 4,
    side = 5,
    orderType = 6,
    tif = 7,
    goodTilDate = 8,
    fullTif = 9,
    productType = 10,
    price = 11,
    price2 = 12,
    trStop = 13,
    slPrice = 14,
    slLimitPrice = 15,
    tpPrice = 16,
    slInfo = 17,
    tpInfo = 18,
    accountRisk = 19,
    accountRiskConverted = 20,
    leverage = 21,
    al_action = 22,
    al_notify = 23,
    al_order = 24,
    al_type = 25,
    al_condition = 26,
    al_value = 27,
    al_importance = 28,
    al_expiration = 29,
    al_afterEx = 30,
    al_titleMessage = 31,
    al_message = 32,
    al_button = 33,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(PropertyType)

} // namespace quantelo
