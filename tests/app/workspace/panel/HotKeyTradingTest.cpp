// The trading hot keys as a panel runs them: what each needs, when it asks,
// and one action per press.

#include "account/AlertManager.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertEnvironment.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/buttons/QLButton.h"
#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/FSViewController.h"

#include "support/TestPaths.h"

#include "../PanelTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace quantelo {
namespace {

using test::PanelSession;
using test::ProbePanel;

// Keeps the question open until the test answers it; records the messages.
class DeferredPresenter : public ConfirmationPresenter {
public:
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string& messageKey,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()> onCancel, bool, QWidget*) override {
        // The text is recorded as it arrives, which may be a key such as
        // panel.bulk.cancelAllOrders or a finished sentence with names in it.
        questions.push_back(messageKey);
        // Both callbacks survive being called and stay until the next question replaces them. That
        // lets a test answer twice, but it also means a stale answer can still be called after its
        // question is over.
        yes = std::move(onConfirm);
        no = std::move(onCancel);
        return nullptr;
    }
    void showInformation(const std::string& messageKey, QWidget*) override { messages.push_back(messageKey); }

    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::function<void()> yes;
    std::function<void()> no;
};

// A depth-like panel that places through the base's trading rules.
class PlacingPanel : public ProbePanel {
public:
    using ProbePanel::ProbePanel;
    // Takes one action for itself and leaves the rest to the base, so the shared trading rules can
    // be tried with an action whose effect is a plain counter.
    bool performHotKeyAction(HotKeyAction action, std::optional<std::int64_t> value) override {
        if (action != HotKeyAction::placeBuyOrderAmountPosition) {
            return ProbePanel::performHotKeyAction(action, value);
        }
        // The closure runs at once or after Yes, as the placement setting says, and not at all
        // while another question is open. The method still returns true then, so the key counts as
        // taken even though nothing was placed.
        runTradingAction(action, "buy?", [this] { ++placed; });
        return true;
    }
    int placed = 0;
};

// A panel of the chart's kind, for the chart group's full-screen key.
class ChartKindPanel : public ProbePanel {
public:
    using ProbePanel::ProbePanel;
    // The name decides which group of hot keys applies to the panel, which is how a probe gets the
    // chart's keys.
    std::optional<std::string> hotKeyRegistryName() const override { return "ChartPanelViewController"; }
};

// Goes through a real QKeyEvent, so the conversion to KeyPress, including its auto-repeat flag, is
// exercised as well.
KeyPress press(int qtKey, Qt::KeyboardModifiers modifiers, bool repeat = false) {
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, 0, 0, 0, QString(), repeat);
    return KeyPress::fromEvent(event);
}

const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
// The trading keys' modifiers: close all positions is on Shift+Meta, apart
// from the preferences on Shift+Ctrl+P; the others on Shift+Ctrl.
Qt::KeyboardModifiers tradingModifiers(int qtKey) {
    return qtKey == Qt::Key_P ? Qt::ShiftModifier | Qt::MetaModifier : shiftCtrl;
}

class HotKeyTradingTest : public ::testing::Test {
protected:
    // Panels are built from this context, so the manager and the presenter have to be in it before
    // a test creates one. Account 1 is the one the tests select.
    HotKeyTradingTest() {
        session.context.hotKeys = hotKeys;
        // The presenter is a member of the fixture, so the shared pointer must not delete it.
        session.context.confirmations =
            std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {});
        session.addAccount(1, true);
    }

    // Declared ahead of the session, so the folders exist before it is built and outlast it.
    test::WorkspaceFolders folders;
    PanelSession session;
    std::shared_ptr<HotKeyManager> hotKeys = std::make_shared<HotKeyManager>();
    DeferredPresenter presenter;
};

TEST_F(HotKeyTradingTest, TradingKeysAskAsTheSettingsSayAndRefuseWithoutWhatTheyNeed) {
    // none marks the rows in which no question is expected, so there is nothing to answer.
    enum class Answer { none, yes, no };
    struct Case {
        const char* what;
        int qtKey;     // with Shift+Control
        bool symbol;   // the panel has an instrument
        bool loggedIn; // a main account
        bool confirm;  // the confirmation setting of the action
        Answer answer;
        std::vector<std::string> calls;
        std::size_t questions;
        std::vector<std::string> messages;
    };
    // The calls are compared in order: the CLX row requires the positions to be closed before the
    // orders are cancelled, and swapping the two would fail it.
    const Case cases[] = {
        {"cancel all, asked, Yes", Qt::Key_O, true, true, true, Answer::yes, {"cancelOrders(all)"}, 1, {}},
        {"cancel all, asked, No", Qt::Key_O, true, true, true, Answer::no, {}, 1, {}},
        {"cancel all, setting off: at once",
         Qt::Key_O,
         true,
         true,
         false,
         Answer::none,
         {"cancelOrders(all)"},
         0,
         {}},
        {"close all, setting off: at once",
         Qt::Key_P,
         true,
         true,
         false,
         Answer::none,
         {"closePositions(all)"},
         0,
         {}},
        {"CLX, asked, Yes",
         Qt::Key_X,
         true,
         true,
         true,
         Answer::yes,
         {"closePositions(all)", "cancelOrders(filter)"},
         1,
         {}},
        {"cancel all, not logged in",
         Qt::Key_O,
         true,
         false,
         true,
         Answer::none,
         {},
         0,
         {HotKeyTradingPolicy::noAccountKey}},
        {"cancel last, no instrument",
         Qt::Key_1,
         false,
         true,
         true,
         Answer::none,
         {},
         0,
         {HotKeyTradingPolicy::noInstrumentKey}},
        {"cancel last, setting off", Qt::Key_1, true, true, false, Answer::none, {"cancelLastOrder"}, 0, {}},
    };
    // Session, presenter and manager are shared by the rows, so the recorders are emptied first
    // and each row starts from its own settings.
    for (const Case& c : cases) {
        session.orders->calls.clear();
        presenter.questions.clear();
        presenter.messages.clear();
        // Being logged out is modelled as having no main account. The other branch has to set it
        // again, because the row after the logged-out one needs the account back.
        if (!c.loggedIn) {
            session.cache().setMainUsersAccount(nullptr);
        } else {
            session.cache().setMainUsersAccount(
                session.cache().accountsDictionary.valueForKey(1).value_or(nullptr));
        }
        // Both settings get the same value here, so this table cannot tell which of them an action
        // reads; the next test separates them.
        session.context.settings->confirmOrderCancelation = c.confirm;
        session.context.settings->confirmPositionClosing = c.confirm;
        ProbePanel panel(session.context);
        panel.selectedAccountID = 1;
        // Without a symbol the panel has no instrument, which cancel last refuses with a message.
        // Having the account does not make up for it.
        panel.setSelectedSymbolID(c.symbol ? std::optional(PanelSession::symbol(1)) : std::nullopt);

        // True is expected in the refused rows too: a refusal uses up the key, and the message
        // tells the user why nothing happened.
        EXPECT_TRUE(hotKeys->handleKeyDown(press(c.qtKey, tradingModifiers(c.qtKey)), &panel)) << c.what;
        if (c.answer == Answer::yes) {
            // Called just in the rows that expect a question. In the others the stored callback
            // would be missing or left over from an earlier row.
            presenter.yes();
            presenter.yes(); // a second Yes sends nothing more
        } else if (c.answer == Answer::no) {
            presenter.no();
        }
        EXPECT_EQ(session.orders->calls, c.calls) << c.what;
        EXPECT_EQ(presenter.questions.size(), c.questions) << c.what;
        EXPECT_EQ(presenter.messages, c.messages) << c.what;
        // Whether answered by Yes or No, or never asked, the policy must be idle again. If it
        // still counted as asking, the next row's key would be swallowed.
        EXPECT_FALSE(hotKeys->tradingPolicy().isAsking()) << c.what;
    }
}

TEST_F(HotKeyTradingTest, EachBulkKeyAsksByItsOwnConfirmationSetting) {
    struct Case {
        const char* what;
        int qtKey; // with Shift+Control
        bool confirmCancel;
        bool confirmClose;
        bool asked;
    };
    // CLX both closes and cancels, so either setting is enough to make it ask: cancel on and close
    // off asks, and it goes at once just when both are off. The other two keys follow their own
    // setting and ignore the other.
    const Case cases[] = {
        {"close all, only cancelling confirmed", Qt::Key_P, true, false, false},
        {"close all, only closing confirmed", Qt::Key_P, false, true, true},
        {"cancel all, only cancelling confirmed", Qt::Key_O, true, false, true},
        {"cancel all, only closing confirmed", Qt::Key_O, false, true, false},
        {"CLX, only cancelling confirmed", Qt::Key_X, true, false, true},
        {"CLX, only closing confirmed", Qt::Key_X, false, true, true},
        {"CLX, neither confirmed", Qt::Key_X, false, false, false},
    };
    for (const Case& c : cases) {
        session.orders->calls.clear();
        presenter.questions.clear();
        session.context.settings->confirmOrderCancelation = c.confirmCancel;
        session.context.settings->confirmPositionClosing = c.confirmClose;
        ProbePanel panel(session.context);
        panel.selectedAccountID = 1;
        panel.setSelectedSymbolID(PanelSession::symbol(1));
        EXPECT_TRUE(hotKeys->handleKeyDown(press(c.qtKey, tradingModifiers(c.qtKey)), &panel)) << c.what;
        EXPECT_EQ(presenter.questions.size(), c.asked ? 1U : 0U) << c.what;
        // Empty and asked must agree: a question holds the calls back until it is answered, and
        // without one they have already been made by now.
        EXPECT_EQ(session.orders->calls.empty(), c.asked) << c.what << ": sent at once when not asked";
        if (c.asked) {
            // Frees the policy for the next row. An open question would swallow that row's key,
            // and its count would stay at 0.
            presenter.no();
        }
    }
}

TEST_F(HotKeyTradingTest, OnePressOneAction) {
    session.context.settings->confirmOrderCancelation = true;
    ProbePanel panel(session.context);
    // A second panel on the same context shares the hot-key manager, which is what lets one
    // panel's open question block the other.
    PlacingPanel depth(session.context);
    depth.selectedAccountID = 1;
    depth.setSelectedSymbolID(PanelSession::symbol(1));

    EXPECT_FALSE(hotKeys->handleKeyDown(press(Qt::Key_O, shiftCtrl, true), &panel)) << "auto-repeat";
    EXPECT_TRUE(presenter.questions.empty());

    EXPECT_TRUE(hotKeys->handleKeyDown(press(Qt::Key_O, shiftCtrl), &panel));
    ASSERT_EQ(presenter.questions.size(), 1u);
    EXPECT_EQ(presenter.questions.front(), "panel.bulk.cancelAllOrders");
    // While the question is open, trading and other hot keys do nothing, in
    // any panel, and reach no shortcut.
    EXPECT_TRUE(hotKeys->handleKeyDown(press(Qt::Key_O, shiftCtrl), &panel));
    // A different action is dropped as well, not queued: after Yes the recorded calls hold the
    // first cancel alone.
    EXPECT_TRUE(hotKeys->handleKeyDown(press(Qt::Key_X, shiftCtrl), &panel));
    // This bypasses the key manager and calls the panel directly, so the block has to sit in the
    // trading rules themselves and not just in key handling.
    EXPECT_TRUE(depth.performHotKeyAction(HotKeyAction::placeBuyOrderAmountPosition, -1));
    EXPECT_EQ(presenter.questions.size(), 1u);
    EXPECT_EQ(depth.placed, 0);
    presenter.yes();
    EXPECT_EQ(session.orders->calls, std::vector<std::string>{"cancelOrders(all)"});

    // A placing action asks under the placement setting; Yes sends one order.
    session.context.settings->confirmOrderPlacement = true;
    EXPECT_TRUE(depth.performHotKeyAction(HotKeyAction::placeBuyOrderAmountPosition, -1));
    EXPECT_EQ(presenter.questions.back(), "buy?");
    // The first Yes places and the second finds the question already answered, so the count stays
    // at 1.
    presenter.yes();
    presenter.yes();
    EXPECT_EQ(depth.placed, 1);
    session.context.settings->confirmOrderPlacement = false;
    EXPECT_TRUE(depth.performHotKeyAction(HotKeyAction::placeBuyOrderAmountPosition, -1));
    // One placement came from the Yes and one from the press with the setting off. The questions
    // stay at two, the cancel and the first buy.
    EXPECT_EQ(depth.placed, 2);
    EXPECT_EQ(presenter.questions.size(), 2u);
}

// The run's boxes open over the main window unless the one that asks names
// its own window.
class MainWindowEnvironment final : public AlertEnvironment {
public:
    // The window is held through a QPointer, so if it is destroyed first the default presenter
    // becomes null instead of dangling.
    explicit MainWindowEnvironment(QWidget& main) : main_(&main) {}
    void playSound(AlertSound) override {}
    void writeDoNotShowAgain(const std::string&, bool) override {}
    QWidget* defaultPresenter() override { return main_; }

private:
    QPointer<QWidget> main_;
};

// The question a trading key asks and the refusal of one that lacks its
// instrument come up over the window of the panel the key was pressed in, as
// the run's AlertManager shows them, not over the main window behind it.
TEST_F(HotKeyTradingTest, TheKeysBoxesOpenOverThePanelsWindow) {
    QMainWindow main;
    // The main window covers the area in which the panel is shown later, so it is a plausible but
    // wrong place for the box.
    main.setGeometry(0, 0, 900, 600);
    main.show();
    const auto alerts = std::make_shared<AlertManager>(std::make_shared<MainWindowEnvironment>(main));
    // Replaces the fixture's recording presenter before the panels copy the setup, so that real
    // alert boxes come up.
    session.context.confirmations = alerts;
    session.context.settings->confirmOrderCancelation = true;
    struct Case {
        const char* what;
        int qtKey; // with Shift+Control
        bool symbol;
        AlertStyle style;
    };
    for (const Case& c : {Case{"cancel all asks", Qt::Key_O, true, AlertStyle::confirmationStyle},
                          Case{"cancel last refuses", Qt::Key_1, false, AlertStyle::infoStyle}}) {
        SCOPED_TRACE(c.what);
        // The panel has no parent, so it is its own window and can be told apart from the main
        // one.
        ProbePanel panel(session.context);
        panel.selectedAccountID = 1;
        panel.setSelectedSymbolID(c.symbol ? std::optional(PanelSession::symbol(1)) : std::nullopt);
        panel.setGeometry(200, 150, 400, 300);
        panel.show();
        QPointer<QWidget> shownOver;
        // Starts empty, so if no box is found the comparison with the expected style fails instead
        // of matching by chance.
        std::optional<AlertStyle> shownStyle;
        // The box is modal: it is looked at, then closed, from the event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<Alert*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no box on screen";
                return;
            }
            shownOver = box->presentingWindow();
            shownStyle = box->style();
            // Closes the box without choosing Yes. Leaving it open would keep the key handling
            // below from returning.
            box->done(0);
        });
        EXPECT_TRUE(hotKeys->handleKeyDown(press(c.qtKey, tradingModifiers(c.qtKey)), &panel));
        EXPECT_EQ(shownStyle, c.style);
        EXPECT_EQ(shownOver.data(), panel.window());
        EXPECT_NE(shownOver.data(), &main);
        EXPECT_TRUE(session.orders->calls.empty()) << "a closed box sends nothing";
        // Closing the box has to end the question just as No does, or later trading keys would
        // stay blocked.
        EXPECT_FALSE(hotKeys->tradingPolicy().isAsking());
    }
}

TEST_F(HotKeyTradingTest, TheQuestionNamesTheAccountAndInstrument) {
    // The question is built from the application's own texts, so their location has to be set
    // before the panel asks.
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    ProbePanel panel(session.context);
    panel.setSelectedAccount(session.cache().accountsDictionary.valueForKey(1).value_or(nullptr));
    // Symbol 2 rather than the 1 used elsewhere, so a question that named a fixed first instrument
    // would fail.
    panel.setSelectedSymbolID(PanelSession::symbol(2));
    // Called on the panel directly, which shows that the names are filled in without the hot-key
    // manager taking part.
    panel.cancelAllOrdersForSelectedSymbol();
    ASSERT_EQ(presenter.questions.size(), 1u);
    const std::string& question = presenter.questions.front();
    EXPECT_NE(question.find(panel.selectedAccount()->displayName()), std::string::npos) << question;
    EXPECT_NE(question.find(session.symbolInfo(2)->name()), std::string::npos) << question;
    // A leftover %@ would mean that the text has more slots than the names put into it.
    EXPECT_EQ(question.find("%@"), std::string::npos) << question;
}

TEST_F(HotKeyTradingTest, TheBaseAnswersItsTwelveActions) {
    ProbePanel panel(session.context);
    // The panel has no instrument selected, yet these must return true: the result says that the
    // action belongs to the panel, not that it did anything.
    const HotKeyAction answered[] = {
        HotKeyAction::showInstrumentLookup,
        HotKeyAction::showSearch,
        HotKeyAction::cancelAllOrdersImmediatly,
        HotKeyAction::closeAllPositionsImmediatly,
        HotKeyAction::clxAllImmediatly,
        HotKeyAction::cancelLastOrder,
        HotKeyAction::cancelAllOrdersForSelectedSymbol,
        HotKeyAction::cancelLastPriceBuyOrders,
        HotKeyAction::cancelLastPriceSellOrders,
    };
    for (const HotKeyAction action : answered) {
        // An earlier action may have left its question open, so it is declined before the next one
        // runs. The test for null matters because calling an empty std::function throws, and none
        // is stored until the first question.
        if (presenter.no) {
            presenter.no();
        }
        EXPECT_TRUE(panel.performHotKeyAction(action, -1)) << hotKeyActionName(action);
    }
    // These are refused by the base, which leaves them to panels of a particular kind;
    // PlacingPanel above takes the last of them.
    for (const HotKeyAction action : {HotKeyAction::zoomIn, HotKeyAction::closeSelectedAction,
                                      HotKeyAction::placeBuyOrderAmountPosition}) {
        EXPECT_FALSE(panel.performHotKeyAction(action, -1)) << hotKeyActionName(action);
    }
}

TEST_F(HotKeyTradingTest, TheFullScreenWindowSendsThePanelsHotKeys) {
    // With the setting off the key sends its cancel at once, so the calls can be checked straight
    // after the event.
    session.context.settings->confirmOrderCancelation = false;
    QWidget main;
    auto* layout = new QVBoxLayout(&main);
    auto* panel = new ChartKindPanel(session.context);
    layout->addWidget(panel);
    // Keys are sent to this child and not to the panel, so they have to find their way from the
    // focused widget up to the panel's hot keys.
    auto* button = new QPushButton(panel);
    main.show();
    panel->toFullscreen();
    ASSERT_NE(panel->fullScreenController(), nullptr);
    ASSERT_NE(panel->fullScreenController()->window(), nullptr);

    // Each press its own time, as the system stamps them.
    QKeyEvent cancelAll(QEvent::KeyPress, Qt::Key_O, shiftCtrl);
    cancelAll.setTimestamp(1);
    QCoreApplication::sendEvent(button, &cancelAll);
    EXPECT_EQ(session.orders->calls, std::vector<std::string>{"cancelOrders(all)"});
    // The final argument marks the event as auto-repeat. Its own timestamp keeps it from passing
    // as the first press delivered again, so it is the repeat flag that has to stop it.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_O, shiftCtrl, QString(), true);
    held.setTimestamp(2);
    QCoreApplication::sendEvent(button, &held);
    EXPECT_EQ(session.orders->calls.size(), 1u) << "a held key";

    // The full-screen hot key leaves full screen instead of entering it again.
    QKeyEvent fullScreen(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier);
    fullScreen.setTimestamp(3);
    QCoreApplication::sendEvent(button, &fullScreen);
    // Closing may finish through posted events, so these run before the window and the parent are
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(panel->fullScreenController()->window(), nullptr);
    // Back under the main window, which is where the layout placed the panel at the start.
    EXPECT_EQ(panel->parentWidget(), &main);
}

} // namespace
} // namespace quantelo
