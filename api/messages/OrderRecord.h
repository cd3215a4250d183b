#pragma once

// An order as a server message carries it (the order attached to a price
// alert): the figures the message gives, with the defaults of a new order
// elsewhere. Prices and quantities are exact decimals. The trading model
// builds its own order from it.

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

struct OrderRecord {
    // The trading signal the order follows.
    std::optional<std::int64_t> tradingSignalID;
    ProductType productType = ProductType::general;
    // The application and panel the order was placed from.
    KXPanelId clientPanelID = KXPanelId::desktop_Other;
    std::string clientOrderID;
    MarketOperationType operationType = MarketOperationType::null;
    OrderType orderType = OrderType::null;
    OrderValidity validity = OrderValidity::day;
    std::optional<Date> expireAtDate;
    Decimal amount;
    std::optional<Decimal> disclosedAmount;
    // Opens (true) or closes (false) a position.
    bool isOpen = true;
    Decimal price;
    // The second price: the stop price of a stop-limit order.
    std::optional<Decimal> price2;
    std::optional<Decimal> trailingOffset;
    bool createdByBroker = false;
    std::string comment;
    std::int64_t accountID = -1;
    // Attached stop-loss and take-profit: prices or offsets, as their price
    // types say.
    std::optional<Decimal> stopLossPrice;
    PriceType slPriceType = PriceType::null;
    std::optional<Decimal> slLimitPrice;
    std::optional<Decimal> takeProfitPrice;
    PriceType tpPriceType = PriceType::null;
    std::optional<SymbolID> symbolID;
    // For a closing order: the position it closes.
    std::int64_t positionID = -1;
};

} // namespace quantelo
