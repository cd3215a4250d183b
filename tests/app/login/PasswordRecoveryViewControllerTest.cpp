// The recovery window: the recover button per step, the refusals before
// sending, each reply judged by the step whose request it answers, and a set
// password emptying the saved one.

#include "login/PasswordRecoveryViewController.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "login/FocusSecureTextField.h"
#include "login/RecoveryRequest.h"
#include "protocol/ServerInfo.h"

#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/freedblocks/FreedBlocks.h"
#include "support/freedblocks/LongSecret.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::MessageFactory;

// Drives the recovery window against a fake request that records what would be sent and keeps the
// reply callback, so that a test decides when, in which order and how often an answer arrives. The
// fixture's window() wires the services: a recover action that passes the window's own checks adds
// one fake to the requests list, and a test answers it by calling its reply with a message from
// recoveryAnswer(). The emptied counter tells whether the saved password was dropped. The tests
// look at the sent lines, the last message and the fields to see how each answer was taken.
class FakeRecovery final : public RecoveryRequest {
public:
    bool recover(const std::string& login, const std::string& email, const ServerInfo&,
                 Reply given) override {
        sent.push_back("recover " + login + " " + email);
        // Kept and not called, so the window stays waiting until the test answers; the callback is
        // not cleared, so it can also be called twice.
        reply = std::move(given);
        return true;
    }
    bool change(const std::string& key, const std::string& login, const std::string& password,
                const ServerInfo&, Reply given) override {
        // Made in one block: a block freed on the way would hold the secrets.
        std::string line;
        // The 9 covers "change " with its space and the two separating spaces. For KEY, demo and
        // new-pass that is 3 + 4 + 8 + 9 = 24, the exact length of the line, so no append has to
        // move to a larger block.
        line.reserve(key.size() + login.size() + password.size() + 9);
        line.append("change ").append(key).append(" ").append(login).append(" ").append(password);
        // Moved, since a copy would leave a second block with the secrets to be freed on return.
        sent.push_back(std::move(line));
        reply = std::move(given);
        return true;
    }
    std::vector<std::string> sent;
    Reply reply;
};

// A field goes into the message only when its argument is given, so recoveryAnswer(3) is a status
// 3 without a length and recoveryAnswer(std::nullopt) is an answer without a status.
std::shared_ptr<Message> recoveryAnswer(std::optional<std::int8_t> status,
                                        std::optional<std::int32_t> min = {},
                                        std::optional<std::string> text = {}) {
    // Answers to both steps carry this one message ID, so the message alone does not tell which
    // step it belongs to.
    MessageFactory answer(MessageID::recoveryChangeResp);
    if (status) {
        answer.int8(FieldID::changePasswordStatus, *status);
    }
    if (min) {
        answer.int32(FieldID::minPasswordLength, *min);
    }
    if (text) {
        answer.text(FieldID::text, *text);
    }
    return answer.build();
}

class PasswordRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { test::testApplication(); }

    // The services capture the fixture, so a window must not outlive it; the tests hold theirs in
    // local variables. Passing false gives a connection without TLS.
    std::unique_ptr<PasswordRecoveryViewController> window(bool tls = true) {
        PasswordRecoveryServices services;
        services.activeLogin = [] { return std::optional<std::string>("demo"); };
        services.selectedConnection = [tls]() -> std::optional<ServerSetting> {
            return ServerSetting("a", "Demo", "trade.example:5001", tls, "", "", tls, std::nullopt);
        };
        services.makeRequest = [this] {
            // The list shares ownership, so a test can still answer a request that the window has
            // since replaced.
            requests.push_back(std::make_shared<FakeRecovery>());
            return requests.back();
        };
        services.emptySavedPassword = [this] { ++emptied; };
        return std::make_unique<PasswordRecoveryViewController>(std::move(services));
    }

    // Fills the second step without pressing the button; the caller starts the action itself.
    static void stepTwo(PasswordRecoveryViewController& view, const QString& key, const QString& next,
                        const QString& confirm) {
        view.checkBox->setChecked(true);
        view.keyTextField->setText(key);
        view.newPasswordTextField->setText(next);
        view.confirmTextField->setText(confirm);
    }

    std::vector<std::shared_ptr<FakeRecovery>> requests;
    int emptied = 0;
};

TEST_F(PasswordRecoveryTest, TheRecoverButtonFollowsTheStepsFields) {
    auto view = window();
    EXPECT_EQ(view->loginTextField->text(), "demo");
    EXPECT_FALSE(view->recoverButton->isEnabled());
    view->emailTextField->setText(" ");
    EXPECT_TRUE(view->recoverButton->isEnabled()) << "blanks count as text";
    view->loginTextField->clear();
    EXPECT_FALSE(view->recoverButton->isEnabled());
    view->loginTextField->setText("demo");
    view->checkBox->setChecked(true);
    // The e-mail field still has its text, but the second step goes by its own fields, which are
    // empty so far.
    EXPECT_FALSE(view->recoverButton->isEnabled());
    EXPECT_FALSE(view->emailTextField->isEnabled());
    EXPECT_EQ(view->emailTextField->text(), " ") << "a disabled field keeps its text";
    stepTwo(*view, "KEY", "new-pass", "new-pass");
    EXPECT_TRUE(view->recoverButton->isEnabled());
    EXPECT_EQ(view->recoverButton->text(), "Change");
}

// Each row gets a fresh window, sends one request from its step and answers it with a reply that
// is no success. The output flag tells whether the row also expects a line in outputLines().
TEST_F(PasswordRecoveryTest, RepliesAreJudgedByTheirStep) {
    struct Case {
        const char* name;
        int step;
        std::shared_ptr<Message> answer;
        QString message;
        bool output;
    };
    const Case cases[] = {
        {"3 with 8", 2, recoveryAnswer(3, 8), "The password needs at least 8 characters", false},
        {"3 without its length", 2, recoveryAnswer(3),
         "The new password does not meet the server's password rules", false},
        {"10 with the e-mail", 1, recoveryAnswer(10),
         "The e-mail address demo@example.org does not belong to this user", false},
        {"77 as 8", 2, recoveryAnswer(77), "The recovery key is wrong", false},
        {"28 a line and a refusal", 1, recoveryAnswer(28), "The server refused the recovery request", true},
        {"no status is no success", 2, recoveryAnswer(std::nullopt),
         "The server refused the recovery request", false},
        {"no status, the server's text", 1, recoveryAnswer(std::nullopt, {}, "Unknown e-mail address"),
         "Unknown e-mail address", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that requests[0] is this row's request. The emptied counter is not reset,
        // because no row may raise it.
        requests.clear();
        auto view = window();
        view->emailTextField->setText("demo@example.org");
        if (c.step == 2) {
            stepTwo(*view, "KEY", "new-pass", "new-pass");
        }
        view->recoverAction();
        ASSERT_EQ(requests.size(), 1u);
        requests[0]->reply(c.answer);
        EXPECT_EQ(view->lastMessage(), c.message);
        EXPECT_EQ(!view->outputLines().empty(), c.output);
        EXPECT_EQ(emptied, 0);
        // A refused change keeps the typed password for another try. In step one nothing was typed
        // there, so the field is empty only then.
        EXPECT_EQ(view->newPasswordTextField->text().isEmpty(), c.step == 1);
    }
}

TEST_F(PasswordRecoveryTest, ALateStepOneReplyStaysStepOneAndStepTwoSuccessEmptiesAndCloses) {
    auto view = window();
    view->show();
    view->emailTextField->setText("demo@example.org");
    view->recoverAction();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->sent[0], "recover demo demo@example.org");
    // The user moves on before the key arrives.
    stepTwo(*view, "KEY", "new-pass", "new-pass");
    // The box is already checked, yet this answers the first request: status 0 here means that a
    // key was sent, not that a password was set.
    requests[0]->reply(recoveryAnswer(0));
    EXPECT_EQ(view->lastMessage(), "A recovery key was sent to your e-mail address");
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->newPasswordTextField->text(), "new-pass") << "nothing was set: the saved password stays";
    EXPECT_EQ(emptied, 0);

    view->recoverAction();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1]->sent[0], "change KEY demo new-pass");
    // The same status 0, now answering a change request, empties the saved password and both
    // fields and closes the window.
    requests[1]->reply(recoveryAnswer(0));
    EXPECT_EQ(view->lastMessage(), "The password was changed");
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(view->newPasswordTextField->text().isEmpty());
    EXPECT_TRUE(view->confirmTextField->text().isEmpty());
    EXPECT_FALSE(view->isVisible());
}

// Only the last request's first answer counts, and a request that no answer
// ends in time says so.
TEST_F(PasswordRecoveryTest, ARequestTakesOneAnswerAndSaysWhenNoneCame) {
    auto view = window();
    view->show();
    // Set before the first action, and short so that the unanswered request below ends quickly.
    view->replyTimeout = std::chrono::milliseconds(20);
    view->emailTextField->setText("demo@example.org");
    view->recoverAction();
    view->recoverAction();
    ASSERT_EQ(requests.size(), 2u);
    // A success that counted would take the window to step two, so the unchecked box shows that it
    // was ignored, and the step still awaited shows that it did not end the wait for the second
    // request.
    requests[0]->reply(recoveryAnswer(0));
    EXPECT_FALSE(view->checkBox->isChecked()) << "the first request was replaced";
    EXPECT_EQ(view->awaitedStep(), 1);
    requests[1]->reply(recoveryAnswer(11));
    EXPECT_EQ(view->lastMessage(), "The login is unknown");
    requests[1]->reply(recoveryAnswer(0));
    EXPECT_FALSE(view->checkBox->isChecked()) << "a repeated answer changes nothing";
    EXPECT_EQ(view->lastMessage(), "The login is unknown");

    view->recoverAction();
    ASSERT_EQ(requests.size(), 3u);
    // Waiting runs the event loop, which lets the time-out fire; awaitedStep() going back to 0
    // marks the end of the request. The 2000 ms are only an upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->awaitedStep() == 0; },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    EXPECT_EQ(view->lastMessage(), "The server did not answer the recovery request");
    requests[2]->reply(recoveryAnswer(0));
    EXPECT_FALSE(view->checkBox->isChecked()) << "an answer after the time-out counts for nothing";
}

// The recovery key and the new password, 500 characters each, typed and
// sent by the Change button: the request takes them whole, and no block
// freed on the way holds eight bytes of either.
TEST_F(PasswordRecoveryTest, TheChangeFreesNoBlockHoldingTheTypedKeyOrPassword) {
    const QString key = test::longSecret(500, 8);
    const QString next = test::longSecret(500, 9);
    // Prepared before the watch starts, so that this setup is not part of what is measured.
    const test::HeldForms forms({key, next});
    auto view = window();
    view->show();
    view->checkBox->setChecked(true);
    for (const auto& [field, typed] : {std::pair<QLineEdit*, QString>{view->keyTextField, key},
                                       std::pair<QLineEdit*, QString>{view->newPasswordTextField, next},
                                       std::pair<QLineEdit*, QString>{view->confirmTextField, next}}) {
        ASSERT_TRUE(field->isVisible() && field->isEnabled());
        field->setFocus();
        // Entered key by key, as a user would, and not through setText().
        test::typeKeys(field, typed);
    }
    ASSERT_TRUE(view->recoverButton->isVisible() && view->recoverButton->isEnabled());
    // Only the click is watched: blocks freed while typing, or by the comparison further down that
    // builds the line again, do not count.
    const test::FreedWhile freed =
        test::freedWhile(forms, [&] { QTest::mouseClick(view->recoverButton, Qt::LeftButton); });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->sent,
              std::vector<std::string>{"change " + key.toStdString() + " demo " + next.toStdString()});
    // With no freed block seen, a count of zero holding blocks would prove nothing, so the test is
    // skipped and does not pass.
    if (freed.freed == 0) {
        GTEST_SKIP() << "this build's allocation shows the watch no block";
    }
    EXPECT_EQ(freed.holding, 0u) << "of " << freed.freed << " blocks freed";
}

TEST_F(PasswordRecoveryTest, UnequalPasswordsOrNoTlsSendNothing) {
    {
        auto view = window();
        // The two differ only in the case of the last letter, so the comparison has to be exact.
        stepTwo(*view, "KEY", "new-pass", "new-pasS");
        view->recoverAction();
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(view->lastMessage(), "The new password and its confirmation differ");
    }
    {
        auto view = window(false);
        // With the login and the e-mail filled in, the missing encryption is the one reason left
        // to refuse.
        view->emailTextField->setText("demo@example.org");
        view->recoverAction();
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(view->lastMessage(),
                  "This connection is not encrypted: the terminal does not log in over it.");
    }
}

} // namespace
} // namespace quantelo
