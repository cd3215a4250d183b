#pragma once

#include "accounts/Account.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/SymbolInfo.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

// What orders and positions have in common: the instrument, the account, the
// side, the quantity and price, and the attached stop-loss and take-profit.
// A plain value filled by one thread; hand copies to other threads.
struct MarketOperation {
    virtual ~MarketOperation() = default;

    ProductType productType = ProductType::general;
    std::shared_ptr<const SymbolInfo> symbol; // the instrument's trading information
    std::optional<SymbolID> symbolID;
    std::shared_ptr<const Account> account;
    std::int64_t accountID = -1;
    std::int64_t orderID = -1;
    OrderType orderType = OrderType::null;
    MarketOperationType operationType = MarketOperationType::null;
    KXPanelId clientPanelID = KXPanelId::desktop_Other;
    std::optional<Decimal> cashAmount; // an order for a sum of money instead of a quantity
    Decimal amount;
    Decimal price;
    std::optional<Decimal> stopLossPrice;
    PriceType slPriceType = PriceType::null;
    std::optional<Decimal> slLimitPrice;
    SLTPTriggerType slTrigger = SLTPTriggerType::noValue;
    SLTPTriggerType tpTrigger = SLTPTriggerType::noValue;
    std::optional<Decimal> takeProfitPrice;
    PriceType tpPriceType = PriceType::null;
    std::optional<std::int16_t> leverageShort;
};

} // namespace quantelo
