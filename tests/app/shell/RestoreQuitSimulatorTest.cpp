// End to end over the demo platform, as the executable runs the terminal: a
// workspace of many chart tabs, restored a few tabs in each turn of the main
// loop after the logon, each tab holding its record until it is first shown.
// A quit at any moment of the restore ends at once, the loop answers
// throughout, memory follows what is shown, and the file holds the tabs not
// built as they were read, the active one still active. A save that is no
// quit (the user's logout) builds nothing either, and the restore then goes
// on from the files it wrote.

#include "TerminalRunFixture.h"

#include "chart/panel/ChartPanelViewController.h"
#include "platform/MainQueue.h"
#include "shell/MainWindow.h"
#include "support/Patience.h"
#include "support/TestPaths.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/PanelRestoreQueue.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quantelo::restore_quit_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItem;
using terminal_run::menuItemTitled;
using terminal_run::Step;

constexpr std::size_t kTabs = 2000;
constexpr std::string_view kChart = "ChartPanelViewController";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The chart panels built so far, by their tab's id (alive until the run ends).
std::vector<std::int64_t> builtCharts() {
    std::vector<std::int64_t> built;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* chart = dynamic_cast<ChartPanelViewController*>(widget)) {
            built.push_back(chart->id);
        }
    }
    std::sort(built.begin(), built.end());
    return built;
}

// The main window's tab container (shown or not: a logout hides the
// window), or null.
TabViewController* mainTabs() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<MainWindow*>(widget) == nullptr) {
            continue;
        }
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (auto* tabs = dynamic_cast<TabViewController*>(child)) {
                return tabs;
            }
        }
    }
    return nullptr;
}

// The tabs restored so far into the main window's strip.
std::size_t restoredTabs() {
    const TabViewController* tabs = mainTabs();
    return tabs != nullptr ? tabs->collectionTabsView()->tabItems.size() : 0;
}

// Whether every tab is in the strip and the strip shows.
bool restoreDone() {
    const TabViewController* tabs = mainTabs();
    return tabs != nullptr && tabs->collectionTabsView()->tabItems.size() == kTabs &&
           tabs->collectionTabsView()->isVisible();
}

// The process's resident memory now, in bytes.
std::size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return static_cast<std::size_t>(std::stoull(line.substr(6))) * 1024;
        }
    }
    return 0;
}

// From another thread, as the library posts: a task posted to the main queue
// every few milliseconds, each timed from its post to its run; the longest
// wait, and the highest resident memory seen meanwhile.
class MainQueueProbe {
public:
    MainQueueProbe() : state_(std::make_shared<State>()) {}
    ~MainQueueProbe() { stop(); }
    MainQueueProbe(const MainQueueProbe&) = delete;
    MainQueueProbe& operator=(const MainQueueProbe&) = delete;

    void start() {
        if (thread_.joinable()) {
            return;
        }
        state_->baseline = residentBytes();
        thread_ = std::thread([state = state_] { run(state); });
    }
    // Stops; a task still waiting counts with its wait so far.
    void stop() {
        if (!thread_.joinable()) {
            return;
        }
        {
            const std::lock_guard lock(state_->mutex);
            state_->stopping = true;
        }
        state_->changed.notify_all();
        thread_.join();
        const std::lock_guard lock(state_->mutex);
        if (state_->inFlight) {
            state_->longest = std::max(state_->longest, since(*state_->inFlight));
            state_->inFlight.reset();
        }
    }
    bool started() const { return thread_.joinable(); }
    std::chrono::milliseconds longestWait() const {
        const std::lock_guard lock(state_->mutex);
        return state_->longest;
    }
    std::size_t posted() const {
        const std::lock_guard lock(state_->mutex);
        return state_->served;
    }
    std::size_t memoryGrowth() const {
        const std::lock_guard lock(state_->mutex);
        return state_->peak > state_->baseline ? state_->peak - state_->baseline : 0;
    }

private:
    using Clock = std::chrono::steady_clock;

    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool stopping = false;
        // When the task not yet run was posted.
        std::optional<Clock::time_point> inFlight;
        std::chrono::milliseconds longest{0};
        std::size_t served = 0;
        std::size_t baseline = 0;
        std::size_t peak = 0;
    };

    static std::chrono::milliseconds since(Clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    // The tasks hold the state: one still posted when the probe goes runs
    // harmlessly later.
    static void run(const std::shared_ptr<State>& state) {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            const Clock::time_point posted = Clock::now();
            state->inFlight = posted;
            lock.unlock();
            const std::size_t resident = residentBytes();
            MainQueue::async([state, posted] {
                {
                    const std::lock_guard done(state->mutex);
                    if (state->inFlight == posted) {
                        state->inFlight.reset();
                        ++state->served;
                        state->longest = std::max(state->longest, since(posted));
                    }
                }
                state->changed.notify_all();
            });
            lock.lock();
            state->peak = std::max(state->peak, resident);
            state->changed.wait(lock, [&] { return !state->inFlight || state->stopping; });
            state->changed.wait_for(lock, std::chrono::milliseconds(5), [&] { return state->stopping; });
        }
    }

    std::shared_ptr<State> state_;
    std::thread thread_;
};

class RestoreQuitSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    std::filesystem::path workspace() const { return sandbox_.data() / "Workspace"; }

    // The demo's workspace with one tab container of kTabs chart tabs (ids 1
    // to kTabs, the one at `active` active), each file the demo's chart with
    // a size of its own; answers the files by name.
    std::map<std::string, std::string> writeWorkspace(std::size_t active = 0) {
        const std::filesystem::path demo = test::sourceRoot() / "sim" / "scenarios" / "workspace";
        std::filesystem::remove_all(workspace());
        std::filesystem::create_directories(workspace());
        nlohmann::ordered_json manager =
            nlohmann::ordered_json::parse(fileBytes(demo / "WorkspaceManager.json"));
        nlohmann::ordered_json& tabs = manager["workspace"]["mainWindow"]["tabs"];
        const nlohmann::ordered_json first = tabs.at(0);
        const nlohmann::ordered_json chart =
            nlohmann::ordered_json::parse(fileBytes(demo / "ChartPanelViewController(1).json"));
        tabs = nlohmann::ordered_json::array();
        std::map<std::string, std::string> files;
        for (std::size_t i = 0; i < kTabs; ++i) {
            nlohmann::ordered_json tab = first;
            tab["id"] = i + 1;
            tab["isActiveTab"] = i == active;
            tabs.push_back(tab);
            nlohmann::ordered_json panel = chart;
            panel["preferedWindowSize"] = {600 + static_cast<int>(i), 400};
            const std::string name = std::string(kChart) + "(" + std::to_string(i + 1) + ").json";
            files[name] = panel.dump(4);
            std::ofstream(workspace() / name, std::ios::binary) << files[name];
        }
        std::ofstream(workspace() / "WorkspaceManager.json", std::ios::binary) << manager.dump(4);
        return files;
    }

    // The main window's tab records of the workspace file.
    static std::vector<WindowObject> storedTabs() {
        WorkspaceManager manager;
        std::vector<WindowObject> tabs;
        if (const WorkspacePtr stored = manager.restore(); stored && stored->mainWindow) {
            for (const WindowObjectPtr& tab : stored->mainWindow->tabs) {
                tabs.push_back(tab ? *tab : WindowObject());
            }
        }
        return tabs;
    }

    // Every tab is in the file in its place, the one at `active` the only
    // active one. The tabs whose panel was built (by their first ids) take
    // ids above every one of the others; the others are as they were read:
    // their id and their files' bytes.
    void expectAsRead(const std::map<std::string, std::string>& read, std::size_t active,
                      const std::vector<std::int64_t>& built) {
        const std::vector<WindowObject> tabs = storedTabs();
        ASSERT_EQ(tabs.size(), kTabs);
        std::vector<std::size_t> wrong;
        std::vector<std::size_t> activeTabs;
        for (std::size_t i = 0; i < kTabs; ++i) {
            const WindowObject& tab = tabs[i];
            bool right = tab.contentClassName == kChart;
            if (std::find(built.begin(), built.end(), static_cast<std::int64_t>(i + 1)) != built.end()) {
                right = right && tab.id > static_cast<std::int64_t>(kTabs);
            } else {
                const std::string name = tab.panelFileName() + ".json";
                right = right && tab.id == static_cast<std::int64_t>(i + 1) && read.contains(name) &&
                        fileBytes(workspace() / name) == read.at(name);
            }
            if (tab.isActiveTab) {
                activeTabs.push_back(i);
            }
            if (!right) {
                wrong.push_back(i);
            }
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " tabs not as read, the first at " << wrong.front();
        EXPECT_EQ(activeTabs, std::vector<std::size_t>{active}) << "the active tab";
    }
};

// A quit at the start of a large restore (the menu's Quit), in its middle
// (SIGTERM) and at its end (the main window's close button): each ends the
// run within seconds, the main queue serves a posted task within 200 ms
// throughout, only the shown tab's chart is built and memory grows by what
// it holds (not by the tabs listed), and the file keeps every tab, the
// active one active.
TEST_F(RestoreQuitSimulatorTest, AQuitAtAnyMomentOfALargeRestoreEndsAtOnceAndTheLoopAnswersThroughout) {
    // In the middle of the list, not in the first turns.
    constexpr std::size_t kActive = 673;
    struct Moment {
        const char* what;
        // Whether the restore is where the quit is wanted.
        std::function<bool()> reached;
        std::function<void()> quit;
    };
    QAction* quitItem = nullptr;
    const Moment moments[] = {
        {"at the start, by the menu's Quit",
         [&] {
             quitItem = menuItem([](const QAction& item) { return item.menuRole() == QAction::QuitRole; });
             return restoredTabs() > 0 && choosable(quitItem);
         },
         [&] { quitItem->trigger(); }},
        {"in the middle, by SIGTERM", [] { return restoredTabs() >= kTabs / 2; },
         [] { ::kill(::getpid(), SIGTERM); }},
        {"at the end, by the main window's close button", [] { return restoreDone(); },
         [] {
             // As the window system asks it to close.
             QCloseEvent event;
             QCoreApplication::sendEvent(mainWindow()->windowHandle(), &event);
         }},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        const std::map<std::string, std::string> read = writeWorkspace(kActive);
        MainQueueProbe probe;
        std::size_t restoredAtQuit = 0;
        std::vector<std::int64_t> builtAtQuit;
        std::chrono::steady_clock::time_point quit;
        bool quitting = false;
        // Looked at every millisecond: the restore is quick between the
        // driver's steps.
        QTimer watch;
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (quitting) {
                return;
            }
            if (!probe.started() && restoredTabs() > 0) {
                probe.start();
            }
            if (probe.posted() == 0 || !moment.reached()) {
                return;
            }
            quitting = true;
            watch.stop();
            probe.stop();
            restoredAtQuit = restoredTabs();
            builtAtQuit = builtCharts();
            quit = std::chrono::steady_clock::now();
            moment.quit();
        });
        // The logon only: the watch quits when the restore is where it wants.
        std::vector<Step> steps = logOn();
        steps.resize(1);
        const std::function<void()> logIn = steps[0].act;
        steps[0].act = [&, logIn] {
            logIn();
            watch.start();
        };
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        const auto quitTook = std::chrono::steady_clock::now() - quit;
        ASSERT_TRUE(quitting) << "the restore never got there";
        EXPECT_LT(quitTook, test::patience(std::chrono::seconds(5)))
            << std::chrono::duration_cast<std::chrono::milliseconds>(quitTook).count() << " ms";
        // A sanitizer's build runs several times slower on its own.
        const auto waitBound = test::patience(std::chrono::milliseconds(kSanitized ? 600 : 200));
        EXPECT_GT(probe.posted(), 0u);
        EXPECT_LE(probe.longestWait(), waitBound)
            << "the longest wait of a posted task, with " << restoredAtQuit << " tabs restored";
        // What one shown chart holds and the strip's tabs; nothing near a
        // chart per tab (hundreds of megabytes here).
        const std::size_t memoryBound = (kSanitized ? 300u : 120u) << 20;
        EXPECT_LE(probe.memoryGrowth(), memoryBound) << (probe.memoryGrowth() >> 20) << " MB";
        EXPECT_LE(builtAtQuit.size(), 1u) << "only the active tab's chart";
        if (restoredAtQuit > kActive) {
            EXPECT_EQ(builtAtQuit, std::vector<std::int64_t>{kActive + 1}) << "the active tab's chart";
        }
        expectAsRead(read, kActive, builtAtQuit);
    }
}

// The user's logout saves during the restore and builds nothing; the restore
// goes on under the login window from the files that save wrote (no panel
// falls back to its template), and the quit after it keeps what is not built
// as it was read.
TEST_F(RestoreQuitSimulatorTest, ASaveDuringARestoreBuildsNoTabAndTheRestoreGoesOnFromItsFiles) {
    const std::map<std::string, std::string> read = writeWorkspace();
    std::size_t restoredAtSave = 0;
    std::vector<std::int64_t> builtAtSave;
    std::vector<std::int64_t> builtAfterSave;
    std::vector<std::int64_t> builtAtQuit;
    bool saved = false;
    // Looked at every millisecond: the restore is quick between the driver's
    // steps.
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::size_t restored = restoredTabs();
        if (restored == 0 || !choosable(menuItemTitled("MainMenu.Item.Connections"))) {
            return;
        }
        watch.stop();
        restoredAtSave = restored;
        builtAtSave = builtCharts();
        menuItemTitled("MainMenu.Item.Connections")->trigger();
        builtAfterSave = builtCharts();
        saved = true;
    });
    std::vector<Step> steps = logOn();
    steps.resize(1);
    const std::function<void()> logIn = steps[0].act;
    steps[0].act = [&, logIn] {
        logIn();
        watch.start();
    };
    steps.push_back({"the restore done after the save", [&] { return saved && restoredTabs() == kTabs; },
                     [&] {
                         builtAtQuit = builtCharts();
                         if (MainWindow* window = mainWindow()) {
                             window->close();
                         } else {
                             QApplication::quit();
                         }
                     }});
    testing::internal::CaptureStdout();
    const int code = runTerminal(std::move(steps));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << console;
    EXPECT_LT(restoredAtSave, kTabs / 4) << "the save came early in the restore";
    // The save numbers the panels it stores anew: they are counted.
    EXPECT_EQ(builtAfterSave.size(), builtAtSave.size()) << "the logout's save built no panel";
    EXPECT_EQ(builtAtQuit.size(), 1u) << "the active tab only";
    EXPECT_EQ(console.find("### CONTROLLER NO LOCAL DATA"), std::string::npos)
        << "a panel made after the save found no file";
    expectAsRead(read, 0, {1});
}

} // namespace
} // namespace quantelo::restore_quit_sim
