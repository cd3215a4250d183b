#include "trading/OrderTexts.h"

#include "api/protocol/EnumTestSupport.h"
#include "instruments/SymbolInfo.h"
#include "trading/Order.h"

#include <memory>

namespace quantelo {
namespace {

// The symbol's name is an argument of the format, never a format itself.
TEST(OrderTextsTest, OverviewFillsTheSymbolName) {
    test::ScopedStringTable strings({{"general.or_type_overview_buy_limit", "Buy %@ at limit"},
                                     {"general.or_type_overview_sell_stop", "Sell %@ on stop"}});
    Order order;
    EXPECT_FALSE(OrderTexts::orderOverviewText(order, OrderType::limit)) << "no symbol";
    SymbolInfo::Fields fields;
    fields.name = "100%@ %s";
    order.setSymbol(std::make_shared<SymbolInfo>(std::move(fields)));
    order.operationType = MarketOperationType::buy;
    EXPECT_EQ(OrderTexts::orderOverviewText(order, OrderType::limit), "Buy 100%@ %s at limit");
    order.operationType = MarketOperationType::null; // anything but buy reads as sell
    EXPECT_EQ(OrderTexts::orderOverviewText(order, OrderType::stop), "Sell 100%@ %s on stop");
    EXPECT_FALSE(OrderTexts::orderOverviewText(order, OrderType::stopLimit));
}

} // namespace
} // namespace quantelo
