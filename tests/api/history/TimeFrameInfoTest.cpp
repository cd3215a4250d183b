/*
 * Checks the identity of a time frame and the key text of its aggregation mode. A Renko key is
 * parsed leniently: missing fields take their defaults, and the parsed mode writes a full key
 * again. Time frames compare by their symbol, period, quote type, session, spread plan and mode,
 * but not by chart. The copying methods differ in whether the mode is duplicated or shared, which
 * matters because the mode is held by pointer.
 */
#include "history/TimeFrameInfo.h"
#include "history/TFAggregationModeRenko.h"
#include "history/periods/ExtChartDataType.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quantelo {
namespace {

TEST(TimeFrameInfoTest, RenkoKeys) {
    const TFAggregationModeRenko defaults("");
    EXPECT_EQ(defaults.makeKey(), "10.0$0$100.0$100.0$false$false$false");

    // A key may end early: size and style are read, and the other five fields keep their defaults.
    const TFAggregationModeRenko shortKey("5.0$2");
    EXPECT_EQ(shortKey.size, 5.0);
    EXPECT_EQ(shortKey.style, RenkoStyle::advancedClassic);
    EXPECT_EQ(shortKey.rExtension, 100.0);
    EXPECT_FALSE(shortKey.showWicks || shortKey.buildCurrentBar || shortKey.newBoxOnBreak);

    // Style 9 is no style: classic, which forces both percentages to 100.
    const TFAggregationModeRenko full("5.0$9$50.0$60.0$true$false$true");
    EXPECT_EQ(full.style, RenkoStyle::classic);
    EXPECT_EQ(full.rExtension, 100.0);
    EXPECT_EQ(full.rInversion, 100.0);
    EXPECT_TRUE(full.showWicks);
    EXPECT_FALSE(full.buildCurrentBar);
    EXPECT_TRUE(full.newBoxOnBreak);

    // Text that is no number leaves the whole mode at its defaults instead of failing.
    const TFAggregationModeRenko garbage("brick");
    EXPECT_EQ(garbage.makeKey(), defaults.makeKey());

    for (const RenkoStyle style : {RenkoStyle::classic, RenkoStyle::highLow, RenkoStyle::advancedClassic,
                                   RenkoStyle::advancedHighLow}) {
        TFAggregationModeRenko mode;
        mode.size = 2.5;
        mode.style = style;
        mode.rExtension = 40.0;
        mode.rInversion = 0.1;
        mode.showWicks = true;
        mode.newBoxOnBreak = true;
        const TFAggregationModeRenko back(mode.makeKey());
        // Parsing may correct a key, for a classic style by resetting 40 and 0.1 to 100. Once
        // corrected, a key must stay the same through further rounds.
        EXPECT_EQ(back.makeKey(), TFAggregationModeRenko(back.makeKey()).makeKey());
        EXPECT_EQ(back.size, 2.5);
        EXPECT_EQ(back.style, style);
        EXPECT_EQ(back.showWicks, true);
        EXPECT_EQ(back.newBoxOnBreak, true);
        const bool advanced = style == RenkoStyle::advancedClassic || style == RenkoStyle::advancedHighLow;
        EXPECT_EQ(back.rExtension, advanced ? 40.0 : 100.0);
        EXPECT_EQ(back.rInversion, advanced ? 0.1 : 100.0);
    }
    EXPECT_EQ(TFAggregationModeRenko::shortLabel(10, RenkoStyle::classic, true), "CL10&W");
    EXPECT_EQ(TFAggregationModeRenko::shortLabel(3, RenkoStyle::advancedHighLow, false), "ADVHL3");
}

TEST(TimeFrameInfoTest, EqualityAndHashIgnoreTheChartId) {
    TimeFrameInfo a = TimeFrameInfo::makeWithAggregation(SymbolID(2, 7), 60, QuoteBarType::trade,
                                                         ChartDataType::default_, "", 5);
    TimeFrameInfo b = a;
    b.chartId = 7;
    EXPECT_EQ(a, b);
    // Equal time frames must have equal hashes, or an unordered container would hold two entries
    // for one.
    EXPECT_EQ(std::hash<TimeFrameInfo>{}(a), std::hash<TimeFrameInfo>{}(b));
    EXPECT_EQ(b.copy().chartId, 0);
    EXPECT_EQ(b.copy(), a);
    // This compares pointers: the modes are equal in value, yet changing one through the copy
    // leaves the other alone.
    EXPECT_NE(b.copy().aggregationMode, b.aggregationMode); // a copy has its own mode
    // This copy shares the mode, so a change to it is seen through both time frames.
    EXPECT_EQ(b.copyWithHistoryTypeAndSession(QuoteBarType::bid, true).aggregationMode, b.aggregationMode);

    // Each part of the identity tells two time frames apart.
    EXPECT_NE(a, a.copyWithPeriod(5));
    EXPECT_NE(a, a.copyWithPeriodAndHistoryType(60, QuoteBarType::ask));
    EXPECT_NE(a, a.copyWithHistoryTypeAndSession(QuoteBarType::trade, true));
    EXPECT_NE(a, a.copyWithAggregationKey(ChartDataType::default_, "kagi"));
    TimeFrameInfo noPlan = a;
    noPlan.spreadPlanID.reset();
    EXPECT_NE(a, noPlan);

    // A default and a Renko mode with one key text are never equal.
    const std::string key = TFAggregationModeRenko().makeKey();
    EXPECT_FALSE(*TFAggregationMode::make(ChartDataType::default_, key) ==
                 *TFAggregationMode::make(ChartDataType::renko, key));
    // An empty key stands for the defaults, so it equals the written-out default key.
    EXPECT_TRUE(*TFAggregationMode::make(ChartDataType::renko, "") ==
                *TFAggregationMode::make(ChartDataType::renko, key));

    const TimeFrameInfo renko = a.copyWithAggregation(5, ChartDataType::renko, "5.0$2");
    EXPECT_EQ(renko.chartDataType(), ChartDataType::renko);
    EXPECT_EQ(renko.period, 5);
    // The plan is carried over from a; that the new period is also 5 is a coincidence.
    EXPECT_EQ(renko.spreadPlanID, 5);
    EXPECT_EQ(renko.symbolId, SymbolID(2, 7));
}

// A raw value past either end gives an empty optional, so callers must test it before use. For the
// time periods 7 is the last valid value and 8 the first invalid one.
TEST(TimeFrameInfoTest, RawValuesOutsideTheEnumerationsGiveNone) {
    EXPECT_FALSE(timePeriodsFromRaw(8).has_value());
    EXPECT_EQ(timePeriodsFromRaw(7), TimePeriods::year);
    EXPECT_FALSE(extChartDataTypeFromRaw(10).has_value());
    EXPECT_FALSE(chartDataTypeFromRaw(-1).has_value());
    EXPECT_EQ(tradeAnalysisTypeFromRaw(2), TradeAnalysisType::marketProfile);
}

} // namespace
} // namespace quantelo
