// End to end over the demo platform, as the executable runs the terminal:
// the logged-on user opens Account › Change password from the main menu.
// Cancel takes the dialog's whole window away, an error stays within the
// dialog, and a changed password ends the session as the user's own doing:
// the box tells of the change, its OK brings the login window with nothing
// lost to tell, and the new password logs on.

#include "TerminalRunFixture.h"

#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ProgressIndicatorQLButton.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "controls/views/ErrorPopover.h"
#include "login/ChangePasswordViewController.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginViewController.h"
#include "login/PasswordRecoveryViewController.h"
#include "login/TradingPasswordViewController.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/records/WindowObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace quantelo::change_password_sim {
namespace {

using terminal_run::choosable;
using terminal_run::loginForm;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

// The shown window that holds the password dialog, and the dialog.
TabWindowController* dialogWindow() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        // A window without a content panel, or with another panel in it, fails the cast
        // (dynamic_cast of null gives null) and is passed over, so callers get null until the
        // dialog's own window is shown.
        if (dynamic_cast<ChangePasswordViewController*>(window->contentPanel()) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

// Null while no shown window holds the dialog, and also once the dialog itself is hidden, so one
// call serves to wait for its coming and for its going. The steps ask again each time instead of
// keeping the pointer, as Cancel or a changed password may have taken the dialog away in between.
ChangePasswordViewController* shownDialog() {
    TabWindowController* window = dialogWindow();
    auto* dialog =
        window != nullptr ? dynamic_cast<ChangePasswordViewController*>(window->contentPanel()) : nullptr;
    return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

// Found by object name, so another Alert that happens to be open is not taken for it. The logon
// password's change and the trading password's change both show a box of this name; the tests tell
// them apart by its message.
Alert* passwordChangedBox() {
    for (Alert* box : shownWindows<Alert>()) {
        if (box->objectName() == QStringLiteral("ChangePasswordSuccessAlert")) {
            return box;
        }
    }
    return nullptr;
}

// The main window's status line says the session has ended.
bool disconnectedShown() {
    // The label is compared with the text MainWindow itself gives for an empty session, so the
    // wording is not repeated here. Without a main window the result is false, the same as for a
    // session that goes on.
    MainWindow* window = mainWindow();
    return window != nullptr &&
           window->connectionStatusLabel()->text() == MainWindow::connectionStatusText(SessionStatus::empty);
}

// The condition waits until the item can be chosen and the action triggers it. Each looks the item
// up anew, so no pointer into the menu is held from one step to the next.
Step openTheDialog() {
    return {"Account › Change password", [] { return choosable(menuItemTitled("panel.changePassword")); },
            [] { menuItemTitled("panel.changePassword")->trigger(); }};
}

// Types the three texts and sends nothing: the caller clicks Save, after setting a shorter
// time-out if it needs one. Different values for next and confirm bring the dialog's own error
// about the confirmation.
void fill(ChangePasswordViewController& dialog, const char* current, const char* next, const char* confirm) {
    dialog.currentPasswordField->setText(QString::fromLatin1(current));
    dialog.newPasswordField->setText(QString::fromLatin1(next));
    dialog.confirmPasswordField->setText(QString::fromLatin1(confirm));
}

// A user whose trading unlocks with one-time passwords: the Account menu
// offers the change of the trading password, which asks the platform itself.
void addOneTimePasswordUser(nlohmann::ordered_json& json) {
    // A list of name and value pairs becomes one JSON object, added after the users already there.
    // The login and password must stay the ones the tests hand to logOn("otp", "otp"), and
    // tradingPassword the one they type as the current password.
    json["users"].push_back({{"login", "otp"},
                             {"password", "otp"},
                             {"userId", 7},
                             {"tradingPassword", "trade-secret"},
                             {"tradingUnlockLogic", 2}});
}

constexpr const char* kChangeTradingPasswordItem = "MainMenu.Item.Account.ChangeTradingPassword";

// Needs a logon as the user added above. The dialog it opens is a ChangePasswordViewController
// too, so shownDialog(), dialogWindow() and fill() work for it unchanged.
Step openTheTradingPasswordDialog() {
    return {"Account › Change trading password",
            [] { return choosable(menuItemTitled(kChangeTradingPasswordItem)); },
            [] { menuItemTitled(kChangeTradingPasswordItem)->trigger(); }};
}

using ChangePasswordSimulatorTest = terminal_run::TerminalRunFixture;

TEST_F(ChangePasswordSimulatorTest, CancelTakesTheDialogsWholeWindowAndErrorsStayWithinIt) {
    // Declared ahead of the steps, which hold it by reference and run inside runTerminal() below.
    // A QPointer turns null when the window is deleted, so the last step can look at it whether
    // the window was freed or just hidden.
    QPointer<TabWindowController> frame;
    std::vector<Step> steps = logOn();
    steps.push_back(openTheDialog());
    steps.push_back({"the dialog, with a confirmation that differs", [] { return shownDialog() != nullptr; },
                     [&frame] {
                         // Kept now because dialogWindow() finds shown windows: after Cancel it
                         // could no longer tell whether this one stayed behind empty.
                         frame = dialogWindow();
                         ChangePasswordViewController& dialog = *shownDialog();
                         // The two new passwords differ in their last character alone, and the
                         // next test has long-enough-2 accepted when typed twice, so the
                         // difference is the one thing left for Save to object to.
                         fill(dialog, "demo", "long-enough-2", "long-enough-3");
                         dialog.btnSave->click();
                     }});
    steps.push_back(
        {"the error popover", [] { return shownDialog() != nullptr && shownDialog()->showedPopover; },
         [&frame] {
             ChangePasswordViewController& dialog = *shownDialog();
             ASSERT_TRUE(frame);
             // Both rectangles are in screen coordinates, and contains() wants the popover inside
             // as a whole. A window at x 100 and 400 wide covers 100 to 499; a popover at x 450
             // and 60 wide would reach 509 and fail.
             const QRect popover = dialog.showedPopover->frameGeometry();
             const QRect window(frame->mapToGlobal(QPoint(0, 0)), frame->size());
             EXPECT_TRUE(window.contains(popover))
                 << "popover (" << popover.x() << ", " << popover.y() << ", " << popover.width() << " x "
                 << popover.height() << ") outside the dialog (" << window.x() << ", " << window.y() << ", "
                 << window.width() << " x " << window.height() << ")";
             // Checked apart from the window, as a window may itself reach past the screen's edge;
             // the available geometry also leaves out the room taken by task bars and the like.
             EXPECT_TRUE(frame->screen()->availableGeometry().contains(popover));
             // Nor over the buttons the user presses next.
             for (QWidget* button :
                  {static_cast<QWidget*>(dialog.btnCancel), static_cast<QWidget*>(dialog.btnSave)}) {
                 // A button's own position is relative to its parent, so it is mapped to the
                 // screen before it is compared with the popover.
                 const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                 EXPECT_FALSE(at.intersects(popover)) << button->objectName().toStdString();
             }
             EXPECT_EQ(dialog.popoverText(), QStringLiteral("The new password and its confirmation differ"));
             // Cancel is pressed with the popover still open, so the next step also shows that the
             // popover goes along with the dialog.
             dialog.btnCancel->click();
         }});
    steps.push_back({"the dialog gone after Cancel", [] { return shownDialog() == nullptr; },
                     [&frame] {
                         // Either outcome will do: the window deleted, which makes the pointer
                         // null, or kept but hidden.
                         EXPECT_TRUE(!frame || !frame->isVisible()) << "an empty window stayed behind";
                         EXPECT_TRUE(shownWindows<ErrorPopover>().empty());
                         mainWindow()->close();
                     }});
    // Up to here the steps are just a list; they run inside this call, which is why the locals
    // they refer to are still alive. The result is the run's exit code, 0 for an ordinary end.
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The new password passes through the whole run: saved in the dialog, then typed by hand into the
// login form that follows the box, since the steps from logOn() are those of the first logon.
TEST_F(ChangePasswordSimulatorTest, AChangedPasswordLogsOutWithNoLostConnectionAndTheNewOneLogsOn) {
    QPointer<TabWindowController> frame;
    std::vector<Step> steps = logOn();
    steps.push_back(openTheDialog());
    steps.push_back({"the dialog", [] { return shownDialog() != nullptr; },
                     [&frame] {
                         frame = dialogWindow();
                         ChangePasswordViewController& dialog = *shownDialog();
                         fill(dialog, "demo", "long-enough-2", "long-enough-2");
                         dialog.btnSave->click();
                     }});
    // Waits for both signs, as the box and the status line need not change at the same moment;
    // checks made after the first alone could run too early.
    steps.push_back({"the box that tells of the change, the session ended",
                     [] { return passwordChangedBox() != nullptr && disconnectedShown(); },
                     [&frame] {
                         EXPECT_EQ(passwordChangedBox()->message, QStringLiteral("The password was changed"));
                         EXPECT_TRUE(!frame || !frame->isVisible()) << "the dialog's window stayed";
                         // The box comes first: its OK brings the login.
                         EXPECT_EQ(loginForm(), nullptr);
                         passwordChangedBox()->yesButton->click();
                     }});
    steps.push_back({"the login window", [] { return loginForm() != nullptr; },
                     [] {
                         LoginViewController& form = *loginForm();
                         // The login window has two places for a reason, the message view and the
                         // button's error text. Both must be empty, as a session the user ended
                         // leaves nothing to explain.
                         EXPECT_TRUE(form.messageView->isHidden());
                         EXPECT_TRUE(form.loginButton->errorMessage.isEmpty())
                             << form.loginButton->errorMessage.toStdString();
                         form.loginField->setText(QStringLiteral("demo"));
                         form.passwordField->setText(QStringLiteral("long-enough-2"));
                         form.login();
                     }});
    // The login window's going is not enough by itself: the watchlist item must also be choosable
    // again, which shows a main window ready for use behind it.
    steps.push_back({"the main window after the logon with the new password",
                     [] { return loginForm() == nullptr && choosable(menuItemTitled("panel.watchlist")); },
                     [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The dialog's window is titled by the dialog, as the menu named it, and is
// a dialog's: no panel header buttons (links, on top, attach, full screen),
// no minimising and no resizing; only its close control.
TEST_F(ChangePasswordSimulatorTest, TheDialogsWindowIsTitledByItAndOffersNoPanelButtons) {
    std::vector<Step> steps = logOn();
    steps.push_back(openTheDialog());
    steps.push_back({"the dialog's window", [] { return shownDialog() != nullptr; },
                     [] {
                         TabWindowController& frame = *dialogWindow();
                         EXPECT_EQ(frame.windowTitle(), QStringLiteral("Change password"));
                         std::vector<std::string> shownButtons;
                         // findChildren() goes through the whole tree, so the dialog's own Save
                         // and Cancel turn up as well and are left out by the ancestor test. Names
                         // are gathered instead of a count, so a failure tells which button
                         // showed; one without a name still adds an entry.
                         for (const QAbstractButton* button : frame.findChildren<QAbstractButton*>()) {
                             if (button->isVisible() && !shownDialog()->isAncestorOf(button)) {
                                 shownButtons.push_back(button->objectName().toStdString());
                             }
                         }
                         EXPECT_TRUE(shownButtons.empty())
                             << "header buttons: " << testing::PrintToString(shownButtons);
                         EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
                         EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
                         EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowCloseButtonHint));
                         // Equal limits are how a Qt window is held at one size. Left at their
                         // defaults they would be 0 x 0 and 16777215 x 16777215, so the comparison
                         // fails for a window that can be resized.
                         EXPECT_EQ(frame.minimumSize(), frame.maximumSize()) << "the window resizes";
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// A quit with the dialog open: the dialog is not a panel the workspace keeps,
// and it leaves no record without a name in the workspace file.
TEST_F(ChangePasswordSimulatorTest, AQuitWithTheDialogOpenStoresNoNamelessWindow) {
    std::vector<Step> steps = logOn();
    steps.push_back(openTheDialog());
    // The main window is closed with neither Save nor Cancel pressed, so the dialog's window is
    // still open when the run ends.
    steps.push_back({"the dialog", [] { return shownDialog() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    // Read after the run has returned, through a manager of its own, so the entries come from what
    // was stored and not from the state of the run.
    WorkspaceManager manager;
    const WorkspacePtr stored = manager.restore();
    ASSERT_TRUE(stored);
    for (const WindowObjectPtr& entry : stored->opendWindows) {
        // The pointer is tested first, so a null entry counts as a failure instead of being
        // dereferenced.
        EXPECT_TRUE(entry && !entry->contentClassName.empty()) << "a window stored without a name";
    }
}

// The password roads when the platform's answer is silence or a reply with
// nothing in it, as the scenario's reply rules have it: each says so in its
// own window within its time-out, and nothing is taken as done.
enum class Answer { silent, empty };

// GoogleTest finds this by the argument's namespace, so it has to stay beside Answer. Failure
// messages then name the parameter instead of showing its raw value.
void PrintTo(Answer answer, std::ostream* out) { *out << (answer == Answer::silent ? "silent" : "empty"); }

class PasswordRepliesSimulatorTest : public terminal_run::TerminalRunFixture,
                                     public testing::WithParamInterface<Answer> {
protected:
    // The fixture takes its scenario from here: the demo one with the rules below added, so each
    // test runs against a platform that stays silent or answers emptily, as its parameter says.
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) { answerRules(json); });
    }
    static void answerRules(nlohmann::ordered_json& json) {
        // Each request with the message type that answers it. Both recovery steps are answered by
        // the same type. The second half goes unused when the platform is silent.
        const std::pair<const char*, const char*> requests[] = {
            {"changePassword", "changePassword"},
            {"recoveryPassword", "recoveryChangeResp"},
            {"changeRecoveryPassword", "recoveryChangeResp"},
            {"tradingUnlock", "tradingUnlockResponse"},
            {"changeTradingPassword", "changeTradingPassword"},
        };
        for (const auto& [request, answer] : requests) {
            nlohmann::ordered_json rule = {{"request", request}};
            // For changePassword the silent rule is {"request": "changePassword", "replies": []},
            // a match with nothing to send; the empty one is {"request": "changePassword",
            // "reply": {"type": "changePassword"}}, a message without fields.
            if (silent()) {
                rule["replies"] = nlohmann::ordered_json::array();
            } else {
                rule["reply"] = {{"type", answer}};
            }
            json["replies"].push_back(rule);
        }
        // Added for the whole suite, though just the trading password's test logs on as this user;
        // the others keep to users the scenario already has.
        addOneTimePasswordUser(json);
    }
    // GetParam() is valid while a parameterised test is running, so this and answerRules() must
    // not be called outside one.
    static bool silent() { return GetParam() == Answer::silent; }

    // The forms wait this long for an answer (20 s in the terminal).
    static constexpr std::chrono::milliseconds kReplyTimeout{1500};
};

// The shown recovery window, or null.
PasswordRecoveryViewController* recoveryWindow() {
    // Null without a login window, before the recovery has been opened, and after its window is
    // closed or hidden. A recovery window that closes itself therefore leaves the waiting step
    // unfulfilled.
    LoginViewController* form = loginForm();
    return form != nullptr && form->recoveryWindow && form->recoveryWindow->isVisible()
               ? form->recoveryWindow.data()
               : nullptr;
}

TEST_P(PasswordRepliesSimulatorTest, APasswordChangeIsNotTakenAsDone) {
    const QString expected =
        silent() ? QStringLiteral("The server did not answer: the password was not changed")
                 : QStringLiteral("The server refused the change: the password was not changed");
    std::vector<Step> steps = logOn();
    steps.push_back(openTheDialog());
    steps.push_back({"the dialog", [] { return shownDialog() != nullptr; },
                     [] {
                         ChangePasswordViewController& dialog = *shownDialog();
                         // Set before Save, since the wait for the answer begins with the click.
                         // The silent case then takes 1.5 s instead of 20.
                         dialog.replyTimeout = kReplyTimeout;
                         fill(dialog, "demo", "long-enough-2", "long-enough-2");
                         dialog.btnSave->click();
                     }});
    // Any text in the popover ends the wait, so a wrong message fails the comparison below and
    // shows both texts.
    steps.push_back({"the refusal in the dialog",
                     [] { return shownDialog() != nullptr && !shownDialog()->popoverText().isEmpty(); },
                     [&expected] {
                         ChangePasswordViewController& dialog = *shownDialog();
                         EXPECT_EQ(dialog.popoverText(), expected);
                         // The button must have stopped showing progress, or the dialog would
                         // still look busy after the answer was given up.
                         EXPECT_FALSE(dialog.btnSave->isIndicating());
                         EXPECT_EQ(passwordChangedBox(), nullptr) << "told of a change";
                         EXPECT_FALSE(disconnectedShown()) << "logged out as after a change";
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The trading password's change: an answer without a status changed nothing
// the terminal can tell, as for the logon password.
TEST_P(PasswordRepliesSimulatorTest, ATradingPasswordChangeIsNotTakenAsDone) {
    const QString expected =
        silent() ? QStringLiteral("The server did not answer: the password was not changed")
                 : QStringLiteral("The server refused the change: the password was not changed");
    std::vector<Step> steps = logOn("otp", "otp");
    steps.push_back(openTheTradingPasswordDialog());
    steps.push_back({"the dialog", [] { return shownDialog() != nullptr; },
                     [] {
                         ChangePasswordViewController& dialog = *shownDialog();
                         // Both changes use the same dialog class, so the title is what shows that
                         // the menu opened the right one.
                         EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change trading password"));
                         dialog.replyTimeout = kReplyTimeout;
                         fill(dialog, "trade-secret", "trade-secret-2", "trade-secret-2");
                         dialog.btnSave->click();
                     }});
    // A box of success ends the wait too: it is the fault, not a slow answer.
    steps.push_back({"the refusal in the dialog",
                     [] {
                         return passwordChangedBox() != nullptr ||
                                (shownDialog() != nullptr && !shownDialog()->popoverText().isEmpty());
                     },
                     [&expected] {
                         EXPECT_EQ(passwordChangedBox(), nullptr) << "told of a change";
                         // The wait may have ended by the success box with the dialog already
                         // gone, so the dialog is tested here before use and its absence is
                         // reported as a failure.
                         if (ChangePasswordViewController* dialog = shownDialog()) {
                             EXPECT_EQ(dialog->popoverText(), expected);
                             EXPECT_FALSE(dialog->btnSave->isIndicating());
                         } else {
                             ADD_FAILURE() << "the dialog closed as after a change";
                         }
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    // Exactly one: the request did reach the platform, and neither silence nor an empty answer
    // made the terminal send it again.
    EXPECT_EQ(receivedCount(MessageID::changeTradingPassword), std::size_t{1});
}

// Both steps of a recovery from the login window: asking for the key, and
// setting the new password with one (the check box of a key at hand).
TEST_P(PasswordRepliesSimulatorTest, BothStepsOfARecoverySayTheServerDidNotDoIt) {
    const QString expected = silent() ? QStringLiteral("The server did not answer the recovery request")
                                      : QStringLiteral("The server refused the recovery request");
    // There is no logOn() here, as a recovery starts from the login window. With no session and no
    // main window to close, the last step ends the run by QApplication::quit().
    std::vector<Step> steps;
    steps.push_back({"the login window", [] { return loginForm() != nullptr; },
                     [] { loginForm()->openPasswordRecovery(); }});
    steps.push_back({"the recovery window", [] { return recoveryWindow() != nullptr; },
                     [] {
                         PasswordRecoveryViewController& window = *recoveryWindow();
                         window.replyTimeout = kReplyTimeout;
                         window.loginTextField->setText(QStringLiteral("demo"));
                         window.emailTextField->setText(QStringLiteral("demo@example.com"));
                         window.recoverAction();
                         // awaitedStep() is 1 or 2 while that step's answer is outstanding and 0
                         // otherwise. The next step waits for 0, so without this check a request
                         // that was not sent would pass for one already answered.
                         EXPECT_EQ(window.awaitedStep(), 1);
                     }});
    steps.push_back({"the first step's answer",
                     [] { return recoveryWindow() != nullptr && recoveryWindow()->awaitedStep() == 0; },
                     [&expected] {
                         PasswordRecoveryViewController& window = *recoveryWindow();
                         EXPECT_EQ(window.lastMessage(), expected);
                         EXPECT_FALSE(window.checkBox->isChecked()) << "no key was sent";
                         // A key at hand: the second step.
                         window.checkBox->click();
                         ASSERT_TRUE(window.checkBox->isChecked());
                         window.keyTextField->setText(QStringLiteral("DEMO-KEY-7731"));
                         window.newPasswordTextField->setText(QStringLiteral("recovered-1"));
                         window.confirmTextField->setText(QStringLiteral("recovered-1"));
                         window.recoverAction();
                         EXPECT_EQ(window.awaitedStep(), 2);
                     }});
    steps.push_back({"the second step's answer",
                     [] { return recoveryWindow() != nullptr && recoveryWindow()->awaitedStep() == 0; },
                     [&expected] {
                         // The text is the same as after the first step, so it is the count of
                         // changeRecoveryPassword requests below that shows the second step was
                         // sent as well.
                         EXPECT_EQ(recoveryWindow()->lastMessage(), expected);
                         EXPECT_TRUE(recoveryWindow()->isVisible()) << "closed as after a set password";
                         QApplication::quit();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    const std::size_t expectedRequests = 1;
    EXPECT_EQ(receivedCount(MessageID::recoveryPassword), expectedRequests);
    EXPECT_EQ(receivedCount(MessageID::changeRecoveryPassword), expectedRequests);
}

// The "unlock" user's trading password from the footer's lock button.
TEST_P(PasswordRepliesSimulatorTest, TradingStaysLockedAndTheFormSaysWhy) {
    // An answer without the unlock is a refusal of the password.
    const QString expected = silent() ? QStringLiteral("The server did not answer: trading stays locked")
                                      : QStringLiteral("The password is wrong");
    // Walks all widgets below the main window and tests the C++ type of each. Without a main
    // window the list is empty and the result is null, so a step can call this at any time.
    const auto rootView = []() -> RootViewController* {
        MainWindow* window = mainWindow();
        for (QWidget* child : window != nullptr ? window->findChildren<QWidget*>() : QList<QWidget*>()) {
            if (auto* view = dynamic_cast<RootViewController*>(child)) {
                return view;
            }
        }
        return nullptr;
    };
    // Null until the lock button has opened the popover, and again once the popover is gone. It
    // keeps its own copy of rootView, and the steps keep copies of both, so nothing here depends
    // on a local's address.
    const auto form = [rootView]() -> TradingPasswordViewController* {
        RootViewController* view = rootView();
        if (view == nullptr || !view->popoverTradingPassword) {
            return nullptr;
        }
        for (QWidget* child : view->popoverTradingPassword->findChildren<QWidget*>()) {
            if (auto* found = dynamic_cast<TradingPasswordViewController*>(child)) {
                return found;
            }
        }
        return nullptr;
    };
    std::vector<Step> steps = logOn("unlock", "unlock");
    steps.push_back({"the lock button", [rootView] { return rootView() && rootView()->isTradingLocked; },
                     [rootView] { rootView()->tradingPasswordBtn->click(); }});
    steps.push_back({"the trading password's form", [form] { return form() != nullptr; },
                     [form] {
                         TradingPasswordViewController& unlock = *form();
                         unlock.replyTimeout = kReplyTimeout;
                         // The reply rule matches the request alone, so what is typed does not
                         // decide the outcome: the empty answer is told as a wrong password
                         // whatever stands in the field.
                         unlock.passwordField->setText(QStringLiteral("trade-secret"));
                         unlock.unlock();
                     }});
    steps.push_back({"the form's error line", [form] { return form() && !form()->errorLbl->isHidden(); },
                     [form, rootView, &expected] {
                         EXPECT_EQ(form()->errorLbl->text(), expected);
                         // The lock is read from the view again, beside the message, so an error
                         // line shown over trading that had been unlocked would still fail.
                         EXPECT_TRUE(rootView()->isTradingLocked);
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The mirror: an answer with status 0 is the change done. The box says so and
// the session goes on (only the logon password's change ends it).
class TradingPasswordChangeSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            addOneTimePasswordUser(json);
            // Differs from the empty reply above by its fields: changePasswordStatus 0 is all that
            // turns the same message type from a refusal into a change that was made.
            json["replies"].push_back(
                {{"request", "changeTradingPassword"},
                 {"reply", {{"type", "changeTradingPassword"}, {"fields", {{"changePasswordStatus", 0}}}}}});
        });
    }
};

TEST_F(TradingPasswordChangeSimulatorTest, AChangeTheServerTookIsToldAndTheSessionGoesOn) {
    std::vector<Step> steps = logOn("otp", "otp");
    steps.push_back(openTheTradingPasswordDialog());
    steps.push_back({"the dialog", [] { return shownDialog() != nullptr; },
                     [] {
                         fill(*shownDialog(), "trade-secret", "trade-secret-2", "trade-secret-2");
                         shownDialog()->btnSave->click();
                     }});
    steps.push_back({"the box that tells of the change", [] { return passwordChangedBox() != nullptr; },
                     [] {
                         EXPECT_EQ(passwordChangedBox()->message,
                                   QStringLiteral("The trading password was changed"));
                         // The dialog must have gone by the time the box shows, so the user is
                         // left with one thing to answer.
                         EXPECT_EQ(shownDialog(), nullptr) << "the dialog stayed";
                         EXPECT_FALSE(disconnectedShown()) << "logged out as after a logon password's change";
                         passwordChangedBox()->yesButton->click();
                     }});
    // The box has to be gone and the menu usable before the checks, so a logout set off by its OK
    // button would have its chance to show.
    steps.push_back(
        {"the main window, still logged on",
         [] { return passwordChangedBox() == nullptr && choosable(menuItemTitled("panel.watchlist")); },
         [] {
             EXPECT_EQ(loginForm(), nullptr);
             EXPECT_FALSE(disconnectedShown());
             mainWindow()->close();
         }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// Two answers for each of the four tests above make eight runs, named by the suffix, as in
// APasswordChangeIsNotTakenAsDone/Silent.
INSTANTIATE_TEST_SUITE_P(Answers, PasswordRepliesSimulatorTest,
                         testing::Values(Answer::silent, Answer::empty),
                         [](const testing::TestParamInfo<Answer>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // and each must be unique within the suite.
                             return info.param == Answer::silent ? std::string("Silent")
                                                                 : std::string("Empty");
                         });

} // namespace
} // namespace quantelo::change_password_sim
