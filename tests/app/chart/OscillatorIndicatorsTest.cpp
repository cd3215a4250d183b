// The one-line oscillators on charts (RSI, CCI, CMO, ROC, momentum): their
// members, values against the formulas, settings and stored records.
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/CCIIndicator.h"
#include "chart/indicators/CMOIndicator.h"
#include "chart/indicators/IndicatorEncoder.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/indicators/MomentumIndicator.h"
#include "chart/indicators/ROCIndicator.h"
#include "chart/indicators/RSIIndicator.h"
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
using Json = nlohmann::ordered_json;

const std::vector<double> oscillatorCloses{10,   11, 10.5, 12,   12, 13.5, 13,   12.2, 11, 11.8,
                                           12.6, 14, 13.1, 12.9, 15, 14.2, 13.3, 13.9, 16, 15.5};

std::vector<double> oscillatorNone() { return std::vector<double>(oscillatorCloses.size(), std::nan("")); }

// Momentum and rate of change over p bars.
std::vector<double> oscillatorShift(std::size_t p, bool percent) {
    std::vector<double> out = oscillatorNone();
    const auto& x = oscillatorCloses;
    for (std::size_t i = p; i < x.size(); ++i) {
        out[i] = percent ? (x[i] - x[i - p]) * 100 / x[i - p] : x[i] - x[i - p];
    }
    return out;
}

// Gains against losses over the last p changes.
std::vector<double> oscillatorCMO(std::size_t p) {
    std::vector<double> out = oscillatorNone();
    const auto& x = oscillatorCloses;
    for (std::size_t i = p; i < x.size(); ++i) {
        double up = 0, down = 0;
        for (std::size_t j = 0; j < p; ++j) {
            const double d = x[i - j] - x[i - j - 1];
            (d > 0 ? up : down) += std::fabs(d);
        }
        out[i] = (up - down) / (up + down) * 100;
    }
    return out;
}

// 100 - 100 / (1 + mean gain / mean loss) over p bars, simple means (the
// first bar's change counts as none); no loss reads as 100 - 100 / 101.
std::vector<double> oscillatorRSI(std::size_t p) {
    std::vector<double> out = oscillatorNone();
    const auto& x = oscillatorCloses;
    for (std::size_t i = p - 1; i < x.size(); ++i) {
        double up = 0, down = 0;
        for (std::size_t j = 0; j < p; ++j) {
            const std::size_t k = i - j;
            if (k == 0) {
                continue;
            }
            up += std::max(x[k] - x[k - 1], 0.0);
            down += std::max(x[k - 1] - x[k], 0.0);
        }
        out[i] = 100 - 100 / (down != 0 ? up / down + 1 : 101);
    }
    return out;
}

class OscillatorIndicatorsTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

TEST_F(OscillatorIndicatorsTest, EachOscillatorHasItsMemberTableAndTheFormulasValues) {
    struct Row {
        std::function<std::shared_ptr<BaseIndicator>()> make;
        const char* type;
        QString bareName;
        QString builtName;
        std::int64_t period;
        std::int64_t minimum;
        std::int64_t output;
        ColorEntry colour;
        std::optional<std::pair<double, double>> band;
        bool zeroLine;
        std::optional<std::string> option;
        std::function<std::vector<double>()> reference; // at period 5; none: not checked here
    };
    const std::vector<Row> rows{
        {[] { return BaseIndicator::make<RSIIndicator>(); }, "RSIIndicator", "RSI", "RSI(14)", 14, 2, 2,
         ColorEntry::chart_indicator_line_color_4, std::pair{70.0, 30.0}, false,
         "property.indicator.movingAverageType", [] { return oscillatorRSI(5); }},
        {[] { return BaseIndicator::make<CCIIndicator>(); }, "CCIIndicator", "CCI", "CCI(14)", 14, 1, 0,
         ColorEntry::chart_indicator_line_color_1, std::pair{100.0, -100.0}, false,
         "property.indicator.movingAverageType", nullptr},
        {[] { return BaseIndicator::make<CMOIndicator>(); }, "CMOIndicator", "CMO", "CMO(9)", 9, 1, 0,
         ColorEntry::chart_indicator_line_color_1, std::pair{50.0, -50.0}, false, "property.HistoryType",
         [] { return oscillatorCMO(5); }},
        {[] { return BaseIndicator::make<ROCIndicator>(); }, "ROCIndicator", "ROC", "ROC(12)", 12, 2, 0,
         ColorEntry::chart_indicator_line_color_7, std::nullopt, true, std::nullopt,
         [] { return oscillatorShift(5, true); }},
        {[] { return BaseIndicator::make<MomentumIndicator>(); }, "MomentumIndicator", "Mom", "Mom(10)", 10,
         2, 0, ColorEntry::chart_indicator_line_color_8, std::nullopt, false, "property.HistoryType",
         [] { return oscillatorShift(5, false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const auto indicator = row.make();
        EXPECT_EQ(indicator->typeName(), row.type);
        EXPECT_EQ(indicator->group(), EIndicatorType::oscilators);
        EXPECT_TRUE(indicator->separatedWindow);
        EXPECT_FALSE(indicator->roundToInstrumentTickSize);
        EXPECT_EQ(indicator->precision, 5);
        EXPECT_EQ(indicator->period, row.period);
        EXPECT_EQ(indicator->periodMinValue, row.minimum);
        EXPECT_EQ(indicator->shortName(), row.bareName);
        ASSERT_EQ(indicator->indicatorLines.size(), 1U);
        const IndicatorLine& line = *indicator->indicatorLines[0];
        EXPECT_EQ(line.dataSourceIndex, row.output);
        EXPECT_EQ(line.name, "Line");
        EXPECT_EQ(line.pen.color, Colors::shared().color(row.colour));
        EXPECT_FALSE(line.isHistogram);
        if (row.band) {
            ASSERT_EQ(indicator->indicatorRanges.size(), 1U);
            EXPECT_EQ(indicator->indicatorRanges[0]->upperValue, Decimal::fromDouble(row.band->first));
            EXPECT_EQ(indicator->indicatorRanges[0]->lowerValue, Decimal::fromDouble(row.band->second));
        } else {
            EXPECT_TRUE(indicator->indicatorRanges.empty());
        }
        ASSERT_EQ(indicator->indicatorMarkers.size(), row.zeroLine ? 1U : 0U);
        if (row.zeroLine) {
            EXPECT_EQ(indicator->indicatorMarkers[0]->value, Decimal(0));
            EXPECT_EQ(indicator->indicatorMarkers[0]->name, "Zero line");
            EXPECT_EQ(indicator->indicatorMarkers[0]->pen.color,
                      Colors::shared().color(ColorEntry::chart_indicator_line_color_8));
        }
        const std::vector<std::string> keys = keysOf(indicator->getProperties());
        // The member's pop-up comes last; without one, the line's group.
        EXPECT_EQ(keys.back(), row.option.value_or("line_property_0"));

        const auto item = closesSeries(oscillatorCloses);
        attach(*indicator, item);
        EXPECT_EQ(indicator->shortName(), row.builtName);
        if (!row.reference) {
            continue;
        }
        indicator->period = 5;
        attach(*indicator, item);
        EXPECT_EQ(calculatorsOf(item), 1U);
        const std::vector<double> expected = row.reference();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::optional<double> value = indicator->lineValue(static_cast<std::int64_t>(i), 0);
            if (std::isnan(expected[i])) {
                EXPECT_FALSE(value) << "bar " << i;
            } else {
                ASSERT_TRUE(value) << "bar " << i;
                EXPECT_NEAR(*value, expected[i], 1e-9) << "bar " << i;
            }
        }
    }
}

TEST_F(OscillatorIndicatorsTest, PopUpsStoreTheirTypeIgnoreUnknownValuesAndReachTheCalculator) {
    const auto rsi = BaseIndicator::make<RSIIndicator>();
    auto averages = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(rsi->getProperties(), "property.indicator.movingAverageType"));
    ASSERT_TRUE(averages);
    averages->closure(4);
    EXPECT_EQ(rsi->movingAverageType, EMovingAverageType::simple);
    averages->setValue(static_cast<int>(EMovingAverageType::exponential));
    EXPECT_EQ(rsi->movingAverageType, EMovingAverageType::exponential);
    const auto item = closesSeries(oscillatorCloses);
    attach(*rsi, item);
    const auto calculator = std::dynamic_pointer_cast<IndRSIDataSource>(rsi->dataSource);
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->movingAverageType(), EMovingAverageType::exponential);
    averages = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(rsi->getProperties(), "property.indicator.movingAverageType"));
    averages->setValue(static_cast<int>(EMovingAverageType::modified));
    item->perform([] {});
    EXPECT_EQ(calculator->movingAverageType(), EMovingAverageType::modified);

    const auto momentum = BaseIndicator::make<MomentumIndicator>();
    auto prices = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(momentum->getProperties(), "property.HistoryType"));
    prices->closure(7);
    EXPECT_EQ(momentum->priceType, EPriceType::close);
    prices->setValue(static_cast<int>(EPriceType::typical));
    momentum->period = 1;
    attach(*momentum, item);
    // Typical = close + 1, so the momentum is unchanged but the calculator
    // reads the typical price.
    EXPECT_EQ(std::static_pointer_cast<IndMomentumDataSource>(momentum->dataSource)->priceType(),
              EPriceType::typical);
}

TEST_F(OscillatorIndicatorsTest, RecordsBringBackTypesBandsAndTheRocZeroLine) {
    const auto roundTrip = [](const std::shared_ptr<BaseIndicator>& indicator) {
        IndicatorEncoder record;
        record.indicator = indicator;
        return IndicatorEncoder::fromJson(Json::parse(record.toJson().dump())).indicator;
    };
    const auto cci = BaseIndicator::make<CCIIndicator>();
    std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(cci->getProperties(), "property.indicator.movingAverageType"))
        ->setValue(static_cast<int>(EMovingAverageType::linearWeighted));
    cci->period = 20;
    const auto restoredCci = std::dynamic_pointer_cast<CCIIndicator>(roundTrip(cci));
    ASSERT_TRUE(restoredCci);
    EXPECT_EQ(restoredCci->movingAverageType, EMovingAverageType::linearWeighted);
    EXPECT_EQ(restoredCci->period, 20);
    ASSERT_EQ(restoredCci->indicatorRanges.size(), 1U);
    EXPECT_EQ(restoredCci->indicatorRanges[0]->lowerValue, Decimal(-100));

    const auto cmo = BaseIndicator::make<CMOIndicator>();
    std::dynamic_pointer_cast<IntPopUpDynProperty>(findProperty(cmo->getProperties(), "property.HistoryType"))
        ->setValue(static_cast<int>(EPriceType::high));
    EXPECT_EQ(std::dynamic_pointer_cast<CMOIndicator>(roundTrip(cmo))->priceType, EPriceType::high);

    // A restored ROC gets its zero line back; the others get none.
    const auto roc = std::dynamic_pointer_cast<ROCIndicator>(roundTrip(BaseIndicator::make<ROCIndicator>()));
    ASSERT_TRUE(roc);
    ASSERT_EQ(roc->indicatorMarkers.size(), 1U);
    EXPECT_EQ(roc->indicatorMarkers[0]->value, Decimal(0));
    EXPECT_TRUE(roundTrip(BaseIndicator::make<RSIIndicator>())->indicatorMarkers.empty());
}

} // namespace
} // namespace quantelo
