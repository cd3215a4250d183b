/*
 * Checks the trading rows that SymbolInfoTableAdapter makes for a symbol, by building real rows
 * and comparing their drawn text. A test describes its situation in a TradingSetup, and build
 * turns that into risk plan entries, a route, a session status and a symbol, then has a fresh
 * adapter build the group and returns it as label and value pairs. The fixture's world and plans
 * live for one test and are shared by its builds, so build replaces the plan entries and the
 * status on each run. A session must be installed in the world before the build that is to show
 * it.
 */
#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "SymbolInfoTestSupport.h"

#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "instruments/TradeSessionStatus.h"
#include "trading/RiskPlanEntry.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

using test::Rows;
using test::rowsOf;
using test::valueOf;
using T = KXInstrumentType;

using test::FixedRiskPlans;

// Makes a risk plan entry whose defaults are a minimal lot of 1, a maximum lot of 100 and a
// position limit of 50. The tests use product type 0 for a general entry, 1 for intraday and 2 for
// delivery, which a future shows as carry forward in its product type and minimal lot labels.
std::shared_ptr<RiskPlanEntry> entry(std::int64_t productType, double minimalLot = 1,
                                     std::int64_t maxLot = 100, std::int64_t maxQuantity = 50) {
    auto made = std::make_shared<RiskPlanEntry>();
    made->productType = productType;
    // The minimal lot is a double so that a case can pass NaN for "unset"; the two maximums are
    // integers and need a number such as -1 or a limit constant instead.
    made->setMinimalLot(minimalLot);
    made->setMaxLot(maxLot);
    made->maxPositionQtyPerSymbol = maxQuantity;
    return made;
}

// One scenario for build. The defaults describe an equity on a route with trade mode 3, trading
// allowed, with no plan entries and the three operations new, modify and cancel. Cases fill it by
// position, so a changed parameter order would have to be followed in the case tables; {} in an
// adjuster's place leaves that adjuster empty, and build then skips it.
struct TradingSetup {
    explicit TradingSetup(T kind = T::equities, std::uint64_t routeMode = 3,
                          TradeMode tradingMode = TradeMode::tradingAllowed,
                          std::vector<std::shared_ptr<RiskPlanEntry>> planEntries = {},
                          std::function<void(Instrument&)> adjustInstrument = {},
                          std::function<void(SymbolInfo::Fields&)> adjustFields = {},
                          std::vector<int> operations = {1, 2, 3}, bool closing = false)
        : type(kind), tradeMode(routeMode), mode(tradingMode), entries(std::move(planEntries)),
          instrument(std::move(adjustInstrument)), fields(std::move(adjustFields)),
          allowedOperations(std::move(operations)), closingOnly(closing) {}

    T type;
    // This number goes to the route, while mode below goes to the symbol's own fields. The cases
    // vary them apart: route mode 1 with tradingAllowed gives the indicative status, route mode 3
    // with tradingHalt gives the halt.
    std::uint64_t tradeMode;
    TradeMode mode;
    // The pointers must not be null, since build reads the product type of each one.
    std::vector<std::shared_ptr<RiskPlanEntry>> entries;
    std::function<void(Instrument&)> instrument;
    std::function<void(SymbolInfo::Fields&)> fields;
    // Numbered from 1, unlike the enum, so build subtracts 1 from each before the cast.
    std::vector<int> allowedOperations;
    bool closingOnly;
    // Runs on the made symbol (its live quote).
    std::function<void(const std::shared_ptr<SymbolInfo>&)> made;
};

class SymbolInfoTradingRowsTest : public ::testing::Test {
protected:
    // Both members are already initialised when this body runs. The environment gets the same
    // plans object that build changes later, so it need not be set again for each scenario.
    SymbolInfoTradingRowsTest() { world.symbolEnvironment->setRiskPlans(plans); }

    // Builds the group for one setup and returns its rows in drawn order. The forbidden keys go to
    // the adapter, and the rows are plain string copies, so they stay valid after the symbol and
    // the adapter are gone.
    Rows build(const TradingSetup& setup, std::vector<std::string> forbidden = {}) {
        // A test calls build many times on the same plans; without this, an entry of type 2 from
        // one scenario would still be there in a later one that gives type 0 alone.
        plans->entries.clear();
        for (const auto& made : setup.entries) {
            // Entries are keyed by product type, so of two entries with the same type in one setup
            // the later one wins.
            plans->entries[made->productType] = made;
        }
        // riskPlanUpdate returns this number, so a reader that compares revisions can see that the
        // entries changed between two builds.
        ++plans->revision;
        auto route = std::make_shared<Route>();
        // Route 3 is also the route in the SymbolID that the environment gives its symbols, and
        // the one the easy to borrow case looks for in its list.
        route->routeID = 3;
        route->tradeMode = setup.tradeMode;
        const auto symbol = world.symbol(
            setup.type,
            [&setup](Instrument& instrument) {
                // Set before the scenario's own adjuster, which can therefore override it. The
                // directory holds a session 5 just in the test that installs one.
                instrument.tradeSessionID = 5;
                if (setup.instrument) {
                    setup.instrument(instrument);
                }
            },
            [&](SymbolInfo::Fields& fields) {
                // The lambda captures by reference, which holds because the environment applies it
                // before its symbol call returns.
                fields.route = route;
                fields.tradingMode = setup.mode;
                // The session status the order road reads: operations 1 to 3
                // are new, modify and cancel.
                auto status = std::make_shared<TradeSessionStatus>();
                status->id = 9;
                for (const int operation : setup.allowedOperations) {
                    // Operations 1, 2 and 3 become the enum values 0, 1 and 2; a 0 in the setup
                    // would become -1.
                    status->allowedOperations.push_back(
                        static_cast<TradeSessionAllowedOperationType>(operation - 1));
                }
                status->allowedOrderTypes = {OrderType::market, OrderType::limit, OrderType::stop,
                                             OrderType::stopLimit, OrderType::trailingStop};
                status->isDecreaseOnlyPositionCount = setup.closingOnly;
                // The symbol carries just the id, so the status has to be in the directory under
                // it. Each build writes the same id 9 and so replaces the status of the build
                // before.
                world.directory->statuses[status->id] = status;
                fields.tradeSessionStatusID = status->id;
                // Runs last, so a scenario can override the route, the trading mode or the status
                // id set above.
                if (setup.fields) {
                    setup.fields(fields);
                }
            });
        // Needs the finished symbol, because the quote is published on the symbol's live quote,
        // and must come before the adapter reads it.
        if (setup.made) {
            setup.made(symbol);
        }
        // A new adapter for each build keeps the forbidden rows of one scenario out of the next.
        const auto adapter = test::makeAdapter(std::move(forbidden));
        return rowsOf(adapter->buildTradingInformationGroup(symbol, *world.account));
    }

    test::SymbolInfoEnvironment world;
    std::shared_ptr<FixedRiskPlans> plans = std::make_shared<FixedRiskPlans>();
};

// (route, type, mode, plan) -> rows 1 to 14. kAbsent: no such row.
TEST_F(SymbolInfoTradingRowsTest, TradingStatusSessionAndQuantityRows) {
    // Marks a row that must not exist. An empty string can't serve for this, since it is a valid
    // expectation: a symbol without entries has a product type row with no text.
    const std::string kAbsent = "<absent>";
    const std::string kNoValue = "<no value>";
    const std::string notAllow = localized("watchlist.allowedOperations.notAllow");
    constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();
    // The period runs from 0 to 86'400'000 ms, a full 24 hours; the environment's short day ends
    // an hour earlier, at 82'800'000.
    auto session = world.session({{"main", 0, 86'400'000}}, 0);
    // Chosen by hand, and before installing, since the directory takes the session as const. The
    // period is named "main" and the index case expects it drawn as "Main".
    session->currentTradeSessionPeriod = session->tradeSessionPeriods.front();
    world.installSession(5, session);

    // The expected pairs hold keys, not drawn labels, and list just the rows a case cares about;
    // other rows in the group are not checked.
    struct Case {
        const char* title;
        TradingSetup setup;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // Joins two translated texts, as in the label of a product's own row. The result later passes
    // through valueOf, which calls localized on it again, so the checks rely on localized giving
    // back a text that is not a key unchanged.
    const auto label = [](const char* product, const char* row) {
        return localized(product) + " " + localized(row);
    };
    // A lambda and not a shared value, so each case gets an entry of its own: minimal lot 2,
    // maximum lot 10, position limit 7.
    const auto general = [] { return entry(0, 2, 10, 7); };
    const std::vector<Case> cases{
        {"an indicative route",
         TradingSetup{T::futures, 1, TradeMode::tradingAllowed, {general()}},
         {{"symbolInfo.TradingStatus",
           localized("symbolInfo.Closed") + " " + localized("symbolInfo.IndicativeSymbol")},
          {"symbolInfo.AllowedOperations", kAbsent},
          {"symbolInfo.AllowedOrderTypes", kAbsent},
          {"symbolInfo.ProductType", kAbsent},
          {"symbolInfo.DeliveryStatus", kAbsent},
          {"symbolInfo.MinimalLot", kAbsent},
          {"symbolInfo.MaximumLot", kAbsent},
          {"symbolInfo.MaxPositionQtyPerSymbol", kAbsent},
          {"symbolInfo.LotStep", kAbsent}}},
        {"an index on a trading route",
         TradingSetup{T::indices,
                      3,
                      TradeMode::tradingAllowed,
                      {general()},
                      {},
                      [](SymbolInfo::Fields& fields) {
                          // Lot step and lot size are both given here, so their absence from the
                          // rows comes from the index type and not from missing values.
                          fields.lotStep = Decimal(1);
                          fields.lotSize = Decimal(1);
                      }},
         {{"symbolInfo.TradingStatus", localized("symbolInfo.Open")},
          {"symbolInfo.AllowedOperations", kAbsent},
          {"symbolInfo.TradingBlockedOnSession", kAbsent},
          {"symbolInfo.LotSize", kAbsent},
          {"symbolInfo.MinimalLot", kAbsent},
          {"symbolInfo.LotStep", kAbsent},
          {"symbolInfo.CurrentSession", "Main"}}},
        {"a halt allows cancelling only",
         TradingSetup{T::equities, 3, TradeMode::tradingHalt, {general()}},
         {{"symbolInfo.TradingStatus", localized("symbolInfo.TradingHalt")},
          {"symbolInfo.AllowedOperations", localized("watchlist.allowedOperations.cancel")}}},
        {"liquidation only, decreasing positions",
         TradingSetup{T::equities, 3, TradeMode::liquidationOnly, {general()}, {}, {}, {1, 2, 3}, true},
         {{"symbolInfo.AllowedOperations", localized("watchlist.allowedOperations.new") + ", " +
                                               localized("watchlist.allowedOperations.modify") + ", " +
                                               localized("watchlist.allowedOperations.cancel") + ", " +
                                               localized("watchlist.allowedOperations.onlyCloseOrders")}}},
        {"not allowed",
         TradingSetup{T::equities, 3, TradeMode::notAllowed, {general()}},
         {{"symbolInfo.AllowedOperations", notAllow}, {"symbolInfo.AllowedOrderTypes", notAllow}}},
        {"an equity with intraday and delivery",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(1, 1, 10, 5), entry(2, 2, 20, 6)}},
         {{"symbolInfo.ProductType", localized("symbolInfo.ProductType.intradayDelivery")},
          {"symbolInfo.MinimalLot", kAbsent},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MinimalLot"), "1"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MinimalLot"), "2"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MaximumLot"), "20"}}},
        {"a future with intraday and carry forward",
         TradingSetup{T::futures, 3, TradeMode::tradingAllowed, {entry(1, 1, 10, 5), entry(2, 2, 20, 6)}},
         {{"symbolInfo.ProductType", localized("symbolInfo.ProductType.intradayCarryForward")},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MinimalLot"), "2"},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MaxPositionQtyPerSymbol"), "5"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MaxPositionQtyPerSymbol"), "6"}}},
        {"a general entry only",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {general()}},
         {{"symbolInfo.ProductType", kAbsent},
          {"symbolInfo.MinimalLot", "2"},
          {"symbolInfo.MaximumLot", "10"},
          {"symbolInfo.MaxPositionQtyPerSymbol", "7"}}},
        {"no entry",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {}},
         {{"symbolInfo.ProductType", ""},
          {"symbolInfo.MinimalLot", kAbsent},
          {"symbolInfo.MaximumLot", kAbsent}}},
        {"an option matching its intraday entry only",
         TradingSetup{T::options,
                      3,
                      TradeMode::tradingAllowed,
                      {[] {
                           // Carries option type 0 and strike 150, to match the call at 150 set on
                           // the symbol below. The type 2 entry sets neither and has to drop out.
                           // With one entry left the row has the plain label and shows 3, not the
                           // 4 of the other entry.
                           auto made = entry(1, 3, 30, 9);
                           made->setOptionType(0);
                           made->setStrikePrice(150);
                           return made;
                       }(),
                       entry(2, 4, 40, 8)},
                      {},
                      [](SymbolInfo::Fields& fields) {
                          fields.optionType = SymbolOptionType::callVanilla;
                          fields.strikePrice = 150;
                      }},
         {{"symbolInfo.MinimalLot", "3"},
          {"symbolInfo.ProductType", localized("symbolInfo.ProductType.intraday")}}},
        {"an unlimited maximum lot",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, kNoLimit)}},
         {{"symbolInfo.MaximumLot", kAbsent}}},
        {"a maximum lot of 0",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 0)}},
         {{"symbolInfo.MaximumLot", kAbsent}}},
        {"a maximum lot of 5",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5)}},
         {{"symbolInfo.MaximumLot", "5"}}},
        {"an unset minimal lot takes the symbol's",
         TradingSetup{T::equities,
                      3,
                      TradeMode::tradingAllowed,
                      {entry(0, std::nan(""))},
                      {},
                      [](SymbolInfo::Fields&) {}},
         {{"symbolInfo.MinimalLot", localized("nothing")}}},
        {"no position limit",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5, -1)}},
         {{"symbolInfo.MaxPositionQtyPerSymbol", kAbsent}}},
        {"a position limit left unset",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5, RiskPlanEntry::kNoLimit)}},
         {{"symbolInfo.MaxPositionQtyPerSymbol", kAbsent}}},
        {"a position limit of 0",
         TradingSetup{T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5, 0)}},
         {{"symbolInfo.MaxPositionQtyPerSymbol", "0"}}},
        {"a forward quoted in its second currency",
         TradingSetup{T::forward,
                      3,
                      TradeMode::tradingAllowed,
                      {general()},
                      [](Instrument& instrument) { instrument.exp2 = "USD"; }},
         {{"symbolInfo.QuotiongCurrency", "USD"}}},
        {"an equity without first currency",
         TradingSetup{T::equities,
                      3,
                      TradeMode::tradingAllowed,
                      {general()},
                      [](Instrument& instrument) { instrument.exp2 = "USD"; }},
         {{"symbolInfo.QuotiongCurrency", kAbsent}}},
        {"a forex lot",
         TradingSetup{T::forex,
                      3,
                      TradeMode::tradingAllowed,
                      {general()},
                      [](Instrument& instrument) {
                          // The first currency becomes the unit of the lot size, "100000 EUR", and
                          // the second is the quoting currency.
                          instrument.exp1 = "EUR";
                          instrument.exp2 = "USD";
                      },
                      [](SymbolInfo::Fields& fields) {
                          fields.lotSize = Decimal(100000);
                          // Made from text because 0.01 has no exact binary double, and the row
                          // must read exactly "0.01".
                          fields.lotStep = Decimal::fromString("0.01");
                      }},
         {{"symbolInfo.LotSize", "100000 EUR"},
          {"symbolInfo.QuotiongCurrency", "USD"},
          {"symbolInfo.LotStep", "0.01"}}},
        {"a future's lot size only when quoted by lot",
         TradingSetup{T::futures,
                      3,
                      TradeMode::tradingAllowed,
                      {general()},
                      {},
                      [](SymbolInfo::Fields& fields) { fields.lotSize = Decimal(50); }},
         {{"symbolInfo.LotSize", kAbsent}, {"symbolInfo.DeliveryStatus", localized("symbolInfo.Ready")}}},
    };
    for (const Case& scenario : cases) {
        // Adds the case title to a failure message, which would otherwise point at the same loop
        // line for each case.
        SCOPED_TRACE(scenario.title);
        const Rows rows = build(scenario.setup);
        for (const auto& [key, text] : scenario.expected) {
            const auto value = valueOf(rows, key.c_str());
            if (text == kAbsent) {
                EXPECT_FALSE(value) << key << " shows " << value.value_or("");
            } else {
                // The fallback turns a missing row into "<absent>", so a row expected with empty
                // text still fails when it isn't there.
                EXPECT_EQ(value.value_or(kAbsent), text) << key;
            }
        }
    }
}

// Forbidding a key removes the row with the plain label but not the rows of the separate products,
// whose labels have the product name in front.
TEST_F(SymbolInfoTradingRowsTest, ProductRowsAreKeptWhenTheMinimalLotIsForbidden) {
    TradingSetup both;
    both.entries = {entry(1, 1), entry(2, 2)};
    const Rows rows = build(both, {"symbolInfo.MinimalLot"});
    EXPECT_TRUE(valueOf(rows, "symbolInfo.ProductType"));
    const std::string intraday =
        localized("symbolInfo.ProductType.intraday") + " " + localized("symbolInfo.MinimalLot");
    // Compares the optional itself, so a missing row fails instead of passing as an empty text.
    EXPECT_EQ(valueOf(rows, intraday.c_str()), "1");
    TradingSetup single;
    // With a single general entry the minimal lot has the plain label, and this time the forbidden
    // key does remove it.
    single.entries = {entry(0, 1)};
    EXPECT_FALSE(valueOf(build(single, {"symbolInfo.MinimalLot"}), "symbolInfo.MinimalLot"));
}

// The rows after the lot step, with a limit measure: (measure, quote,
// bands, ticks, fields) -> rows in order.
TEST_F(SymbolInfoTradingRowsTest, LimitWarningTickAndExchangeRows) {
    // The rows hold drawn text, so the labels are translated once here for direct comparison.
    const std::string high = localized("symbolInfo.HiLimit");
    const std::string low = localized("symbolInfo.LowLimit");
    const std::string nothing = localized("nothing");
    // Returns a callback for TradingSetup::made. It captures both prices by value because it runs
    // later, inside build. NaN stands for a price that is not known.
    const auto quoted = [](double close, double open) {
        return [close, open](const std::shared_ptr<SymbolInfo>& symbol) {
            Quote quote;
            quote.prevCloseTrade = close;
            quote.openTrade = open;
            // The quote must be complete at this point, since publish gets a const copy of it.
            quote.setSymbol(symbol);
            symbol->liveQuote()->publish(std::make_shared<const Quote>(quote));
        };
    };
    // The meaning of up and down depends on the measure: percentages, numbers of ticks or finished
    // prices.
    const auto limits = [](PriceLimitMeasure measure, double up, double down) {
        return [measure, up, down](SymbolInfo::Fields& fields) {
            fields.priceLimitMeasure = measure;
            fields.priceHighLimit = up;
            fields.priceLowLimit = down;
            // Lower bound 0, tick size 0.25, tick cost 12.5. The tick size is what turns an offset
            // of 3 into a price distance of 0.75.
            fields.defaultTickGroup = VariableTickGroup(0, 0.25, 12.5);
        };
    };
    // The quotes above fill just the trade prices, so the instrument is set to trade bars to go
    // with them.
    const auto tradeBars = [](Instrument& instrument) { instrument.barType = QuoteBarType::trade; };
    // The rows from the first limit row on, without the short and tick rows.
    const auto limitRows = [&](const Rows& rows) {
        Rows kept;
        for (const auto& row : rows) {
            if (row.first == high || row.first == low) {
                kept.push_back(row);
            }
        }
        return kept;
    };
    // Here the expected rows are drawn labels and values, compared as a whole list, so order and
    // number count too.
    struct Case {
        const char* title;
        TradingSetup setup;
        Rows expected;
    };
    const auto withLimits = [&](PriceLimitMeasure measure, double up, double down, double close,
                                double open) {
        TradingSetup setup;
        setup.entries = {entry(0)};
        setup.instrument = tradeBars;
        setup.fields = limits(measure, up, down);
        setup.made = quoted(close, open);
        return setup;
    };
    // From a close of 200, 10 percent up is 220 and 5 percent down is 190; the open of 180 would
    // give 198 and 171, so the close must win. Without a close, an open of 100 gives 110 and 95.
    // Three ticks are 0.75, hence 200.75 and 199.25. Exchange limits are shown as given. With no
    // price, or with limits disabled, both rows remain and show the text for nothing.
    const std::vector<Case> cases{
        {"percent from the previous close",
         withLimits(PriceLimitMeasure::percentChangeFromPrevClosePrice, 10, 5, 200, 180),
         {{high, "220.00"}, {low, "190.00"}}},
        {"the open without a previous close",
         withLimits(PriceLimitMeasure::percentChangeFromPrevClosePrice, 10, 5, std::nan(""), 100),
         {{high, "110.00"}, {low, "95.00"}}},
        {"neither price",
         withLimits(PriceLimitMeasure::percentChangeFromPrevClosePrice, 10, 5, std::nan(""), std::nan("")),
         {{high, nothing}, {low, nothing}}},
        {"ticks from the previous close",
         withLimits(PriceLimitMeasure::offsetFromPrevClosePrice, 3, 3, 200, 180),
         {{high, "200.75"}, {low, "199.25"}}},
        {"exchange limits",
         withLimits(PriceLimitMeasure::exchangeLimits, 250, 150, 200, 180),
         {{high, "250.00"}, {low, "150.00"}}},
        {"disabled limits",
         withLimits(PriceLimitMeasure::disable, 10, 5, 200, 180),
         {{high, nothing}, {low, nothing}}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        EXPECT_EQ(limitRows(build(scenario.setup)), scenario.expected);
    }

    // Without a measure nothing follows the lot step.
    TradingSetup none;
    none.entries = {entry(0)};
    // The tick group is set so that the missing tick size row comes from the missing measure and
    // not from a lack of data.
    none.fields = [](SymbolInfo::Fields& fields) {
        fields.defaultTickGroup = VariableTickGroup(0, 0.25, 12.5);
    };
    EXPECT_FALSE(valueOf(build(none), "symbolInfo.TickSize"));

    // Three warning bands: the highs, then the lows, labelled once each.
    TradingSetup bands;
    bands.entries = {entry(0)};
    bands.instrument = [](Instrument& instrument) {
        // Each band holds a starting price and a percentage, and ends where the next one starts;
        // the last has no upper end.
        instrument.warningForChangeFromLastPriceGroups =
            std::vector<WarningForChangeFromLastPriceGroup>{{100, 5}, {200, 4}, {300, 3}};
    };
    // Even a disabled measure counts as one, and that is enough for the rows after the lot step to
    // appear.
    bands.fields = [](SymbolInfo::Fields& fields) { fields.priceLimitMeasure = PriceLimitMeasure::disable; };
    const std::string warnHigh = localized("symbolInfo.warning.highLimit");
    const std::string warnLow = localized("symbolInfo.warning.lowLimit");
    Rows warnings;
    for (const auto& row : build(bands)) {
        // Picks the rows by a word in their value, because the second and third band of a group
        // have an empty label.
        if (row.second.find(localized("symbolInfo.warning.last")) != std::string::npos) {
            warnings.push_back(row);
        }
    }
    // The band {100, 5} gives "100 <= Last < 200" twice, with +5.00 % among the highs and -5.00 %
    // among the lows.
    EXPECT_EQ(warnings, (Rows{{warnHigh, "100 <= Last < 200 | +5.00 %"},
                              {"", "200 <= Last < 300 | +4.00 %"},
                              {"", "300 <= Last < \u221E | +3.00 %"},
                              {warnLow, "100 <= Last < 200 | -5.00 %"},
                              {"", "200 <= Last < 300 | -4.00 %"},
                              {"", "300 <= Last < \u221E | -3.00 %"}}));
    // One band: both rows labelled; the forbidden label keeps the copies.
    bands.instrument = [](Instrument& instrument) {
        instrument.warningForChangeFromLastPriceGroups =
            std::vector<WarningForChangeFromLastPriceGroup>{{50, 2}};
    };
    const Rows single = build(bands, {"symbolInfo.warning.highLimit"});
    // Lookup by label works here because a single band leaves no row with an empty label.
    EXPECT_EQ(valueOf(single, "symbolInfo.warning.highLimit"), "50 <= Last < \u221E | +2.00 %");
    EXPECT_EQ(valueOf(single, "symbolInfo.warning.lowLimit"), "50 <= Last < \u221E | -2.00 %");

    // Tick bands: a future shows its costs, then its sizes; an equity sizes only.
    const auto tickRows = [&](T type) {
        TradingSetup ticks;
        ticks.type = type;
        ticks.entries = {entry(0)};
        ticks.fields = [](SymbolInfo::Fields& fields) {
            fields.priceLimitMeasure = PriceLimitMeasure::disable;
            // Each group is lower bound, tick size, tick cost. The middle one covers prices from 1
            // up to 10 with size 0.05 and cost 5, and so gives one row in the cost block and one
            // in the size block.
            fields.variableTickSizes = {VariableTickGroup(0, 0.01, 1), VariableTickGroup(1, 0.05, 5),
                                        VariableTickGroup(10, 0.1, 10)};
        };
        Rows kept;
        for (const auto& row : build(ticks)) {
            // The range text in the value identifies these rows, again because later bands have no
            // label.
            if (row.second.find(localized("symbolInfo.Price")) != std::string::npos) {
                kept.push_back(row);
            }
        }
        return kept;
    };
    const std::string cost = localized("symbolInfo.TickCoast");
    const std::string size = localized("symbolInfo.TickSize");
    EXPECT_EQ(tickRows(T::futures), (Rows{{cost, "0.0 <= Price < 1.0 | 1"},
                                          {"", "1.0 <= Price < 10.0 | 5"},
                                          {"", "10.0 <= Price < \u221E | 10"},
                                          {size, "0.0 <= Price < 1.0 | 0.01"},
                                          {"", "1.0 <= Price < 10.0 | 0.05"},
                                          {"", "10.0 <= Price < \u221E | 0.1"}}));
    // The same three bands as for the future; the exact comparison also proves that no cost row is
    // left for an equity.
    EXPECT_EQ(tickRows(T::equities), (Rows{{size, "0.0 <= Price < 1.0 | 0.01"},
                                           {"", "1.0 <= Price < 10.0 | 0.05"},
                                           {"", "10.0 <= Price < \u221E | 0.1"}}));

    // Easy to borrow on the listed routes; the exchange's own fields.
    const auto etb = [&](const std::string& routes) {
        TradingSetup setup;
        setup.entries = {entry(0)};
        setup.fields = [routes](SymbolInfo::Fields& fields) {
            fields.priceLimitMeasure = PriceLimitMeasure::disable;
            fields.extendedFields = {
                {"ETB indicator", "Y"}, {"ETB Trade route ID", routes}, {"Trading unit", ""}};
        };
        return build(setup);
    };
    // The symbol is on route 3, so the list "7,3" shows the indicator and "5,7" hides the row.
    EXPECT_EQ(valueOf(etb("7,3"), "symbolInfo.etb"), "Y");
    EXPECT_FALSE(valueOf(etb("5,7"), "symbolInfo.etb"));
    // An empty field still gets its row, with empty text; a missing row would be an empty optional
    // and fail here.
    EXPECT_EQ(valueOf(etb("5,7"), "symbolInfo.extField.tradingUnit"), "");
}

// One setup is changed step by step, so each check depends on what the steps before it left in
// place.
TEST_F(SymbolInfoTradingRowsTest, ShortPositionsFollowTheEntriesAndTheDailyAmount) {
    const auto shortable = [](std::int64_t product, bool flag) {
        auto made = entry(product);
        made->setIsShortable(flag);
        return made;
    };
    TradingSetup setup;
    // The measure is needed for the rows after the lot step, even though no limit is tested here.
    setup.fields = [](SymbolInfo::Fields& fields) { fields.priceLimitMeasure = PriceLimitMeasure::disable; };
    setup.entries = {shortable(0, true)};
    EXPECT_EQ(valueOf(build(setup), "symbolInfo.AllowShortPositions"), localized("general.bool.true"));
    // An amount of 0 for the day turns the answer to false although the entry still allows
    // shorting.
    setup.instrument = [](Instrument& instrument) { instrument.dailyAvalilableForShort = 0; };
    EXPECT_EQ(valueOf(build(setup), "symbolInfo.AllowShortPositions"), localized("general.bool.false"));
    // Removes the amount of 0, which would otherwise carry over into the remaining checks.
    setup.instrument = {};
    setup.entries = {};
    // Without entries the row stays but has no text, which is not the same as false.
    EXPECT_EQ(valueOf(build(setup), "symbolInfo.AllowShortPositions"), "");
    // The two flags differ on purpose: with entries for both products the plain row gives way to
    // one per product, and delivery must show its own false rather than the true of intraday.
    setup.entries = {shortable(1, true), shortable(2, false)};
    const Rows both = build(setup);
    EXPECT_FALSE(valueOf(both, "symbolInfo.AllowShortPositions"));
    const std::string delivery =
        localized("symbolInfo.ProductType.delivery") + " " + localized("symbolInfo.AllowShortPositions");
    EXPECT_EQ(valueOf(both, delivery.c_str()), localized("general.bool.false"));
}

} // namespace
} // namespace quantelo
