#include "MessageBuilderTestHelpers.h"

#include "accounts/UserParams.h"
#include "codec/requests/RequestContext.h"
#include "protocol/LogonEnums.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"
#include "trading/Order.h"

namespace quantelo {
namespace {

using namespace buildertest;

const SymbolID kSymbol(2, 1001);

// Every flag on; knows one account and one instrument, both allowing custom
// trigger prices.
class GenerousContext final : public RequestContext {
public:
    bool unsecureConnect() const override { return true; }
    std::string uniqueFingerprint() const override { return "fp-context"; }
    bool useStopLimitInsteadStop() const override { return true; }
    bool allowTrailingStopByPrice() const override { return true; }
    std::shared_ptr<const Account> account(std::int64_t id) const override {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->rules.userAllowCustomSLTPTrigerPrice = true;
        return account;
    }
    std::shared_ptr<const SymbolInfo> symbol(const SymbolID&) const override {
        auto instrument = std::make_shared<Instrument>();
        instrument->allowCustomSlTpTriggerPrice = true;
        return test::SymbolBuilder().instrument(instrument).shared();
    }
};

Order ocoWithTriggerAndTrailing() {
    Order order;
    order.symbolID = kSymbol;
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

// The builder reads the installed context on every call: with the default one
// (nothing installed) and with a replaced one the same inputs give different
// requests.
TEST(RequestContextTest, BuilderReadsTheInstalledContext) {
    const MessageBuilder builder;
    UserParams user;
    user.login = "trader";
    user.extResource = ExtResource::dravik;
    const Order order = ocoWithTriggerAndTrailing();

    struct Expectation {
        std::shared_ptr<const RequestContext> context;
        bool unsecure;
        std::optional<std::string> fingerprint;
        int8_t stopLegType;
        bool trailingPrice;
        bool trigger;
    };
    const Expectation cases[] = {
        {nullptr, false, std::string(), 2, false, false},
        {std::make_shared<GenerousContext>(), true, std::string("fp-context"), 4, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context ? "replaced" : "default");
        const ScopedInstall<RequestContext> installed(c.context);
        const auto logon = builder.logon(user, 0, std::nullopt, 3, "key", ChannelSecurity::tls);
        EXPECT_EQ(getBool(*logon, FieldID::unsecureDeviceAccepted).has_value(), c.unsecure);
        EXPECT_EQ(getString(*logon, FieldID::fingerprint), c.fingerprint);

        const auto stopLeg = groups(*builder.newOrder(order), GroupType::order).at(0);
        EXPECT_EQ(getInt8(*stopLeg, FieldID::orderType), c.stopLegType);
        EXPECT_EQ(stopLeg->fieldByID(FieldID::slTriggerPrice) != nullptr, c.trigger);
        // The trailing stop price goes out as the price only when the rules allow it.
        Order trailing = order;
        trailing.orderType = OrderType::trailingStop;
        const auto trailingGroup = groups(*builder.newOrder(trailing), GroupType::order).at(0);
        EXPECT_EQ(trailingGroup->fieldByID(FieldID::price) != nullptr, c.trailingPrice);
    }
}

} // namespace
} // namespace quantelo
