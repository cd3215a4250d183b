/*
 * Builds the same OCO order with two message builders, one made without a context and one made
 * with a context that permits everything. It then reads the stop leg and a trailing-stop variant
 * back out of the built messages. The order is identical in both rounds, so a differing leg type,
 * price or trigger field can only come from the context handed to the builder.
 */
#include "api/codec/MessageBuilderTestHelpers.h"

#include "trading/Order.h"
#include "trading/TradingMessageBuilder.h"
#include "trading/TradingRequestContext.h"

namespace quantelo {
namespace {

using namespace buildertest;

const SymbolID kRequestSymbol(2, 1001);

// Every flag on; knows one account and one instrument, both allowing custom
// trigger prices.
class GenerousContext final : public TradingRequestContext {
public:
    bool useStopLimitInsteadStop() const override { return true; }
    bool allowTrailingStopByPrice() const override { return true; }
    // Answers a new account under whatever ID is asked for, so the order's account 31 is found
    // without being registered anywhere.
    std::shared_ptr<const Account> account(std::int64_t id) const override {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->rules.userAllowCustomSLTPTrigerPrice = true;
        return account;
    }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID&) const override {
        auto instrument = std::make_shared<Instrument>();
        instrument->allowCustomSlTpTriggerPrice = true;
        SymbolInfo::Fields fields;
        fields.instrument = instrument;
        return std::make_shared<SymbolInfo>(std::move(fields));
    }
};

// Carries a trailing offset, a trailing stop price and a stop-loss trigger together, so each rule
// under test has a value to let through or hold back.
Order ocoWithTriggerAndTrailing() {
    Order order;
    order.symbolID = kRequestSymbol;
    order.accountID = 31;
    order.orderType = OrderType::OCO;
    order.operationType = MarketOperationType::buy;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal::fromString("1"));
    order.setPrice(Decimal::fromString("1.2"));
    order.setPrice2(Decimal::fromString("1.3"));
    order.trailingOffset = Decimal::fromString("5");
    order.setTrailingStopPrice(Decimal::fromString("1.25"));
    order.stopLossPrice = Decimal::fromString("1.1");
    order.slTrigger = SLTPTriggerType::bid;
    order.isOpen = true;
    return order;
}

// The builder reads the context it is made with: with none and with one that
// allows everything the same order gives different requests.
TEST(TradingRequestContextTest, BuilderReadsTheContextItIsMadeWith) {
    const Order order = ocoWithTriggerAndTrailing();

    struct Expectation {
        std::shared_ptr<const TradingRequestContext> context;
        // Raw code as it stands in the message: 2 without a context, 4 when stop-limit replaces
        // stop.
        int8_t stopLegType;
        bool trailingPrice;
        bool trigger;
    };
    const Expectation cases[] = {
        {nullptr, 2, false, false},
        {std::make_shared<GenerousContext>(), 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context ? "generous" : "none");
        const TradingMessageBuilder builder(c.context);
        const auto stopLeg = groups(*builder.newOrder(order), GroupType::order).at(0);
        EXPECT_EQ(getInt8(*stopLeg, FieldID::orderType), c.stopLegType);
        EXPECT_EQ(stopLeg->fieldByID(FieldID::slTriggerPrice) != nullptr, c.trigger);
        // The trailing stop price goes out as the price only when the rules allow it.
        Order trailing = order;
        // Changed on a copy, because the next round of the loop needs the order to be OCO again.
        trailing.orderType = OrderType::trailingStop;
        const auto trailingGroup = groups(*builder.newOrder(trailing), GroupType::order).at(0);
        EXPECT_EQ(trailingGroup->fieldByID(FieldID::price) != nullptr, c.trailingPrice);
    }
}

} // namespace
} // namespace quantelo
