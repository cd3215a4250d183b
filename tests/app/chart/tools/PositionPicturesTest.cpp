// Position tools on a chart of minute bars: a long and a short tool
// selected with their labels, price marks and order button, and a tool
// between its click and its layout, in the light and the dark theme; and
// the tools of a pane written with it and read back.

#include "app/chart/ChartTestApplication.h"
#include "app/chart/ChartWithBars.h"
#include "app/chart/tools/PositionToolsTestSupport.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

// A chart that never asks a session for history.
class QuietChart : public Chart {
public:
    using Chart::Chart;
    void loadHistory(bool) override {}
    void cancelHistoryLoading() override {}
};

class PositionPicturesTest : public test::ToolFolders {
protected:
    void SetUp() override {
        test::ToolFolders::SetUp();
        registerPositionTools();
    }
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        test::ToolFolders::TearDown();
    }

    // A one-minute chart of the instrument for the account, 150 rising bars.
    std::unique_ptr<QuietChart> makeChart() {
        auto chart = std::make_unique<QuietChart>();
        chart->aggregationType = ChartAggregationType::time;
        chart->model->setAccount(account);
        chart->model->setSymbol(symbol);
        chart->model->setTimeFrameInfo(TimeFrameInfo(symbol->symbolID(), 1, QuoteBarType::bid, nullptr));
        test::showBars(*chart, 150);
        // Painted once: the pane knows its visible prices before a click.
        QApplication::processEvents();
        chart->layoutContainers();
        chart->grab();
        return chart;
    }
    static ChartToolRenderer& toolsOf(Chart& chart) {
        return dynamic_cast<ChartToolRenderer&>(*chart.mainWindow->toolRenderer);
    }
    // A new tool clicked at the bar's close, laid out by its view.
    std::shared_ptr<DataCacheTool> click(Chart& chart, Kind kind, int bar, bool selected) {
        auto tool = chart.buildNewTool(kind);
        const double time = static_cast<double>(test::kChartBarsStart + std::int64_t{bar} * 60'000);
        for (int i = 0; i < tool->points.count(); ++i) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{time, 10.5 + bar}), i);
        }
        toolsOf(chart).addTool(tool, selected);
        return tool;
    }

    std::shared_ptr<const SymbolInfo> symbol = test::PositionPane::makeSymbol();
    std::shared_ptr<const Account> account = test::PositionPane::makeAccount(10000);
};

TEST_F(PositionPicturesTest, LongAndShortToolsSelectedWithLabelsMarksAndButtonAndACollapsedOne) {
    for (const auto& [theme, name] : {std::pair{ColorTheme::light, "position-tools-light.png"},
                                      std::pair{ColorTheme::dark, "position-tools-dark.png"}}) {
        ColorManager::applyTheme(theme);
        const auto chart = makeChart();
        click(*chart, Kind::longPosition, 40, true);
        click(*chart, Kind::shortPosition, 95, true);
        // Read back before its layout: one round handle.
        auto collapsed = chart->buildNewTool(Kind::longPosition);
        for (int i = 0; i < collapsed->points.count(); ++i) {
            collapsed->points.setPoint(
                std::make_shared<Point>(std::vector<double>{
                    static_cast<double>(test::kChartBarsStart + std::int64_t{130} * 60'000), 60.0}),
                i);
        }
        toolsOf(*chart).addTools({collapsed});
        chart->refreshToolsLayer();
        QApplication::processEvents();
        chart->layoutContainers();
        const QImage picture = chart->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(test::keepChartPicture(picture, name));
        // The marks of both selected tools reached the price scale.
        EXPECT_EQ(chart->mainWindow->toolsDrawPointers.size(), 6U);
    }
}

TEST_F(PositionPicturesTest, APanesPositionToolsAreBackAfterARestart) {
    const auto chart = makeChart();
    const auto tool = click(*chart, Kind::shortPosition, 60, false);
    auto& model = dynamic_cast<BasePositionDataCacheTool&>(*tool);
    model.calculateType = BasePositionDataCacheTool::ECalculatePositionType::availableFunds;
    model.riskValue = Decimal::fromSigned(2);
    const nlohmann::ordered_json written = ChartWindowEncoder::fromWindow(*chart->mainWindow).toJson();

    const auto again = makeChart();
    again->restoreWindows({ChartWindowEncoder::fromJson(written)});
    const std::vector<std::shared_ptr<DataCacheTool>> back = toolsOf(*again).storedTools();
    ASSERT_EQ(back.size(), 1U);
    const auto* read = dynamic_cast<const BasePositionDataCacheTool*>(back.front().get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(back.front()->toolType, Kind::shortPosition);
    EXPECT_EQ(read->calculateType, BasePositionDataCacheTool::ECalculatePositionType::availableFunds);
    EXPECT_EQ(read->riskValue.doubleValue(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read->points.value(i, 0), tool->points.value(i, 0)) << i;
        EXPECT_EQ(read->points.value(i, 1), tool->points.value(i, 1)) << i;
    }
    EXPECT_NE(read->priceAt(1), read->priceAt(0));
}

} // namespace
} // namespace quantelo
