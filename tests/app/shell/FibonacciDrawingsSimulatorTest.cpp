// End to end over the demo platform: in a chart panel on EUR/USD the user
// draws a Fibonacci retracement by two clicks from the drawing toolbar's
// Fibonacci group, adds the level 78.6 in its settings and sets its labels to
// percent, then draws a fan and a time goal. The workspace is saved and read
// back: the retracement returns with the same levels and format, the fan and
// the time goal beside it. Leaves the panel's picture.
#include "ShellTestSupport.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "chart/core/ChartActionState.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/library/BaseFibonacciDataCacheTool.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quantelo::fibonacci_drawings_sim {
namespace {

constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kFuture = 1002;
using Kind = DataCacheToolToolType;

// The panel's main pane and its drawings.
ChartToolRenderer& toolsOf(ChartPanelViewController& panel) {
    auto* tools = dynamic_cast<ChartToolRenderer*>(panel.chart->mainWindow->toolRenderer.get());
    EXPECT_NE(tools, nullptr);
    return *tools;
}

ToolSelectionToolBar& toolBarOf(ChartPanelViewController& panel) {
    return *panel.chart->windowContainer->toolBarRenderer;
}

// The Fibonacci group's item: the third group of drawing tools.
ChartToolBarItem& fibonacciGroup(ChartPanelViewController& panel) { return *toolBarOf(panel).items.at(6); }

std::vector<std::shared_ptr<ToolView>> ofKind(ChartToolRenderer& tools, Kind kind) {
    std::vector<std::shared_ptr<ToolView>> out;
    for (const auto& view : tools.tools) {
        if (view->dataCacheTool->toolType == kind) {
            out.push_back(view);
        }
    }
    return out;
}

// The stored points of a drawing: (time, price) pairs.
std::vector<std::pair<double, double>> pointsOf(const DataCacheTool& tool) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < tool.points.count(); ++i) {
        out.emplace_back(tool.points.value(i, 0), tool.points.value(i, 1));
    }
    return out;
}

class FibonacciDrawingsSimulatorTest : public test::HistorySimulatorFixture {
protected:
    FibonacciDrawingsSimulatorTest() : HistorySimulatorFixture("fibonacci-drawings-sim") {}

    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        HistorySimulatorFixture::SetUp();
    }

    bool pump(const std::function<bool()>& condition,
              std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    static bool loaded(ChartPanelViewController& panel, std::int64_t tradable) {
        Chart& chart = *panel.chart;
        return !chart.loadingNow && chart.mainCashItemSeries && chart.cashItem &&
               chart.cashItem->bars().count() > 2 && chart.model->symbol() &&
               chart.model->symbol()->symbolID() == SymbolID(kRoute, tradable);
    }

    // Mouse events as the window system sends them to the chart view.
    static void mouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
        // What the window system would run between two events (repaints).
        QCoreApplication::processEvents();
    }
    static void hover(QWidget& view, QPointF at) {
        mouse(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    static void click(QWidget& view, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        hover(view, at);
        mouse(view, QEvent::MouseButtonPress, at, button, button);
        mouse(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // A left-button drag in steps.
    static void drag(QWidget& view, QPointF from, QPointF to) {
        hover(view, from);
        mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        constexpr int steps = 5;
        for (int k = 1; k <= steps; ++k) {
            mouse(view, QEvent::MouseMove, from + (to - from) * k / steps, Qt::NoButton, Qt::LeftButton);
        }
        mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // The menu a right click at the point pops up, found among the open
    // pop-ups; null when none opened.
    QMenu* contextMenuAt(QWidget& view, QPointF at) {
        click(view, at, Qt::RightButton);
        QMenu* menu = nullptr;
        pump(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            std::chrono::seconds(2));
        return menu;
    }
    static ChartContextMenuItem* entry(QMenu& menu, ChartActionEnum type, std::optional<Kind> kind = {}) {
        for (QAction* action : menu.actions()) {
            auto* item = dynamic_cast<ChartContextMenuItem*>(action);
            if (item != nullptr && item->chartAction && item->chartAction->type() == type &&
                (!kind || item->chartAction->detailsAs<Kind>() == kind)) {
                return item;
            }
        }
        return nullptr;
    }
    // Chooses an entry of the menu as a click on it does, and closes it.
    void choose(QMenu* menu, ChartActionEnum type, std::optional<Kind> kind = {}) {
        ASSERT_NE(menu, nullptr);
        ChartContextMenuItem* item = entry(*menu, type, kind);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        menu->close();
        pump([] { return QApplication::activePopupWidget() == nullptr; }, std::chrono::seconds(2));
    }

    // Shows the drawing toolbar through the panel's button; until the
    // panel's toggle is wired, as the toggle does it.
    static void showDrawingToolBar(ChartPanelViewController& panel) {
        if (panel.drawingToolbarButton) {
            panel.drawingToolbarButton->click();
        }
        ToolSelectionToolBar& toolBar = toolBarOf(panel);
        if (!toolBar.visible()) {
            toolBar.setVisible(true);
            for (const auto& item : toolBar.items) {
                item->updateState();
            }
            panel.chart->windowContainer->layoutWindows();
            panel.chart->refresh(false, false);
        }
    }

    // Saves the workspace with the panel as its main window's one tab, as
    // the application does on quitting; answers the panel's file.
    static std::filesystem::path saveWorkspace(WorkspaceManager& manager, BaseViewController& panel) {
        std::string name;
        const bool saved = manager.save([&](Workspace& current, const std::string& folder) {
            current.mainWindow = std::make_shared<WindowObject>();
            auto tab = std::make_shared<WindowObject>();
            const bool written = saveController(*tab, panel, manager, folder);
            name = tab->panelFileName();
            current.mainWindow->tabs.push_back(tab);
            return written;
        });
        EXPECT_TRUE(saved);
        return std::filesystem::path(WorkspaceManager::folderPath()) / (name + ".json");
    }
    static std::string readText(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void save(QWidget& widget, const char* name) {
        const std::filesystem::path folder = test::artefactFolder("chart");
        std::filesystem::create_directories(folder);
        widget.grab().save(QString::fromStdString((folder / name).string()));
    }

    test::ShellSandbox sandbox_;
};

std::vector<double> levelsOf(const DataCacheTool& tool) {
    std::vector<double> out;
    for (const auto& level : dynamic_cast<const BaseFibonacciDataCacheTool&>(tool).levelsOptions) {
        out.push_back(level->level);
    }
    return out;
}

TEST_F(FibonacciDrawingsSimulatorTest, ARetracementEditedInItsSettingsReturnsWithAFanAndATimeGoal) {
    startWithHistory(test::scenario("demo.json"), "fibonacci-drawings-test");
    ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    registerPanelKinds(root.registry());

    std::unique_ptr<BaseViewController> made =
        makePanelController(root.registry(), "ChartPanelViewController");
    auto* panel = dynamic_cast<ChartPanelViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 560);
    panel->show();
    panel->loadViewIfNeeded();
    ASSERT_TRUE(panel->chart);
    const std::shared_ptr<const SymbolInfo> eurUsd =
        root.panelContext().lookups.symbol(SymbolID(kRoute, kEurUsd));
    ASSERT_TRUE(eurUsd);
    panel->instrumentSelected(eurUsd);
    ASSERT_TRUE(pump([&] { return loaded(*panel, kEurUsd); }));

    Chart& chart = *panel->chart;
    showDrawingToolBar(*panel);
    ASSERT_TRUE(toolBarOf(*panel).visible());
    ChartToolRenderer& tools = toolsOf(*panel);
    ChartWindow& pane = *chart.mainWindow;
    const QRectF client = pane.clientRectangle();
    const auto at = [&](double fx, double fy) {
        return QPointF(client.left() + fx * client.width(), client.top() + fy * client.height());
    };

    // The retracement: the group's current tool, two clicks.
    ASSERT_EQ(fibonacciGroup(*panel).currentAction()->detailsAs<Kind>(), Kind::fibonacciRetracement);
    click(chart, fibonacciGroup(*panel).rectangle.center());
    const QPointF start = at(0.2, 0.7);
    const QPointF end = at(0.45, 0.3);
    click(chart, start);
    hover(chart, (start + end) / 2);
    hover(chart, end);
    click(chart, end);
    ASSERT_EQ(ofKind(tools, Kind::fibonacciRetracement).size(), 1u);
    const std::shared_ptr<DataCacheTool> retracement =
        ofKind(tools, Kind::fibonacciRetracement)[0]->dataCacheTool;
    EXPECT_EQ(retracement->assignedSymbol, eurUsd);
    EXPECT_EQ(levelsOf(*retracement).size(), 11u);

    // In its settings: a level added and set to 78.6, the labels in percent.
    auto& fibonacci = dynamic_cast<BaseFibonacciDataCacheTool&>(*retracement);
    std::shared_ptr<LevelsTableDynProperty> table;
    for (const auto& property : fibonacci.properties()) {
        if (auto found = std::dynamic_pointer_cast<LevelsTableDynProperty>(property)) {
            table = found;
        }
    }
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->editable());
    const auto added = table->newValue();
    const auto row = std::dynamic_pointer_cast<DecimalNumberDynProperty>(table->propertyForValue(added, 11));
    ASSERT_NE(row, nullptr);
    row->valueChanged(Decimal::fromString("78.6"));
    fibonacci.percentPriceProperty->userChose(2);
    const std::vector<double> levels = levelsOf(*retracement);
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_EQ(levels.back(), 78.6);
    EXPECT_EQ(fibonacci.dataFormat, FibonacciDataFormat::percent);

    // A fan and a time goal from the group's menu.
    for (const Kind kind : {Kind::fibonacciFans, Kind::fibonacciTimeGoal}) {
        choose(contextMenuAt(chart, fibonacciGroup(*panel).rectangle.center()), ChartActionEnum::creationTool,
               kind);
        const QPointF from = at(0.55, 0.6);
        const QPointF to = at(0.65, 0.4);
        click(chart, from);
        hover(chart, to);
        click(chart, to);
        ASSERT_EQ(ofKind(tools, kind).size(), 1u) << static_cast<int>(kind);
    }
    chart.refresh(true, true);
    QCoreApplication::processEvents();
    save(*panel, "chart-panel-fibonacci.png");

    // Saved and read back.
    saveWorkspace(*root.workspaces(), *panel);
    const std::vector<std::pair<double, double>> points = pointsOf(*retracement);
    made.reset();
    WorkspaceManager next;
    const WorkspacePtr layout = next.restore();
    ASSERT_TRUE(layout && layout->mainWindow);
    ASSERT_EQ(layout->mainWindow->tabs.size(), 1u);
    std::unique_ptr<BaseViewController> again = makeController(root.registry(), *layout->mainWindow->tabs[0]);
    auto* restored = dynamic_cast<ChartPanelViewController*>(again.get());
    ASSERT_NE(restored, nullptr);
    restored->resize(900, 560);
    restored->show();
    restored->loadViewIfNeeded();
    ASSERT_TRUE(pump([&] { return loaded(*restored, kEurUsd); }));
    ChartToolRenderer& back = toolsOf(*restored);
    ASSERT_EQ(back.tools.size(), 3u);
    ASSERT_EQ(ofKind(back, Kind::fibonacciRetracement).size(), 1u);
    const auto& read = dynamic_cast<BaseFibonacciDataCacheTool&>(
        *ofKind(back, Kind::fibonacciRetracement)[0]->dataCacheTool);
    EXPECT_EQ(levelsOf(read), levels);
    EXPECT_EQ(read.dataFormat, FibonacciDataFormat::percent);
    EXPECT_EQ(read.percentPriceProperty->value(), 2);
    EXPECT_EQ(pointsOf(read), points);
    ASSERT_EQ(ofKind(back, Kind::fibonacciFans).size(), 1u);
    EXPECT_EQ(levelsOf(*ofKind(back, Kind::fibonacciFans)[0]->dataCacheTool),
              (std::vector<double>{38.2, 50, 61.8}));
    ASSERT_EQ(ofKind(back, Kind::fibonacciTimeGoal).size(), 1u);
    EXPECT_EQ(levelsOf(*ofKind(back, Kind::fibonacciTimeGoal)[0]->dataCacheTool).size(), 6u);
}

} // namespace
} // namespace quantelo::fibonacci_drawings_sim
