// The history type of a chart: the bar type history is asked in, the menu's
// choices, the type in effect and its title.

#include "chart/core/ChartHistoryTypeEnum.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using Type = ChartHistoryTypeEnum;

// The symbols built here share one id and name and differ only in the instrument's chart bar type,
// so a differing result in the tests can come only from that.
std::shared_ptr<const SymbolInfo> symbolCharting(QuoteBarType chartBarType) {
    auto instrument = std::make_shared<Instrument>();
    instrument->chartBarType = chartBarType;
    return test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").instrument(instrument).shared();
}

TEST(ChartHistoryTypeEnumTest, BarTypeOfHistoryAndTypeInEffect) {
    const auto ask = symbolCharting(QuoteBarType::ask);
    const auto trade = symbolCharting(QuoteBarType::trade);
    const auto none = symbolCharting(QuoteBarType::null);
    struct Case {
        Type type;
        std::shared_ptr<const SymbolInfo> symbol;
        std::int64_t period;
        QuoteBarType quoteBarType;
        Type effective;
    };
    // The default choice is the one that depends on symbol and period. An ask-charting symbol asks
    // for bid at period 0 and for ask at period 1, while a trade-charting one keeps trades at
    // period 0. The three explicit types come back unchanged although the symbol charts something
    // else.
    const Case cases[] = {
        {Type::default_, nullptr, 1, QuoteBarType::bid, Type::byTrades},
        {Type::default_, ask, 0, QuoteBarType::bid, Type::byBid},
        {Type::default_, trade, 0, QuoteBarType::trade, Type::byTrades},
        {Type::default_, ask, 1, QuoteBarType::ask, Type::byAsk},
        {Type::default_, none, 1, QuoteBarType::null, Type::byBid},
        {Type::byAsk, trade, 0, QuoteBarType::ask, Type::byAsk},
        {Type::byBid, trade, 5, QuoteBarType::bid, Type::byBid},
        {Type::byTrades, ask, 5, QuoteBarType::trade, Type::byTrades},
    };
    for (const Case& c : cases) {
        // Joins type and period into one number for failure output: byAsk has raw value 3, so
        // byAsk at period 0 reads 300.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + static_cast<int>(c.period));
        EXPECT_EQ(resolveChartHistoryType(c.type, c.symbol, c.period), c.quoteBarType);
        // This function takes a flag for period zero instead of the period. The two results may
        // differ: without a symbol, history is asked in bid while the type in effect is byTrades.
        EXPECT_EQ(effectiveChartHistoryType(c.symbol, c.period == 0, c.type), c.effective);
    }
    EXPECT_EQ(chartHistoryTypeFromRaw(3), Type::byAsk);
    // A raw number outside the enum gives no value instead of falling back to the default type, so
    // callers must handle the empty optional.
    EXPECT_EQ(chartHistoryTypeFromRaw(4), std::nullopt);
    EXPECT_EQ(chartHistoryTypeFromRaw(-1), std::nullopt);
    EXPECT_EQ(ChartHistoryType(Type::byAsk).chartDataType, Type::byAsk);
}

TEST(ChartHistoryTypeEnumTest, MenuChoicesAndTitles) {
    // With the flag set, bid and ask share one menu place, which goes to whichever of them is
    // current.
    EXPECT_EQ(availableChartHistoryTypes(true, Type::byAsk),
              (std::vector<Type>{Type::default_, Type::byTrades, Type::byAsk}));
    EXPECT_EQ(availableChartHistoryTypes(true, Type::byBid),
              (std::vector<Type>{Type::default_, Type::byTrades, Type::byBid}));
    // With the flag clear, all four types are offered in a fixed order, whatever the current one
    // is.
    for (const Type current : {Type::default_, Type::byBid, Type::byTrades, Type::byAsk}) {
        EXPECT_EQ(availableChartHistoryTypes(false, current),
                  (std::vector<Type>{Type::default_, Type::byBid, Type::byTrades, Type::byAsk}));
    }

    const auto ask = symbolCharting(QuoteBarType::ask);
    // The flag folds bid and ask into one shared title; without it each has its own.
    EXPECT_EQ(chartHistoryTypeTitle(ask, true, Type::byBid), localized("chart.dataType.bidAsk"));
    EXPECT_EQ(chartHistoryTypeTitle(ask, false, Type::byBid), localized("chart.dataType.bid"));
    EXPECT_EQ(chartHistoryTypeTitle(ask, true, Type::byAsk), localized("chart.dataType.bidAsk"));
    EXPECT_EQ(chartHistoryTypeTitle(ask, false, Type::byAsk), localized("chart.dataType.ask"));
    EXPECT_EQ(chartHistoryTypeTitle(nullptr, false, Type::byTrades), localized("chart.dataType.last"));
    // The default type also names what it resolves to: an ask-charting symbol with the flag clear
    // resolves to byAsk, so the ask title stands in the brackets.
    EXPECT_EQ(chartHistoryTypeTitle(ask, false, Type::default_),
              localized("chart.dataType.default") + " (" + localized("chart.dataType.ask") + ")");
    EXPECT_EQ(chartHistoryTypeTitle(nullptr, false, Type::default_), "");
}

} // namespace
} // namespace quantelo
