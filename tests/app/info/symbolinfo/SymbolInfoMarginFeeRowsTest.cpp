/*
 * Checks the rows that SymbolInfoTableAdapter composes for its margin, fee and rebate groups. The
 * fixture ties one adapter to risk plans, a cache and a commission store; its helpers put plans
 * in, empty a group, build it and turn it into name and value pairs. Most tests are tables whose
 * cases are compared as whole row lists, so a missing, extra or misplaced row fails. Plans stay in
 * place from one case to the next, so a case has to set or clear what its rows depend on before it
 * builds.
 */
#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "SymbolInfoTestSupport.h"

#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "instruments/Route.h"
#include "stores/CommissionBox.h"
#include "trading/CommissionPlan.h"
#include "trading/CustodialPlan.h"
#include "trading/RiskPlanEntry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

using test::FixedRiskPlans;
using test::Rows;
using test::rowsOf;
using T = KXInstrumentType;
using M = InstrumentMarginType;

// An entry of the product type and margin type with the coefficients'
// plain triples (the other triples: the plain one times 2, 3 and 4).
std::shared_ptr<RiskPlanEntry> marginEntry(std::int64_t productType, M type,
                                           std::vector<std::array<double, 3>> tiers = {{0.1, 0.2, 0.3}},
                                           std::vector<std::int16_t> leverages = {}) {
    // Each triple in tiers becomes one coefficient. An empty list gives an entry without margin
    // figures, as the case with leverages alone uses it.
    auto made = std::make_shared<RiskPlanEntry>();
    made->productType = productType;
    made->setMarginType(type);
    for (const auto& [init, warn, hold] : tiers) {
        MarginCoefficient coefficient;
        coefficient.initMarginCallSize = init;
        coefficient.warnMarginCallSize = warn;
        coefficient.holdMarginCallSize = hold;
        // The multiples show which triple a row was read from. A plain 0.1 reads 10% for day buy,
        // 20% for day sell, 30% for overnight buy and 40% for overnight sell, as in the case with
        // both flags.
        coefficient.initMarginCallSizeShort = init * 2;
        coefficient.warnMarginCallSizeShort = warn * 2;
        coefficient.holdMarginCallSizeShort = hold * 2;
        coefficient.initMarginCallSizeOvernight = init * 3;
        coefficient.warnMarginCallSizeOvernight = warn * 3;
        coefficient.holdMarginCallSizeOvernight = hold * 3;
        coefficient.initMarginCallSizeOvernightShort = init * 4;
        coefficient.warnMarginCallSizeOvernightShort = warn * 4;
        coefficient.holdMarginCallSizeOvernightShort = hold * 4;
        made->marginCoeficients.push_back(coefficient);
    }
    // Leverages are independent of the tiers: one tier may come with three leverages.
    for (const std::int16_t leverage : leverages) {
        made->marginLeverages.emplace_back(leverage);
    }
    return made;
}

// Changes the entry in place and returns the same pointer, so calls can be nested to set several
// flags: with(with(entry, ls), on).
template <typename Adjust>
std::shared_ptr<RiskPlanEntry> with(std::shared_ptr<RiskPlanEntry> entry, Adjust adjust) {
    adjust(*entry);
    return entry;
}

// The expected name of a row that belongs to a product type: product text, a space, row text.
std::string label(const char* product, const char* row) { return localized(product) + " " + localized(row); }

// Fixture for the three groups. Account, plans and cache are set up once per test; margins(),
// fees() and rebates() each empty their group, build it and return its rows.
class SymbolInfoMarginFeeRowsTest : public ::testing::Test {
protected:
    // The plan ids 4 and 6 are those under which setCommissions() and setCustody() store their
    // plans; with other ids the account would not find them. The levels 100, 50 and 25 come back
    // as amounts in the case of the account levels.
    SymbolInfoMarginFeeRowsTest() {
        world.symbolEnvironment->setRiskPlans(plans);
        world.account->commissionPlanID = 4;
        world.account->custodialPlanID = 6;
        world.account->tradingLevel = 100;
        world.account->warningLevel = 50;
        world.account->stopOutLevel = 25;
        // Asset 1 is the currency of the commissions and 5 a custom margin currency. No other id
        // is entered, so 77 in the margin cases is an unknown asset.
        cache->assetTypeDictionary.setValue(AssetType("USD"), 1);
        cache->assetTypeDictionary.setValue(AssetType("JPY"), 5);
        adapter->lookups = SessionLookups::over(cache);
        // Holds its own copy of the shared pointer, so the function does not refer back to the
        // fixture.
        adapter->commissions = [box = box] { return box; };
    }

    // A symbol of the type on a route of the trade mode, in EUR/USD.
    std::shared_ptr<SymbolInfo> symbol(T type, std::uint64_t tradeMode = 3,
                                       const std::function<void(Instrument&)>& instrument = {},
                                       const std::function<void(SymbolInfo::Fields&)>& fields = {}) {
        // Trade mode 3 is the default, with which the rows show; the cases pass 1 for an
        // indicative route, which has neither margin nor rebate rows.
        auto route = std::make_shared<Route>();
        route->routeID = 3;
        route->tradeMode = tradeMode;
        return world.symbol(
            type,
            [&](Instrument& made) {
                // The defaults go in before the caller's function runs, so that a case can
                // override them, as those for delivery method and position type do. EUR is the
                // first currency and USD the second, which the fixed amounts read.
                made.exp1 = "EUR";
                made.exp2 = "USD";
                made.instrumentGroupID = 12;
                made.tradingPositionType = TradingPositionType::multiplePosition;
                made.deliveryMethodID = DeliveryMethod::cash;
                // Calling an empty std::function throws, hence the test; the same holds for fields
                // below.
                if (instrument) {
                    instrument(made);
                }
            },
            [&](SymbolInfo::Fields& made) {
                made.route = route;
                if (fields) {
                    fields(made);
                }
            });
    }

    // Replaces the risk plans, builds the margin group and returns its rows.
    Rows margins(const std::shared_ptr<SymbolInfo>& shown,
                 std::vector<std::shared_ptr<RiskPlanEntry>> entries,
                 std::vector<std::string> forbidden = {}) {
        plans->entries.clear();
        // Keyed by product type: of two entries with the same type the later one would win, so
        // cases with two entries give them the types 1 and 2.
        for (const auto& entry : entries) {
            plans->entries[entry->productType] = entry;
        }
        // The plans object stays the same while its entries change, so the revision has to move to
        // tell the new entries from the old ones.
        ++plans->revision;
        // Set on each call, empty by default, so a case's forbidden rows do not carry over to the
        // next.
        adapter->forbiddenRows = std::move(forbidden);
        // The adapter keeps the group between builds, so the previous case's rows are removed
        // first.
        adapter->marginReqTableGroup.objects.clear();
        return rowsOf(adapter->buildMarginRequirementsGroup(shown, *world.account));
    }

    // Each build empties the group first, as a refill does.
    Rows fees(const std::shared_ptr<SymbolInfo>& shown) {
        adapter->feesTableGroup.objects.clear();
        return rowsOf(adapter->buildFeesGroup(shown, *world.account));
    }
    Rows rebates(const std::shared_ptr<SymbolInfo>& shown) {
        adapter->rebatesTableGroup.objects.clear();
        return rowsOf(adapter->buildRebatesGroup(shown, *world.account));
    }

    // The plan's trading commissions for the test instrument, and its rebates.
    void setCommissions(std::vector<Commission> trading, std::vector<Commission> adding = {},
                        std::vector<Commission> removing = {}, std::optional<std::string> description = {}) {
        // A new plan each time: whatever an earlier call set is dropped as a whole.
        auto plan = std::make_shared<CommissionPlan>();
        plan->commissionPlanId = 4;
        // 90 is the test instrument's id, under which the plan's entries are kept.
        CommissionEntryMap& entries = plan->commissionsByInstrumentID[90];
        const auto put = [&entries, &description](AccountOperationType type, std::vector<Commission> list) {
            // An empty list makes no entry at all, so setCommissions({}) leaves a plan without
            // commissions or rebates.
            if (list.empty()) {
                return;
            }
            CommissionEntry entry;
            entry.type = type;
            // Asset 1 is USD in the cache, which is why absolute commissions read "2.5 USD".
            entry.assetID = 1;
            entry.commissions = std::move(list);
            entry.shortDescription = description;
            // Keyed by the operation's number, so trading, adding and removing each have their own
            // place.
            entries[static_cast<std::int32_t>(type)] = std::move(entry);
        };
        put(AccountOperationType::ACC_OP_TRADING, std::move(trading));
        put(AccountOperationType::ACC_OP_ADD_LIQUIDITY_REBATE, std::move(adding));
        put(AccountOperationType::ACC_OP_REMOVE_LIQUIDITY_REBATE, std::move(removing));
        cache->commissionPlanDictionary.set({{4, plan}});
    }

    void setCustody(double fee, CustodialMeasureType measure = CustodialMeasureType::basicPoint) {
        auto plan = std::make_shared<CustodialPlan>();
        plan->planID = 6;
        // The fee goes into the plan's default group; the two empty members limit it to nothing in
        // particular. It is counted in basis points unless a measure is given.
        plan->defaultCustodial = CustodialGroup{std::nullopt, std::nullopt, fee, measure};
        cache->custodialPlanDictionary.set({{6, plan}});
    }

    // Members are built in this order, and box takes cache, so cache has to stay above it. The
    // constructor's body runs after all of them exist.
    test::SymbolInfoEnvironment world;
    std::shared_ptr<FixedRiskPlans> plans = std::make_shared<FixedRiskPlans>();
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<const CommissionBox> box = std::make_shared<CommissionBox>(cache);
    // Held by shared pointer so that a test can let it go and then call a row's function.
    std::shared_ptr<SymbolInfoTableAdapter> adapter = test::makeAdapter();
};

// The payment type decides the unit in the expected text: absolute reads in the asset's currency,
// volumePercent with a percent sign.
Commission commission(KXCommissionType type, std::vector<CommissionValueGroup> values,
                      CommissionPaymentType payment = CommissionPaymentType::absolute) {
    Commission made;
    made.commissionType = type;
    made.commissionPaymentType = payment;
    made.values = std::move(values);
    return made;
}

// One value over a range of amounts from fromAmount up to, but not including, toAmount. A toAmount
// of -1 leaves the range open: tier(O::all, 500, -1, 1) reads "500 <= Amount < ∞ | 1.0 USD" when
// it stands beside a range of another value.
CommissionValueGroup tier(OperationType operation, std::int64_t from, std::int64_t to, double value) {
    CommissionValueGroup made;
    made.operationType = operation;
    made.fromAmount = from;
    made.toAmount = to;
    made.value = value;
    return made;
}

// Rows, in order, of the margin group for (symbol, entries).
TEST_F(SymbolInfoMarginFeeRowsTest, MarginRequirementRowsByMarginTypeProductAndTier) {
    const std::string margin = localized("symbolInfo.Margin");
    const std::string leverage = localized("symbolInfo.Margin.Leverage");
    // Puts the number and a space in place of the "%@" in the tier text, then adds the row's name.
    // Without the placeholder replace() would throw; the last test of the file checks that it is
    // there.
    const auto tierName = [](int tier, const char* row) {
        std::string text = localized("symbolInfo.MarginTier");
        text.replace(text.find("%@"), 2, std::to_string(tier) + " ");
        return text + localized(row);
    };
    // The two flags split a row independently: ls into buy and sell, on into day and overnight.
    // Together they give four rows, day before overnight and buy before sell.
    const auto ls = [](RiskPlanEntry& entry) { entry.setUseLongShortMargin(true); };
    const auto on = [](RiskPlanEntry& entry) { entry.setUseOvernightMargin(true); };
    // A call with a strike of 150, the values that matching() gives to an entry.
    const auto option = [](SymbolInfo::Fields& fields) {
        fields.optionType = SymbolOptionType::callVanilla;
        fields.strikePrice = 150;
    };
    // Gives an entry the option type and strike of the symbol above. An option passes over entries
    // that do not match: with a matching intraday entry and a plain second one, a single row "10%"
    // remains, and without a product name.
    const auto matching = [](std::shared_ptr<RiskPlanEntry> entry) {
        entry->setOptionType(0);
        entry->setStrikePrice(150);
        return entry;
    };
    // One line of the table: symbol, risk entries and the rows expected from them.
    struct Case {
        const char* title;
        // A function, so the symbol is built when its case runs and not while the table is filled.
        std::function<std::shared_ptr<SymbolInfo>()> shown;
        // Product type 0 stands for a lone entry without a product name. Where rows name the
        // product, 1 reads as intraday and 2 as carry forward on a future but as delivery on a
        // share.
        std::vector<std::shared_ptr<RiskPlanEntry>> entries;
        // The order counts: rows go product by product, within a product tier by tier or side by
        // side, and the leverage rows follow after all margin rows.
        Rows expected;
        // Keys of rows to leave out. A key has no tier in it, so "symbolInfo.MarginBuy" removes
        // the buy row of both tiers; rows that name a product have keys of their own and stay.
        std::vector<std::string> forbidden = {};
    };
    // Some figures need working out. Settlement {50, 0.5, 0.25} takes the later two as shares of
    // the first: 50%, 50 x 0.5 = 25%, 50 x 0.25 = 12.5%. Three equal figures shrink to one. For a
    // custom currency, -1 means the first currency and none the second; 5 is looked up as JPY, and
    // the unknown 77 leaves "100 " with its trailing space. A margin type of none reads "-" even
    // on an index, where other types give no row, and two such entries still read it once.
    const std::vector<Case> cases{
        {"physical delivery keeps only the leverage",
         [=, this] {
             // The entry has coefficients as well, and physical delivery has to suppress them
             // while the leverage stays.
             return symbol(T::futures, 3,
                           [](Instrument& made) { made.deliveryMethodID = DeliveryMethod::physically; });
         },
         {marginEntry(0, M::priceBasedCustomCoef, {{0.1, 0.2, 0.3}}, {10})},
         {{leverage, "1:10"}}},
        {"multiple-coefficient leverages on multiple positions are numbered",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::priceBasedMultipleCoef, {{0.1, 0.1, 0.1}}, {10, 20, 50})},
         {{leverage + " 1", "1:10"}, {leverage + " 2", "1:20"}, {leverage + " 3", "1:50"}}},
        {"another position type takes the first leverage only",
         [=, this] {
             // Overrides the fixture's multiplePosition. Of the leverages 10, 20 and 50 the first
             // alone is read, and its name has no number.
             return symbol(T::futures, 3, [](Instrument& made) {
                 made.tradingPositionType = TradingPositionType::onePosition;
             });
         },
         {marginEntry(0, M::priceBasedMultipleCoef, {}, {10, 20, 50})},
         {{leverage, "1:10"}}},
        {"an index has no margin rows",
         [=, this] { return symbol(T::indices); },
         {marginEntry(0, M::priceBasedCustomCoef)},
         {}},
        {"an indicative route has no margin rows",
         [=, this] { return symbol(T::futures, 1); },
         {marginEntry(0, M::priceBasedCustomCoef)},
         {}},
        {"none still reads - on an index",
         [=, this] { return symbol(T::indices); },
         {marginEntry(0, M::none)},
         {{margin, "-"}}},
        {"two none entries read - once",
         [=, this] { return symbol(T::equities); },
         {marginEntry(1, M::none), marginEntry(2, M::none)},
         {{margin, "-"}}},
        {"three percents",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::priceBasedCustomCoef)},
         {{margin, "10% / 20% / 30%"}}},
        {"equal percents read once",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::priceBasedCustomCoef, {{0.5, 0.5, 0.5}})},
         {{margin, "50%"}}},
        {"7 percent without binary noise",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::MT, {{0.07, 0.07, 0.07}})},
         {{margin, "7%"}}},
        {"settlement: shares of the first",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::setlemen, {{50, 0.5, 0.25}})},
         {{margin, "50% / 25% / 12.5%"}}},
        {"fixed amounts in the second currency",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::fixedCCYValue, {{100, 50, 25}})},
         {{margin, "100 USD / 50 USD / 25 USD"}}},
        {"a fixed custom currency of -1 is the first currency",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(0, M::fixedCustomCCYValue, {{100, 100, 100}}),
               [](RiskPlanEntry& entry) { entry.marginCCY = -1; })},
         {{margin, "100 EUR"}}},
        {"no custom currency is the second currency",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::fixedCustomCCYValue, {{100, 100, 100}})},
         {{margin, "100 USD"}}},
        {"a custom currency of an asset id",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(0, M::fixedCustomCCYValue, {{100, 100, 100}}),
               [](RiskPlanEntry& entry) { entry.marginCCY = 5; })},
         {{margin, "100 JPY"}}},
        {"an unknown asset leaves the blank",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(0, M::fixedCustomCCYValue, {{100, 100, 100}}),
               [](RiskPlanEntry& entry) { entry.marginCCY = 77; })},
         {{margin, "100 "}}},
        {"three tiers, each its own row",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::tieredPriceBasedCustomCoef, {{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}, {0.3, 0.3, 0.3}})},
         {{tierName(1, "symbolInfo.Margin"), "10%"},
          {tierName(2, "symbolInfo.Margin"), "20%"},
          {tierName(3, "symbolInfo.Margin"), "30%"}}},
        {"one tier, no tier text",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::tieredPriceBasedCustomCoefWithRangeInQty, {{0.1, 0.1, 0.1}})},
         {{margin, "10%"}}},
        {"intraday and carry forward, buy and sell",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(1, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}}), ls),
          with(marginEntry(2, M::priceBasedCustomCoef, {{0.2, 0.2, 0.2}}), ls)},
         {{label("symbolInfo.ProductType.intraday", "symbolInfo.MarginBuy"), "10%"},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MarginSell"), "20%"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginBuy"), "20%"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginSell"), "40%"}}},
        {"day and overnight twice, without product",
         [=, this] { return symbol(T::equities); },
         {with(marginEntry(1, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}}), on),
          with(marginEntry(2, M::priceBasedCustomCoef, {{0.2, 0.2, 0.2}}), on)},
         {{localized("symbolInfo.MarginDay"), "10%"},
          {localized("symbolInfo.MarginOvernight"), "30%"},
          {localized("symbolInfo.MarginDay"), "20%"},
          {localized("symbolInfo.MarginOvernight"), "60%"}}},
        {"both flags: four rows",
         [=, this] { return symbol(T::equities); },
         {with(with(marginEntry(0, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}}), ls), on)},
         {{localized("symbolInfo.MarginDayBuy"), "10%"},
          {localized("symbolInfo.MarginDaySell"), "20%"},
          {localized("symbolInfo.MarginOvernightBuy"), "30%"},
          {localized("symbolInfo.MarginOvernightSell"), "40%"}}},
        {"an option matching only its intraday entry is a single entry",
         [=, this] { return symbol(T::options, 3, {}, option); },
         {matching(marginEntry(1, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}})),
          marginEntry(2, M::priceBasedCustomCoef, {{0.2, 0.2, 0.2}})},
         {{margin, "10%"}}},
        {"fully paid, one entry",
         [=, this] { return symbol(T::equities); },
         {marginEntry(0, M::fullyPaid)},
         {{margin, "100%"}}},
        {"fully paid, two products",
         [=, this] { return symbol(T::equities); },
         {marginEntry(1, M::stocksPrePaid), marginEntry(2, M::stocksPrePaid)},
         {{label("symbolInfo.ProductType.intraday", "symbolInfo.Margin"), "100%"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.Margin"), "100%"}}},
        {"the risk module",
         [=, this] { return symbol(T::equities); },
         {marginEntry(0, M::derivativesRiskModule)},
         {{margin, localized("symbolInfo.PTRM")}}},
        {"account levels as amounts",
         [=, this] { return symbol(T::futures); },
         {marginEntry(0, M::KXS_ACC)},
         {{margin, "100 USD / 50 USD / 25 USD"}}},
        {"long options fully paid on an option",
         [=, this] { return symbol(T::options, 3, {}, option); },
         {matching(marginEntry(0, M::longOptionsFullyPaid))},
         {{margin, "100% / 0% / 0%"}}},
        {"long options fully paid on another instrument",
         [=, this] { return symbol(T::equities); },
         {marginEntry(0, M::longOptionsFullyPaid)},
         {{margin, "0%"}}},
        {"a forbidden buy row goes in every tier",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(0, M::tieredPriceBasedCustomCoef, {{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}}), ls)},
         {{tierName(1, "symbolInfo.MarginSell"), "20%"}, {tierName(2, "symbolInfo.MarginSell"), "40%"}},
         {"symbolInfo.MarginBuy"}},
        {"a forbidden buy row keeps the product rows",
         [=, this] { return symbol(T::futures); },
         {with(marginEntry(1, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}}), ls),
          with(marginEntry(2, M::priceBasedCustomCoef, {{0.2, 0.2, 0.2}}), ls)},
         {{label("symbolInfo.ProductType.intraday", "symbolInfo.MarginBuy"), "10%"},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MarginSell"), "20%"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginBuy"), "20%"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MarginSell"), "40%"}},
         {"symbolInfo.MarginBuy"}},
        {"product leverages follow all margin rows",
         [=, this] { return symbol(T::futures); },
         {marginEntry(1, M::priceBasedCustomCoef, {{0.1, 0.1, 0.1}}, {20}),
          marginEntry(2, M::priceBasedCustomCoef, {{0.2, 0.2, 0.2}}, {5})},
         {{label("symbolInfo.ProductType.intraday", "symbolInfo.Margin"), "10%"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.Margin"), "20%"},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.Margin.Leverage"), "1:20"},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.Margin.Leverage"), "1:5"}}},
        {"no entry, no rows", [=, this] { return symbol(T::futures); }, {}, {}},
    };
    for (const Case& test : cases) {
        // Each case replaces the plans and the forbidden rows through margins(), so cases can be
        // added, removed or reordered freely. The title names the failing one.
        EXPECT_EQ(margins(test.shown(), test.entries, test.forbidden), test.expected) << test.title;
    }
}

// Looks at the row objects themselves, which the name and value pairs of the other margin tests do
// not show.
TEST_F(SymbolInfoMarginFeeRowsTest, NewMarginRowsCarryTheBuyTooltipAndReadTheirFiguresWhenDrawn) {
    const auto shown = symbol(T::futures);
    // The returned pairs are not needed: the build leaves its rows in the adapter's group, which
    // is read below.
    margins(shown, {marginEntry(0, M::tieredPriceBasedCustomCoef, {{0.1, 0.1, 0.1}, {0.2, 0.2, 0.2}})});
    // A reference into the adapter; it and first must not be used after the reset further down.
    const auto& rows = adapter->marginReqTableGroup.objects;
    ASSERT_EQ(rows.size(), 2u);
    const auto* first = dynamic_cast<const DualRowItem*>(rows.front().get());
    ASSERT_NE(first, nullptr);
    // The entry does not split buy from sell, and yet the row carries the buy tooltip.
    EXPECT_EQ(first->line()->overview, localized("symbolInfo.MarginBuy.descr"));
    EXPECT_EQ(first->line()->key, localized("symbolInfo.Margin")) << "keyed without the tier";
    // A gone adapter writes nothing.
    const auto source = first->value()->formatterString();
    adapter.reset();
    EXPECT_EQ(source(), std::nullopt);
}

// Rows, in order, of the fee group for (commissions, instrument, account).
TEST_F(SymbolInfoMarginFeeRowsTest, FeeRowsByCommissionKindRangeSwapCustodyAndInterest) {
    using K = KXCommissionType;
    using O = OperationType;
    const auto text = [](const std::string& key) { return localized(key); };
    const std::string perLot = localized("symbolInfo.PerLot");
    // One line of the table: trading commissions, symbol, expected rows and, where given, the
    // plan's short description.
    struct Case {
        const char* title;
        // Tiers are told apart by operation. Buy, sell and short are sides, open and close are
        // times, and O::all is for neither.
        std::vector<Commission> trading;
        std::function<std::shared_ptr<SymbolInfo>()> shown;
        // Where values differ between ranges, the first row has the name and the following ones an
        // empty name, so the ranges read as one block.
        Rows expected;
        // When given, it replaces all the commission rows with one: the per-lot and per-fill
        // commissions of that case do not appear.
        std::optional<std::string> description = std::nullopt;
    };
    // The buy swap of 0 is hidden, so the rows seen with this symbol are those of the commissions
    // or of the custody fee.
    const auto plain = [this] { return symbol(T::forex, 3, [](Instrument& made) { made.swapBuy = 0; }); };
    // In the volume cases the time's value is added to the side's: buy 1 with open 10 reads 11.0,
    // short 3 with open 10 reads 13.0, sell 2 with close 20 reads 22.0. There is no row for a
    // short on close, and without a close tier the closing rows show the side alone, 1.0 and 2.0.
    // Neighbouring ranges of equal value are joined: 0 to 100 and 100 to 500, both at 2, become "0
    // <= Amount < 500". Per fill, the short value of 3 gives no row.
    const std::vector<Case> cases{
        {"per fill, buy and sell only",
         {commission(K::perFill,
                     {tier(O::buy, 0, -1, 1.5), tier(O::sell, 0, -1, 2), tier(O::short_, 0, -1, 3)})},
         plain,
         {{text("symbolInfo.PerFillBUY"), "1.5 USD"}, {text("symbolInfo.PerFillSELL"), "2.0 USD"}}},
        {"volume with minimum, both flags: five rows",
         {commission(K::percentWithMinPD,
                     {tier(O::buy, 0, -1, 1), tier(O::sell, 0, -1, 2), tier(O::short_, 0, -1, 3),
                      tier(O::open, 0, -1, 10), tier(O::close, 0, -1, 20)},
                     CommissionPaymentType::volumePercent)},
         plain,
         {{text("symbolInfo.VolumeWithMinPDOPENBUY"), "11.0 %"},
          {text("symbolInfo.VolumeWithMinPDOPENSELL"), "12.0 %"},
          {text("symbolInfo.VolumeWithMinPDOPENSHORT"), "13.0 %"},
          {text("symbolInfo.VolumeWithMinPDCLOSEBUY"), "21.0 %"},
          {text("symbolInfo.VolumeWithMinPDCLOSESELL"), "22.0 %"}}},
        {"no short price: no short-on-open row",
         {commission(K::percentWithMinPD,
                     {tier(O::buy, 0, -1, 1), tier(O::sell, 0, -1, 2), tier(O::open, 0, -1, 10)})},
         plain,
         {{text("symbolInfo.VolumeWithMinPDOPENBUY"), "11.0 USD"},
          {text("symbolInfo.VolumeWithMinPDOPENSELL"), "12.0 USD"},
          {text("symbolInfo.VolumeWithMinPDCLOSEBUY"), "1.0 USD"},
          {text("symbolInfo.VolumeWithMinPDCLOSESELL"), "2.0 USD"}}},
        {"equal values over every range: one value",
         {commission(K::perLot, {tier(O::all, 0, 100, 2.5), tier(O::all, 100, -1, 2.5)})},
         plain,
         {{perLot, "2.5 USD"}}},
        {"two of three ranges alike",
         {commission(K::perLot,
                     {tier(O::all, 0, 100, 2), tier(O::all, 100, 500, 2), tier(O::all, 500, -1, 1)})},
         plain,
         {{perLot, "0 <= " + text("symbolInfo.Amount") + " < 500 | 2.0 USD"},
          {"", "500 <= " + text("symbolInfo.Amount") + " < \u221E | 1.0 USD"}}},
        {"a short description stands for the commissions",
         {commission(K::perLot, {tier(O::all, 0, -1, 2)}), commission(K::perFill, {tier(O::all, 0, -1, 3)})},
         plain,
         {{text("symbolInfo.ShortCommissionInfo"), "Flat 2 USD a lot"}},
         "Flat 2 USD a lot"},
        {"end of day commissions are not shown", {commission(K::eod, {tier(O::all, 0, -1, 2)})}, plain, {}},
        {"swaps in pips, short interest at 0",
         {},
         [=, this] {
             // Swaps keep their sign and read in pips for the ticks measure. Unlike a swap, a
             // short interest of 0 is shown, as "0.00 %".
             return symbol(T::forex, 3, [](Instrument& made) {
                 made.swapBuy = -0.65;
                 made.swapSell = 0.12;
                 made.swapMeasure = SwapMeasureType::ticks;
                 made.shortPositionInterest = 0;
             });
         },
         {{text("symbolInfo.SwapBuy"), "-0.65 " + text("general.trading.pips")},
          {text("symbolInfo.SwapSell"), "0.12 " + text("general.trading.pips")},
          {text("symbolInfo.shortPositionInterest"), "0.00 %"}}},
        {"a zero swap is hidden, a percent swap shown",
         {},
         [=, this] {
             // The zero buy swap goes while the sell swap stays, so each is judged by itself. The
             // short interest is not set here and gives no row.
             return symbol(T::forex, 3, [](Instrument& made) {
                 made.swapBuy = 0;
                 made.swapSell = 1.25;
                 made.swapMeasure = SwapMeasureType::percent;
             });
         },
         {{text("symbolInfo.SwapSell"), "1.25 %"}}},
        {"an index keeps interest and historical swaps only",
         {commission(K::perLot, {tier(O::all, 0, -1, 2)})},
         [=, this] {
             // The index has a commission and a buy swap too, and neither may show up.
             return symbol(
                 T::indices, 3,
                 [](Instrument& made) {
                     made.swapBuy = 1;
                     made.shortPositionInterest = 3.1;
                 },
                 [](SymbolInfo::Fields& fields) {
                     // The empty short swap still gets its row, with nothing before the unit:
                     // hence the expected value beginning with a space. The date is shown as it
                     // stands, without a unit.
                     fields.extendedFields = {{"Latest historical long swap", "-1.5"},
                                              {"Latest historical short swap", ""},
                                              {"Historical swap last updated on", "2026-12-01"}};
                 });
         },
         {{text("symbolInfo.shortPositionInterest"), "3.10 %"},
          {text("symbolInfo.latestHistoricalLongSwap"), "-1.5 " + text("symbolInfo.points")},
          {text("symbolInfo.latestHistoricalShortSwap"), " " + text("symbolInfo.points")},
          {text("symbolInfo.historicalSwapLastUpdatedOn"), "2026-12-01"}}},
    };
    for (const Case& test : cases) {
        setCommissions(test.trading, {}, {}, test.description);
        // Without a custody plan no custody row can slip into these expectations; custody has its
        // own checks below.
        cache->custodialPlanDictionary.set({});
        EXPECT_EQ(fees(test.shown()), test.expected) << test.title;
    }

    // Custody: whole basis points, halves to the even neighbour.
    setCommissions({});
    // Both halves are exact in binary, so they are true ties. Rounding half up would turn 12.5
    // into 13, whereas the even neighbour is 12; 13.5 goes to 14 either way.
    const std::pair<double, std::string> custodyFees[] = {{12.6, "13 bp"}, {12.5, "12 bp"}, {13.5, "14 bp"}};
    for (const auto& [fee, shown] : custodyFees) {
        setCustody(fee);
        // The commissions were emptied above and plain() hides its swap, so the custody row stands
        // alone.
        EXPECT_EQ(fees(plain()), (Rows{{text("symbolInfo.custody"), shown}})) << fee;
    }
    setCustody(0);
    EXPECT_TRUE(fees(plain()).empty()) << "a zero fee";
}

// The warning is the group's infoStr. The three steps change one condition at a time: same plans,
// different plans, then the link switched on.
TEST_F(SymbolInfoMarginFeeRowsTest, TheFeesWarnOfOtherPlansWhileTheAccountLinkIsOff) {
    const auto shown = symbol(T::forex);
    // A copy of the account under another id, so at first both have the same plans and there is
    // nothing to warn of.
    auto other = std::make_shared<Account>(*world.account);
    other->accountID = 8;
    cache->accountsDictionary.setValue(world.account, world.account->accountID);
    cache->accountsDictionary.setValue(other, other->accountID);
    EXPECT_FALSE(adapter->buildFeesGroup(shown, *world.account).infoStr) << "the same plans";

    // Changed through the shared pointer already given to the dictionary, so it need not be
    // entered again. The other account now has plan 9 and the shown one 4.
    other->commissionPlanID = 9;
    const auto warning = adapter->buildFeesGroup(shown, *world.account).infoStr;
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->contains(QString::fromStdString(world.account->name))) << warning->toStdString();
    // Together with the name found above, this shows that the placeholder was filled in and the
    // bare format was not passed on.
    EXPECT_NE(warning->toStdString(), localized("symbolInfo.fees.info.warning"));

    // The plans still differ, so the absence of the warning is due to the link alone.
    adapter->accountLinkActive = true;
    EXPECT_FALSE(adapter->buildFeesGroup(shown, *world.account).infoStr) << "the link is on";
}

// Rebates are stored as negative charges, so the rows turn the sign: -0.25 reads "0.25 USD", while
// a charge of 0.3 for removing liquidity reads "-0.3 %".
TEST_F(SymbolInfoMarginFeeRowsTest, RebateRowsNegatedPerValueGroup) {
    using K = KXCommissionType;
    using O = OperationType;
    const auto text = [](const char* key) { return localized(key); };
    const std::string amount = localized("symbolInfo.Amount");
    // The trade mode and type come last with defaults, so the few cases about routes and
    // instrument types are the ones that spell them out.
    struct Case {
        const char* title;
        std::vector<Commission> adding;
        std::vector<Commission> removing;
        Rows expected;
        std::uint64_t tradeMode = 3;
        T type = T::forex;
    };
    // A lone zero gives no row, but among tiers the zero is kept as "0.0 USD", since leaving it
    // out would hide a range. Rows for adding liquidity come before those for removing it. The
    // last case follows others with tiers and expects one row, so that no second range value is
    // left over from them.
    const std::vector<Case> cases{
        {"a per-lot rebate",
         {commission(K::perLot, {tier(O::all, 0, -1, -0.25)})},
         {},
         {{text("symbolInfo.AddLiqudityRebatePerLot"), "0.25 USD"}}},
        {"a single zero gives no row", {commission(K::perLot, {tier(O::all, 0, -1, 0)})}, {}, {}},
        {"a removal charge reads negative, in percent",
         {},
         {commission(K::percent, {tier(O::all, 0, -1, 0.3)}, CommissionPaymentType::volumePercent)},
         {{text("symbolInfo.RemoveLiqudityRebatePerVolume"), "-0.3 %"}}},
        {"tiers, the zero one kept",
         {commission(K::perLot, {tier(O::all, 0, 1000, 0), tier(O::all, 1000, -1, -0.5)})},
         {commission(K::percent, {tier(O::all, 0, -1, -0.1)})},
         {{text("symbolInfo.AddLiqudityRebatePerLot"), "0 <= " + amount + " < 1000 | 0.0 USD"},
          {"", "1000 <= " + amount + " < \u221E | 0.5 USD"},
          {text("symbolInfo.RemoveLiqudityRebatePerVolume"), "0.1 USD"}}},
        {"other kinds give no row", {commission(K::perFill, {tier(O::all, 0, -1, -1)})}, {}, {}},
        {"an indicative route shows none", {commission(K::perLot, {tier(O::all, 0, -1, -0.25)})}, {}, {}, 1},
        {"an index, traded nowhere, shows none",
         {commission(K::perLot, {tier(O::all, 0, -1, -0.25)})},
         {},
         {},
         3,
         T::indices},
        {"a future on the same plan shows its rebate",
         {commission(K::perLot, {tier(O::all, 0, -1, -0.25)})},
         {},
         {{text("symbolInfo.AddLiqudityRebatePerLot"), "0.25 USD"}},
         3,
         T::futures},
        {"after tiers, a single value has no second value",
         {commission(K::perLot, {tier(O::all, 0, -1, -0.75)})},
         {},
         {{text("symbolInfo.AddLiqudityRebatePerLot"), "0.75 USD"}}},
    };
    for (const Case& test : cases) {
        // No trading commissions are given: the entries for adding and removing liquidity have to
        // be enough to produce the rows.
        setCommissions({}, test.adding, test.removing);
        EXPECT_EQ(rebates(symbol(test.type, test.tradeMode)), test.expected) << test.title;
    }
}

// A text that is missing comes back as its own key, so comparing text with key finds gaps that
// would otherwise appear to the user as raw keys.
TEST_F(SymbolInfoMarginFeeRowsTest, EveryTextTheGroupsComposeHasAnEnglishText) {
    using K = KXCommissionType;
    using O = OperationType;
    // Each kind is paired with each combination below. End of day is left out, as its commissions
    // give no row.
    for (const K kind : {K::perLot, K::perFill, K::pertransaction, K::perphonetransaction, K::vat, K::percent,
                         K::orderVolumePercent, K::percentWithMinPD, K::orderPerLot, K::optionExercise}) {
        // A side alone, a time alone, both, or neither. Short with close is not in the list, in
        // line with the fee rows, which have no such row either.
        for (const auto& [first, second] : std::vector<std::pair<O, O>>{{O::all, O::null},
                                                                        {O::buy, O::null},
                                                                        {O::sell, O::null},
                                                                        {O::short_, O::null},
                                                                        {O::buy, O::open},
                                                                        {O::sell, O::open},
                                                                        {O::short_, O::open},
                                                                        {O::buy, O::close},
                                                                        {O::sell, O::close},
                                                                        {O::all, O::open},
                                                                        {O::all, O::close}}) {
            // O::all means that the row names no side and O::null that it names no time; the two
            // flags pass this on to the row's key.
            const bool sides = first != O::all;
            const bool times = second != O::null;
            const auto row = adapter->makeCommissionRow(kind, sides, first, times, second);
            EXPECT_NE(row->name, row->key) << row->key;
            // The tooltip's key is the row's key with ".descr" added, so a tooltip equal to that
            // has no text of its own.
            EXPECT_NE(row->overview, row->key + ".descr") << row->key;
        }
    }
    // Keys used outside the commission rows, checked by name: the margin rows with their tooltips,
    // the units, and the longer texts.
    for (const char* key : {"symbolInfo.MarginTier",
                            "symbolInfo.MarginBuy",
                            "symbolInfo.MarginSell",
                            "symbolInfo.MarginDay",
                            "symbolInfo.MarginOvernight",
                            "symbolInfo.MarginDayBuy",
                            "symbolInfo.MarginDaySell",
                            "symbolInfo.MarginOvernightBuy",
                            "symbolInfo.MarginOvernightSell",
                            "symbolInfo.MarginBuy.descr",
                            "symbolInfo.MarginSell.descr",
                            "symbolInfo.MarginDay.descr",
                            "symbolInfo.MarginOvernight.descr",
                            "symbolInfo.MarginDayBuy.descr",
                            "symbolInfo.MarginDaySell.descr",
                            "symbolInfo.MarginOvernightBuy.descr",
                            "symbolInfo.MarginOvernightSell.descr",
                            "symbolInfo.PTRM",
                            "symbolInfo.Margin.Leverage.descr",
                            "symbolInfo.ShortCommissionInfo",
                            "symbolInfo.fees.info.warning",
                            "symbolInfo.Amount",
                            "symbolInfo.points",
                            "panel.newOrderEntry.leverage.value"}) {
        EXPECT_NE(localized(key), key);
    }
    // These texts are completed by replacing "%@". One that lost the placeholder would have no
    // place for the tier, the account or the leverage, and tierName in the margin test would
    // throw.
    for (const char* format :
         {"symbolInfo.MarginTier", "symbolInfo.fees.info.warning", "panel.newOrderEntry.leverage.value"}) {
        EXPECT_NE(localized(format).find("%@"), std::string::npos) << format << " takes one text";
    }
}

} // namespace
} // namespace quantelo
