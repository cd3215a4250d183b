/*
 * Checks how fee plans are stored, looked up and turned into prices. Plan messages are applied on
 * the trade queue and end up in a shared DataCache, and the CommissionBox lookups then resolve a
 * plan id, an instrument and its group against that cache. Commission and cross rate lookups can
 * climb from a group to its parents, so those tests fill the group tree as well. The interval
 * arithmetic of a commission module is tested alone first, and the last test follows a cross rate
 * markup through to an estimated profit.
 */
#include "stores/CommissionBox.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "messages/InstrumentMessages.h"
#include "messages/PlanMessages.h"
#include "session/Scheduler.h"
#include "stores/ValuationRatesSource.h"
#include "support/TradeQueue.h"
#include "trading/FundingRateMarkupPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

// One price band for one side. A toAmount of -1 leaves the band open at the top.
CommissionValueGroup tier(OperationType side, std::int64_t from, std::int64_t to, double value) {
    CommissionValueGroup group;
    group.operationType = side;
    group.fromAmount = from;
    group.toAmount = to;
    group.value = value;
    return group;
}

// The expected outcome for one interval. Only the all and buy sums are compared, since the cases
// use no other priced side.
struct Interval {
    std::int64_t from;
    std::int64_t to;
    double all;
    double buy;
};

struct ModuleCase {
    const char* name;
    std::vector<CommissionValueGroup> tiers;
    std::vector<Interval> intervals;
    bool hasBuySellShort;
};

// Collects the inner boundaries first, because buildIntervals cuts the range at these positions. A
// start of 0 is left out, as the first interval begins there anyway. Starts of 0 and 100 therefore
// give the single position 100 and the two intervals 0 to 100 and 100 to open.
CommissionModule moduleOf(const std::vector<CommissionValueGroup>& tiers) {
    CommissionModule module;
    for (const auto& group : tiers) {
        if (group.fromAmount != 0) {
            module.positions.insert(group.fromAmount);
        }
        module.commissionValueGroups.push_back(group);
    }
    module.buildIntervals();
    return module;
}

TEST(CommissionModule, IntervalsAndSums) {
    // A tier counts in an interval only if it covers all of it, and the prices of such tiers add
    // up. In the fourth case the cut is at 10: below it only the tier from 0 counts, giving 4, and
    // above it the all sum is 4 + 1 = 5 and the buy sum is 1. In the third case the buy tier ends
    // at 50, so it covers no interval and hasBuySellShort stays false: a buy tier that adds
    // nothing does not set the flag.
    const std::vector<ModuleCase> cases = {
        {"two bands",
         {tier(OperationType::all, 0, 100, 5), tier(OperationType::all, 100, -1, 3)},
         {{0, 100, 5, 0}, {100, -1, 3, 0}},
         false},
        {"all from zero: one open interval",
         {tier(OperationType::all, 0, -1, 2), tier(OperationType::all, 0, -1, 1)},
         {{0, -1, 3, 0}},
         false},
        {"a bounded tier never covers the open last interval",
         {tier(OperationType::buy, 0, 50, 1)},
         {{0, -1, 0, 0}},
         false},
        {"a tier starting inside an interval adds nothing to it",
         {tier(OperationType::buy, 10, -1, 1), tier(OperationType::all, 0, -1, 4),
          tier(OperationType::all, 10, -1, 1)},
         {{0, 10, 4, 0}, {10, -1, 5, 1}},
         true},
        {"a side of null adds nothing", {tier(OperationType::null, 0, -1, 9)}, {{0, -1, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto module = moduleOf(c.tiers);
        // Fatal, because the loop below indexes both lists with one counter. A mismatch ends the
        // whole test, so the cases after it are not reached.
        ASSERT_EQ(module.intervals.size(), c.intervals.size());
        for (std::size_t i = 0; i < c.intervals.size(); ++i) {
            EXPECT_EQ(module.intervals[i].from, c.intervals[i].from);
            EXPECT_EQ(module.intervals[i].to, c.intervals[i].to);
            EXPECT_EQ(module.intervals[i].allPrice, c.intervals[i].all);
            EXPECT_EQ(module.intervals[i].buyPrice, c.intervals[i].buy);
        }
        EXPECT_EQ(module.hasBuySellShort, c.hasBuySellShort);
        // No case has a tier for an open or close side, so this flag has to stay false throughout.
        EXPECT_FALSE(module.hasOpenClose);
    }
}

CommissionGroup commissionGroup(KXCommissionType type, std::vector<CommissionValueGroup> values,
                                CommissionPaymentType payment = CommissionPaymentType::absolute) {
    CommissionGroup group;
    group.type = type;
    group.paymentType = payment;
    group.values = std::move(values);
    return group;
}

// Which slot of the plan an entry fills depends on the two ids. With an instrument id it belongs
// to that instrument, without one it belongs to the group, and group -1 without an instrument is
// the plan's default.
CommissionLevelGroup level(std::int64_t groupID, std::optional<std::int32_t> instrumentID,
                           AccountOperationType type, std::vector<CommissionGroup> groups,
                           std::int64_t assetID = 1) {
    CommissionLevelGroup result;
    result.instrumentTypeId = groupID;
    result.instrumentId = instrumentID;
    result.type = type;
    result.assetID = assetID;
    result.commissionGroups = std::move(groups);
    return result;
}

// The box and the tests share one cache, so a test can prepare groups in it and can also inspect
// the stored plans directly.
class CommissionBoxTest : public ::testing::Test {
protected:
    // Adds one node of the group tree. The parent is stored as a plain id, so groups can be added
    // in any order, and even a loop can be built.
    void addGroup(std::int64_t id, std::int64_t parent) {
        auto group = std::make_shared<InstrumentGroupMessage>();
        group->groupID = id;
        group->superID = parent;
        cache_->instrumentGroupDicitonary.modify([&](auto& map) { map[id] = group; });
    }
    // Applies the message on the trade queue. The lambda holds the local message by reference and
    // the tests read the result straight away, so runOnTradeQueue has to finish the work before it
    // returns.
    void applyPlan(std::int64_t id, std::vector<CommissionLevelGroup> levels) {
        auto message = std::make_shared<CommissionPlanMessage>();
        message->planId = id;
        message->commissionLevels = std::move(levels);
        runOnTradeQueue([&] { box_.applyCommissionPlanMessage(message); });
    }
    void applyCrossPlan(std::int64_t id, std::vector<MarkupEntryGroup> groups) {
        auto message = std::make_shared<CrossRatePlanMessage>();
        message->planId = id;
        message->markupEntryGroups = std::move(groups);
        runOnTradeQueue([&] { box_.applyCrossRatePlanMessage(message); });
    }

    // Declared before box_, which is built from it. Members are initialised in the order of their
    // declaration, so swapping the two would hand the box an unset pointer.
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    CommissionBox box_{cache_};
};

const auto kPerLot = KXCommissionType::perLot;
const auto kBrokerageType = AccountOperationType::ACC_OP_BROKERAGE;

TEST_F(CommissionBoxTest, PerLotCommissionsOfTwoEntriesFoldIntoOneModule) {
    // Entries are visited in ascending operation type, so the first one's
    // payment type and asset make the module.
    applyPlan(7, {level(-1, 40, AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 100)})}),
                  level(-1, 40, AccountOperationType::ACC_OP_WITHDRAW,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 100, -1, 2)},
                                         CommissionPaymentType::volumePercent)},
                        9),
                  level(-1, 40, AccountOperationType::ACC_OP_TRADING,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 1)}),
                         commissionGroup(KXCommissionType::perFill, {tier(OperationType::buy, 0, -1, 4)})},
                        5)});
    const auto modules = box_.commissionModules(7, 40, 3);
    // There is one module for each commission type, not for each entry: the perLot groups of two
    // entries share the first, and perFill gets its own.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].typeID, kPerLot);
    EXPECT_EQ(modules[0].assetID, 5);
    EXPECT_EQ(modules[0].paymentType, CommissionPaymentType::absolute);
    // The trading tier from 0 costs 1 and the withdraw tier from 100 costs 2. The cut at 100 gives
    // 1 below it and 1 + 2 = 3 from there on. The asset 5 and the absolute payment come from the
    // trading entry, although the withdraw entry stands before it in the message.
    ASSERT_EQ(modules[0].intervals.size(), 2u);
    EXPECT_EQ(modules[0].intervals[0].allPrice, 1); // the rebate's 100 is left out
    EXPECT_EQ(modules[0].intervals[1].allPrice, 3);
    EXPECT_EQ(modules[1].typeID, KXCommissionType::perFill);
    EXPECT_TRUE(modules[1].hasBuySellShort);
}

TEST_F(CommissionBoxTest, EntryLookupOrder) {
    // Group 3's parent is 2, whose parent is 1; 5 and 6 are each other's parent.
    addGroup(3, 2);
    addGroup(2, 1);
    addGroup(1, -1);
    addGroup(5, 6);
    addGroup(6, 5);
    // The prices 1, 10 and 99 differ so that the result alone tells which entry answered: the
    // instrument's, group 1's or the default.
    applyPlan(7, {level(-1, 40, AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 1)})}),
                  level(1, std::nullopt, kBrokerageType,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 10)})}),
                  level(-1, std::nullopt, kBrokerageType,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 99)})})});

    // Gives -1 when there are no modules, which no tier here has as its price, so an empty answer
    // cannot be taken for a real one.
    const auto allPrice = [this](std::int32_t instrument, std::int64_t group) {
        const auto modules = box_.commissionModules(7, instrument, group);
        return modules.empty() ? -1.0 : modules[0].intervals[0].allPrice;
    };
    // The instrument's own map wins and is not merged, even with only a rebate.
    EXPECT_EQ(allPrice(40, 3), -1.0);
    // Shows that the -1 above came from the instrument's own entry, which holds just a rebate, and
    // not from a failed lookup.
    EXPECT_EQ(box_.rebateEntries(7, 40, 3).size(), 1u);
    // Neither group 3 nor its parent 2 has an entry, so the search climbs on to group 1.
    EXPECT_EQ(allPrice(41, 3), 10);  // the grandparent's
    EXPECT_EQ(allPrice(41, 77), 99); // an unknown group: the default
    EXPECT_EQ(allPrice(41, 5), 99);  // a loop ends at the default
    EXPECT_EQ(allPrice(41, -1), 99);
    // An unknown plan id gives an empty list from one lookup and null from the other, with no
    // fallback to another plan.
    EXPECT_TRUE(box_.commissionModules(8, 41, 3).empty());
    EXPECT_FALSE(box_.commissionEntries(8, 41, 3));

    // Without a default the chain of an unknown group gives nothing.
    applyPlan(7, {level(1, std::nullopt, kBrokerageType,
                        {commissionGroup(kPerLot, {tier(OperationType::all, 0, -1, 10)})})});
    // Group 77 has no known parent to climb to and -1 is the default's own slot, so both end with
    // null once the default is gone.
    EXPECT_FALSE(box_.commissionEntries(7, 41, 77));
    EXPECT_FALSE(box_.commissionEntries(7, 41, -1));
    // A later plan of the same id replaced the whole plan: instrument 40 is gone.
    EXPECT_EQ(allPrice(40, 3), 10);
}

TEST_F(CommissionBoxTest, RebatesAddBeforeRemoveAndWithdrawalDefaults) {
    applyPlan(7, {level(-1, 40, AccountOperationType::ACC_OP_REMOVE_LIQUIDITY_REBATE,
                        {commissionGroup(kPerLot, {})}, 32),
                  level(-1, 40, AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE,
                        {commissionGroup(kPerLot, {})}, 31),
                  level(-1, 40, kBrokerageType, {commissionGroup(kPerLot, {})})});
    // The message lists the remove rebate first, with asset 32, yet the add rebate with asset 31
    // has to come out first. The brokerage entry of the same instrument is filtered out.
    const auto rebates = box_.rebateEntries(7, 40, 3);
    ASSERT_EQ(rebates.size(), 2u);
    EXPECT_EQ(rebates[0].assetID, 31);
    EXPECT_EQ(rebates[1].assetID, 32);
    EXPECT_TRUE(box_.rebateEntries(9, 40, 3).empty());

    // The message says nothing about withdrawals or transfers. The stored plan must then hold none
    // and zero, so that readers find defined values.
    const auto plan = cache_->commissionPlanDictionary.get().at(7);
    EXPECT_EQ(plan->comissionTypeForWithdrawal, TransferCommissionType::none);
    EXPECT_EQ(plan->withdrawalCommissionMaxFee, 0);
    EXPECT_EQ(plan->commissionForTransfer, 0);
}

MarkupEntryGroup markupGroup(std::int64_t group, MarkupFormulaType type,
                             std::vector<CrossPlanEntryGroup> pairs) {
    MarkupEntryGroup result;
    result.instrumentTypeID = group;
    result.markupFormulaType = type;
    result.crossPlans = std::move(pairs);
    return result;
}

TEST_F(CommissionBoxTest, CrossRateMarkups) {
    addGroup(3, 2);
    addGroup(2, 1);
    // Group 2 gets its entry while group 3 does not, so a hit for 3 can only come through its
    // parent. There is no -1 entry, which leaves unknown groups without a fallback.
    applyCrossPlan(4, {markupGroup(-2, MarkupFormulaType::pnL, {{"EUR", "USD", 1}}),
                       markupGroup(2, MarkupFormulaType::marginOnOpenMarginOnClose,
                                   {{"EUR", "USD", 10}, {"EUR", "USD", 20}})});
    ASSERT_TRUE(box_.crossRateMarkupEntry(4, -2));
    EXPECT_EQ(box_.crossRateMarkupEntry(4, -2)->markupFormulaType, MarkupFormulaType::pnL);
    // The parent's entry answers the child; the later pair of the same key stays.
    const auto child = box_.crossRateMarkupEntry(4, 3);
    ASSERT_TRUE(child);
    // Two pairs share this key, with 10 first and 20 second. The key joins the two currencies with
    // a slash, in the order of the pair.
    EXPECT_EQ(child->markupDictionary.at("EUR/USD"), 20);
    // -2 is for non-trading instruments only; without -1 an unknown group has none.
    EXPECT_FALSE(box_.crossRateMarkupEntry(4, 77));
    EXPECT_FALSE(box_.crossRateMarkupEntry(5, 3));
}

TEST_F(CommissionBoxTest, CustodialAndFundingPlans) {
    auto custodial = std::make_shared<CustodialPlanMessage>();
    custodial->planID = 3;
    // The first two groups have neither id set and differ only in their fee, so the result shows
    // which of them serves as the default.
    CustodialGroup first;
    first.fee = 1;
    CustodialGroup second;
    second.fee = 2;
    CustodialGroup both;
    both.instrumentId = 40;
    both.instrumentTypeId = 8;
    both.fee = 3;
    custodial->groups = {first, second, both};
    runOnTradeQueue([&] { box_.applyCustodialPlanMessage(custodial); });
    addGroup(9, 8);
    // One matching id is enough. Here instrument 40 matches although type 1 does not, and on the
    // next line type 8 matches although instrument 41 does not.
    EXPECT_EQ(box_.custodialGroup(3, 40, 1)->fee, 3);
    EXPECT_EQ(box_.custodialGroup(3, 41, 8)->fee, 3);
    // Type 9 is a child of 8, but its parent's fee of 3 is not used. The default applies, and of
    // the two candidates the first one wins, with a fee of 1.
    EXPECT_EQ(box_.custodialGroup(3, 41, 9)->fee, 1); // no walk to the parent type
    EXPECT_FALSE(box_.custodialGroup(4, 40, 8));

    auto funding = std::make_shared<FundingRateMarkupPlanMessage>();
    funding->id = 6;
    FundingRateMarkupEntryGroup typeOnly;
    typeOnly.instrumentTypeID = 8;
    // The message carries the markup type as a number. The checks below fix the mapping: 2 becomes
    // fixedPercent and 1 becomes percentFromFundingRate.
    typeOnly.markupType = 2;
    typeOnly.markupValue = 0.5;
    FundingRateMarkupEntryGroup percent;
    percent.instrumentTypeID = 9;
    percent.markupType = 1;
    funding->entryGroup = {typeOnly, percent};
    runOnTradeQueue([&] { box_.applyFundingRateMarkupPlanMessage(funding); });
    const auto plan = cache_->fundingRateMarkupPlanDictionary.get().at(6);
    EXPECT_EQ(plan->instrumentGroupIdByMarkupDictionary.at(8).markupType,
              EFundingRateMarkupType::fixedPercent);
    EXPECT_EQ(plan->instrumentGroupIdByMarkupDictionary.at(9).markupType,
              EFundingRateMarkupType::percentFromFundingRate);
    // Every entry lacks an instrument id: the last one is also the default.
    ASSERT_TRUE(plan->defaultEntry);
    // Type 9 came last and took the default slot from type 8. That is the opposite of the
    // custodial plan above, where the first entry keeps it.
    EXPECT_EQ(plan->defaultEntry->instrumentTypeID, 9);
}

// The new cache receives no plan message of its own, so both plans can only be there because
// takeOverData carried them across. Empty tiers are enough, since only the presence of the ids is
// checked.
TEST_F(CommissionBoxTest, FastReconnectKeepsThePlans) {
    applyPlan(7, {level(-1, 40, kBrokerageType, {commissionGroup(kPerLot, {})})});
    applyCrossPlan(4, {markupGroup(-1, MarkupFormulaType::pnL, {})});
    DataCache next;
    next.takeOverData(*cache_, true);
    EXPECT_EQ(next.commissionPlanDictionary.get().count(7), 1u);
    EXPECT_EQ(next.crossRatePlanDictionary.get().count(4), 1u);
}

// A symbol with as little arithmetic as possible: lot size, multiplier and tick conversion are all
// neutral, so the profit is just amount times price difference, in EUR. Its group 3 has no markup
// of its own in the test below, which makes the valuation depend on the climb to group 2.
class EuroSymbol final : public IValuedSymbol {
public:
    std::string currency() const override { return "EUR"; }
    std::optional<std::int64_t> quoteAssetID() const override { return std::nullopt; }
    std::int64_t instrumentGroupID() const override { return 3; }
    bool isOption() const override { return false; }
    OptionTradingStyle optionTradingStyle() const override { return OptionTradingStyle::future; }
    double lotSize() const override { return 1; }
    double priceMultiplier() const override { return 1; }
    double ticksForPrice(double price) const override { return price; }
    std::optional<ValuationRiskEntry> riskEntry(std::int64_t, ProductType) const override { return {}; }
};

TEST_F(CommissionBoxTest, MarkupTypeTwoReachesTheValuation) {
    addGroup(3, 2);
    applyCrossPlan(4, {markupGroup(2, MarkupFormulaType::marginOnOpenMarginOnClose, {{"EUR", "USD", 10}})});
    QuoteBox quotes(std::shared_ptr<QuoteBoxEnvironment>{}, test::storeTradeQueue());
    quotes.setCrossRate("EUR", "USD", 1.0);
    // Points at the fixture's box without owning it: the owner passed first is empty, so nothing
    // is deleted when the last copy goes. A plain shared_ptr made from this address would try to
    // delete a member. The box has to outlive every user of the pointer, which holds here because
    // those are locals of the test.
    const auto box = std::shared_ptr<const CommissionBox>(std::shared_ptr<void>(), &box_);
    // The lambda refers to the local quotes, so quotes must stay declared before the rates source
    // and the scheduler, which are then destroyed first.
    const auto rates = std::make_shared<ValuationRatesSource>([&quotes] { return &quotes; }, box);
    const auto scheduler = Scheduler::create(
        [rates] {
            ValuationSources sources;
            sources.rates = rates;
            return sources;
        },
        test::storeTradeQueue());
    ValuedAccount account;
    // Must equal the id the cross plan was applied under, or the markup would not be found. With
    // USD as the account's asset the EUR result has to be converted, and the conversion is where
    // the markup acts.
    account.crossRatesPlanID = 4;
    account.currentAsset = ValuedAsset{1, "USD"};
    const EuroSymbol symbol;
    const auto profit = scheduler->estimatedProfit(symbol, account, MarketOperationType::buy, 1, 100, 200);
    const auto loss = scheduler->estimatedProfit(symbol, account, MarketOperationType::buy, 1, 200, 100);
    ASSERT_TRUE(profit && loss);
    // One unit bought at 100 and valued at 200 earns 100 EUR, and at a cross rate of 1.0 less 10
    // percent that is 90 USD. The loss of 100 EUR is converted at 1.0 plus 10 percent and becomes
    // -110. The markup works against the account in both directions.
    EXPECT_NEAR(*profit, 90, 1e-9);
    EXPECT_NEAR(*loss, -110, 1e-9);
}

} // namespace
} // namespace quantelo
