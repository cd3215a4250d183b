// The band and channel indicators over the library's calculators: their
// members, values against the formulas, settings and stored records.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/BBFIndicator.h"
#include "chart/indicators/BBIndicator.h"
#include "chart/indicators/ChannelIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/indicators/RegressionIndicator.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace quantelo {
namespace {

using test::attach;
using test::calculatorsOf;
using test::closesSeries;
using test::findProperty;
using test::keysOf;
using test::outputOf;
using Json = nlohmann::ordered_json;

const std::vector<double> bandCloses{2, 4, 6, 8, 14, 9, 3};

// The bands of `values` over `period` bars: the simple average and its
// population deviation, written from the formulas.
struct BandReference {
    std::vector<double> average;
    std::vector<double> deviation;
    // Over period - 1 (the flat bands' deviation).
    std::vector<double> sampleDeviation;
};

BandReference bandReference(const std::vector<double>& values, std::size_t period) {
    const std::vector<double> none(values.size(), std::nan(""));
    BandReference out{none, none, none};
    for (std::size_t i = period - 1; i < values.size(); ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < period; ++j) {
            sum += values[i - j];
        }
        const double mean = sum / static_cast<double>(period);
        double squares = 0;
        for (std::size_t j = 0; j < period; ++j) {
            squares += (values[i - j] - mean) * (values[i - j] - mean);
        }
        out.average[i] = mean;
        out.deviation[i] = std::sqrt(squares / static_cast<double>(period));
        out.sampleDeviation[i] = std::sqrt(squares / static_cast<double>(period - 1));
    }
    return out;
}

void expectSeries(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << what << " bar " << i;
        } else {
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << what << " bar " << i;
        }
    }
}

QColor bandColour(ColorEntry entry) { return Colors::shared().color(entry); }

class BandIndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

TEST_F(BandIndicatorsTest, EachMemberHasItsDrawingNamesAndTheFormulasValues) {
    struct Row {
        std::function<std::shared_ptr<BaseIndicator>()> make;
        const char* type;
        std::int64_t period;
        bool ownPane;
        std::optional<std::int64_t> lineOutput; // none: no line
        std::optional<ColorEntry> lineColour;
        std::int64_t upper;
        std::int64_t lower;
        ColorEntry edgeColour;
        bool zeroMarker;
        QString bareName;
        QString builtName; // period 3
        // Outputs 0, 1, 2 over bandCloses with period 3 and deviation 2.
        std::function<std::vector<std::vector<double>>()> reference;
    };
    const BandReference closes = bandReference(bandCloses, 3);
    const std::size_t n = bandCloses.size();
    // Around the average with the population deviation, or around zero
    // with the sample deviation.
    const auto scaled = [&](double sign, bool around) {
        std::vector<double> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = around ? closes.average[i] + sign * 2 * closes.deviation[i]
                            : sign * 2 * closes.sampleDeviation[i];
        }
        return out;
    };
    const std::vector<Row> rows{
        {[] { return BaseIndicator::make<BBIndicator>(); }, "BBIndicator", 20, false, 1,
         ColorEntry::chart_indicator_line_color_2, 0, 2, ColorEntry::chart_indicator_line_color_1, false,
         "BB", "BB(3, 2)",
         [&] {
             return std::vector<std::vector<double>>{scaled(1, true), closes.average, scaled(-1, true)};
         }},
        {[] { return BaseIndicator::make<BBFIndicator>(); }, "BBFIndicator", 20, true, 2,
         ColorEntry::chart_indicator_line_color_1, 0, 1, ColorEntry::chart_indicator_line_color_2, true,
         "BBF", "BBF(3, 2)",
         [&] {
             std::vector<double> distance(n);
             for (std::size_t i = 0; i < n; ++i) {
                 distance[i] = bandCloses[i] - closes.average[i];
             }
             return std::vector<std::vector<double>>{scaled(1, false), scaled(-1, false), distance};
         }},
        {[] { return BaseIndicator::make<ChannelIndicator>(); }, "ChannelIndicator", 10, false, std::nullopt,
         std::nullopt, 0, 1, ColorEntry::chart_indicator_line_color_1, false, "Channel", "Channel(3)",
         [&] {
             // Highs are close + 3, lows the close; the window starts at
             // bar `period`.
             std::vector<double> high(n, std::nan("")), low(n, std::nan(""));
             for (std::size_t i = 3; i < n; ++i) {
                 high[i] = std::max({bandCloses[i], bandCloses[i - 1], bandCloses[i - 2]}) + 3;
                 low[i] = std::min({bandCloses[i], bandCloses[i - 1], bandCloses[i - 2]});
             }
             return std::vector<std::vector<double>>{high, low};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const auto indicator = row.make();
        EXPECT_EQ(indicator->typeName(), row.type);
        EXPECT_EQ(indicator->group(), EIndicatorType::channels);
        EXPECT_EQ(indicator->period, row.period);
        EXPECT_EQ(indicator->periodMinValue, 1);
        EXPECT_EQ(indicator->periodMaxValue, 1000);
        EXPECT_EQ(indicator->separatedWindow, row.ownPane);
        EXPECT_TRUE(indicator->onTop);
        EXPECT_TRUE(indicator->roundToInstrumentTickSize);
        EXPECT_EQ(indicator->precision, 5);
        EXPECT_EQ(indicator->shortName(), row.bareName);
        if (row.lineOutput) {
            ASSERT_EQ(indicator->indicatorLines.size(), 1U);
            const IndicatorLine& line = *indicator->indicatorLines[0];
            EXPECT_EQ(line.dataSourceIndex, *row.lineOutput);
            EXPECT_FALSE(line.sideSourceIndex);
            EXPECT_EQ(line.pen.color, bandColour(*row.lineColour));
            EXPECT_EQ(line.pen.lineWidth, 1.0);
            EXPECT_EQ(line.name, "Average line");
        } else {
            EXPECT_TRUE(indicator->indicatorLines.empty());
        }
        ASSERT_EQ(indicator->indicatorInterLines.size(), 1U);
        const IndicatorInterLine& band = *indicator->indicatorInterLines[0];
        EXPECT_EQ(band.type, EInterLineType::simple);
        EXPECT_EQ(band.dataSourceUpperIndex, row.upper);
        EXPECT_EQ(band.dataSourceLowerIndex, row.lower);
        EXPECT_EQ(band.upperPen.color, bandColour(row.edgeColour));
        EXPECT_EQ(band.lowerPen.color, bandColour(row.edgeColour));
        EXPECT_EQ(band.background1, bandColour(ColorEntry::chart_indicator_background_1));
        EXPECT_EQ(band.background2, bandColour(ColorEntry::chart_indicator_background_1));
        EXPECT_EQ(band.name, row.lineOutput ? "Bollinger bands" : "Price channel");
        if (row.zeroMarker) {
            ASSERT_EQ(indicator->indicatorMarkers.size(), 1U);
            EXPECT_EQ(indicator->indicatorMarkers[0]->name, "Marker");
            EXPECT_EQ(indicator->indicatorMarkers[0]->value, Decimal(0));
            EXPECT_EQ(indicator->indicatorMarkers[0]->pen.color,
                      bandColour(ColorEntry::chart_indicator_line_color_1));
        } else {
            EXPECT_TRUE(indicator->indicatorMarkers.empty());
        }

        const auto item = closesSeries(bandCloses);
        indicator->period = 3;
        attach(*indicator, item);
        EXPECT_EQ(indicator->shortName(), row.builtName);
        const auto expected = row.reference();
        for (std::size_t output = 0; output < expected.size(); ++output) {
            expectSeries(outputOf(*indicator, output), expected[output], "output");
        }
        if (row.lineOutput) {
            const double drawn = expected[static_cast<std::size_t>(*row.lineOutput)][4];
            EXPECT_NEAR(indicator->lineValue(4, 0).value_or(-1), drawn, 1e-9);
        }
    }
}

TEST_F(BandIndicatorsTest, BandSettingsComeInOrderAndReachTheCalculatorOnItsQueue) {
    const auto indicator = BaseIndicator::make<BBIndicator>();
    EXPECT_EQ(keysOf(indicator->getProperties()),
              (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                        "property.indicator.period", "line_property_1", "line_property_2",
                                        "property.HistoryType", "property.indicator.movingAverageType",
                                        "property.indicator.deviation"}));
    // The channel has the base's rows and its band, no line group.
    EXPECT_EQ(keysOf(BaseIndicator::make<ChannelIndicator>()->getProperties()),
              (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                        "property.indicator.period", "line_property_1"}));

    // Before any calculator the handlers only store; out-of-list values are
    // ignored.
    DynPropertyList list = indicator->getProperties();
    auto prices = std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.HistoryType"));
    auto averages = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(list, "property.indicator.movingAverageType"));
    auto deviation = std::dynamic_pointer_cast<DecimalNumberDynProperty>(
        findProperty(list, "property.indicator.deviation"));
    ASSERT_TRUE(prices && averages && deviation);
    EXPECT_EQ(averages->items.size(), 4U);
    EXPECT_EQ(*deviation->minValue, Decimal(0));
    EXPECT_EQ(*deviation->maxValue, Decimal(100));
    EXPECT_EQ(*deviation->step, Decimal(1));
    prices->setValue(static_cast<int>(EPriceType::typical));
    prices->closure(7);
    averages->setValue(static_cast<int>(EMovingAverageType::exponential));
    averages->closure(4);
    deviation->setValue(Decimal::fromString("2.5"));
    EXPECT_EQ(indicator->priceType, EPriceType::typical);
    EXPECT_EQ(indicator->movingAverageType, EMovingAverageType::exponential);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("BB"));

    // The calculator is built from the stored fields: typical = close + 1.
    const auto item = closesSeries(bandCloses);
    indicator->period = 3;
    attach(*indicator, item);
    EXPECT_EQ(indicator->shortName(), QStringLiteral("BB(3, 2.5)"));
    const auto calculator = std::dynamic_pointer_cast<IndBBDataSource>(indicator->dataSource);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->priceType(), EPriceType::typical);
    EXPECT_EQ(calculator->movingAverageType(), EMovingAverageType::exponential);
    EXPECT_EQ(calculator->deviation(), 2.5);

    // Edits after the build: posted to the queue ahead of the rebuild.
    // (The library's average takes the price type when it is made anew, by
    // the average type.)
    list = indicator->getProperties();
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.HistoryType"))
        ->setValue(static_cast<int>(EPriceType::close));
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.indicator.movingAverageType"))
        ->setValue(static_cast<int>(EMovingAverageType::simple));
    std::dynamic_pointer_cast<DecimalNumberDynProperty>(findProperty(list, "property.indicator.deviation"))
        ->setValue(Decimal(1));
    indicator->propertiesDidChange();
    item->perform([] {});
    EXPECT_EQ(calculator->priceType(), EPriceType::close);
    EXPECT_EQ(calculator->movingAverageType(), EMovingAverageType::simple);
    EXPECT_EQ(calculator->deviation(), 1.0);
    const BandReference reference = bandReference(bandCloses, 3);
    EXPECT_NEAR(outputOf(*indicator, 0)[4], reference.average[4] + reference.deviation[4], 1e-9);

    // A second build leaves one calculator in the series' list.
    attach(*indicator, item);
    EXPECT_EQ(calculatorsOf(item), 1U);
}

TEST_F(BandIndicatorsTest, RecordsBringBackSettingsMarkersAndTheEmptyRegression) {
    const auto bands = BaseIndicator::make<BBFIndicator>();
    DynPropertyList list = bands->getProperties();
    std::dynamic_pointer_cast<IntDynProperty>(findProperty(list, "property.indicator.period"))->setValue(30);
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.HistoryType"))
        ->setValue(static_cast<int>(EPriceType::median));
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(list, "property.indicator.movingAverageType"))
        ->setValue(static_cast<int>(EMovingAverageType::linearWeighted));
    std::dynamic_pointer_cast<DecimalNumberDynProperty>(findProperty(list, "property.indicator.deviation"))
        ->setValue(Decimal::fromString("1.75"));
    const auto channel = BaseIndicator::make<ChannelIndicator>();
    channel->period = 12;

    const auto roundTrip = [](const std::shared_ptr<BaseIndicator>& indicator) {
        IndicatorEncoder record;
        record.indicator = indicator;
        return IndicatorEncoder::fromJson(Json::parse(record.toJson().dump())).indicator;
    };
    const auto restoredBands = std::dynamic_pointer_cast<BBFIndicator>(roundTrip(bands));
    ASSERT_TRUE(restoredBands);
    EXPECT_EQ(restoredBands->period, 30);
    EXPECT_EQ(restoredBands->priceType, EPriceType::median);
    EXPECT_EQ(restoredBands->movingAverageType, EMovingAverageType::linearWeighted);
    EXPECT_EQ(restoredBands->deviation, Decimal::fromString("1.75"));
    EXPECT_TRUE(restoredBands->separatedWindow);
    ASSERT_EQ(restoredBands->indicatorLines.size(), 1U);
    EXPECT_EQ(restoredBands->indicatorLines[0]->dataSourceIndex, 2);
    ASSERT_EQ(restoredBands->indicatorInterLines.size(), 1U);
    EXPECT_EQ(restoredBands->indicatorInterLines[0]->dataSourceLowerIndex, 1);
    ASSERT_EQ(restoredBands->indicatorMarkers.size(), 1U) << "the zero marker comes back";
    EXPECT_EQ(restoredBands->indicatorMarkers[0]->name, "Marker");
    EXPECT_EQ(roundTrip(BaseIndicator::make<BBIndicator>())->indicatorMarkers.size(), 0U);

    const auto restoredChannel = std::dynamic_pointer_cast<ChannelIndicator>(roundTrip(channel));
    ASSERT_TRUE(restoredChannel);
    EXPECT_EQ(restoredChannel->period, 12);
    EXPECT_TRUE(restoredChannel->indicatorLines.empty());
    ASSERT_EQ(restoredChannel->indicatorInterLines.size(), 1U);

    // A list's regression loads, has no name and draws nothing.
    IndicatorEncoder written;
    written.indicator = BaseIndicator::make<RegressionIndicator>();
    const Json regressionRecord = Json::parse(written.toJson().dump());
    const IndicatorEncoder regression = IndicatorEncoder::fromJson(regressionRecord);
    ASSERT_TRUE(std::dynamic_pointer_cast<RegressionIndicator>(regression.indicator));
    EXPECT_FALSE(regression.unknown);
    EXPECT_TRUE(regression.indicator->shortName().isEmpty());
    EXPECT_TRUE(regression.indicator->indicatorLines.empty());
    const auto item = closesSeries(bandCloses);
    attach(*regression.indicator, item);
    EXPECT_FALSE(regression.indicator->dataSource);
    EXPECT_EQ(regression.toJson()["type"], "RegressionIndicator");
    // The catalogue never offers it.
    EXPECT_FALSE(IndicatorsBox::createIndicator("indicators.name.Regression"));
}

} // namespace
} // namespace quantelo
