// The five moving averages over the library's calculators: their defaults,
// values, names and settings, and how the calculator follows edits.
#include "../properties/PropertyFolders.h"
#include "ChartTestApplication.h"
#include "IndicatorTestSupport.h"

#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/LWMAIndicator.h"
#include "chart/indicators/MMAIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/SMMAIndicator.h"
#include "indicators/IndMADataSource.h"
#include "platform/SerialQueue.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace quantelo {
namespace {

using test::attach;
using test::calculatorsOf;
using test::closesSeries;
using test::findProperty;
using test::outputOf;

using AverageMaker = std::function<std::shared_ptr<MovingAverageIndicator>()>;

template <class T>
AverageMaker averageMaker() {
    return [] { return BaseIndicator::make<T>(); };
}

class MovingAverageIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
};

// Closes 2, 4, 6, 8, 14 and period 3, worked by hand.
TEST_F(MovingAverageIndicatorTest, EachAverageHasItsDefaultsAndTheLibrarysValues) {
    struct Row {
        AverageMaker make;
        const char* code;
        std::int64_t period;
        std::int64_t minimum;
        ColorEntry colour;
        std::vector<double> values; // at bars 2, 3, 4
    };
    const std::vector<Row> rows{
        {averageMaker<SMAIndicator>(),
         "SMA",
         200,
         1,
         ColorEntry::chart_indicator_line_color_2,
         {4, 6, 28.0 / 3}},
        {averageMaker<EMAIndicator>(), "EMA", 13, 2, ColorEntry::chart_indicator_line_color_4, {4, 6, 10}},
        {averageMaker<LWMAIndicator>(),
         "LWMA",
         9,
         2,
         ColorEntry::chart_indicator_line_color_5,
         {28.0 / 6, 40.0 / 6, 64.0 / 6}},
        {averageMaker<MMAIndicator>(),
         "MMA",
         9,
         2,
         ColorEntry::chart_indicator_line_color_6,
         {4, 16.0 / 3, 74.0 / 9}},
        {averageMaker<SMMAIndicator>(),
         "SMMA",
         9,
         1,
         ColorEntry::chart_indicator_line_color_7,
         {4, 16.0 / 3, 74.0 / 9}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const auto indicator = row.make();
        EXPECT_EQ(indicator->period, row.period);
        EXPECT_EQ(indicator->periodMinValue, row.minimum);
        EXPECT_EQ(indicator->periodMaxValue, 1000);
        EXPECT_EQ(indicator->group(), EIndicatorType::movingAvarages);
        EXPECT_EQ(indicator->typeName(), std::string(row.code) + "Indicator");
        EXPECT_EQ(indicator->nameKey(), std::string("indicators.name.") + row.code);
        EXPECT_FALSE(indicator->separatedWindow);
        EXPECT_TRUE(indicator->onTop);
        ASSERT_EQ(indicator->indicatorLines.size(), 1U);
        const IndicatorLine& line = *indicator->indicatorLines[0];
        EXPECT_EQ(line.dataSourceIndex, 0);
        EXPECT_FALSE(line.sideSourceIndex);
        EXPECT_EQ(line.pen.color, Colors::shared().color(row.colour));
        EXPECT_EQ(line.pen.lineWidth, 1.0);
        EXPECT_EQ(indicator->shortName(), QString::fromLatin1(row.code));

        const auto item = closesSeries({2, 4, 6, 8, 14});
        attach(*indicator, item);
        EXPECT_EQ(indicator->shortName(), QStringLiteral("%1(%2)").arg(row.code).arg(row.period));
        indicator->period = 3;
        attach(*indicator, item);
        EXPECT_EQ(indicator->shortName(), QStringLiteral("%1(3)").arg(row.code));
        const std::vector<double> values = outputOf(*indicator);
        ASSERT_EQ(values.size(), 5U);
        EXPECT_TRUE(std::isnan(values[1]));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(values[i + 2], row.values[i], 1e-9) << "bar " << i + 2;
        }
    }
}

TEST_F(MovingAverageIndicatorTest, SettingsComeInTheirOrderWithThePriceTypeLast) {
    const auto indicator = BaseIndicator::make<EMAIndicator>();
    const DynPropertyList list = indicator->getProperties();
    EXPECT_EQ(
        test::keysOf(list),
        (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                  "property.indicator.period", "line_property_0", "property.HistoryType"}));
    const auto period = std::dynamic_pointer_cast<IntDynProperty>(list[2]);
    ASSERT_TRUE(period);
    EXPECT_EQ(period->minValue, 2);
    EXPECT_EQ(period->maxValue, 1000);
    EXPECT_EQ(indicator->periodDynProperty.lock(), period);
    EXPECT_EQ(
        test::keysOf(*list[3]->children()),
        (std::vector<std::string>{"property.indicator.visible", "property.indicator.lineStyle",
                                  "property.indicator.timeShift", "property.indicator.showLineMarker"}));
    const auto prices = std::dynamic_pointer_cast<IntPopUpDynProperty>(list[4]);
    ASSERT_TRUE(prices);
    ASSERT_EQ(prices->items.size(), 7U);
    EXPECT_EQ(prices->items[5].first, static_cast<int>(EPriceType::typical));
    EXPECT_EQ(prices->value(), static_cast<int>(EPriceType::close));

    indicator->showPeriodProperty = false;
    EXPECT_EQ(test::keysOf(indicator->getProperties()),
              (std::vector<std::string>{"property.indicator.onTop", "property.indicator.showIndicator",
                                        "line_property_0", "property.HistoryType"}));
}

TEST_F(MovingAverageIndicatorTest, APeriodEditReachesTheCalculatorAtOnceAndRecomputesOnApply) {
    const auto indicator = BaseIndicator::make<SMAIndicator>();
    auto chart = std::make_shared<test::CountingIndicatorChart>();
    indicator->chart = chart;
    // Without a calculator applying only refreshes.
    indicator->propertiesDidChange();
    EXPECT_EQ(chart->refreshes, 1);

    indicator->period = 3;
    const auto item = closesSeries({2, 4, 6, 8, 14});
    attach(*indicator, item);
    const auto period = std::dynamic_pointer_cast<IntDynProperty>(
        findProperty(indicator->getProperties(), "property.indicator.period"));
    ASSERT_TRUE(period);
    ASSERT_TRUE(period->setValue(2));
    EXPECT_EQ(indicator->period, 2);
    EXPECT_EQ(indicator->dataSource->period(), 2);
    EXPECT_NEAR(outputOf(*indicator)[2], 4, 1e-9) << "no recalculation before apply";
    EXPECT_FALSE(period->setValue(1001));

    const int before = chart->refreshes;
    indicator->propertiesDidChange();
    EXPECT_EQ(chart->refreshes, before + 1);
    item->perform([] {}); // the rebuild posted before this runs first
    EXPECT_NEAR(outputOf(*indicator)[1], 3, 1e-9);
    EXPECT_NEAR(outputOf(*indicator)[4], 11, 1e-9);
}

TEST_F(MovingAverageIndicatorTest, APendingRebuildDoesNotReviveAReleasedIndicator) {
    auto indicator = BaseIndicator::make<SMAIndicator>();
    indicator->period = 3;
    const auto item = closesSeries({2, 4, 6, 8, 14});
    attach(*indicator, item);
    const std::weak_ptr<BaseIndicator> weakIndicator = indicator;
    const std::weak_ptr<IndDataSource> weakCalculator = indicator->dataSource;

    // The queue is held while the rebuild waits and the indicator goes.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    item->queue().async([released] { released.wait(); });
    indicator->propertiesDidChange();
    std::thread dropper([owned = std::move(indicator)]() mutable { owned.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release.set_value();
    dropper.join();
    item->perform([] {});
    EXPECT_TRUE(weakIndicator.expired());
    EXPECT_TRUE(weakCalculator.expired());
    EXPECT_EQ(calculatorsOf(item), 0U);
}

TEST_F(MovingAverageIndicatorTest, TwoDataSourcesLeaveOneCalculatorAndReleaseDetachesIt) {
    auto indicator = BaseIndicator::make<LWMAIndicator>();
    const auto item = closesSeries({2, 4, 6, 8, 14});
    attach(*indicator, item);
    attach(*indicator, item);
    EXPECT_EQ(calculatorsOf(item), 1U);
    // Built over another series, the old calculator leaves that one too.
    const auto other = closesSeries({1, 2, 3});
    attach(*indicator, other);
    EXPECT_EQ(calculatorsOf(item), 0U);
    EXPECT_EQ(calculatorsOf(other), 1U);
    indicator.reset();
    EXPECT_EQ(calculatorsOf(other), 0U);
}

TEST_F(MovingAverageIndicatorTest, ThePriceTypeIsKeptBeforeACalculatorAndHandedToOne) {
    const auto item = closesSeries({2, 4, 6, 8, 14});
    const auto before = BaseIndicator::make<SMAIndicator>();
    before->period = 3;
    auto prices = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(before->getProperties(), "property.HistoryType"));
    ASSERT_TRUE(prices->setValue(static_cast<int>(EPriceType::typical)));
    EXPECT_EQ(before->priceType, EPriceType::typical);
    prices->closure(7); // no price type: ignored
    EXPECT_EQ(before->priceType, EPriceType::typical);
    attach(*before, item);
    EXPECT_NEAR(outputOf(*before)[2], 5, 1e-9) << "typical = close + 1";

    const auto after = BaseIndicator::make<SMAIndicator>();
    after->period = 3;
    attach(*after, item);
    prices = std::dynamic_pointer_cast<IntPopUpDynProperty>(
        findProperty(after->getProperties(), "property.HistoryType"));
    ASSERT_TRUE(prices->setValue(static_cast<int>(EPriceType::typical)));
    EXPECT_EQ(std::static_pointer_cast<IndMADataSource>(after->dataSource)->priceType(), EPriceType::typical);
    EXPECT_NEAR(outputOf(*after)[2], 4, 1e-9) << "recomputed only on apply";
    after->propertiesDidChange();
    item->perform([] {});
    EXPECT_NEAR(outputOf(*after)[2], 5, 1e-9);
}

// The class's stored settings are laid over a new indicator once its lines
// are made: the file's period and line pen reach it.
class IndicatorClassDefaultsTest : public test::PropertyFolders {
protected:
    void SetUp() override {
        PropertyFolders::SetUp();
        test::chartApplication();
    }
};

TEST_F(IndicatorClassDefaultsTest, TheClassFileReachesTheLinesMadeBeforeIt) {
    PropertyManager manager;
    const auto first = BaseIndicator::make<SMAIndicator>(&manager);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "GeneralProperties" / "PropertiesSMAIndicator.json"))
        << "the first of the class writes its general file";
    ASSERT_FALSE(first->indicatorLines.empty());
    const QColor built = first->indicatorLines.front()->pen.color;
    ASSERT_NE(built, QColor(Qt::red));
    first->period = 50;
    first->indicatorLines.front()->pen = Pen::make(QColor(Qt::red), 3, DashStyle::dot);
    manager.setAsDefault(*first);

    const auto next = BaseIndicator::make<SMAIndicator>(&manager);
    EXPECT_EQ(next->period, 50);
    EXPECT_EQ(next->indicatorLines.front()->pen.color, QColor(Qt::red));
    EXPECT_EQ(next->indicatorLines.front()->pen.lineWidth, 3);
    EXPECT_EQ(BaseIndicator::make<SMAIndicator>()->indicatorLines.front()->pen.color, built)
        << "without a manager: the class's own values";
}

} // namespace
} // namespace quantelo
