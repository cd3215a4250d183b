#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "SymbolInfoTestSupport.h"

#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "support/ScopedInstall.h"
#include "trading/RiskPlanEntry.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

using test::Rows;
using test::rowsOf;
using test::valueOf;
using T = KXInstrumentType;

// The account's plan: the entries every symbol gets, by product type.
class FixedRiskPlans final : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return revision; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo& /*symbol*/,
                                     std::int64_t /*accountID*/) const override {
        return entries;
    }
    std::int64_t revision = 1;
    RiskPlanEntries entries;
};

std::shared_ptr<RiskPlanEntry> entry(std::int64_t productType, double minimalLot = 1,
                                     std::int64_t maxLot = 100, std::int64_t maxQuantity = 50) {
    auto made = std::make_shared<RiskPlanEntry>();
    made->productType = productType;
    made->setMinimalLot(minimalLot);
    made->setMaxLot(maxLot);
    made->maxPositionQtyPerSymbol = maxQuantity;
    return made;
}

struct TradingSetup {
    T type = T::equities;
    std::uint64_t tradeMode = 3;
    TradeMode mode = TradeMode::tradingAllowed;
    std::vector<std::shared_ptr<RiskPlanEntry>> entries;
    std::function<void(Instrument&)> instrument;
    std::function<void(SymbolInfo::Fields&)> fields;
    std::vector<int> allowedOperations{1, 2, 3};
    bool closingOnly = false;
};

class SymbolInfoTradingRowsTest : public ::testing::Test {
protected:
    Rows build(const TradingSetup& setup, std::vector<std::string> forbidden = {}) {
        plans->entries.clear();
        for (const auto& made : setup.entries) {
            plans->entries[made->productType] = made;
        }
        ++plans->revision;
        auto route = std::make_shared<Route>();
        route->routeID = 3;
        route->tradeMode = setup.tradeMode;
        const auto symbol = world.symbol(
            setup.type,
            [&setup](Instrument& instrument) {
                instrument.tradeSessionID = 5;
                if (setup.instrument) {
                    setup.instrument(instrument);
                }
            },
            [&](SymbolInfo::Fields& fields) {
                fields.route = route;
                fields.tradingMode = setup.mode;
                SymbolInfo::SessionPeriod period;
                period.allowedOperations = setup.allowedOperations;
                period.closingOnly = setup.closingOnly;
                fields.tradingSession.edit().currentSessionPeriod = period;
                if (setup.fields) {
                    setup.fields(fields);
                }
            });
        const auto adapter = test::makeAdapter(std::move(forbidden));
        return rowsOf(adapter->buildTradingInformationGroup(symbol, *world.account));
    }

    test::SymbolInfoEnvironment world;
    std::shared_ptr<FixedRiskPlans> plans = std::make_shared<FixedRiskPlans>();
    ScopedInstall<RiskPlanSource> installPlans{plans};
};

// (route, type, mode, plan) -> rows 1 to 14. kAbsent: no such row.
TEST_F(SymbolInfoTradingRowsTest, TradingStatusSessionAndQuantityRows) {
    const std::string kAbsent = "<absent>";
    const std::string kNoValue = "<no value>";
    const std::string notAllow = localized("watchlist.allowedOperations.notAllow");
    constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();
    auto session = world.session({{"main", 0, 86'400'000}}, 0);
    session->currentTradeSessionPeriod = session->tradeSessionPeriods.front();
    world.installSession(5, session);

    struct Case {
        const char* title;
        TradingSetup setup;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const auto label = [](const char* product, const char* row) {
        return localized(product) + " " + localized(row);
    };
    const auto general = [] { return entry(0, 2, 10, 7); };
    const std::vector<Case> cases{
        {"an indicative route",
         {T::futures, 1, TradeMode::tradingAllowed, {general()}},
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
         {T::indices,
          3,
          TradeMode::tradingAllowed,
          {general()},
          {},
          [](SymbolInfo::Fields& fields) {
              fields.lotStep = Decimal(1);
              fields.lotSize = Decimal(1);
          }},
         {{"symbolInfo.TradingStatus", localized("symbolInfo.Open")},
          {"symbolInfo.AllowedOperations", kAbsent},
          {"symbolInfo.TradingBlockedOnSession", kAbsent},
          {"symbolInfo.LotSize", kAbsent},
          {"symbolInfo.MinimalLot", kAbsent},
          {"symbolInfo.LotStep", kAbsent},
          {"symbolInfo.CurrentSession", ""}}},
        {"a halt allows cancelling only",
         {T::equities, 3, TradeMode::tradingHalt, {general()}},
         {{"symbolInfo.TradingStatus", localized("symbolInfo.TradingHalt")},
          {"symbolInfo.AllowedOperations", localized("watchlist.allowedOperations.cancel")}}},
        {"liquidation only, decreasing positions",
         {T::equities, 3, TradeMode::liquidationOnly, {general()}, {}, {}, {1, 2, 3}, true},
         {{"symbolInfo.AllowedOperations", localized("watchlist.allowedOperations.new") + ", " +
                                               localized("watchlist.allowedOperations.modify") + ", " +
                                               localized("watchlist.allowedOperations.cancel") + ", " +
                                               localized("watchlist.allowedOperations.onlyCloseOrders")}}},
        {"not allowed",
         {T::equities, 3, TradeMode::notAllowed, {general()}},
         {{"symbolInfo.AllowedOperations", notAllow}, {"symbolInfo.AllowedOrderTypes", notAllow}}},
        {"an equity with intraday and delivery",
         {T::equities, 3, TradeMode::tradingAllowed, {entry(1, 1, 10, 5), entry(2, 2, 20, 6)}},
         {{"symbolInfo.ProductType", localized("symbolInfo.ProductType.intradayDelivery")},
          {"symbolInfo.MinimalLot", kAbsent},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MinimalLot"), "1"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MinimalLot"), "2"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MaximumLot"), "20"}}},
        {"a future with intraday and carry forward",
         {T::futures, 3, TradeMode::tradingAllowed, {entry(1, 1, 10, 5), entry(2, 2, 20, 6)}},
         {{"symbolInfo.ProductType", localized("symbolInfo.ProductType.intradayCarryForward")},
          {label("symbolInfo.ProductType.carryForward", "symbolInfo.MinimalLot"), "2"},
          {label("symbolInfo.ProductType.intraday", "symbolInfo.MaxPositionQtyPerSymbol"), "5"},
          {label("symbolInfo.ProductType.delivery", "symbolInfo.MaxPositionQtyPerSymbol"), "6"}}},
        {"a general entry only",
         {T::equities, 3, TradeMode::tradingAllowed, {general()}},
         {{"symbolInfo.ProductType", kAbsent},
          {"symbolInfo.MinimalLot", "2"},
          {"symbolInfo.MaximumLot", "10"},
          {"symbolInfo.MaxPositionQtyPerSymbol", "7"}}},
        {"no entry",
         {T::equities, 3, TradeMode::tradingAllowed, {}},
         {{"symbolInfo.ProductType", ""},
          {"symbolInfo.MinimalLot", kAbsent},
          {"symbolInfo.MaximumLot", kAbsent}}},
        {"an option matching its intraday entry only",
         {T::options,
          3,
          TradeMode::tradingAllowed,
          {[] {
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
         {T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, kNoLimit)}},
         {{"symbolInfo.MaximumLot", kAbsent}}},
        {"a maximum lot of 0",
         {T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 0)}},
         {{"symbolInfo.MaximumLot", kAbsent}}},
        {"a maximum lot of 5",
         {T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5)}},
         {{"symbolInfo.MaximumLot", "5"}}},
        {"an unset minimal lot takes the symbol's",
         {T::equities,
          3,
          TradeMode::tradingAllowed,
          {entry(0, std::nan(""))},
          {},
          [](SymbolInfo::Fields&) {}},
         {{"symbolInfo.MinimalLot", localized("nothing")}}},
        {"no position limit",
         {T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5, -1)}},
         {{"symbolInfo.MaxPositionQtyPerSymbol", kAbsent}}},
        {"a position limit of 0",
         {T::equities, 3, TradeMode::tradingAllowed, {entry(0, 1, 5, 0)}},
         {{"symbolInfo.MaxPositionQtyPerSymbol", "0"}}},
        {"a forward quoted in its second currency",
         {T::forward,
          3,
          TradeMode::tradingAllowed,
          {general()},
          [](Instrument& instrument) { instrument.exp2 = "USD"; }},
         {{"symbolInfo.QuotiongCurrency", "USD"}}},
        {"an equity without first currency",
         {T::equities,
          3,
          TradeMode::tradingAllowed,
          {general()},
          [](Instrument& instrument) { instrument.exp2 = "USD"; }},
         {{"symbolInfo.QuotiongCurrency", kAbsent}}},
        {"a forex lot",
         {T::forex,
          3,
          TradeMode::tradingAllowed,
          {general()},
          [](Instrument& instrument) {
              instrument.exp1 = "EUR";
              instrument.exp2 = "USD";
          },
          [](SymbolInfo::Fields& fields) {
              fields.lotSize = Decimal(100000);
              fields.lotStep = Decimal::fromString("0.01");
          }},
         {{"symbolInfo.LotSize", "100000 EUR"},
          {"symbolInfo.QuotiongCurrency", "USD"},
          {"symbolInfo.LotStep", "0.01"}}},
        {"a future's lot size only when quoted by lot",
         {T::futures,
          3,
          TradeMode::tradingAllowed,
          {general()},
          {},
          [](SymbolInfo::Fields& fields) { fields.lotSize = Decimal(50); }},
         {{"symbolInfo.LotSize", kAbsent}, {"symbolInfo.DeliveryStatus", localized("symbolInfo.Ready")}}},
    };
    for (const Case& scenario : cases) {
        SCOPED_TRACE(scenario.title);
        const Rows rows = build(scenario.setup);
        for (const auto& [key, text] : scenario.expected) {
            const auto value = valueOf(rows, key.c_str());
            if (text == kAbsent) {
                EXPECT_FALSE(value) << key << " shows " << value.value_or("");
            } else {
                EXPECT_EQ(value.value_or(kAbsent), text) << key;
            }
        }
    }
}

TEST_F(SymbolInfoTradingRowsTest, ProductRowsAreKeptWhenTheMinimalLotIsForbidden) {
    TradingSetup both;
    both.entries = {entry(1, 1), entry(2, 2)};
    const Rows rows = build(both, {"symbolInfo.MinimalLot"});
    EXPECT_TRUE(valueOf(rows, "symbolInfo.ProductType"));
    const std::string intraday =
        localized("symbolInfo.ProductType.intraday") + " " + localized("symbolInfo.MinimalLot");
    EXPECT_EQ(valueOf(rows, intraday.c_str()), "1");
    TradingSetup single;
    single.entries = {entry(0, 1)};
    EXPECT_FALSE(valueOf(build(single, {"symbolInfo.MinimalLot"}), "symbolInfo.MinimalLot"));
}

} // namespace
} // namespace quantelo
