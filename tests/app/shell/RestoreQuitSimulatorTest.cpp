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
#include <QPointingDevice>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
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

// Whether every tab (of `count`) is in the strip and the strip shows.
bool restoreDone(std::size_t count = kTabs) {
    const TabViewController* tabs = mainTabs();
    return tabs != nullptr && tabs->collectionTabsView()->tabItems.size() == count &&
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

// The main thread's own CPU time, read from any thread: what it worked, not
// how long a busy machine kept it from a core. A wait measured in it is the
// terminal's doing alone; a wait in wall time is a benchmark's figure
// (bench_workspace_restore), not a test's.
class MainThreadClock {
public:
    // On the main thread.
    MainThreadClock() { ::pthread_getcpuclockid(::pthread_self(), &clock_); }
    std::chrono::nanoseconds now() const {
        timespec spent{};
        ::clock_gettime(clock_, &spent);
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }

private:
    clockid_t clock_ = CLOCK_THREAD_CPUTIME_ID;
};

// From another thread, as the library posts: a task posted to the main queue
// every few milliseconds, each timed from its post to its run in the main
// thread's own work; the longest, and the highest resident memory seen
// meanwhile. Made on the main thread.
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
        thread_ = std::thread([state = state_, clock = clock_] { run(state, clock); });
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
            state_->longest = std::max(state_->longest, since(clock_, *state_->inFlight));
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
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool stopping = false;
        // When the task not yet run was posted, in the main thread's work.
        std::optional<std::chrono::nanoseconds> inFlight;
        std::chrono::milliseconds longest{0};
        std::size_t served = 0;
        std::size_t baseline = 0;
        std::size_t peak = 0;
    };

    static std::chrono::milliseconds since(const MainThreadClock& clock, std::chrono::nanoseconds start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start);
    }

    // The tasks hold the state: one still posted when the probe goes runs
    // harmlessly later.
    static void run(const std::shared_ptr<State>& state, MainThreadClock clock) {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            const std::chrono::nanoseconds posted = clock.now();
            state->inFlight = posted;
            lock.unlock();
            const std::size_t resident = residentBytes();
            MainQueue::async([state, posted, clock] {
                {
                    const std::lock_guard done(state->mutex);
                    if (state->inFlight == posted) {
                        state->inFlight.reset();
                        ++state->served;
                        state->longest = std::max(state->longest, since(clock, posted));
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
    MainThreadClock clock_;
    std::thread thread_;
};

// From another thread, as the window system hands the terminal its input: a
// click (a press, then its release) on one of the given points of a window in
// turn, each timed from its hand-over to the window system's queue until the
// main thread has delivered it, in the main thread's own work; the longest
// of those. The points and the window come from the main thread, where the
// probe is made.
class ClickProbe {
public:
    struct Target {
        QPointF local;
        QPointF global;
    };

    ClickProbe() : state_(std::make_shared<State>()) {}
    // A click still waiting for a main loop that ended (a failed run) never
    // returns: its thread is left to the process's end, not waited for.
    ~ClickProbe() {
        stop();
        if (!thread_.joinable()) {
            return;
        }
        if (state_->finished) {
            thread_.join();
        } else {
            thread_.detach();
        }
    }
    ClickProbe(const ClickProbe&) = delete;
    ClickProbe& operator=(const ClickProbe&) = delete;

    void start(QWindow* window) {
        if (thread_.joinable()) {
            return;
        }
        // The application's mouse is made here, on the main thread: made by
        // the first click of the probe's thread, it would belong to that
        // thread and go with it, unfreed.
        (void)QPointingDevice::primaryPointingDevice();
        thread_ = std::thread([state = state_, window, clock = clock_] { run(state, window, clock); });
    }
    bool started() const { return thread_.joinable(); }
    void aimAt(std::vector<Target> targets) {
        const std::lock_guard lock(state_->mutex);
        state_->targets = std::move(targets);
    }
    // Asks the clicks to stop; the one under way is still delivered (the
    // main thread must keep its loop turning until finished()).
    void stop() { state_->stopping = true; }
    bool finished() const { return !thread_.joinable() || state_->finished; }
    std::chrono::milliseconds longestWait() const {
        const std::lock_guard lock(state_->mutex);
        return state_->longest;
    }
    std::size_t clicks() const {
        const std::lock_guard lock(state_->mutex);
        return state_->served;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<Target> targets;
        std::atomic<bool> stopping = false;
        std::atomic<bool> finished = false;
        std::chrono::milliseconds longest{0};
        std::size_t served = 0;
    };

    static void run(const std::shared_ptr<State>& state, QWindow* window, MainThreadClock clock) {
        int timestamp = 1;
        std::size_t next = 0;
        while (!state->stopping) {
            std::optional<Target> target;
            {
                const std::lock_guard lock(state->mutex);
                if (!state->targets.empty()) {
                    target = state->targets[next++ % state->targets.size()];
                }
            }
            if (target) {
                // Off the main thread the window system's own road: queued,
                // then delivered by the main loop; the call returns once it is.
                const std::chrono::nanoseconds handed = clock.now();
                qt_handleMouseEvent(window, target->local, target->global, Qt::LeftButton, Qt::LeftButton,
                                    QEvent::MouseButtonPress, Qt::NoModifier, timestamp++);
                const auto waited =
                    std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - handed);
                qt_handleMouseEvent(window, target->local, target->global, Qt::NoButton, Qt::LeftButton,
                                    QEvent::MouseButtonRelease, Qt::NoModifier, timestamp++);
                const std::lock_guard lock(state->mutex);
                state->longest = std::max(state->longest, waited);
                ++state->served;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state->finished = true;
    }

    std::shared_ptr<State> state_;
    MainThreadClock clock_;
    std::thread thread_;
};

// The paints of one window's widgets while it watches: the longest time
// without one.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window) : window_(&window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    void begin() {
        last_ = std::chrono::steady_clock::now();
        lastWork_ = mainThreadWork();
    }
    // Ends the watch: the time since the last paint counts.
    void end() {
        if (last_) {
            note();
            last_.reset();
        }
    }
    std::chrono::milliseconds longestGap() const { return longest_; }
    // The most time the main thread itself worked between two paints: what
    // the terminal keeps from the screen. A busy machine that gives the
    // thread no core adds to the gap, not to this.
    std::chrono::milliseconds longestWorkBetweenPaints() const { return longestWork_; }
    std::size_t paints() const { return paints_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && last_ && window_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == window_) {
                note();
                ++paints_;
            }
        }
        return false;
    }

private:
    static std::chrono::nanoseconds mainThreadWork() {
        timespec spent{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return std::chrono::seconds(spent.tv_sec) + std::chrono::nanoseconds(spent.tv_nsec);
    }

    void note() {
        const auto now = std::chrono::steady_clock::now();
        longest_ = std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_));
        last_ = now;
        const auto work = mainThreadWork();
        longestWork_ =
            std::max(longestWork_, std::chrono::duration_cast<std::chrono::milliseconds>(work - lastWork_));
        lastWork_ = work;
    }

    QPointer<QWidget> window_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    std::chrono::milliseconds longest_{0};
    std::chrono::nanoseconds lastWork_{0};
    std::chrono::milliseconds longestWork_{0};
    std::size_t paints_ = 0;
};

class RestoreQuitSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    std::filesystem::path workspace() const { return sandbox_.data() / "Workspace"; }

    // The demo's workspace with one tab container of kTabs chart tabs (ids 1
    // to kTabs, the one at `active` active), each file the demo's chart with
    // a size of its own; answers the files by name.
    std::map<std::string, std::string> writeWorkspace(std::size_t active = 0, std::size_t count = kTabs) {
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
        for (std::size_t i = 0; i < count; ++i) {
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
                      const std::vector<std::int64_t>& built, std::size_t count = kTabs) {
        const std::vector<WindowObject> tabs = storedTabs();
        ASSERT_EQ(tabs.size(), count);
        std::vector<std::size_t> wrong;
        std::vector<std::size_t> activeTabs;
        for (std::size_t i = 0; i < count; ++i) {
            const WindowObject& tab = tabs[i];
            bool right = tab.contentClassName == kChart;
            if (std::find(built.begin(), built.end(), static_cast<std::int64_t>(i + 1)) != built.end()) {
                right = right && tab.id > static_cast<std::int64_t>(count);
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
            << "the main thread's longest work before it ran a posted task, with " << restoredAtQuit
            << " tabs restored";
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

// A workspace of 10,000 tabs answers the user throughout its restore: a click
// handed over by the window system is delivered within 200 ms and the window
// paints at least every 100 ms (a label asks for a paint every few ms), from
// the main window's first tabs to the strip's last one; clicks on the strip
// while its tabs are not yet shown select nothing, the strip then shows the
// active tab, and the quit keeps it active.
TEST_F(RestoreQuitSimulatorTest, ALargeRestoreServesEveryClickAndPaintsThroughout) {
    constexpr std::size_t kManyTabs = 10000;
    constexpr std::size_t kActive = 6731;
    const std::map<std::string, std::string> read = writeWorkspace(kActive, kManyTabs);
    ClickProbe clicks;
    std::unique_ptr<PaintWatch> paints;
    std::vector<std::int64_t> builtAtEnd;
    std::vector<std::size_t> activeAtEnd;
    std::size_t restoredAtStart = 0;
    bool activeInView = false;
    bool done = false;
    QTimer watch;
    watch.setInterval(1);
    QTimer repaint;
    repaint.setInterval(10);
    QObject::connect(&repaint, &QTimer::timeout, [] {
        if (MainWindow* window = mainWindow()) {
            window->connectionStatusLabel()->update();
        }
    });
    QObject::connect(&watch, &QTimer::timeout, [&] {
        MainWindow* window = mainWindow();
        TabViewController* tabs = mainTabs();
        if (done || window == nullptr || tabs == nullptr || restoredTabs() == 0) {
            return;
        }
        if (!clicks.started()) {
            restoredAtStart = restoredTabs();
            paints = std::make_unique<PaintWatch>(*window);
            paints->begin();
            repaint.start();
            clicks.start(window->windowHandle());
        }
        // The strip's middle, and the status line.
        std::vector<ClickProbe::Target> targets;
        for (QWidget* widget : {static_cast<QWidget*>(tabs->collectionTabsView()),
                                static_cast<QWidget*>(window->connectionStatusLabel())}) {
            const QPoint local = widget->mapTo(window, widget->rect().center());
            targets.push_back({QPointF(local), QPointF(window->mapToGlobal(local))});
        }
        clicks.aimAt(std::move(targets));
        if (!restoreDone(kManyTabs)) {
            return;
        }
        done = true;
        watch.stop();
        paints->end();
        repaint.stop();
        clicks.stop();
        builtAtEnd = builtCharts();
        const std::vector<QPointer<TabItem>>& items = tabs->collectionTabsView()->tabItems;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i] && items[i]->active) {
                activeAtEnd.push_back(i);
            }
        }
        activeInView = kActive < items.size() && items[kActive] && items[kActive]->isVisible();
    });
    std::vector<Step> steps = logOn();
    steps.resize(1);
    const std::function<void()> logIn = steps[0].act;
    steps[0].act = [&, logIn] {
        logIn();
        watch.start();
    };
    steps.push_back({"the restore done and the last click delivered",
                     [&] { return done && clicks.finished(); },
                     [] {
                         // As the window system asks it to close.
                         QCloseEvent event;
                         QCoreApplication::sendEvent(mainWindow()->windowHandle(), &event);
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    ASSERT_TRUE(done) << "the restore never ended";
    ASSERT_NE(paints, nullptr);
    EXPECT_LT(restoredAtStart, kManyTabs / 10) << "the watch began early in the restore";
    const int slower = kSanitized ? 3 : 1;
    EXPECT_GT(clicks.clicks(), 0u);
    EXPECT_LE(clicks.longestWait(), test::patience(std::chrono::milliseconds(200 * slower)))
        << "the main thread's longest work before it served a click, of " << clicks.clicks();
    EXPECT_GT(paints->paints(), 0u);
    EXPECT_LE(paints->longestWorkBetweenPaints(), test::patience(std::chrono::milliseconds(100 * slower)))
        << "the main thread's longest work without a paint, of " << paints->paints()
        << " paints (the longest time without one: " << paints->longestGap().count() << " ms)";
    EXPECT_EQ(activeAtEnd, std::vector<std::size_t>{kActive}) << "a click selected a tab not shown";
    EXPECT_TRUE(activeInView) << "the strip shows the active tab";
    expectAsRead(read, kActive, builtAtEnd, kManyTabs);
}

} // namespace
} // namespace quantelo::restore_quit_sim
