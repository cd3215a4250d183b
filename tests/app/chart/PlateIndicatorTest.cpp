// The value texts of an indicator's plate: the calculator's values, and
// "---" where there is no bar or no value; its lines (the indicator's, then
// two per filled area) and the main pane's percent display.
#include "ChartTestApplication.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A calculator whose one output holds the given values.
class FixedOutput : public IndDataSource {
public:
    explicit FixedOutput(std::vector<double> values) : IndDataSource(nullptr, 1) {
        // The output is added first and then replaced, so index 0 exists when replaceDataSet
        // addresses it.
        addDataSet(0);
        replaceDataSet(0, std::make_shared<ArrayMath>(std::move(values)));
    }
    // One output per list.
    explicit FixedOutput(const std::vector<std::vector<double>>& outputs) : IndDataSource(nullptr, 1) {
        // Data sets are added in list order, so list i becomes output i. The output numbers the
        // tests give to lines and areas are positions in the outer vector, and an inner position
        // is a bar.
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            addDataSet(0);
            replaceDataSet(i, std::make_shared<ArrayMath>(outputs[i]));
        }
    }
};

Pen penOf(Qt::GlobalColor colour) {
    Pen pen;
    pen.color = QColor(colour);
    return pen;
}

// One line over output 0 and two areas: outputs 1 above 2, 3 above 0.
std::shared_ptr<BaseIndicator> lineAndTwoAreas() {
    auto indicator = std::make_shared<BaseIndicator>();
    indicator->precision = 2;
    // Bar 1 reads 2, 12, 22 and NaN from outputs 0 to 3. The NaN lets an area's edge show dashes
    // at a bar that exists.
    indicator->dataSource = std::make_shared<FixedOutput>(
        std::vector<std::vector<double>>{{1, 2}, {11, 12}, {21, 22}, {31, std::nan("")}});
    indicator->indicatorLines.push_back(
        std::make_shared<IndicatorLine>(indicator, 0, std::nullopt, "line", penOf(Qt::red)));
    indicator->addInterLine(EInterLineType::simple, "first", 1, 2, penOf(Qt::green), penOf(Qt::blue), {}, {});
    // The upper edge reads output 3 and the lower one output 0, which the indicator's own line
    // reads too, so at bar 1 this area shows a missing value above "2.00".
    indicator->addInterLine(EInterLineType::cloud, "second", 3, 0, penOf(Qt::yellow), penOf(Qt::magenta), {},
                            {});
    // Filled by the chart before a drawing pass; its contents are not read.
    indicator->screenSeries.push_back(std::make_shared<ArrayMath>(std::vector<double>{0}));
    return indicator;
}

TEST(PlateIndicatorTest, NoBarOrAMissingValueShowsDashes) {
    test::chartApplication();
    // The greatest finite double, in either sign, is expected to count as no value, just as NaN
    // does.
    constexpr double kMax = std::numeric_limits<double>::max();
    auto indicator = std::make_shared<BaseIndicator>();
    indicator->precision = 2;
    indicator->dataSource =
        std::make_shared<FixedOutput>(std::vector<double>{1.5, std::nan(""), kMax, -kMax, 2.25, 3.0});
    auto line = std::make_shared<IndicatorLine>(indicator, 0, std::nullopt, "line", Pen{});
    indicator->indicatorLines.push_back(line);
    PlateIndicator plate(nullptr, indicator);
    struct Case {
        const char* name;
        std::int64_t bar;
        std::int64_t shift;
        const char* text;
    };
    // The value read is at bar - shift: 0 - (-4) = 4 gives 2.25. Bar -1 with shift -5 would also
    // land on 4, so its dashes show that the bar itself is tested, not just the shifted position.
    // Bar 9 lies past the last index, 5.
    const std::vector<Case> cases = {
        {"a value", 0, 0, "1.50"},
        {"NaN", 1, 0, "---"},
        {"the greatest double", 2, 0, "---"},
        {"its negative", 3, 0, "---"},
        {"a bar below 0", -1, 0, "---"},
        // Shifted lines read earlier values: a bar below 0 still shows none.
        {"a bar below 0 of a shifted line", -1, -5, "---"},
        {"a shifted line's value", 0, -4, "2.25"},
        {"past the last bar", 9, 0, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plate is built once, before the loop, so the shifted cases also need it to read the
        // shift at call time and not keep a copy from construction.
        line->timeShift = c.shift;
        EXPECT_EQ(plate.valueText(c.bar, 0, nullptr).toStdString(), c.text);
    }
}

TEST(PlateIndicatorTest, ALineAndTwoAreasShowFiveLinesEachAreaUpperThenLower) {
    test::chartApplication();
    const std::shared_ptr<BaseIndicator> indicator = lineAndTwoAreas();
    indicator->indicatorInterLines[1]->visible = false;
    PlateIndicator plate(nullptr, indicator);
    ASSERT_EQ(plate.linesCount(), 5);
    struct Line {
        QColor colour;
        bool visible;
        const char* text; // at bar 1
    };
    const Line lines[] = {
        {Qt::red, true, "2.00"},    {Qt::green, true, "12.00"},
        {Qt::blue, true, "22.00"}, // the first area's lower pen and output
        {Qt::yellow, false, "---"}, {Qt::magenta, false, "2.00"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plate.lineColor(i), lines[i].colour);
        EXPECT_EQ(plate.isLineVisible(i), lines[i].visible);
        EXPECT_EQ(plate.valueText(1, i, nullptr).toStdString(), lines[i].text);
        EXPECT_EQ(plate.valueText(-1, i, nullptr).toStdString(), "---");
    }
    EXPECT_EQ(plate.lineColor(2), indicator->indicatorInterLines[0]->lowerPen.color);
    // Before the chart fills the screen series, every area reads output 0.
    indicator->screenSeries.clear();
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(plate.valueText(1, i, nullptr).toStdString(), "2.00") << i;
    }
}

TEST(PlateIndicatorTest, TheMainPaneInPercentShowsTheValueAgainstTheBasis) {
    test::chartApplication();
    auto indicator = std::make_shared<BaseIndicator>();
    indicator->precision = 2;
    indicator->dataSource = std::make_shared<FixedOutput>(std::vector<std::vector<double>>{{112.5}, {90}});
    indicator->indicatorLines.push_back(
        std::make_shared<IndicatorLine>(indicator, 0, std::nullopt, "line", penOf(Qt::red)));
    indicator->addInterLine(EInterLineType::simple, "area", 0, 1, penOf(Qt::green), penOf(Qt::blue), {}, {});
    indicator->screenSeries.push_back(std::make_shared<ArrayMath>(std::vector<double>{0}));
    // The percent is the change from the basis: (112.5 / 100 - 1) × 100 = 12.50 for output 0 and
    // (90 / 100 - 1) × 100 = -10.00 for output 1.
    ChartCashItemSeriesSettings relative;
    relative.dataType = ChartCashItemSeriesDataType::relative;
    relative.relativeDataConverter.basisValue = 100;
    ChartCashItemSeriesSettings logarithmic = relative;
    logarithmic.dataType = ChartCashItemSeriesDataType::log;
    struct Case {
        const char* name;
        int pane;
        const ChartCashItemSeriesSettings* settings;
        int line;
        const char* text;
    };
    // The percent text needs pane 0, settings and the relative type together. Each of the last
    // three cases drops one of these and expects the plain value with two decimals.
    const std::vector<Case> cases = {
        {"main pane, relative", 0, &relative, 0, "12.50%"},
        {"main pane, relative, an area's lower edge", 0, &relative, 2, "-10.00%"},
        {"an indicator pane, relative", 1, &relative, 0, "112.50"},
        {"main pane, logarithmic", 0, &logarithmic, 0, "112.50"},
        {"main pane, no settings", 0, nullptr, 0, "112.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pane index goes in through the renderer's constructor, so each case builds its own
        // renderer and plate.
        const auto renderer = std::make_shared<ChartIndicatorRenderer>(indicator, c.pane);
        PlateIndicator plate(renderer, indicator);
        EXPECT_EQ(plate.valueText(0, c.line, c.settings).toStdString(), c.text);
    }
}

} // namespace
} // namespace quantelo
