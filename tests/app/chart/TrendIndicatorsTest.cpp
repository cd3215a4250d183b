// Ichimoku, ZigZag and SAR on charts: their lines and shifts, values, names,
// settings and stored records.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/ICHIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/SARIndicator.h"
#include "chart/indicators/ZZIndicator.h"
#include "indicators/IndICHDataSource.h"
#include "indicators/IndSARDataSource.h"
#include "indicators/IndZZDataSource.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {
namespace {

using test::attach;
using test::closesSeries;
using test::findProperty;
using test::keysOf;
using test::outputOf;
using Json = nlohmann::ordered_json;

const std::vector<double> trendCloses{10, 12, 11, 15, 18, 17, 13, 9,  8,  11, 14, 16, 15, 12,
                                      10, 9,  12, 15, 19, 18, 16, 14, 13, 15, 18, 21, 23, 22,
                                      19, 17, 16, 18, 20, 22, 25, 24, 21, 18, 16, 15};

QColor trendColour(ColorEntry entry) { return Colors::shared().color(entry); }

// The midpoint of the highest high (close + 3) and lowest low (the close)
// of the last `period` bars, from bar period - 1.
std::vector<double> trendMidpoints(std::size_t period) {
    std::vector<double> out(trendCloses.size(), std::nan(""));
    for (std::size_t i = period - 1; i < trendCloses.size(); ++i) {
        const auto first = trendCloses.begin() + static_cast<std::ptrdiff_t>(i + 1 - period);
        const auto last = trendCloses.begin() + static_cast<std::ptrdiff_t>(i + 1);
        out[i] = (*std::max_element(first, last) + 3 + *std::min_element(first, last)) / 2;
    }
    return out;
}

template <class T>
std::shared_ptr<T> trendRoundTrip(const std::shared_ptr<T>& indicator) {
    IndicatorEncoder record;
    record.indicator = indicator;
    return std::dynamic_pointer_cast<T>(
        IndicatorEncoder::fromJson(Json::parse(record.toJson().dump())).indicator);
}

class TrendIndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

TEST_F(TrendIndicatorsTest, IchimokuShiftsItsLaggingSpanAndCloudByTheKijunItWasMadeWith) {
    const auto indicator = BaseIndicator::make<ICHIndicator>();
    EXPECT_EQ(indicator->group(), EIndicatorType::trend);
    EXPECT_FALSE(indicator->showPeriodProperty);
    EXPECT_FALSE(indicator->separatedWindow);
    ASSERT_EQ(indicator->indicatorLines.size(), 3U);
    const std::vector<std::pair<std::int64_t, ColorEntry>> lines{
        {0, ColorEntry::chart_indicator_line_color_5},
        {1, ColorEntry::chart_indicator_line_color_6},
        {4, ColorEntry::chart_indicator_line_color_7}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(indicator->indicatorLines[i]->dataSourceIndex, lines[i].first);
        EXPECT_EQ(indicator->indicatorLines[i]->pen.color, trendColour(lines[i].second));
    }
    EXPECT_EQ(indicator->indicatorLines[0]->name, "Conversion line");
    EXPECT_EQ(indicator->indicatorLines[0]->timeShift, 0);
    EXPECT_EQ(indicator->indicatorLines[2]->timeShift, -26);
    ASSERT_EQ(indicator->indicatorInterLines.size(), 1U);
    const IndicatorInterLine& cloud = *indicator->indicatorInterLines[0];
    EXPECT_EQ(cloud.type, EInterLineType::cloud);
    EXPECT_EQ(cloud.dataSourceUpperIndex, 2);
    EXPECT_EQ(cloud.dataSourceLowerIndex, 3);
    EXPECT_EQ(cloud.upperPen.color, trendColour(ColorEntry::chart_indicator_line_color_1));
    EXPECT_EQ(cloud.lowerPen.color, trendColour(ColorEntry::chart_indicator_line_color_2));
    EXPECT_EQ(cloud.background1, trendColour(ColorEntry::chart_indicator_background_2));
    EXPECT_EQ(cloud.background2, trendColour(ColorEntry::chart_indicator_background_1));
    EXPECT_EQ(cloud.timeShift, 26);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("ICH"));

    const DynPropertyList list = indicator->getProperties();
    EXPECT_EQ(keysOf(list),
              (std::vector<std::string>{
                  "property.indicator.onTop", "property.indicator.showIndicator", "line_property_0",
                  "line_property_1", "line_property_4", "line_property_3", "property.indicator.tenkan_period",
                  "property.indicator.kijun_period", "property.indicator.senkouSpanB_period"}));
    const auto kijun =
        std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.kijun_period"));
    ASSERT_TRUE(kijun);
    EXPECT_EQ(kijun->minValue, 1);
    EXPECT_EQ(kijun->maxValue, 1000);

    // Small periods over the fixture: the lines are the midpoints; the
    // lagging span is the close 26 bars later, the cloud 26 bars earlier.
    indicator->tenkanPeriod = 2;
    indicator->kijunPeriod = 3;
    indicator->senkouSpanBPeriod = 5;
    const auto item = closesSeries(trendCloses);
    attach(*indicator, item);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("ICH(2,3,5)"));
    const std::vector<double> tenkan = trendMidpoints(2);
    const std::vector<double> kijunLine = trendMidpoints(3);
    const std::vector<double> spanB = trendMidpoints(5);
    for (std::int64_t bar = 4; bar < 14; ++bar) {
        const auto i = static_cast<std::size_t>(bar);
        EXPECT_NEAR(indicator->lineValue(bar, 0).value_or(-1), tenkan[i], 1e-9) << bar;
        EXPECT_NEAR(indicator->lineValue(bar, 1).value_or(-1), kijunLine[i], 1e-9) << bar;
        EXPECT_NEAR(indicator->lineValue(bar, 2).value_or(-1), trendCloses[i + 26], 1e-9) << bar;
        EXPECT_NEAR(outputOf(*indicator, 2)[i], (tenkan[i] + kijunLine[i]) / 2, 1e-9) << bar;
        EXPECT_NEAR(outputOf(*indicator, 3)[i], spanB[i], 1e-9) << bar;
    }

    // A kijun edit reaches the calculator on its queue; the shifts stay.
    ASSERT_TRUE(std::dynamic_pointer_cast<IntDynProperty>(
                    findProperty(indicator->getProperties(), "property.indicator.kijun_period"))
                    ->setValue(30));
    item->perform([] {});
    EXPECT_EQ(std::static_pointer_cast<IndICHDataSource>(indicator->dataSource)->kijunPeriod(), 30);
    EXPECT_EQ(indicator->indicatorLines[2]->timeShift, -26);
    EXPECT_EQ(indicator->indicatorInterLines[0]->timeShift, 26);

    const auto restored = trendRoundTrip(indicator);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->tenkanPeriod, 2);
    EXPECT_EQ(restored->kijunPeriod, 30);
    EXPECT_EQ(restored->senkouSpanBPeriod, 5);
    EXPECT_EQ(restored->indicatorLines[2]->timeShift, -26);
    EXPECT_EQ(restored->indicatorInterLines[0]->timeShift, 26);
}

TEST_F(TrendIndicatorsTest, ZigZagAndSARDrawTheirOutputsAndNameTheirParameters) {
    const auto zigzag = BaseIndicator::make<ZZIndicator>();
    ASSERT_EQ(zigzag->indicatorLines.size(), 2U);
    EXPECT_EQ(zigzag->indicatorLines[0]->dataSourceIndex, 1);
    EXPECT_EQ(zigzag->indicatorLines[1]->dataSourceIndex, 0);
    EXPECT_EQ(zigzag->indicatorLines[0]->name, "Line 1");
    EXPECT_EQ(zigzag->indicatorLines[1]->name, "Line 2");
    EXPECT_EQ(zigzag->indicatorLines[0]->pen, zigzag->indicatorLines[1]->pen);
    EXPECT_EQ(zigzag->indicatorLines[0]->pen.color, trendColour(ColorEntry::chart_indicator_line_color_6));
    EXPECT_EQ(zigzag->periodMinValue, 2);
    EXPECT_EQ(zigzag->shortName(), QStringLiteral("ZZ"));
    const DynPropertyList zigzagList = zigzag->getProperties();
    EXPECT_EQ(keysOf(zigzagList),
              (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                        "line_property_1", "line_property_0", "property.indicators.deviation",
                                        "property.indicators.depth"}));
    const auto depth =
        std::dynamic_pointer_cast<IntDynProperty>(findProperty(zigzagList, "property.indicators.depth"));
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->minValue, 1);
    EXPECT_EQ(depth->maxValue, std::numeric_limits<std::int64_t>::max());

    const auto item = closesSeries(trendCloses);
    attach(*zigzag, item);
    EXPECT_EQ(zigzag->shortName(), QStringLiteral("ZZ(5, 13)"));
    // The name follows the calculator: an edit shows once it reached it.
    ASSERT_TRUE(depth->setValue(3));
    item->perform([] {});
    EXPECT_EQ(zigzag->shortName(), QStringLiteral("ZZ(5, 3)"));
    const auto fresh = IndZZDataSource::make(item, 3, 5);
    zigzag->propertiesDidChange();
    item->perform([] {});
    for (std::int64_t bar = 0; bar < static_cast<std::int64_t>(trendCloses.size()); ++bar) {
        const auto i = static_cast<std::size_t>(bar);
        for (const auto& [line, output] :
             {std::pair{0, IndZZDataSource::downLegIndex}, {1, IndZZDataSource::upLegIndex}}) {
            const double expected = (*fresh->dataSet(output))[bar];
            const std::optional<double> value = zigzag->lineValue(bar, line);
            EXPECT_EQ(value.has_value(), std::isfinite(expected)) << bar;
            if (value) {
                EXPECT_DOUBLE_EQ(*value, expected) << bar;
            }
        }
        (void)i;
    }
    fresh->detachFromCashItem();
    EXPECT_EQ(trendRoundTrip(zigzag)->depth, 3);

    const auto sar = BaseIndicator::make<SARIndicator>();
    ASSERT_EQ(sar->indicatorLines.size(), 1U);
    const IndicatorLine& dots = *sar->indicatorLines[0];
    EXPECT_EQ(dots.dataSourceIndex, 1);
    EXPECT_EQ(dots.sideSourceIndex, 0);
    EXPECT_EQ(dots.pen.lineWidth, 2.0);
    EXPECT_EQ(dots.pen.dashStyle, DashStyle::dot);
    EXPECT_EQ(dots.pen.color, trendColour(ColorEntry::chart_indicator_line_color_2));
    EXPECT_EQ(sar->shortName(), QStringLiteral("SAR(0.02,0.2)"));
    attach(*sar, item);
    EXPECT_EQ(sar->shortName(), QStringLiteral("SAR(0.02,0.2)"));
    const DynPropertyList sarList = sar->getProperties();
    const auto step = std::dynamic_pointer_cast<DecimalNumberDynProperty>(
        findProperty(sarList, "property.indicator.stepPeriod"));
    ASSERT_TRUE(step);
    EXPECT_EQ(*step->step, Decimal::fromString("0.01"));
    EXPECT_EQ(*step->maxValue, Decimal(100));
    step->setValue(Decimal::fromString("0.015"));
    EXPECT_EQ(sar->shortName(), QStringLiteral("SAR(0.015,0.2)"));
    sar->propertiesDidChange();
    item->perform([] {});
    const auto calculator = std::static_pointer_cast<IndSARDataSource>(sar->dataSource);
    EXPECT_EQ(calculator->stepPeriod(), 0.015);
    // The dots sit below the bars in a rising trend and above in a falling
    // one: every value lies outside its bar's range on the trend's side.
    for (std::int64_t bar = 3; bar < static_cast<std::int64_t>(trendCloses.size()); ++bar) {
        const std::optional<double> value = sar->lineValue(bar, 0);
        ASSERT_TRUE(value) << bar;
        const double side = outputOf(*sar, 0)[static_cast<std::size_t>(bar)];
        const double close = trendCloses[static_cast<std::size_t>(bar)];
        if (side > 0) {
            EXPECT_LE(*value, close) << bar;
        } else {
            EXPECT_GE(*value, close + 3) << bar;
        }
    }
    const auto restored = trendRoundTrip(sar);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->shortName(), QStringLiteral("SAR(0.015,0.2)"));
}

} // namespace
} // namespace quantelo
