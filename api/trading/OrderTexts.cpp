/*
 * Chooses a localization key from the order's side and the type passed in, then fills it with the
 * symbol's name.
 */
#include "trading/OrderTexts.h"

#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "trading/Order.h"

namespace quantelo {

std::optional<std::string> OrderTexts::orderOverviewText(const Order& order, OrderType type) {
    if (!order.symbol())
        return std::nullopt;
    // Any side other than buy takes the sell wording. The type comes from the argument, not from
    // order.orderType, so the text can describe a type the order does not hold.
    const bool buy = order.operationType == MarketOperationType::buy;
    std::string_view key;
    switch (type) {
    case OrderType::market:
        key = buy ? "general.or_type_overview_buy_market" : "general.or_type_overview_sell_market";
        break;
    case OrderType::stop:
        key = buy ? "general.or_type_overview_buy_stop" : "general.or_type_overview_sell_stop";
        break;
    case OrderType::limit:
        key = buy ? "general.or_type_overview_buy_limit" : "general.or_type_overview_sell_limit";
        break;
    default: return std::nullopt;
    }
    return localizedFormat(key, {order.symbol()->name()});
}

} // namespace quantelo
