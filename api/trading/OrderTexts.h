#pragma once

// The display texts that word an order. Like LocalizationUtils, each function
// returns the text of a localization key in the current display language.

#include "protocol/OrderEnums.h"

#include <optional>
#include <string>

namespace quantelo {

class Order;

class OrderTexts {
public:
    OrderTexts() = delete;

    // "Buy EURUSD at limit" and the like, for market, stop and limit orders of
    // a known symbol; none for any other type or without a symbol.
    static std::optional<std::string> orderOverviewText(const Order& order, OrderType type);
};

} // namespace quantelo
