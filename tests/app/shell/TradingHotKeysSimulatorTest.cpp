// End to end over the demo platform, as the executable runs the terminal: the
// trading keys of the SuperDOM, the Market Depth and the chart, each panel in
// a floating window of its own, pressed as the keyboard gives them: the key
// goes down in the panel's window and comes up while the question it opened
// has the keys. One press is one question, naming the account and the
// instrument, and a Yes sends each request once.

#include "TerminalRunFixture.h"

#include "support/TestPaths.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "shell/MainWindow.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::trading_hot_keys_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
// The demo's working orders at logon.
const std::set<std::int64_t> kWorkingOrders = {5001, 5002};

struct MenuPanel {
    const char* titleKey;
    const char* kind;
};
constexpr MenuPanel kSuperDOM{"panel.superDOM", "SuperDOMViewController"};
constexpr MenuPanel kMarketDepth{"panel.level2", "MarketDepthTableViewController"};
constexpr MenuPanel kChart{"panel.menu.Chart", "ChartPanelViewController"};

// The shown floating window of the kind, or null.
TabWindowController* floatingWindowOf(const std::string& kind) {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel(); panel && panelClassName(*panel) == kind) {
            return window;
        }
    }
    return nullptr;
}

// The shown full-screen window, or null.
QWidget* fullScreenWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("fullScreenWindow") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The box that has the keys now, or null.
Alert* openBox() {
    auto* box = dynamic_cast<Alert*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() ? box : nullptr;
}

// The message of every box the run shows, in turn.
class BoxWatch : public QObject {
public:
    BoxWatch() { qApp->installEventFilter(this); }
    ~BoxWatch() override { qApp->removeEventFilter(this); }
    std::vector<std::string> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = dynamic_cast<Alert*>(watched); box != nullptr && box->isWindow()) {
                shown.push_back(box->message.value_or(QString()).toStdString());
            }
        }
        return false;
    }
};

enum class Answer { no, escape, yes };

const char* nameOf(Answer answer) {
    switch (answer) {
    case Answer::no: return "No";
    case Answer::escape: return "Escape";
    case Answer::yes: return "Yes";
    }
    return "";
}

void give(Answer answer, Alert& box) {
    switch (answer) {
    case Answer::no: QTest::mouseClick(box.noButton, Qt::LeftButton); break;
    case Answer::escape: QTest::keyClick(box.windowHandle(), Qt::Key_Escape); break;
    case Answer::yes: QTest::mouseClick(box.yesButton, Qt::LeftButton); break;
    }
}

class TradingHotKeysSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    void SetUp() override {
        TerminalRunFixture::SetUp();
        watch_ = std::make_unique<BoxWatch>();
    }
    void TearDown() override {
        watch_.reset();
        TerminalRunFixture::TearDown();
    }

    // The order ids of the cancel requests the simulator got, each with how
    // many times.
    std::map<std::int64_t, int> cancelsReceived() const {
        std::map<std::int64_t, int> ids;
        for (const sim::ReceivedMessage& received : sim_->received()) {
            if (received.role == sim::SimRole::tradeNode &&
                received.message->type() == static_cast<std::int16_t>(rawValue(MessageID::cancelOrder))) {
                ++ids[getInt64(*received.message, FieldID::orderId).value_or(-1)];
            }
        }
        return ids;
    }

    // The panels opened from the Terminal menu, each in its window.
    static void openPanels(std::vector<Step>& steps, std::initializer_list<MenuPanel> panels) {
        for (const MenuPanel& panel : panels) {
            steps.push_back({std::string("the menu item of ") + panel.kind,
                             [panel] { return choosable(menuItemTitled(panel.titleKey)); },
                             [panel] { menuItemTitled(panel.titleKey)->trigger(); }});
            steps.push_back({std::string("the window of ") + panel.kind,
                             [panel] { return floatingWindowOf(panel.kind) != nullptr; }, nullptr});
        }
    }

    // Whether `window` is the active one (the keys go there only then); else
    // it is asked to be, again at each look: a window shown just before, or
    // a box closing, may take the activation back.
    static bool activeOrAsked(const std::function<QWidget*()>& window) {
        QWidget* shown = window ? window() : nullptr;
        if (shown == nullptr || QApplication::activeWindow() == shown) {
            return shown != nullptr;
        }
        shown->activateWindow();
        return false;
    }

    // `window` made the active one. The presses after it go to that window.
    void activate(std::vector<Step>& steps, const std::string& what, std::function<QWidget*()> window) {
        target_ = window;
        steps.push_back({what + " active", [window] { return activeOrAsked(window); }, nullptr});
    }

    // The key goes down in `window`, from a timer of its own: the box's event
    // loop runs inside the press, and the steps with it. The step that posts
    // it saw the window active, but the activation may move on before the
    // timer fires (on a busy machine the offscreen platform's activations
    // come late), and the terminal rightly gives a press in a window that is
    // not the active one to no panel. So the key goes down only in the active
    // window, and comes back up when it asked nothing; either way the press
    // is to be made again (pressAgain_) once the window is active again.
    void postPress(std::function<QWidget*()> window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        pressing_ = true;
        pressAgain_ = false;
        QTimer::singleShot(0, [this, window = std::move(window), key, modifiers] {
            QWidget* shown = window();
            if (shown == nullptr || QApplication::activeWindow() != shown) {
                pressAgain_ = true;
                pressing_ = false;
                return;
            }
            const QPointer<QWindow> handle = shown->windowHandle();
            const std::size_t before = watch_->shown.size();
            QTest::keyPress(handle, key, modifiers);
            if (watch_->shown.size() == before && openBox() == nullptr) {
                if (handle) {
                    QTest::keyRelease(handle, key, modifiers);
                }
                pressAgain_ = true;
            }
            pressing_ = false;
        });
    }

    // One press of the key in the active window, as a keyboard gives it: down
    // in the window; up once its box has the keys, which then gets `answer`.
    // Checks that it showed one box, whose message names `named`; a second
    // box is answered the same way, as a user would.
    void press(std::vector<Step>& steps, const std::string& what, Qt::Key key,
               Qt::KeyboardModifiers modifiers, Answer answer, const std::string& named) {
        const std::string name = what + ", answered " + nameOf(answer);
        // The press goes to the window made active for it. A box that just
        // closed gives the activation back, but on a busy machine the
        // offscreen platform may lose it on the way: it is asked again.
        steps.push_back({name + ": the key goes down", [window = target_] { return activeOrAsked(window); },
                         [this, window = target_, key, modifiers] {
                             shownBefore_ = watch_->shown.size();
                             postPress(window, key, modifiers);
                         }});
        // A press that went to no panel is made again, in the window active
        // again.
        steps.push_back({name + ": its box",
                         [this, window = target_, key, modifiers] {
                             if (openBox() != nullptr) {
                                 return true;
                             }
                             if (pressAgain_ && !pressing_ && activeOrAsked(window)) {
                                 postPress(window, key, modifiers);
                             }
                             return false;
                         },
                         [key, modifiers, answer] {
                             Alert* box = openBox();
                             QTest::keyRelease(box->windowHandle(), key, modifiers);
                             give(answer, *box);
                         }});
        steps.push_back({name + ": the press is through",
                         [this] { return !pressing_ || openBox() != nullptr; },
                         [this, name, named, answer] {
                             int extra = 0;
                             while (Alert* box = openBox()) {
                                 ++extra;
                                 give(answer, *box);
                                 if (extra > 3) {
                                     box->reject();
                                 }
                             }
                             ASSERT_EQ(watch_->shown.size(), shownBefore_ + 1 + extra) << name;
                             EXPECT_EQ(extra, 0) << name << ": one press, one question";
                             EXPECT_NE(watch_->shown[shownBefore_].find(named), std::string::npos)
                                 << name << ": " << watch_->shown[shownBefore_];
                         }});
        // The next press waits for this one to have ended.
        steps.push_back({name + ": ended", [this] { return !pressing_ && openBox() == nullptr; }, nullptr});
    }

    static void quit(std::vector<Step>& steps) {
        steps.push_back({"the main window to close", [] { return mainWindow() != nullptr; },
                         [] { mainWindow()->close(); }});
    }

    std::unique_ptr<BoxWatch> watch_;
    std::function<QWidget*()> target_; // the window the next presses go to
    std::size_t shownBefore_ = 0;
    bool pressing_ = false;   // a press is posted or under way
    bool pressAgain_ = false; // the last press went to no panel
};

// The questions name the panel's account and instrument.
constexpr const char* kSymbolQuestion = "of account Demo USD on EUR/USD?";

TEST_F(TradingHotKeysSimulatorTest, EachPanelInAWindowOfItsOwnAnswersItsTradingKeysOnceWhenFocused) {
    std::vector<Step> steps = logOn();
    openPanels(steps, {kSuperDOM, kMarketDepth, kChart});
    for (const MenuPanel& panel : {kSuperDOM, kMarketDepth, kChart}) {
        const std::string what = std::string("the window of ") + panel.kind;
        activate(steps, what, [panel] { return floatingWindowOf(panel.kind); });
        // Cancel the last order, then all orders, of the panel's account
        // and instrument.
        press(steps, what + ", Shift+Ctrl+1", Qt::Key_1, kShiftCtrl, Answer::no, kSymbolQuestion);
        press(steps, what + ", Shift+Ctrl+2", Qt::Key_2, kShiftCtrl, Answer::escape, kSymbolQuestion);
    }
    quit(steps);
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_EQ(watch_->shown.size(), 6U);
    EXPECT_TRUE(cancelsReceived().empty()) << "every question was answered no";
}

// The chart of the demo's workspace, in the main window, or null.
ChartPanelViewController* mainWindowChart() {
    MainWindow* window = mainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    for (auto* panel : window->findChildren<ChartPanelViewController*>()) {
        if (panel->isVisible() && panel->window() == window && panel->chart) {
            return panel;
        }
    }
    return nullptr;
}

// With the chart of the main window focused, Shift+Ctrl+O (cancel all
// working orders of every account) asks once whatever the answer, and its
// Yes cancels each working order once.
TEST_F(TradingHotKeysSimulatorTest, WithTheChartFocusedOnePressAsksOnceAndYesCancelsEachOrderOnce) {
    const std::filesystem::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    std::filesystem::create_directories(sandbox_.data() / "Workspace");
    std::filesystem::copy(seed, sandbox_.data() / "Workspace", std::filesystem::copy_options::recursive);
    std::vector<Step> steps = logOn();
    activate(steps, "the main window", [] { return mainWindowChart() != nullptr ? mainWindow() : nullptr; });
    steps.push_back({"a click on the chart", [] { return true; },
                     [] { QTest::mouseClick(mainWindowChart()->chart.get(), Qt::LeftButton); }});
    const std::string question = "Cancel all working orders of every account?";
    for (const Answer answer : {Answer::no, Answer::escape}) {
        press(steps, "Shift+Ctrl+O", Qt::Key_O, kShiftCtrl, answer, question);
    }
    steps.push_back({"no cancel after No and Escape", [] { return true; },
                     [this] { EXPECT_TRUE(cancelsReceived().empty()); }});
    press(steps, "Shift+Ctrl+O", Qt::Key_O, kShiftCtrl, Answer::yes, question);
    steps.push_back({"a cancel of every working order",
                     [this] {
                         std::set<std::int64_t> ids;
                         for (const auto& [id, count] : cancelsReceived()) {
                             ids.insert(id);
                         }
                         return ids == kWorkingOrders;
                     },
                     nullptr});
    quit(steps);
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_EQ(watch_->shown.size(), 3U);
    for (const auto& [id, count] : cancelsReceived()) {
        EXPECT_EQ(count, 1) << "cancels of order " << id;
    }
}

// A chart shown full screen gets its keys from its host: one press, one
// question, press after press, and its full-screen key takes it back.
TEST_F(TradingHotKeysSimulatorTest, AFullScreenChartAsksOncePerPress) {
    std::vector<Step> steps = logOn();
    openPanels(steps, {kChart});
    activate(steps, "the chart's window", [] { return floatingWindowOf(kChart.kind); });
    // Alt+F: the chart's full-screen key.
    steps.push_back(
        {"the chart's window has the keys",
         [] { return activeOrAsked([] { return floatingWindowOf(kChart.kind); }); },
         [] { QTest::keyClick(floatingWindowOf(kChart.kind)->windowHandle(), Qt::Key_F, Qt::AltModifier); }});
    activate(steps, "the full-screen window", [] { return fullScreenWindow(); });
    for (const Answer answer : {Answer::no, Answer::escape}) {
        press(steps, "Shift+Ctrl+2 in full screen", Qt::Key_2, kShiftCtrl, answer, kSymbolQuestion);
    }
    // Alt+F again leaves the full screen: the chart is back in its window.
    // (Down only: the window goes with the press.)
    steps.push_back(
        {"Alt+F in full screen", [] { return activeOrAsked(fullScreenWindow); },
         [] { QTest::keyPress(fullScreenWindow()->windowHandle(), Qt::Key_F, Qt::AltModifier); }});
    steps.push_back({"the chart back in its window",
                     [] {
                         const TabWindowController* window = floatingWindowOf(kChart.kind);
                         return fullScreenWindow() == nullptr && window != nullptr &&
                                window->contentPanel()->isVisible() &&
                                window->contentPanel()->window() == window;
                     },
                     nullptr});
    activate(steps, "the chart's window again", [] { return floatingWindowOf(kChart.kind); });
    press(steps, "Shift+Ctrl+2 back in its window", Qt::Key_2, kShiftCtrl, Answer::no, kSymbolQuestion);
    quit(steps);
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_EQ(watch_->shown.size(), 3U);
}

// A question's box, once answered, gives the keys back to the window that
// asked, not to another of the terminal's windows: each of two panel windows
// asks in turn, and after each answer the window that asked is the active
// one again without being asked to be.
TEST_F(TradingHotKeysSimulatorTest, AnAnsweredBoxGivesTheKeysBackToTheWindowThatAsked) {
    std::vector<Step> steps = logOn();
    openPanels(steps, {kSuperDOM, kMarketDepth});
    for (const MenuPanel& panel : {kSuperDOM, kMarketDepth, kSuperDOM}) {
        const std::string what = std::string("the window of ") + panel.kind;
        const auto window = [panel]() -> QWidget* { return floatingWindowOf(panel.kind); };
        activate(steps, what, window);
        for (const Answer answer : {Answer::no, Answer::escape}) {
            press(steps, what + ", Shift+Ctrl+1", Qt::Key_1, kShiftCtrl, answer, kSymbolQuestion);
            steps.push_back(
                {what + " active again after its box",
                 [window] { return window() != nullptr && QApplication::activeWindow() == window(); },
                 nullptr});
        }
    }
    quit(steps);
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_EQ(watch_->shown.size(), 6U);
}

// The quit key pressed in the full-screen chart's window (a window of its
// own, with no parent) quits the terminal, as it does from every other
// window: the run ends by itself after the press, its code 0.
TEST_F(TradingHotKeysSimulatorTest, TheQuitKeyInTheFullScreenChartsWindowQuits) {
    std::vector<Step> steps = logOn();
    openPanels(steps, {kChart});
    activate(steps, "the chart's window", [] { return floatingWindowOf(kChart.kind); });
    steps.push_back(
        {"the chart's window has the keys",
         [] { return activeOrAsked([] { return floatingWindowOf(kChart.kind); }); },
         [] { QTest::keyClick(floatingWindowOf(kChart.kind)->windowHandle(), Qt::Key_F, Qt::AltModifier); }});
    bool quitting = false;
    // The application outlives the test: its quit is heard only while the
    // test's flag exists.
    QObject hearing;
    steps.push_back({"the full-screen window has the keys",
                     [] {
                         QWidget* shown = fullScreenWindow();
                         return shown != nullptr && shown->parentWidget() == nullptr &&
                                activeOrAsked(fullScreenWindow);
                     },
                     [&quitting, &hearing] {
                         QObject::connect(qApp, &QCoreApplication::aboutToQuit, &hearing,
                                          [&quitting] { quitting = true; });
                         QTest::keyClick(fullScreenWindow()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_TRUE(quitting) << "the run ended without the application's quit";
}

} // namespace
} // namespace quantelo::trading_hot_keys_sim
