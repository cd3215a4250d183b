// The trading unlock view: the empty field's error and its recovery while
// typing, Return and keypad Enter unlocking, the lock-status answers, and the
// password sent again after a reconnection only while it is unanswered.

#include "login/TradingPasswordViewController.h"
#include "login/FocusSecureTextField.h"
#include "session/connection/SessionNotification.h"

#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/freedblocks/FreedBlocks.h"
#include "support/freedblocks/LongSecret.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// Stands in for the session: the view asks for the lock state and sends passwords through two
// callbacks that work on this fixture's members. A test plays the server by setting the unlocked
// flag and then posting a notification. The callbacks capture the fixture, so a view must not
// outlive it; each test keeps its view as a local.
class TradingPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        connection.isTradingUnlocked = [this] { return unlocked; };
        connection.requestTradingUnlock = [this](const std::string& password) { sent.push_back(password); };
        closedObserver = observe(center, TradingPasswordViewController::kLockTradingPopoverClosed,
                                 [this](const Notification&) { ++closed; });
    }

    // The tests check the view straight after this call, so they rely on the observers having run
    // by the time it returns.
    void post(const std::string& name) { center->post(Notification(name)); }

    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    PanelContext::Connection connection;
    bool unlocked = false;
    std::vector<std::string> sent;
    int closed = 0;
    ObserverRegistration closedObserver;
};

TEST_F(TradingPasswordTest, AnEmptyFieldIsAnErrorUntilTypedAndKeysUnlock) {
    TradingPasswordViewController view(connection, center);
    view.show();
    view.passwordField->setFocus();
    QTest::keyClick(view.passwordField, Qt::Key_A);
    EXPECT_TRUE(view.errorLbl->isHidden()) << "typing before an attempt shows nothing";
    // Emptied by code after a typed letter, so Return meets a field that was used but holds
    // nothing.
    view.passwordField->clear();
    QTest::keyClick(view.passwordField, Qt::Key_Return);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(view.errorLbl->isHidden());
    EXPECT_EQ(view.errorLbl->text(), "Enter the trading password");
    EXPECT_EQ(view.passwordField->state(), FocusTextFieldState::error);
    // This one key does two jobs: it takes the error away, and it leaves "x" in the field as the
    // password the keypad Enter sends below.
    QTest::keyClick(view.passwordField, Qt::Key_X);
    EXPECT_TRUE(view.errorLbl->isHidden());
    EXPECT_NE(view.passwordField->state(), FocusTextFieldState::error);

    QTest::keyClick(view.passwordField, Qt::Key_Tab);
    EXPECT_TRUE(sent.empty()) << "Tab sends nothing";
    // Tab can move the focus on, so the field takes it back before the next key.
    view.passwordField->setFocus();
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so both need a check.
    QTest::keyClick(view.passwordField, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(sent, std::vector<std::string>{"x"});
    // The first attempt is still unanswered here, and Return sends the password again all the
    // same: two entries.
    QTest::keyClick(view.passwordField, Qt::Key_Return);
    EXPECT_EQ(sent.size(), 2u);
}

// A 500-character trading password typed and sent by Return reaches the
// session whole; no block freed meanwhile holds eight bytes of it.
TEST_F(TradingPasswordTest, TheUnlockFreesNoBlockHoldingTheTypedPassword) {
    const QString password = test::longSecret(500, 3);
    const test::HeldForms forms({password});
    TradingPasswordViewController view(connection, center);
    view.show();
    view.passwordField->setFocus();
    // A hidden or disabled field might not take the keys, and the check on freed blocks would then
    // say nothing about a typed password.
    ASSERT_TRUE(view.passwordField->isVisible() && view.passwordField->isEnabled());
    test::typeKeys(view.passwordField, password);
    // Only the Return key runs under the watch. Blocks freed earlier, while the 500 characters
    // were being typed, are not counted.
    const test::FreedWhile freed =
        test::freedWhile(forms, [&] { QTest::keyClick(view.passwordField, Qt::Key_Return); });
    EXPECT_EQ(sent, std::vector<std::string>{password.toStdString()});
    // With no freed block seen, the count of holding blocks would be zero whatever the view did,
    // so the test is skipped instead of passing without proof.
    if (freed.freed == 0) {
        GTEST_SKIP() << "this build's allocation shows the watch no block";
    }
    EXPECT_EQ(freed.holding, 0u) << "of " << freed.freed << " blocks freed";
}

// The notification carries no result; the outcome follows from the unlocked flag at the time it is
// posted. With the flag false the first answer is a refusal and the closed count stays 0; with it
// true the second closes the popover and the count becomes 1.
TEST_F(TradingPasswordTest, LockStatusClosesOrShowsTheError) {
    TradingPasswordViewController view(connection, center);
    // A new logon while locked shows the error though nothing was sent.
    post(SessionNotification::didLogonUser());
    EXPECT_FALSE(view.errorLbl->isHidden());
    EXPECT_EQ(view.errorLbl->text(), "Enter the trading password");

    view.passwordField->setText("wrong");
    view.unlock();
    post(SessionNotification::tradingLockStatusChanged());
    EXPECT_EQ(view.errorLbl->text(), "The password is wrong");
    EXPECT_EQ(view.passwordField->text(), "wrong") << "the field keeps its text";
    EXPECT_EQ(closed, 0);

    view.passwordField->setText("right");
    view.unlock();
    // The flag must change before the post, since the view reads the state through the callback
    // when the status arrives.
    unlocked = true;
    post(SessionNotification::tradingLockStatusChanged());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(view.isTradingLocked);
}

TEST_F(TradingPasswordTest, AnAttemptNoStatusAnswersSaysSo) {
    TradingPasswordViewController view(connection, center);
    // Shortened before the attempt starts, so the test need not wait for the usual timeout.
    view.replyTimeout = std::chrono::milliseconds(20);
    view.passwordField->setText("secret");
    view.unlock();
    EXPECT_TRUE(view.isWaiting());
    // Waits with the event loop running, so that the timeout can fire, and returns as soon as the
    // view stops waiting. The two seconds, stretched by the patience factor, are only an upper
    // limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isWaiting(); },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    EXPECT_FALSE(view.errorLbl->isHidden());
    EXPECT_EQ(view.errorLbl->text(), "The server did not answer: trading stays locked");
    EXPECT_EQ(view.passwordField->state(), FocusTextFieldState::error);
    post(SessionNotification::endOfReconnect());
    EXPECT_EQ(sent.size(), 1u) << "an attempt given up is not sent again";
}

// The number of sent passwords tells the story: 1 after the unlock, 2 after the reconnection,
// still 2 after a refusal and another reconnection, 3 after a new unlock, and still 3 once the
// view was closed before the last reconnection.
TEST_F(TradingPasswordTest, AReconnectionResendsOnlyAnUnansweredAttempt) {
    TradingPasswordViewController view(connection, center);
    view.passwordField->setText("secret");
    view.unlock();
    post(SessionNotification::endOfReconnect());
    EXPECT_EQ(sent, (std::vector<std::string>{"secret", "secret"})) << "waiting: sent once more";
    EXPECT_TRUE(view.isWaiting());

    // The unlocked flag was never set in this test, so this status counts as a refusal and ends
    // the wait.
    post(SessionNotification::tradingLockStatusChanged()); // refused
    EXPECT_FALSE(view.isWaiting());
    post(SessionNotification::endOfReconnect());
    EXPECT_EQ(sent.size(), 2u) << "a refused password is not sent again";

    // The field still holds its text after the refusal, so this sends the third password and the
    // view waits again.
    view.unlock();
    view.closeBtnAction();
    EXPECT_FALSE(view.isWaiting()) << "closing wipes it";
    post(SessionNotification::endOfReconnect());
    EXPECT_EQ(sent.size(), 3u);
}

} // namespace
} // namespace quantelo
