// Restoring a saved workspace of 40 panels, offscreen: 36 docked in 12 tab
// containers of a split tree and 4 in detached windows. One iteration reads
// the layout, reads and decodes the panels shown (a tab not shown builds its
// panel when first shown), builds the split nodes, tab containers, tabs and
// windows and paints the first frame of the main window and the detached
// windows. The anchor builds the same widget tree
// directly, with QSplitters and QTabWidgets holding the same panels made from
// their settings in memory, and paints the same first frames.
// Target: the restore at most 2x the anchor and under 300 ms.
//
// RestoreChartTabs/N restores a workspace of N chart tabs, 25 tabs to a
// container, and reports the wall time per tab (the containers, every tab,
// the shown charts and the first frame): the time per tab at 1,000 and at
// 10,000 within 1.5x of that at 100, so a restore grows linearly with its
// tabs.
//
// RestoreServesClicks/10000 restores one strip of 10,000 chart tabs, a few
// in each turn of the main loop, while another thread hands the window a
// click every 20 ms and a timer asks for a paint every 10 ms; it reports, in
// wall time, the longest wait of a click (from its hand-over until the main
// loop delivered it; goal 200 ms) and the longest gap between two paints of
// the window (goal 100 ms) as counters, and the whole restore as its time.
// The terminal's test of the same restore bounds the main thread's own
// work; these are the figures a busy machine adds to.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartAggregation.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PanelPermission.h"
#include "workspace/containers/SplitViewController.h"
#include "workspace/containers/TabContainerStore.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

constexpr int kContainers = 12;
constexpr int kTabsPerContainer = 3;
constexpr int kDetached = 4;
constexpr int kWorkspaceRestorePanels = kContainers * kTabsPerContainer + kDetached;
// The panels on screen: the selected tab of each container and each window's.
constexpr int kShownPanels = kContainers + kDetached;
constexpr const char* kWorkspaceRestoreKind = "ChartPanelViewController";
const QRect kMainFrame(0, 0, 1600, 1000);

int paintedPanels = 0;

// A panel with a face of its own: a fill and its title.
class RestoreBenchPanel : public BaseViewController {
public:
    explicit RestoreBenchPanel(nlohmann::json state) : state_(std::move(state)) {
        setName(QString::fromStdString(state_.value("title", std::string())));
    }
    std::string_view holderClassName() const override { return kWorkspaceRestoreKind; }
    void encode(nlohmann::ordered_json& object) override { object = nlohmann::ordered_json(state_); }

protected:
    void paintEvent(QPaintEvent*) override {
        ++paintedPanels;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x24, 0x2B));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, name());
    }

private:
    nlohmann::json state_;
};

// About 4 KB of settings once pretty-printed.
nlohmann::json workspaceRestorePanelState(int index) {
    nlohmann::json columns = nlohmann::json::array();
    for (int column = 0; column < 40; ++column) {
        columns.push_back(
            {{"key", "column." + std::to_string(column)}, {"width", 80 + column}, {"visible", true}});
    }
    return {{"panel", kWorkspaceRestoreKind},
            {"title", "Chart " + std::to_string(index)},
            {"symbol", "EUR/USD"},
            {"columns", columns}};
}

QApplication& restoreBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // One program runs this benchmark beside others: take the application
    // one of them made rather than make a second.
    static QApplication* app = [] {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return existing;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The shape both sides build: a node splits its leaves in two halves, the
// orientation alternating by depth; a leaf is one tab container.
struct Shape {
    int first = 0; // the first container of the node
    int count = 0;
    int depth = 0;
    bool vertical() const { return depth % 2 == 0; }
    int half() const { return count / 2; }
};

// The saved workspace in a data folder of its own.
struct SavedWorkspace {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quantelo-bench-restore-" + std::to_string(::getpid()));
    std::optional<ScopedDataFolder> data;
    std::vector<nlohmann::json> states;
    Account main;
    // The panel kinds the restore makes its panels from.
    PanelRegistry registry;

    SavedWorkspace() {
        restoreBenchApplication();
        std::filesystem::create_directories(root / "data" / "Workspace");
        data.emplace((root / "data").string());
        PanelFactory factory;
        factory.decode = [](const PanelContext&,
                            const nlohmann::json& json) -> std::unique_ptr<BaseViewController> {
            return std::make_unique<RestoreBenchPanel>(json);
        };
        registry.registerPanel(kWorkspaceRestoreKind, std::move(factory));
        for (int index = 0; index < kWorkspaceRestorePanels; ++index) {
            states.push_back(workspaceRestorePanelState(index));
        }
        write();
    }
    ~SavedWorkspace() {
        data.reset();
        std::filesystem::remove_all(root);
    }

    std::filesystem::path folder() const { return root / "data" / "Workspace"; }

    WindowObjectPtr panelRecord(int index) const {
        auto record = std::make_shared<WindowObject>();
        record->contentClassName = kWorkspaceRestoreKind;
        record->id = index;
        std::ofstream(folder() / (record->panelFileName() + ".json")) << states[index].dump(4);
        return record;
    }

    WindowObjectPtr node(const Shape& shape) const {
        auto record = std::make_shared<WindowObject>();
        if (shape.count == 1) {
            for (int tab = 0; tab < kTabsPerContainer; ++tab) {
                WindowObjectPtr tabRecord = panelRecord(shape.first * kTabsPerContainer + tab);
                tabRecord->isActiveTab = tab == 0;
                record->tabs.push_back(tabRecord);
            }
            return record;
        }
        for (const Shape& child :
             {Shape{shape.first, shape.half(), shape.depth + 1},
              Shape{shape.first + shape.half(), shape.count - shape.half(), shape.depth + 1}}) {
            WindowObjectPtr childRecord = node(child);
            // A child record carries its parent's orientation.
            childRecord->vertical = shape.vertical();
            record->subwindows.push_back(childRecord);
        }
        return record;
    }

    void write() const {
        auto workspace = std::make_shared<Workspace>();
        workspace->title = "bench";
        workspace->mainWindow = node(Shape{0, kContainers, 0});
        for (int window = 0; window < kDetached; ++window) {
            WindowObjectPtr record = panelRecord(kContainers * kTabsPerContainer + window);
            record->contentFrame = QRectF(100 + 40 * window, 100 + 30 * window, 420, 300);
            workspace->opendWindows.push_back(record);
        }
        WorkspaceManager manager;
        manager.workspaces = {workspace};
        std::ofstream(folder() / "WorkspaceManager.json") << nlohmann::json(manager).dump(4);
    }
};

// Everything one restore made, deleted outside the timing.
struct Restored {
    OpenPanels openPanels;
    std::unique_ptr<QWidget> mainWindow;
    std::vector<QPointer<TabWindowController>> windows;

    ~Restored() {
        for (const QPointer<TabWindowController>& window : windows) {
            delete window.data();
        }
        mainWindow.reset();
    }
};

// `whole`: the loop turns until every tab is made; else the restore goes on
// in the caller's turns of the loop.
std::unique_ptr<Restored> restoreWorkspace(const PanelRegistry& registry, const Account& main,
                                           bool whole = true) {
    auto restored = std::make_unique<Restored>();
    WorkspaceManager manager;
    const WorkspacePtr workspace = manager.restore();
    if (!workspace || !workspace->mainWindow) {
        return nullptr;
    }
    const std::string folder = WorkspaceManager::folderPath();
    restored->mainWindow = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(restored->mainWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rootNode = new SplitViewController();
    OpenPanels& open = restored->openPanels;
    open.registry = &registry;
    rootNode->restoreLayout(*workspace->mainWindow, [&](const WindowObject& record) -> QWidget* {
        return makeTabContainer(record, open, std::shared_ptr<const Account>(std::shared_ptr<void>(), &main),
                                folder)
            .release();
    });
    layout->addWidget(rootNode);
    restored->mainWindow->setGeometry(kMainFrame);
    restored->mainWindow->show();
    // The detached windows, as the root window restores them.
    for (const WindowObjectPtr& record : workspace->opendWindows) {
        if (!mayRestorePanel(record->contentClassName, open, main)) {
            return nullptr;
        }
        std::unique_ptr<BaseViewController> panel = makeController(registry, *record, folder);
        if (!panel) {
            return nullptr;
        }
        panel->id = record->id;
        auto* window = new TabWindowController(&open);
        restored->windows.emplace_back(window);
        window->setContentViewController(panel.release());
        window->isWindowOnTop = record->windowIsOnTop;
        window->present(record->contentFrame);
    }
    if (!whole) {
        return restored;
    }
    // A large workspace's tabs come in later turns of the loop.
    while (open.restoreQueue->pending()) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return restored;
}

// The same tree straight from QSplitters and QTabWidgets.
QWidget* directNode(const Shape& shape, const std::vector<nlohmann::json>& states) {
    if (shape.count == 1) {
        auto* tabs = new QTabWidget();
        for (int tab = 0; tab < kTabsPerContainer; ++tab) {
            auto* panel = new RestoreBenchPanel(states[shape.first * kTabsPerContainer + tab]);
            tabs->addTab(panel, panel->name());
        }
        return tabs;
    }
    auto* splitter = new QSplitter(shape.vertical() ? Qt::Horizontal : Qt::Vertical);
    splitter->setHandleWidth(2);
    splitter->addWidget(directNode(Shape{shape.first, shape.half(), shape.depth + 1}, states));
    splitter->addWidget(
        directNode(Shape{shape.first + shape.half(), shape.count - shape.half(), shape.depth + 1}, states));
    return splitter;
}

struct Direct {
    std::unique_ptr<QWidget> mainWindow;
    std::vector<std::unique_ptr<QWidget>> windows;
};

std::unique_ptr<Direct> buildDirectly(const std::vector<nlohmann::json>& states) {
    auto built = std::make_unique<Direct>();
    built->mainWindow = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(built->mainWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(directNode(Shape{0, kContainers, 0}, states));
    built->mainWindow->setGeometry(kMainFrame);
    built->mainWindow->show();
    for (int window = 0; window < kDetached; ++window) {
        auto made = std::make_unique<QWidget>();
        auto* content = new QVBoxLayout(made.get());
        content->setContentsMargins(0, 0, 0, 0);
        content->addWidget(new RestoreBenchPanel(states[kContainers * kTabsPerContainer + window]));
        made->setGeometry(100 + 40 * window, 100 + 30 * window, 420, 300);
        made->show();
        built->windows.push_back(std::move(made));
    }
    QApplication::processEvents();
    return built;
}

void WorkspaceRestoreRestore(benchmark::State& state) {
    SavedWorkspace saved;
    for (auto _ : state) {
        paintedPanels = 0;
        std::unique_ptr<Restored> restored = restoreWorkspace(saved.registry, saved.main);
        state.PauseTiming();
        if (!restored || restored->openPanels.openedTabItemsList.size() != kContainers * kTabsPerContainer ||
            restored->openPanels.opendTabWindowsList.size() != kDetached || paintedPanels < kShownPanels) {
            state.SkipWithError("the workspace did not come back whole");
            break;
        }
        restored.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(WorkspaceRestoreRestore)->Name("Restore")->Unit(benchmark::kMillisecond);

void Anchor_DirectBuild(benchmark::State& state) {
    SavedWorkspace saved;
    for (auto _ : state) {
        paintedPanels = 0;
        std::unique_ptr<Direct> built = buildDirectly(saved.states);
        state.PauseTiming();
        if (paintedPanels < kShownPanels) {
            state.SkipWithError("the tree was not painted");
            break;
        }
        built.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(Anchor_DirectBuild)->Unit(benchmark::kMillisecond);

// ---- Many chart tabs

constexpr int kChartTabsPerContainer = 25;

// A saved workspace of `tabs` chart panels in tab containers of a split
// tree, restored through the chart panel's own registration.
struct SavedChartWorkspace {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("quantelo-bench-chart-tabs-" + std::to_string(::getpid()));
    std::optional<ScopedDataFolder> data;
    Account main;
    PanelRegistry registry;
    int tabs = 0;
    int perContainer = kChartTabsPerContainer;
    nlohmann::ordered_json chartTemplate;

    explicit SavedChartWorkspace(int count, int tabsPerContainer = kChartTabsPerContainer)
        : tabs(count), perContainer(tabsPerContainer) {
        restoreBenchApplication();
        std::ifstream templateFile(bundleResourcePath(kWorkspaceRestoreKind, "json"));
        chartTemplate = nlohmann::ordered_json::parse(templateFile);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data" / "Workspace");
        data.emplace((root / "data").string());
        auto context = std::make_shared<PanelContext>();
        auto cache = std::make_shared<DataCache>();
        context->lookups = SessionLookups([cache] { return cache; });
        context->notifications = std::make_shared<NotificationCenter>();
        registry.setContext(context);
        ChartPanelServices services;
        services.aggregations = [] {
            return ChartAggregationList{ChartAggregation::make(ChartAggregationType::time, 1, 1),
                                        ChartAggregation::make(ChartAggregationType::time, 5, 1)};
        };
        registerChartPanel(registry, std::move(services));
        write();
    }
    ~SavedChartWorkspace() {
        data.reset();
        std::filesystem::remove_all(root);
    }

    int containers() const { return (tabs + perContainer - 1) / perContainer; }
    std::filesystem::path folder() const { return root / "data" / "Workspace"; }

    WindowObjectPtr node(const Shape& shape) const {
        auto record = std::make_shared<WindowObject>();
        if (shape.count == 1) {
            const int first = shape.first * perContainer;
            for (int tab = first; tab < std::min(tabs, first + perContainer); ++tab) {
                auto tabRecord = std::make_shared<WindowObject>();
                tabRecord->contentClassName = kWorkspaceRestoreKind;
                tabRecord->id = tab;
                tabRecord->isActiveTab = tab == first;
                // The panel's own template, as a new chart tab saves it.
                nlohmann::ordered_json state = chartTemplate;
                state["chartId"] = tab;
                std::ofstream(folder() / (tabRecord->panelFileName() + ".json")) << state.dump(4);
                record->tabs.push_back(tabRecord);
            }
            return record;
        }
        for (const Shape& child :
             {Shape{shape.first, shape.half(), shape.depth + 1},
              Shape{shape.first + shape.half(), shape.count - shape.half(), shape.depth + 1}}) {
            WindowObjectPtr childRecord = node(child);
            childRecord->vertical = shape.vertical();
            record->subwindows.push_back(childRecord);
        }
        return record;
    }

    void write() const {
        auto workspace = std::make_shared<Workspace>();
        workspace->title = "bench";
        workspace->mainWindow = node(Shape{0, containers(), 0});
        WorkspaceManager manager;
        manager.workspaces = {workspace};
        std::ofstream(folder() / "WorkspaceManager.json") << nlohmann::json(manager).dump(4);
    }
};

void RestoreChartTabs(benchmark::State& state) {
    ScopedQtMainQueue mainQueue;
    SavedChartWorkspace saved(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Restored> restored = restoreWorkspace(saved.registry, saved.main);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!restored || static_cast<int>(restored->openPanels.openedTabItemsList.size()) != saved.tabs) {
            state.SkipWithError("the workspace did not come back whole");
            break;
        }
        // The time of one tab.
        state.SetIterationTime(seconds / saved.tabs);
        restored.reset();
        QApplication::processEvents();
    }
    state.counters["tabs"] = static_cast<double>(saved.tabs);
}
BENCHMARK(RestoreChartTabs)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the main window's loop does meanwhile: when each handed click reached
// the strip, and the gaps between the window's paints.
class ResponsivenessWatch : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit ResponsivenessWatch(QWidget& window) : window_(&window) { qApp->installEventFilter(this); }
    ~ResponsivenessWatch() override { qApp->removeEventFilter(this); }

    // From the clicking thread: the moment the click was handed over.
    std::atomic<std::int64_t> handedAt{0};
    double longestClickWaitMs = 0;
    double longestPaintGapMs = 0;
    int clicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != window_) {
            return false;
        }
        const auto now = Clock::now();
        if (event->type() == QEvent::MouseButtonPress) {
            const std::int64_t handed = handedAt.exchange(0);
            if (handed != 0) {
                const double waited =
                    std::chrono::duration<double, std::milli>(now.time_since_epoch()).count() -
                    static_cast<double>(handed) / 1e6;
                longestClickWaitMs = std::max(longestClickWaitMs, waited);
                ++clicks;
            }
        } else if (event->type() == QEvent::Paint) {
            if (lastPaint_) {
                longestPaintGapMs = std::max(
                    longestPaintGapMs, std::chrono::duration<double, std::milli>(now - *lastPaint_).count());
            }
            lastPaint_ = now;
        }
        return false;
    }

private:
    QWidget* window_;
    std::optional<Clock::time_point> lastPaint_;
};

void RestoreServesClicks(benchmark::State& state) {
    ScopedQtMainQueue mainQueue;
    SavedChartWorkspace saved(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<Restored> restored = restoreWorkspace(saved.registry, saved.main, false);
        if (!restored) {
            state.SkipWithError("the workspace did not come back");
            break;
        }
        QWidget& window = *restored->mainWindow;
        ResponsivenessWatch watch(window);
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
        repaint.start(10);
        // The clicks: on the window's middle, as the window system queues them.
        std::atomic<bool> stopping = false;
        const QPoint middle = window.rect().center();
        QPointer<QWidget> target(&window);
        std::thread clicker([&] {
            while (!stopping) {
                if (watch.handedAt.load() == 0 && target) {
                    watch.handedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count();
                    QWidget* receiver = target.data();
                    const QPoint local = receiver->mapFrom(&window, middle);
                    QCoreApplication::postEvent(receiver, new QMouseEvent(QEvent::MouseButtonPress,
                                                                          QPointF(local), QPointF(local),
                                                                          QPointF(local), Qt::LeftButton,
                                                                          Qt::LeftButton, Qt::NoModifier));
                    QCoreApplication::postEvent(receiver, new QMouseEvent(QEvent::MouseButtonRelease,
                                                                          QPointF(local), QPointF(local),
                                                                          QPointF(local), Qt::LeftButton,
                                                                          Qt::NoButton, Qt::NoModifier));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        while (restored->openPanels.restoreQueue->pending()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        stopping = true;
        clicker.join();
        QApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["clickWaitMs"] = watch.longestClickWaitMs;
        state.counters["clickWaitGoalMs"] = 200;
        state.counters["paintGapMs"] = watch.longestPaintGapMs;
        state.counters["paintGapGoalMs"] = 100;
        state.counters["clicks"] = watch.clicks;
        if (static_cast<int>(restored->openPanels.openedTabItemsList.size()) != saved.tabs) {
            state.SkipWithError("the workspace did not come back whole");
            break;
        }
        restored.reset();
        QApplication::processEvents();
    }
}
BENCHMARK(RestoreServesClicks)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kWorkspaceRestoreRatios = {
    {"Restore", "Anchor_DirectBuild", 2},
    // Not an anchor: the time per tab of the large workspace over the small one's.
    {"RestoreChartTabs/1000/iterations:1/manual_time", "RestoreChartTabs/100/iterations:1/manual_time", 1.5},
    {"RestoreChartTabs/10000/iterations:1/manual_time", "RestoreChartTabs/100/iterations:1/manual_time", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kWorkspaceRestoreRatios)
