// End to end over the demo platform, as the executable runs the terminal: a
// data folder whose chart panel file holds two vertical lines; after the
// start and the logon both lines are in the chart's picture once its bars
// are painted (the drawings' classes are there before the file is read),
// also when the file's numbers are out of every integer's range. Leaves the
// chart's pictures.

#include "TerminalRunFixture.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "shell/MainWindow.h"
#include "support/TestPaths.h"
#include "theme/Colors.h"

#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::drawings_start_sim {
namespace {

using terminal_run::mainWindow;
using terminal_run::Step;

// The main window's chart panel once its bars are painted; null before.
ChartPanelViewController* paintedChart() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (auto* panel : window->findChildren<ChartPanelViewController*>()) {
        const Chart* chart = panel->chart.get();
        if (chart && panel->isVisible() && !chart->loadingNow && chart->mainCashItemSeries &&
            chart->mainCashItemSeries->count() > 0 && chart->layerPaintCounts()[2] > 0) {
            return panel;
        }
    }
    return nullptr;
}

// A vertical line of EUR/USD at the time, as the chart panel's file keeps it.
nlohmann::json verticalLineRecord(const std::string& id, double time, std::int64_t chartId) {
    return {
        {"type", "VerticalLineDataCacheTool"},
        {"tool",
         {{"allowOnTopProperty", true},
          {"toolType", 3},
          {"rayType", 0},
          {"selectionMode", 0},
          {"symbolID", {{"instrumentID", -1}, {"isContinuous", false}, {"routeID", 1}, {"tradableID", 1001}}},
          {"array", {{time, 1.08}}},
          {"id", id},
          {"chartId", chartId},
          {"properties",
           {{"keyObjectProperties", nlohmann::json::object()},
            {"keyValueProperties", nlohmann::json::object()}}}}}};
}

// How much bluer than red or green a colour is.
int blueness(const QColor& colour) { return colour.blue() - std::max(colour.red(), colour.green()); }

// The share of the client area's rows where a pixel at the column (or one
// beside it) takes at least 40 % of the drawings' blue ink: a line a pixel
// wide, smoothed over two, still counts; the bars, the grid and the pane's
// background do not.
double columnShare(const QImage& picture, const QRectF& client, double x) {
    const int ink = blueness(Colors::shared().color(ColorEntry::chart_drawingsLineColor));
    EXPECT_GT(ink, 50) << "the drawings' ink is blue";
    int rows = 0;
    int inked = 0;
    const int column = static_cast<int>(std::lround(x));
    for (int y = static_cast<int>(client.top()) + 2; y < static_cast<int>(client.bottom()) - 2; ++y) {
        ++rows;
        for (int dx = -1; dx <= 1; ++dx) {
            if (picture.valid(column + dx, y) &&
                blueness(picture.pixelColor(column + dx, y)) * 10 >= ink * 4) {
                ++inked;
                break;
            }
        }
    }
    return rows == 0 ? 0.0 : static_cast<double>(inked) / rows;
}

using ChartDrawingsStartSimulatorTest = terminal_run::TerminalRunFixture;

// The demo workspace (a chart of EUR/USD in five-minute bars) in the data
// folder, its chart holding two vertical lines an hour and two hours back;
// `edit` changes the chart's file before it is written. Answers the file's
// path and the lines' times.
std::pair<std::filesystem::path, std::vector<double>>
seedChartWithLines(const std::filesystem::path& data, const std::function<void(nlohmann::json&)>& edit) {
    const std::filesystem::path folder = data / "Workspace";
    std::filesystem::create_directories(folder);
    const std::filesystem::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    std::filesystem::copy_file(seed / "WorkspaceManager.json", folder / "WorkspaceManager.json");
    const std::string panelFile = "ChartPanelViewController(1).json";
    nlohmann::json panel = nlohmann::json::parse(test::readText(seed / panelFile));
    const std::int64_t chartId = 4711;
    panel["chartId"] = chartId;
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    const std::vector<double> times = {now - 3600e3, now - 7200e3};
    panel["windowEncoders"][0]["toolViews"] = {verticalLineRecord("DataCacheTool_1", times[0], chartId),
                                               verticalLineRecord("DataCacheTool_2", times[1], chartId)};
    edit(panel);
    test::writeText(folder / panelFile, panel.dump(2));
    return {folder / panelFile, times};
}

// The step that waits for the chart's painted bars, leaves its picture as
// `pictureName` and finds each line drawn at its time.
Step linesDrawnStep(const std::vector<double>& times, const std::string& pictureName) {
    return {
        "the chart's painted bars", [] { return paintedChart() != nullptr; },
        [times, pictureName] {
            ChartPanelViewController& shown = *paintedChart();
            Chart& chart = *shown.chart;
            const QImage picture = chart.grab().toImage();
            const std::filesystem::path pictures = test::artefactFolder("shell");
            std::filesystem::create_directories(pictures);
            picture.save(QString::fromStdString((pictures / pictureName).string()));
            const ChartWindow& pane = *chart.mainWindow;
            for (const double time : times) {
                const double x = pane.pointConverter->xFromTime(time);
                EXPECT_TRUE(pane.clientRectangle().contains(QPointF(x, pane.clientRectangle().center().y())))
                    << "the line's time is in view";
                EXPECT_GT(columnShare(picture, pane.clientRectangle(), x), 0.8)
                    << "the vertical line at x " << x << " is drawn";
            }
            mainWindow()->close();
        }};
}

using ChartDrawingsStartSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(ChartDrawingsStartSimulatorTest, AChartPanelFilesDrawingsAreDrawnAfterTheStart) {
    const auto [file, times] = seedChartWithLines(sandbox_.data(), [](nlohmann::json&) {});
    std::vector<Step> steps = logOn();
    steps.push_back(linesDrawnStep(times, "chart-drawings-after-start.png"));
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// A chart file whose numbers no integer holds (a period of 1e300, a chart id
// of thirty digits, a line's ray kind of 2.5, an info window of -1e300, a
// selection of 1e19): the chart starts from that file, not a fresh one, with
// both lines drawn, and nothing is kept aside for it.
TEST_F(ChartDrawingsStartSimulatorTest, AChartFileWithNumbersNoIntegerHoldsKeepsItsDrawings) {
    const auto [file, times] = seedChartWithLines(sandbox_.data(), [](nlohmann::json& panel) {
        panel["period"] = 1e308;
        panel["chartId"] = nlohmann::json::parse("123456789012345678901234567890");
        panel["infoWindowDocked"] = -1e300;
        nlohmann::json& lines = panel["windowEncoders"][0]["toolViews"];
        lines[0]["tool"]["rayType"] = 2.5;
        lines[1]["tool"]["selectionMode"] = 1e19;
        lines[1]["tool"]["chartId"] = 1e300;
    });
    std::vector<Step> steps = logOn();
    steps.push_back(linesDrawnStep(times, "chart-drawings-numbers-beyond-integers.png"));
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    const std::filesystem::path folder = file.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        EXPECT_NE(entry.path().extension(), ".bad") << entry.path();
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox_.data() / "Workspace.bad"));
    // The quit wrote the chart back (under the id of this save) with both
    // lines and readable numbers.
    std::vector<std::filesystem::path> charts;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("ChartPanelViewController(", 0) == 0) {
            charts.push_back(entry.path());
        }
    }
    ASSERT_EQ(charts.size(), 1u);
    const nlohmann::json saved = nlohmann::json::parse(test::readText(charts.front()));
    EXPECT_EQ(saved["windowEncoders"][0]["toolViews"].size(), 2u);
    EXPECT_TRUE(saved["chartId"].is_number_integer());
    EXPECT_EQ(saved["period"], 5);
}

} // namespace
} // namespace quantelo::drawings_start_sim
