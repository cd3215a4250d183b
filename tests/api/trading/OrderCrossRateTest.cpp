#include "cache/DataCache.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "session/Session.h"
#include "trading/Order.h"

#include "TradingFixtures.h"
#include "support/RatedTradingContext.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

using testing_trading::dec;

// A quantity as its text, "none" without one: a failure reads the figures.
std::string textOf(const std::optional<Decimal>& quantity) {
    return quantity ? quantity->description() : "none";
}

class StopLimitChoice final : public OrderTypeSettings {
public:
    bool stopLimit = false;
    bool useStopLimitInsteadStop() const override { return stopLimit; }
};

// An account (31) of one currency, EUR, with 4,000 EUR available, and ACME
// priced in USD, traded in the test session with a USD/EUR rate of each
// case's own.
class OrderCrossRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        eur_ = std::make_shared<AssetType>();
        eur_->assetID = 2;
        eur_->name = "EUR";
        cache().assetTypeByNameDictionary.setValue(eur_, "EUR");
        auto euros = std::make_shared<AssetAccount>();
        euros->assetID = 2;
        euros->assetType = eur_;
        euros->availableFunds = 4000;
        auto account = std::make_shared<Account>();
        account->accountID = 31;
        account->accountType = AccountType::singleCCY;
        account->currentAsset = euros;
        account->assetAccounts[2] = euros;
        cache().accountsDictionary.setValue(account, 31);
        account_ = account;
    }

    void TearDown() override {
        cache().accountsDictionary.removeAll();
        cache().symbolsDictionary.get()->removeAll();
        cache().assetTypeByNameDictionary.removeAll();
    }

    static DataCache& cache() { return *test::session().dataCache(); }

    // ACME at one USD in `usdInEur` EUR, `multiplier` units a lot.
    void priceIn(double usdInEur, const char* multiplier) {
        rates_->setRate("USD", "EUR", usdInEur);
        auto environment = std::make_shared<SymbolEnvironment>();
        environment->setTrading(rates_);
        environment->setOrderTypes(stopLimit_);
        symbol_ =
            testing_trading::acmeSymbol(0.01).environment(environment).lotSize(dec(multiplier)).shared();
        cache().symbolsDictionary.get()->setValue(symbol_, symbol_->symbolID());
    }

    // A buy of ACME at 50 with its stop-loss at 48.
    Order buyAt50() const {
        Order order;
        order.account = account_;
        order.accountID = 31;
        order.setSymbol(symbol_);
        order.operationType = MarketOperationType::buy;
        order.setPrice(dec("50"));
        order.slPriceType = PriceType::price;
        order.stopLossPrice = dec("48");
        return order;
    }

    std::shared_ptr<AssetType> eur_;
    std::shared_ptr<const Account> account_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<test::RatedTradingContext> rates_ =
        std::make_shared<test::RatedTradingContext>(test::session().tradingContext());
    std::shared_ptr<StopLimitChoice> stopLimit_ = std::make_shared<StopLimitChoice>();
};

// The value is in the account's money: quantity x multiplier x price, each
// USD at its rate in EUR.
TEST_F(OrderCrossRateTest, TheOrderValueIsTheInstrumentsMoneyAtTheRateToTheAccounts) {
    struct Case {
        double usdInEur;
        const char* multiplier;
        double value;
    };
    const Case cases[] = {
        {0.8, "1", 160.0},    // 4 x 50 USD = 200 USD
        {1.25, "1", 250.0},   // the inverse rate
        {0.8, "10", 1600.0},  // ten units a lot
        {1.25, "0.5", 125.0}, // half a unit a lot
        {0.625, "1", 125.0},  // a rate with a third decimal, taken whole
        {1.5625, "1", 312.5}, // and one with a fourth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usdInEur << " EUR a USD, " << c.multiplier << " a lot");
        priceIn(c.usdInEur, c.multiplier);
        Order order = buyAt50();
        order.setAmount(dec("4"));
        ASSERT_TRUE(order.orderValue());
        EXPECT_DOUBLE_EQ(*order.orderValue(), c.value);
    }

    // A multi-asset account's value is in its current asset's money, here
    // EUR, though it holds USD too.
    auto usd = std::make_shared<AssetType>();
    usd->assetID = 1;
    usd->name = "USD";
    auto dollars = std::make_shared<AssetAccount>();
    dollars->assetID = 1;
    dollars->assetType = usd;
    auto multiAsset = std::make_shared<Account>(*account_);
    multiAsset->accountType = AccountType::multiAsset;
    multiAsset->assetAccounts[1] = dollars;
    priceIn(0.8, "1");
    Order order = buyAt50();
    order.account = multiAsset;
    order.setAmount(dec("4"));
    ASSERT_TRUE(order.orderValue());
    EXPECT_DOUBLE_EQ(*order.orderValue(), 160.0) << "200 USD at 0.8 EUR a USD";
}

// The risk, in EUR, is turned into USD before it is divided by the loss a
// unit takes between the price and the stop (x the multiplier).
TEST_F(OrderCrossRateTest, TheRiskAmountTurnsTheAccountsMoneyIntoTheInstruments) {
    struct Case {
        double usdInEur;
        const char* multiplier;
        bool absolute;
        const char* risk;
        const char* quantity;
    };
    const Case cases[] = {
        {0.8, "1", true, "100", "62.5"},  // 100 EUR = 125 USD, 2 USD a unit
        {1.25, "1", true, "100", "40"},   // 100 EUR = 80 USD
        {0.8, "10", true, "100", "6.25"}, // 20 USD a lot
        {0.8, "1", false, "2", "50"},     // 2% of 4,000 EUR = 80 EUR = 100 USD
        {1.25, "4", false, "2", "8"},     // 80 EUR = 64 USD, 8 USD a lot
        {0.625, "1", true, "100", "80"},  // 100 EUR = 160 USD: the rate taken whole
        {1.5625, "1", true, "100", "32"}, // 100 EUR = 64 USD: four decimals taken whole
        // Real cross rates have five decimals, taken whole too (a rate cut
        // or rounded to four sizes 64.0041 or 63.9918).
        {0.78125, "1", true, "100", "64"},  // 100 EUR = 128 USD
        {0.78125, "1", false, "2", "51.2"}, // 80 EUR = 102.4 USD
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usdInEur << " EUR a USD, " << c.multiplier << " a lot, risk "
                                        << c.risk << (c.absolute ? "" : "%"));
        priceIn(c.usdInEur, c.multiplier);
        EXPECT_EQ(textOf(buyAt50().amountForRisk(c.absolute, dec(c.risk))), c.quantity);
    }

    // A multi-asset account's buy spends its USD: 2% of 1,000 USD over 2 USD
    // a unit, whatever its current asset.
    auto usd = std::make_shared<AssetType>();
    usd->assetID = 1;
    usd->name = "USD";
    cache().assetTypeByNameDictionary.setValue(usd, "USD");
    auto dollars = std::make_shared<AssetAccount>();
    dollars->assetID = 1;
    dollars->assetType = usd;
    dollars->availableFunds = 1000;
    auto multiAsset = std::make_shared<Account>(*account_);
    multiAsset->accountType = AccountType::multiAsset;
    multiAsset->assetAccounts[1] = dollars;
    cache().accountsDictionary.setValue(multiAsset, 31);
    priceIn(0.8, "1");
    Order order = buyAt50();
    order.account = multiAsset;
    EXPECT_EQ(textOf(order.amountForRisk(false, dec("2"))), "10");
    EXPECT_EQ(textOf(order.amountForRisk(true, dec("100"))), "50") << "100 USD over 2 USD a unit";
}

// Where stop-limit orders stand in for stops, the loss runs to the limit
// price of the stop, unless the stop trails: a trailing stop has no limit
// price of its own. A sell's stop and limit stand above its price, and its
// size is as positive as a buy's.
TEST_F(OrderCrossRateTest, WithStopLimitInPlaceOfStopTheRiskRunsToTheLimitPrice) {
    struct Case {
        const char* name;
        MarketOperationType side;
        bool stopLimit;
        PriceType type;
        const char* stop;
        const char* limit;
        const char* quantity;
    };
    const Case cases[] = {
        // 100 EUR = 125 USD over 2.50 USD to the limit at 47.50.
        {"stop-limit, the limit price", MarketOperationType::buy, true, PriceType::price, "48", "47.5", "50"},
        // Over 2 USD to the stop at 48.
        {"stop, the stop price", MarketOperationType::buy, false, PriceType::price, "48", "47.5", "62.5"},
        // 200 ticks below, the limit 50 ticks further: the stop's 2 USD.
        {"stop-limit, a trailing stop", MarketOperationType::buy, true, PriceType::trailingOffset, "200",
         "50", "62.5"},
        // 200 ticks below, the limit 50 ticks further: 2.50 USD.
        {"stop-limit, an offset stop", MarketOperationType::buy, true, PriceType::offset, "200", "50", "50"},
        // The sells' mirrors: the limit at 52.50 above the stop at 52.
        {"sell, stop-limit, the limit price", MarketOperationType::sell, true, PriceType::price, "52", "52.5",
         "50"},
        {"sell, stop, the stop price", MarketOperationType::sell, false, PriceType::price, "52", "52.5",
         "62.5"},
        {"sell, stop-limit, a trailing stop", MarketOperationType::sell, true, PriceType::trailingOffset,
         "200", "50", "62.5"},
        {"sell, stop-limit, an offset stop", MarketOperationType::sell, true, PriceType::offset, "200", "50",
         "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopLimit_->stopLimit = c.stopLimit;
        priceIn(0.8, "1");
        Order order = buyAt50();
        order.operationType = c.side;
        order.slPriceType = c.type;
        order.stopLossPrice = dec(c.stop);
        order.slLimitPrice = dec(c.limit);
        EXPECT_EQ(textOf(order.amountForRisk(true, dec("100"))), c.quantity);
    }
    // A stop-limit without a limit price sizes nothing.
    stopLimit_->stopLimit = true;
    Order order = buyAt50();
    order.slLimitPrice.reset();
    EXPECT_FALSE(order.amountForRisk(true, dec("100")));
}

} // namespace
} // namespace quantelo
