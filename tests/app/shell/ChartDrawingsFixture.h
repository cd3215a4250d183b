#pragma once

// What the chart-drawing tests over the demo platform share: the panel's
// drawings and drawing toolbar, mouse events as the window system sends
// them, the chart's context menu, and the workspace saved and read back.
#include "ShellTestSupport.h"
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
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "support/HistorySimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"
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
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::chart_drawings {

inline constexpr std::int32_t kRoute = 1;
inline constexpr std::int64_t kEurUsd = 1001;
inline constexpr std::int64_t kFuture = 1002;
using Kind = DataCacheToolToolType;

// The panel's main pane and its drawings.
inline ChartToolRenderer& toolsOf(ChartPanelViewController& panel) {
    auto* tools = dynamic_cast<ChartToolRenderer*>(panel.chart->mainWindow->toolRenderer.get());
    EXPECT_NE(tools, nullptr);
    return *tools;
}

inline ToolSelectionToolBar& toolBarOf(ChartPanelViewController& panel) {
    return *panel.chart->windowContainer->toolBarRenderer;
}

inline std::vector<std::shared_ptr<ToolView>> ofKind(ChartToolRenderer& tools, Kind kind) {
    std::vector<std::shared_ptr<ToolView>> out;
    for (const auto& view : tools.tools) {
        if (view->dataCacheTool->toolType == kind) {
            out.push_back(view);
        }
    }
    return out;
}

// The stored points of a drawing: (time, price) pairs.
inline std::vector<std::pair<double, double>> pointsOf(const DataCacheTool& tool) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < tool.points.count(); ++i) {
        out.emplace_back(tool.points.value(i, 0), tool.points.value(i, 1));
    }
    return out;
}

class ChartDrawingsFixture : public test::HistorySimulatorFixture {
protected:
    explicit ChartDrawingsFixture(const char* name) : HistorySimulatorFixture(name) {}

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
    // The one tab of the workspace `next` reads back, made again through the
    // root's registry as a chart panel, shown at `width` × `height` and loaded
    // with the bars of `tradable`; null, with the failure recorded, where a
    // step fails.
    std::unique_ptr<BaseViewController> reopenedChartPanel(ApplicationRoot& root, WorkspaceManager& next,
                                                           int width, int height, std::int64_t tradable) {
        const WorkspacePtr layout = next.restore();
        if (!layout || !layout->mainWindow || layout->mainWindow->tabs.size() != 1u) {
            ADD_FAILURE() << "the saved workspace does not hold one tab";
            return nullptr;
        }
        std::unique_ptr<BaseViewController> again =
            makeController(root.registry(), *layout->mainWindow->tabs[0]);
        auto* restored = dynamic_cast<ChartPanelViewController*>(again.get());
        if (restored == nullptr) {
            ADD_FAILURE() << "the saved tab is not a chart panel";
            return nullptr;
        }
        restored->resize(width, height);
        restored->show();
        restored->loadViewIfNeeded();
        if (!pump([&] { return loaded(*restored, tradable); })) {
            ADD_FAILURE() << "the reopened chart loaded no bars";
            return nullptr;
        }
        return again;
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

} // namespace quantelo::chart_drawings
