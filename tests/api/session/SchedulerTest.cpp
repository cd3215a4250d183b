/*
 * Checks the scheduler's valuation arithmetic and its timer against in-memory fakes. A test fills
 * FakeStores with accounts, positions, trades and rates, runs a pass on the trade queue through
 * runOnTradeQueue, and then reads what the scheduler wrote back into the same stores. The formulas
 * that need no stores are called directly as static methods. FakeStores has no lock, so tests
 * change and read it outside the pass, not while one is running. The default values are chosen so
 * that expected figures can be worked out by hand.
 */
#include "session/Scheduler.h"

#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

using namespace std::chrono_literals;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class FakeSymbol final : public IValuedSymbol {
public:
    std::string currencyName = "USD";
    std::optional<std::int64_t> quoteAsset;
    bool option = false;
    OptionTradingStyle style = OptionTradingStyle::future;
    double lot = 1;
    double multiplier = 1;
    double tick = 0.01;
    std::map<ProductType, ValuationRiskEntry> entries{{ProductType::general, {}}};

    std::string currency() const override { return currencyName; }
    std::optional<std::int64_t> quoteAssetID() const override { return quoteAsset; }
    std::int64_t instrumentGroupID() const override { return 9; }
    bool isOption() const override { return option; }
    OptionTradingStyle optionTradingStyle() const override { return style; }
    double lotSize() const override { return lot; }
    double priceMultiplier() const override { return multiplier; }
    // Rounding gives a whole tick count although 0.01 has no exact binary form: a price of 10
    // gives 1000 ticks.
    double ticksForPrice(double price) const override { return std::round(price / tick); }
    // By default the map holds just the general entry, so a query for another product type gives
    // nullopt, as does a query for general once a test clears the map.
    std::optional<ValuationRiskEntry> riskEntry(std::int64_t, ProductType type) const override {
        const auto found = entries.find(type);
        return found == entries.end() ? std::nullopt : std::optional<ValuationRiskEntry>(found->second);
    }
};

// Unchanged, this is a buy of 1 opened at 100 and now at 110 in USD, so its gross profit is 10.
// Tests alter one or two fields and derive their expected numbers from that base.
class FakePosition final : public IValuedPosition {
public:
    std::int64_t account = 1;
    std::int64_t id = 1;
    std::optional<std::int64_t> super;
    ProductType product = ProductType::general;
    MarketOperationType side = MarketOperationType::buy;
    double qty = 1;
    double open = 100;
    double openCross = 1;
    double commissionValue = 0;
    double swapValue = 0;
    std::optional<double> stopLoss;
    // Each position creates its own symbol, so a test can change the currency or risk entries of
    // one position without affecting the others.
    std::shared_ptr<FakeSymbol> instrument = std::make_shared<FakeSymbol>();
    double current = 110;

    std::int64_t accountID() const override { return account; }
    std::int64_t positionID() const override { return id; }
    std::optional<std::int64_t> superPositionID() const override { return super; }
    ProductType productType() const override { return product; }
    MarketOperationType operationType() const override { return side; }
    double amount() const override { return qty; }
    double price() const override { return open; }
    double openCrossPrice() const override { return openCross; }
    double commission() const override { return commissionValue; }
    double swap() const override { return swapValue; }
    std::optional<double> stopLossPrice() const override { return stopLoss; }
    std::shared_ptr<const IValuedSymbol> symbol() const override { return instrument; }
    ValuationCurrentPrice currentPrice() const override { return {current, 1}; }
};

// With type 2 and 0.1, a profit is converted at 0.9 of the rate and a loss at 1.1 of it. The same
// markup is returned for any currency pair.
class FakeMarkup final : public ICrossRateMarkup {
public:
    int type = 2;
    double value = 0.1;
    int markupType() const override { return type; }
    double markup(const std::string&, const std::string&) const override { return value; }
};

// Accounts, positions, trades and rates over plain containers; records what
// the scheduler writes.
class FakeStores final : public IValuationAccounts,
                         public IValuationPositions,
                         public IValuationTrades,
                         public IValuationRates {
public:
    std::vector<ValuedAccount> accountList;
    std::vector<std::shared_ptr<const IValuedPosition>> positionList;
    std::vector<ValuedTrade> tradeList;
    std::map<std::pair<std::string, std::string>, double> rates;
    std::shared_ptr<const ICrossRateMarkup> markupEntry;

    // Keyed by account ID and the index of the asset account, so {1, 0} is the first asset account
    // of account 1. A later pass overwrites the entry.
    std::map<std::pair<std::int64_t, std::size_t>, AssetAccountFigures> figures;
    // Holds an entry only for positions the scheduler valued; a missing key is how a test sees
    // that a position was skipped.
    std::map<std::int64_t, PositionValuation> valuations;
    std::map<std::int64_t, double> exposures;
    int balanceRecalculations = 0;

    std::vector<ValuedAccount> accounts() const override { return accountList; }
    void writeAssetAccount(std::int64_t accountID, std::size_t index,
                           const AssetAccountFigures& value) override {
        figures[{accountID, index}] = value;
    }
    // A fixed count whatever the arguments, which lets a test recognise it in the orders figure.
    int orderCount(std::int64_t, std::int64_t, AccountType) const override { return 3; }

    std::vector<std::shared_ptr<const IValuedPosition>> positions() const override { return positionList; }
    void writeCurrentPrice(const IValuedPosition&, const ValuationCurrentPrice&) override {}
    void writeValuation(const IValuedPosition& position, const PositionValuation& valuation) override {
        valuations[position.positionID()] = valuation;
    }
    void recalculatePositionBalances() override { ++balanceRecalculations; }

    std::vector<ValuedTrade> trades() const override { return tradeList; }
    void writeTradeExposure(std::int64_t tradeID, double exposure) override { exposures[tradeID] = exposure; }

    double crossRate(const std::string& from, const std::string& to) const override {
        if (from == to) {
            return 1;
        }
        // Rates are directional: an entry for EUR to USD does not answer USD to EUR. A pair that
        // was not set gives NaN, which stands for an unknown rate.
        const auto found = rates.find({from, to});
        return found == rates.end() ? kNaN : found->second;
    }
    std::shared_ptr<const ICrossRateMarkup> crossRateMarkup(std::int64_t, std::int64_t) const override {
        return markupEntry;
    }
};

// One USD asset account with a balance of 1000, a warning level of 50 and a stop-out level of 20.
// The server currency is USD as well, so no rate has to be set unless a test changes a currency.
ValuedAccount usdAccount(std::int64_t id = 1) {
    ValuedAccount account;
    account.accountID = id;
    account.serverCurrency = "USD";
    account.warningLevel = 50;
    account.stopOutLevel = 20;
    ValuedAssetAccount asset;
    asset.assetType = ValuedAsset{10, "USD"};
    asset.inputs.balance = 1000;
    account.assetAccounts.push_back(asset);
    account.currentAsset = asset.assetType;
    return account;
}

class SchedulerTest : public ::testing::Test {
protected:
    // Declared before the scheduler, so it exists when create receives the lambdas that capture
    // this, and the fixture lets go of the scheduler first on teardown. The one object serves as
    // all four valuation sources.
    std::shared_ptr<FakeStores> stores = std::make_shared<FakeStores>();
    int notified = 0;
    std::shared_ptr<Scheduler> scheduler = Scheduler::create(
        [this] {
            return ValuationSources{stores, stores, stores, stores};
        },
        test::storeTradeQueue(), [this] { ++notified; });

    std::shared_ptr<FakePosition> addPosition() {
        auto position = std::make_shared<FakePosition>();
        // IDs follow the list size and start at 1, so the first position added is
        // valuations.at(1). Clearing positionList restarts the numbering.
        position->id = static_cast<std::int64_t>(stores->positionList.size()) + 1;
        stores->positionList.push_back(position);
        return position;
    }
};

// Markup type 2 converts a profit at rate × (1 − markup) and a loss at
// rate × (1 + markup); type 1 marks down the close leg and uses the open rate.
TEST_F(SchedulerTest, ProfitFormula) {
    const auto buy = MarketOperationType::buy;
    const auto sell = MarketOperationType::sell;
    // The price difference of 100 becomes 100 × 0.9 = 90 as a profit and -100 × 1.1 = -110 as a
    // loss. The sell from 200 to 100 is also a profit, so it too gives 90: the sign of the result
    // picks the factor, not the side.
    EXPECT_NEAR(Scheduler::positionProfit(buy, 2, 1, 100, 200, 1, 0.1, 1, 1), 90, 1e-9);
    EXPECT_NEAR(Scheduler::positionProfit(buy, 2, 1, 200, 100, 1, 0.1, 1, 1), -110, 1e-9);
    EXPECT_NEAR(Scheduler::positionProfit(sell, 2, 1, 200, 100, 1, 0.1, 1, 1), 90, 1e-9);
    // Amount 2 and multiplier 5 scale the difference of the converted legs: 10 × (165 - 120) =
    // 450. The two legs use different rates, 1.5 for the close and 1.2 for the open.
    EXPECT_NEAR(Scheduler::positionProfit(buy, 1, 2, 100, 110, 5, 0, 1.5, 1.2),
                2 * 5 * (1.5 * 110 - 100 * 1.2), 1e-9);
    // For a sell the close leg is converted at 1.1, which makes buying back dearer: -(99 - 100) =
    // 1, where the plain price difference would give 10.
    EXPECT_NEAR(Scheduler::positionProfit(sell, 1, 1, 100, 90, 1, 0.1, 1, 1), -1 * (1.1 * 90 - 100), 1e-9);
}

TEST_F(SchedulerTest, NoAccountsStillTellsProfitsUpdated) {
    test::ScopedManualMainQueue mainQueue;
    int posted = 0;
    // The sources are default-constructed, so the pass has nothing to value, yet the callback
    // still has to run exactly once.
    auto plain =
        Scheduler::create([] { return ValuationSources{}; }, test::storeTradeQueue(), [&] { ++posted; });
    runOnTradeQueue([&] { plain->recalculateAccounts(); });
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(stores->figures.empty());
}

TEST_F(SchedulerTest, PositionFiguresAndAccountTotals) {
    stores->accountList = {usdAccount()};
    auto position = addPosition();
    position->qty = 2;
    position->commissionValue = 3;
    position->swapValue = 1;
    position->stopLoss = 95;
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });

    // Worked from 2 units bought at 100 and now at 110: exposure is 2 × 100 at the open price,
    // gross 2 × 10 = 20, net 20 - 3 + 1 = 18, and the stop at 95 gives 2 × (95 - 100) = -10.
    // PnLTicks is 10 / 0.01 = 1000, so the amount does not enter it, and the position value is 2 ×
    // 110 at the current price.
    const auto& v = stores->valuations.at(1);
    EXPECT_EQ(v.exposure, 200);
    EXPECT_EQ(v.grossPnL, 20);
    EXPECT_EQ(v.netPnL, 18);
    EXPECT_EQ(v.netPnLServerCurr, 18);
    EXPECT_EQ(v.SLValue, -10);
    EXPECT_EQ(v.PnLTicks, 1000);
    EXPECT_EQ(v.positionValueAccCurr, 220);

    // Equity is the balance of 1000 plus the gross 20, not the net 18; commission and swap show up
    // in netPL alone.
    const auto& f = stores->figures.at({1, 0});
    EXPECT_EQ(f.positions, 1);
    EXPECT_EQ(f.grossPL, 20);
    EXPECT_EQ(f.netPL, 18);
    EXPECT_EQ(f.PnLForMargin, 20);
    EXPECT_EQ(f.accountEquity, 1020);
    EXPECT_EQ(f.orders, 3);
    EXPECT_EQ(stores->balanceRecalculations, 1);
    EXPECT_EQ(notified, 1);
}

// The server-currency net P/L converts gross P/L, commission and swap at one
// rate, so it is the net P/L of the asset currency at the asset-to-server rate.
TEST_F(SchedulerTest, ServerCurrencyNetPnLUsesOneRate) {
    auto account = usdAccount();
    account.serverCurrency = "EUR";
    stores->accountList = {account};
    // Gross 10 becomes 5 at this rate, and net 10 - 4 + 2 = 8 becomes 4. Converting commission and
    // swap at another rate would break the second result.
    stores->rates[{"USD", "EUR"}] = 0.5;
    auto position = addPosition();
    position->commissionValue = 4;
    position->swapValue = 2;
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    const auto& v = stores->valuations.at(1);
    EXPECT_EQ(v.grossPnL, 10);
    EXPECT_EQ(v.grossPnLServCurr, 5);
    EXPECT_EQ(v.netPnL, 8);
    EXPECT_EQ(v.netPnLServerCurr, 4);
}

TEST_F(SchedulerTest, MarkupAppliesToProfitsAndLosses) {
    stores->accountList = {usdAccount()};
    stores->markupEntry = std::make_shared<FakeMarkup>();
    auto winner = addPosition();
    // Rises by 100 from the open price of 100, and the loser below falls by 100. The two moves are
    // equal, so the different results, 90 and -110, come from the markup alone.
    winner->current = 200;
    auto loser = addPosition();
    loser->current = 0;
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    EXPECT_NEAR(stores->valuations.at(1).grossPnL, 90, 1e-9);
    EXPECT_NEAR(stores->valuations.at(2).grossPnL, -110, 1e-9);
}

TEST_F(SchedulerTest, UnknownPriceOrRateGivesNaNFigures) {
    stores->accountList = {usdAccount()};
    auto position = addPosition();
    // The first position lacks a price and the second lacks a JPY to USD rate, so the two causes
    // of an unknown result are checked separately.
    position->current = kNaN;
    position->stopLoss = 90;
    auto foreign = addPosition();
    foreign->instrument->currencyName = "JPY";
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    for (std::int64_t id : {1, 2}) {
        const auto& v = stores->valuations.at(id);
        // NaN compares unequal to itself, so EXPECT_EQ could not check these figures.
        EXPECT_TRUE(std::isnan(v.grossPnL)) << id;
        EXPECT_TRUE(std::isnan(v.netPnL)) << id;
        // SLValue is set even for the second position, which has no stop loss. The ASSERT ends the
        // test here if it is empty, before the value() calls below could throw.
        ASSERT_TRUE(v.SLValue.has_value()) << id;
        EXPECT_FALSE(v.netPnLServerCurr) << "left as it was";
    }
    EXPECT_TRUE(std::isnan(stores->valuations.at(1).SLValue.value()));
    EXPECT_TRUE(std::isnan(stores->valuations.at(2).SLValue.value()));
    // Positions that cannot be valued still count towards the number of positions.
    EXPECT_EQ(stores->figures.at({1, 0}).positions, 2);
}

// A sub-position gets its own figures but adds only its absolute value to the
// position value; positions of other accounts and without a risk entry are
// left alone; a corporate action falls back to the general entry.
TEST_F(SchedulerTest, WhichPositionsCount) {
    stores->accountList = {usdAccount()};
    auto main = addPosition();
    auto sub = addPosition();
    // The sub-position is a sell so that its own result is -10. If it were added to the account,
    // grossPL would be 10 instead of 20.
    sub->super = main->id;
    sub->side = MarketOperationType::sell;
    auto other = addPosition();
    other->account = 2;
    auto unplanned = addPosition();
    unplanned->instrument->entries.clear();
    auto corporate = addPosition();
    // The symbol has no corporateAction entry, so this position is valued with the general one and
    // gives 10 like the main position.
    corporate->product = ProductType::corporateAction;
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });

    EXPECT_EQ(stores->valuations.count(other->id), 0u);
    EXPECT_EQ(stores->valuations.count(unplanned->id), 0u);
    EXPECT_EQ(stores->valuations.at(sub->id).grossPnL, -10);
    EXPECT_EQ(stores->valuations.at(corporate->id).grossPnL, 10);
    const auto& f = stores->figures.at({1, 0});
    // The position count and the sums select differently: the position without a risk entry is
    // counted but adds no profit or value, while the sub-position adds value but is not counted.
    EXPECT_EQ(f.positions, 3) << "main, corporate action and the one without entry";
    EXPECT_EQ(f.grossPL, 20);
    EXPECT_EQ(f.positionValue, 110 + 110 + 110) << "main, sub-position and corporate action";
}

TEST_F(SchedulerTest, ProfitForMarginOfOptionsAndFullyPaid) {
    struct Case {
        OptionTradingStyle style;
        bool option;
        InstrumentMarginType margin;
        MarketOperationType side;
        double current;
        double expected;
    };
    const auto buy = MarketOperationType::buy;
    const auto sell = MarketOperationType::sell;
    // With an open price of 100 the gross result of each row is +10 or -10. Expected zeros are a
    // loss on a bought premium option, a gain on a sold mark-to-market option, and gains on fully
    // paid or prepaid instruments. The other rows pass the gross result through, such as -10 for a
    // fully paid sell at 110.
    const std::vector<Case> cases = {
        {OptionTradingStyle::premium, true, InstrumentMarginType::none, buy, 90, 0},
        {OptionTradingStyle::premium, true, InstrumentMarginType::none, sell, 110, -10},
        {OptionTradingStyle::premium, true, InstrumentMarginType::none, buy, 110, 10},
        {OptionTradingStyle::markToMarket, true, InstrumentMarginType::none, sell, 90, 0},
        {OptionTradingStyle::future, false, InstrumentMarginType::fullyPaid, buy, 110, 0},
        {OptionTradingStyle::future, false, InstrumentMarginType::fullyPaid, sell, 110, -10},
        {OptionTradingStyle::future, false, InstrumentMarginType::stocksPrePaid, sell, 90, 0},
    };
    for (const auto& c : cases) {
        // Leaves one position per case, so that PnLForMargin is that position's share and not a
        // sum with earlier rows. The figures of the previous row are overwritten by the next pass.
        stores->positionList.clear();
        stores->accountList = {usdAccount()};
        auto position = addPosition();
        position->instrument->option = c.option;
        position->instrument->style = c.style;
        position->instrument->entries[ProductType::general].marginType = c.margin;
        position->side = c.side;
        position->current = c.current;
        runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
        EXPECT_EQ(stores->figures.at({1, 0}).PnLForMargin, c.expected) << static_cast<int>(c.style);
    }
}

TEST_F(SchedulerTest, DerivedValuesWithoutPositions) {
    auto account = usdAccount();
    auto& inputs = account.assetAccounts[0].inputs;
    inputs.maintanceMargin = 100;
    inputs.initMargin = 50;
    stores->accountList = {account};
    runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    // The account gets its figures although it has no positions. With a balance of 1000, margin
    // available is 1000 - 100 = 900, and the initial and maintenance requirements are 50 / 1000 =
    // 5 % and 100 / 1000 = 10 %.
    const auto& f = stores->figures.at({1, 0});
    EXPECT_EQ(f.positions, 0);
    EXPECT_EQ(f.grossPL, 0);
    EXPECT_EQ(f.balancePlusAllRisks, 1000);
    EXPECT_EQ(f.marginAvailable, 900);
    EXPECT_EQ(f.marginWarning, 500);
    EXPECT_EQ(f.initialMarginReqPercents, 5);
    EXPECT_EQ(f.maintMarginReqPercent, 10);
    // The maintenance margin of 100 divided by the stop-out level of 20 % gives 500.
    EXPECT_EQ(f.stopOutValue, 500);
}

// A zero divisor gives no value rather than an infinite or NaN percentage.
TEST_F(SchedulerTest, ZeroDivisorsGiveNoValue) {
    ValuedAccount account;
    account.stopOutLevel = 0;
    AssetAccountInputs inputs;
    inputs.stocksLiquidity = 0;
    inputs.maintanceMargin = 10;
    inputs.balance = 5;
    // Equal to the balance, so the two cancel out, and stocksLiquidity adds nothing. The stop-out
    // level of 0 above is the zero divisor for stopOutValue.
    inputs.optionPremiumReq = 5;
    AssetAccountFigures figures;
    Scheduler::updateAccountDerivedValues(account, inputs, figures);
    EXPECT_FALSE(figures.initialMarginReqPercents);
    EXPECT_FALSE(figures.maintMarginReqPercent);
    EXPECT_FALSE(figures.warnMarginReqPercent);
    EXPECT_FALSE(figures.stopOutValue);
}

TEST_F(SchedulerTest, TradeExposureInTheAssetCurrency) {
    auto single = usdAccount(1);
    auto multi = usdAccount(2);
    multi.accountType = AccountType::multiAsset;
    // The second asset account matches the symbol's currency, while currentAsset remains USD. The
    // symbol has no quoteAssetID, so its currency is what links it to this asset.
    multi.assetAccounts.push_back(ValuedAssetAccount{ValuedAsset{11, "EUR"}, {}});
    stores->accountList = {single, multi};
    stores->rates[{"EUR", "USD"}] = 2;
    auto eur = std::make_shared<FakeSymbol>();
    eur->currencyName = "EUR";
    eur->multiplier = 10;
    stores->tradeList = {{1, 1, eur, 3, 2}, {2, 2, eur, 3, 2}, {3, 7, eur, 3, 2}};
    runOnTradeQueue([&] { scheduler->recalculateTradeExposure(); });
    // Trade 1 is converted from EUR to USD at 2: 2 × 3 × 2 × 10 = 120. Trade 2 stays in EUR at
    // rate 1 and gives 60; using the account's current USD asset would give 120 there too.
    EXPECT_EQ(stores->exposures.at(1), 2 * 3 * 2 * 10);
    EXPECT_EQ(stores->exposures.at(2), 1 * 3 * 2 * 10) << "the multi-asset account's EUR asset";
    EXPECT_EQ(stores->exposures.count(3), 0u) << "unknown account";
}

TEST_F(SchedulerTest, EstimatedProfitNeedsARate) {
    const auto account = usdAccount();
    FakeSymbol symbol;
    // 2 × (105 - 100) = 10 at the USD to USD rate of 1. No markup entry is set in the stores, so
    // nothing is taken off the profit.
    EXPECT_EQ(scheduler->estimatedProfit(symbol, account, MarketOperationType::buy, 2, 100, 105), 10);
    symbol.currencyName = "JPY";
    // The missing JPY rate is NaN in the stores, and the estimate reports it as no value, unlike a
    // valuation pass, which writes NaN figures.
    EXPECT_FALSE(scheduler->estimatedProfit(symbol, account, MarketOperationType::buy, 2, 100, 105));
}

// The timer runs passes on the trade queue until stopped; a released
// scheduler stops valuing.
TEST_F(SchedulerTest, TimerRunsPassesUntilStopped) {
    // Atomic because the timer's passes run on the trade queue while the test thread reads the
    // count.
    std::atomic<int> passes{0};
    auto timed =
        Scheduler::create([] { return ValuationSources{}; }, test::storeTradeQueue(), [&] { ++passes; });
    timed->start();
    const auto deadline = test::deadlineAfter(5s);
    // Polls with a deadline, so a timer that does not run fails the check below instead of hanging
    // the test.
    while (passes.load() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(passes.load(), 2) << "one at once, another 300 ms later";
    timed->stop();
    EXPECT_FALSE(timed->isRunning());
    // Gives a pass that was already under way at stop time to finish, so that it is not mistaken
    // for a new one.
    std::this_thread::sleep_for(50ms);
    const int stopped = passes.load();
    // Longer than the 300 ms interval, so a timer that was still running would add at least one
    // pass before the final comparison.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(passes.load(), stopped);
}

} // namespace
} // namespace quantelo
