// The password dialog: the checks before sending, each answer shown at its
// field, the verification box, success in both modes, and the change made
// before a logon over a channel of its own (TLS only).

#include "login/ChangePasswordViewController.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/ProgressIndicatorQLButton.h"
#include "login/PasswordChangeChannel.h"
#include "messages/ReplyMessages.h"
#include "protocol/ServerInfo.h"
#include "session/connection/SessionNotification.h"
#include "workspace/PanelContext.h"

#include "session/Session.h"
#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "support/freedblocks/FreedBlocks.h"
#include "support/freedblocks/LongSecret.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::MessageFactory;

// Records what would go over the wire; the test answers through the handlers.
class FakeChannel final : public PasswordChangeChannel {
public:
    // Keeps each request and host in order, but only the handlers given last: a test that answers
    // through `handlers` answers the latest request. Nothing is answered by itself, so the test
    // decides when a reply comes, or that none does.
    bool send(const ServerInfo& server, std::shared_ptr<Message> request, Handlers given) override {
        hosts.push_back(server.host().value_or(""));
        requests.push_back(std::move(request));
        handlers = std::move(given);
        return connects;
    }
    // Only counts. The handlers stay usable after a close, which lets a test deliver an answer
    // that comes too late.
    void close() override { ++closes; }

    bool connects = true;
    std::vector<std::string> hosts;
    std::vector<std::shared_ptr<Message>> requests;
    Handlers handlers;
    int closes = 0;
};

// Leaves out each field that is not given, so a test can build incomplete answers: changeAnswer(3,
// 8) carries status 3 and the minimum length 8, changeAnswer(std::nullopt) carries no status at
// all.
std::shared_ptr<Message> changeAnswer(std::optional<std::int8_t> status, std::optional<std::int32_t> min = {},
                                      std::optional<std::string> text = {}) {
    MessageFactory reply(MessageID::changePassword);
    if (status) {
        reply.int8(FieldID::changePasswordStatus, *status);
    }
    if (min) {
        reply.int32(FieldID::minPasswordLength, *min);
    }
    if (text) {
        reply.text(FieldID::text, *text);
    }
    return reply.build();
}

// A business reject is another message type with its own code field. The same number can therefore
// arrive in two ways: 0 as a status is success, 0 as a reject code is not.
std::shared_ptr<Message> rejectAnswer(std::int16_t code) {
    return MessageFactory(MessageID::businessReject).int16(FieldID::errorCode, code).build();
}

class ChangePasswordTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is created, and the tests create
    // their dialogs right after this.
    void SetUp() override { test::testApplication(); }

    // A dialog of the change demanded at logon, over `channel`.
    std::unique_ptr<ChangePasswordViewController> loginTimeDialog(bool tls = true) {
        auto dialog = std::make_unique<ChangePasswordViewController>(context, true);
        dialog->userID = 17;
        // The three callbacks stand in for the login form: which connection is chosen, how to get
        // a channel, and what to do with the saved password after a success. They capture the
        // fixture, which outlives the dialogs built in the tests.
        LoginTimePasswordChange road;
        road.selectedConnection = [tls]() -> std::optional<ServerSetting> {
            // Two addresses are given on purpose: the request may go only to the first, which a
            // test below checks by the host name.
            return ServerSetting("a", "Demo", "trade.example:5001,trade2.example:5001", tls, "", "", tls,
                                 std::nullopt);
        };
        // Reads the member when it is called, so a test can put a fresh channel in place before it
        // saves.
        road.makeChannel = [this] { return channel; };
        // Counts how often the login's saved password is emptied. That may happen only after a
        // successful change.
        road.emptySavedPassword = [this] { ++emptied; };
        dialog->loginTime = road;
        return dialog;
    }

    // setText sends no key events, so this is enough for the checks and requests. The tests that
    // look at freed memory type the text key by key instead.
    static void fill(ChangePasswordViewController& dialog, const QString& current, const QString& next,
                     const QString& confirm) {
        dialog.currentPasswordField->setText(current);
        dialog.newPasswordField->setText(next);
        dialog.confirmPasswordField->setText(confirm);
    }

    static bool isRed(const FocusSecureTextField* field) {
        return field->state() == FocusTextFieldState::error;
    }

    PanelContext context;
    std::shared_ptr<FakeChannel> channel = std::make_shared<FakeChannel>();
    int emptied = 0;
};

TEST_F(ChangePasswordTest, ChecksBeforeSendingMarkOnlyTheirField) {
    auto dialog = loginTimeDialog();
    // Taken before the field is marked, to compare with the font it has while showing the red
    // hint.
    const QFont fieldFont = dialog->confirmPasswordField->font();
    fill(*dialog, "old", "newpass", "");
    dialog->save();
    EXPECT_FALSE(isRed(dialog->currentPasswordField));
    EXPECT_FALSE(isRed(dialog->newPasswordField));
    EXPECT_TRUE(isRed(dialog->confirmPasswordField));
    // The empty field asks to be filled in red, in the dialog's font.
    EXPECT_EQ(dialog->confirmPasswordField->placeholderText(), QStringLiteral("Fill in this field"));
    EXPECT_EQ(dialog->confirmPasswordField->palette().color(QPalette::PlaceholderText), QColor(Qt::red));
    EXPECT_EQ(dialog->confirmPasswordField->font(), fieldFont);
    EXPECT_TRUE(dialog->newPasswordField->placeholderText().isEmpty());
    // A check that fails keeps the request from being sent at all; marking the field alone would
    // not be enough.
    EXPECT_TRUE(channel->requests.empty());
    // Typing into it gives it back its normal look at once.
    dialog->confirmPasswordField->setFocus();
    dialog->confirmPasswordField->insert("x");
    EXPECT_FALSE(isRed(dialog->confirmPasswordField));

    // The two differ only in the case of the last letter, so the comparison has to be exact.
    fill(*dialog, "old", "newpass", "newpasS");
    dialog->save();
    EXPECT_EQ(dialog->popoverText(), "The new password and its confirmation differ");
    EXPECT_EQ(dialog->popoverField(), dialog->confirmPasswordField);
    EXPECT_TRUE(isRed(dialog->confirmPasswordField));
    EXPECT_TRUE(channel->requests.empty());
}

TEST_F(ChangePasswordTest, AnswersShowAtTheirFieldAndEmptyTheFields) {
    struct Case {
        const char* name;
        std::shared_ptr<Message> answer;
        QString popover;
        int redField; // -1 none, 0 current, 1 new
        bool emptied;
        bool console;
    };
    // The text for each answer that has no text of its own. It also says that the old password
    // still applies.
    const QString refused = "The server refused the change: the password was not changed";
    // Statuses 3 and 28 point at a field, so that field turns red and the fields are emptied. An
    // unknown code or a missing status marks none and leaves the typed text. Reject 201 marks none
    // either, yet empties the fields. The server's own text, where there is one, takes the place
    // of the general refusal.
    const Case cases[] = {
        {"3 with 8", changeAnswer(3, 8), "The password needs at least 8 characters", 1, true, false},
        {"3 without a length", changeAnswer(3), "The new password does not meet the server's password rules",
         1, true, false},
        {"28 the current one is wrong", changeAnswer(28), "The password is wrong", 0, true, false},
        {"29 is unknown", rejectAnswer(29), refused, -1, false, true},
        {"a 49 coded 0 is no success", rejectAnswer(0), refused, -1, false, true},
        {"no status", changeAnswer(std::nullopt), refused, -1, false, true},
        {"no status with the server's text", changeAnswer(std::nullopt, {}, "Try again tomorrow"),
         "Try again tomorrow", -1, false, true},
        {"201 a console line and a refusal", rejectAnswer(201), refused, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A channel for each case, so that the request count starts at 0 and the handlers belong
        // to this dialog.
        channel = std::make_shared<FakeChannel>();
        auto dialog = loginTimeDialog();
        // The new password and its confirmation are equal, so the checks before sending pass and
        // the outcome depends on the answer alone.
        fill(*dialog, "expired", "short", "short");
        dialog->save();
        ASSERT_EQ(channel->requests.size(), 1u);
        EXPECT_TRUE(dialog->btnSave->isIndicating());
        channel->handlers.received(c.answer);
        EXPECT_FALSE(dialog->btnSave->isIndicating()) << "every answer ends the progress";
        EXPECT_EQ(dialog->popoverText(), c.popover);
        EXPECT_EQ(isRed(dialog->currentPasswordField), c.redField == 0);
        EXPECT_EQ(isRed(dialog->newPasswordField), c.redField == 1);
        // c.emptied speaks of the text in the dialog's fields. The fixture's `emptied`, checked at
        // the end of the round, counts the saved password and has to stay 0 since none of these
        // answers is a success.
        EXPECT_EQ(dialog->currentPasswordField->text().isEmpty(), c.emptied);
        EXPECT_EQ(!dialog->consoleLines().empty(), c.console);
        EXPECT_TRUE(dialog->isVisible() || !dialog->successAlert) << "no success";
        EXPECT_EQ(emptied, 0);
    }
}

// Each change is answered once: a second answer, or one after the time-out,
// changes nothing; no answer at all ends the progress with a text.
TEST_F(ChangePasswordTest, AChangeTakesOneAnswerAndSaysWhenNoneCame) {
    {
        auto dialog = loginTimeDialog();
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        // Status 7 settles the change. The success and the closed connection that follow belong to
        // no open request, so text, alert and counter stay as the first answer left them.
        channel->handlers.received(changeAnswer(7));
        EXPECT_EQ(dialog->popoverText(), "The password is wrong");
        channel->handlers.received(changeAnswer(0));
        EXPECT_FALSE(dialog->successAlert) << "a repeated answer is no success";
        EXPECT_EQ(emptied, 0);
        channel->handlers.failed("closed");
        EXPECT_EQ(dialog->popoverText(), "The password is wrong");
    }
    {
        auto dialog = loginTimeDialog();
        // Set before save(), so that the wait started there ends after 20 ms.
        dialog->replyTimeout = std::chrono::milliseconds(20);
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        EXPECT_TRUE(dialog->isAwaitingReply());
        // Compared as a difference, so only the close caused by the time-out counts.
        const int closesBefore = channel->closes;
        // qWaitFor keeps the event loop running, without which the dialog's timer could not fire.
        // It returns as soon as the progress ends; the two seconds, stretched by patience(), are
        // only the upper limit.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !dialog->btnSave->isIndicating(); },
                            static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
        EXPECT_EQ(dialog->popoverText(), "The server did not answer: the password was not changed");
        EXPECT_EQ(channel->closes, closesBefore + 1);
        EXPECT_TRUE(dialog->btnCancel->isEnabled());
        // A success after the time-out must not show: the user has already been told that the
        // password was not changed.
        channel->handlers.received(changeAnswer(0));
        EXPECT_FALSE(dialog->successAlert) << "an answer after the time-out counts for nothing";
    }
    {
        // The console names the password of the mode.
        auto dialog = loginTimeDialog();
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        channel->handlers.received(changeAnswer(99));
        ASSERT_EQ(dialog->consoleLines().size(), 1u);
        EXPECT_EQ(dialog->consoleLines()[0].find("trading"), std::string::npos) << dialog->consoleLines()[0];
        EXPECT_NE(dialog->consoleLines()[0].find("unknown password modify error status - 99"),
                  std::string::npos);
        // The trading password has no change at logon, so its answer is handed in as the session's
        // notification, without a channel.
        ChangePasswordViewController trading(context, false);
        trading.processChangingResponse(
            Notification(SessionNotification::tradingPasswordChangeResponse(), std::int64_t{99}));
        ASSERT_EQ(trading.consoleLines().size(), 1u);
        EXPECT_NE(trading.consoleLines()[0].find("unknown trading password modify error status - 99"),
                  std::string::npos);
    }
}

TEST_F(ChangePasswordTest, TheLoginTimeRequestGoesOverTlsToTheFirstAddressOnly) {
    auto dialog = loginTimeDialog();
    fill(*dialog, "expired", "newer", "newer");
    dialog->save();
    ASSERT_EQ(channel->requests.size(), 1u);
    // The connection lists "trade.example:5001,trade2.example:5001"; the host is the first entry
    // without its port.
    EXPECT_EQ(channel->hosts[0], "trade.example");
    const Message& request = *channel->requests[0];
    EXPECT_EQ(request.type(), static_cast<std::int16_t>(MessageID::changePassword));
    EXPECT_EQ(getInt32(request, FieldID::userId), 17);
    EXPECT_EQ(getString(request, FieldID::password), "expired");
    EXPECT_EQ(getString(request, FieldID::newPassword), "newer");
    // The first request has no verification field at all. It is added only after the server has
    // asked for the code.
    EXPECT_FALSE(getString(request, FieldID::verificationPassword));

    // A connection closed before its answer ends the progress with the reason.
    channel->handlers.failed("certificate verify failed");
    // A lost connection counts as the end of the change, just like an answer. Without this the
    // dialog would go on indicating progress until its time-out.
    EXPECT_FALSE(dialog->btnSave->isIndicating());
    EXPECT_TRUE(dialog->popoverText().contains("certificate verify failed"));
}

// Passwords typed into the fields, Save clicked; the freed blocks are read
// while it runs (what was typed, in UTF-8 and in UTF-16).
test::FreedWhile typeAndSave(ChangePasswordViewController& dialog, const QString& current,
                             const QString& next, const test::HeldForms& forms) {
    // The dialog has to be shown first: a hidden field takes neither focus nor real key presses.
    dialog.show();
    for (const auto& [field, typed] :
         {std::pair{dialog.currentPasswordField, current}, std::pair{dialog.newPasswordField, next},
          std::pair{dialog.confirmPasswordField, next}}) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(field->isVisible() && field->isEnabled());
        field->setFocus();
        test::typeKeys(field, typed);
    }
    EXPECT_TRUE(dialog.btnSave->isVisible() && dialog.btnSave->isEnabled());
    // Only the click is watched. The typing is done by then, so blocks freed while the fields grew
    // do not count; what counts is what save() itself gives back.
    return test::freedWhile(forms, [&] { QTest::mouseClick(dialog.btnSave, Qt::LeftButton); });
}

// The change demanded at logon, with 500-character passwords, then the
// verification code the platform asks for, as long, typed in its box and
// sent by its OK: each request holds them whole, and no block the dialog
// frees on the way holds eight bytes of any.
TEST_F(ChangePasswordTest, TheLoginTimeChangeFreesNoBlockHoldingTheTypedPasswords) {
    auto dialog = loginTimeDialog();
    // 500 characters are far beyond the space a std::string keeps inside itself, so each copy
    // needs a heap block that the watch can see when it is freed. The three texts are made with
    // different numbers.
    const QString current = test::longSecret(500, 4);
    const QString next = test::longSecret(500, 5);
    const QString code = test::longSecret(500, 6);
    // Built before the first click, because both watched steps search for the same three texts.
    const test::HeldForms forms({current, next, code});
    const test::FreedWhile saved = typeAndSave(*dialog, current, next, forms);
    ASSERT_EQ(channel->requests.size(), 1u);
    EXPECT_EQ(getString(*channel->requests[0], FieldID::password), current.toStdString());
    EXPECT_EQ(getString(*channel->requests[0], FieldID::newPassword), next.toStdString());
    EXPECT_EQ(saved.holding, 0u) << "the change: of " << saved.freed << " blocks freed";

    // Status 1 is neither a success nor a refusal: the server wants a verification code, and the
    // dialog opens its box for it.
    channel->handlers.received(changeAnswer(1));
    ASSERT_TRUE(dialog->avAlert);
    QLineEdit* const field = dialog->avAlert->passwordTextField;
    ASSERT_NE(field, nullptr);
    // The box needs the event loop to appear, and typing into a field that is not yet visible
    // would be lost.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isVisible(); },
                                static_cast<int>(test::patience(std::chrono::milliseconds(2000)).count())));
    field->setFocus();
    test::typeKeys(field, code);
    QWidget* const ok = dialog->avAlert->yesButton;
    ASSERT_TRUE(ok->isVisible() && ok->isEnabled());
    const test::FreedWhile freed = test::freedWhile(forms, [&] { QTest::mouseClick(ok, Qt::LeftButton); });
    // Checked before the result of the watch: if the click had sent nothing, finding no password
    // in freed blocks would mean nothing.
    ASSERT_EQ(channel->requests.size(), 2u);
    EXPECT_EQ(getString(*channel->requests[1], FieldID::verificationPassword), code.toStdString());
    // With no freed block seen, 0 blocks holding the text would prove nothing, so the test is
    // skipped rather than passed. The checks of the requests above have already counted.
    if (freed.freed == 0) {
        GTEST_SKIP() << "this build's allocation shows the watch no block";
    }
    EXPECT_EQ(freed.holding, 0u) << "the code: of " << freed.freed << " blocks freed";
}

// The change asked while logged on, over the session's connection to the
// platform: the dialog's copies of the typed passwords leave none of their
// characters in a block it frees (the request the library builds holds
// them, and the socket's own wipes are its own).
class ChangePasswordLoggedOnTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        // The order matters: Qt's application first, then the base fixture, then the simulator,
        // and only then the logon that needs it running.
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        logOn("demo", "change-password-test");
        // Both callbacks ask the session each time they are called, so the dialog works with what
        // the session holds at that moment.
        context_.lookups = SessionLookups([] { return test::session().dataCache(); });
        context_.requests = [] { return test::session().requests(); };
    }

    PanelContext context_;
};

// The login password and the trading password, each changed to one of 500
// characters.
TEST_F(ChangePasswordLoggedOnTest, TheChangeFreesNoBlockHoldingTheTypedPasswords) {
    struct Case {
        bool loginPassword;
        MessageID sent;
    };
    for (const Case c :
         {Case{true, MessageID::changePassword}, Case{false, MessageID::changeTradingPassword}}) {
        SCOPED_TRACE(c.loginPassword ? "the login password" : "the trading password");
        ChangePasswordViewController dialog(context_, c.loginPassword);
        // Unlike the change at logon, the dialog is given no user ID and no loginTime callbacks
        // here, so the change goes through the requests of the context.
        ASSERT_FALSE(dialog.userID.has_value());
        const QString next = test::longSecret(500, c.loginPassword ? 7 : 11);
        // Only the new password is searched for; the current one is the short "demo".
        const test::HeldForms forms({next});
        const test::FreedWhile saved = typeAndSave(dialog, QStringLiteral("demo"), next, forms);
        EXPECT_TRUE(dialog.btnSave->isIndicating()) << "the change was sent";
        // Waits until the simulator has counted the message: the progress on the button alone
        // shows only that the dialog believes it was sent.
        ASSERT_TRUE(waitFor([&] { return receivedCount(c.sent) == 1; }))
            << "the platform received the change";
        if (saved.freed == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(saved.holding, 0u) << "of " << saved.freed << " blocks freed";
    }
}

TEST_F(ChangePasswordTest, NothingIsSentWithoutTlsOrWithAUserIdOver32Bits) {
    {
        // The connection is made without TLS. The refusal comes from the dialog itself, before
        // anything is handed to the channel, so the progress does not start either.
        auto dialog = loginTimeDialog(false);
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        EXPECT_TRUE(channel->requests.empty());
        EXPECT_FALSE(dialog->btnSave->isIndicating());
        EXPECT_EQ(dialog->popoverText(),
                  "This connection is not encrypted: the terminal does not log in over it.");
    }
    {
        auto dialog = loginTimeDialog();
        // 2^40 is 1099511627776, while the request carries the user ID as a 32-bit number that
        // ends at 2147483647. Cut to its low 32 bits it would be 0, the ID of somebody else or
        // nobody, so the change is stopped instead.
        dialog->userID = std::int64_t{1} << 40;
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        EXPECT_TRUE(channel->requests.empty());
        EXPECT_FALSE(dialog->popoverText().isEmpty());
    }
}

TEST_F(ChangePasswordTest, VerificationBoxResendsWithTheCodeOrDisconnects) {
    auto dialog = loginTimeDialog();
    fill(*dialog, "expired", "newer", "newer");
    dialog->save();
    channel->handlers.received(changeAnswer(1));
    ASSERT_TRUE(dialog->avAlert);
    ASSERT_NE(dialog->avAlert->passwordTextField, nullptr);
    dialog->avAlert->passwordTextField->setText("123456");
    dialog->avAlert->okAction();
    // OK sends the change again as a second, complete request with the code added, and the box is
    // given up, so a further demand opens a new one.
    ASSERT_EQ(channel->requests.size(), 2u);
    EXPECT_EQ(getString(*channel->requests[1], FieldID::verificationPassword), "123456");
    EXPECT_FALSE(dialog->avAlert);

    // The second request may be answered with the same demand: one answer is taken for each
    // request, not for each dialog.
    channel->handlers.received(changeAnswer(1));
    ASSERT_TRUE(dialog->avAlert);
    const int closesBefore = channel->closes;
    // Closing the box without a code gives the change up, and the channel is closed exactly once
    // for it.
    dialog->avAlert->closeBlock();
    EXPECT_EQ(channel->closes, closesBefore + 1);
}

TEST_F(ChangePasswordTest, SuccessDisconnectsInLoginModeOnly) {
    int disconnects = 0;
    int loginForms = 0;
    context.connection.disconnect = [&] { ++disconnects; };
    context.connection.status = [] { return SessionStatus::empty; };
    {
        // This dialog has no loginTime callbacks: it stands for a change made while logged on,
        // where the session itself has to be ended because its password is no longer valid.
        ChangePasswordViewController dialog(context, true);
        dialog.logoutByUser = [&] { ++loginForms; };
        int closed = 0;
        dialog.closeCallback = [&] { ++closed; };
        dialog.show();
        dialog.processChangingResponse(
            Notification(SessionNotification::passwordChangeResponse(),
                         std::make_tuple(std::int64_t{0}, std::int64_t{0}, std::int64_t{0})));
        EXPECT_EQ(disconnects, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_TRUE(dialog.successAlert);
        EXPECT_EQ(dialog.successAlert->message, "The password was changed");
        // The disconnect comes at once, but the login form only after OK; otherwise it could cover
        // the message that the change succeeded.
        EXPECT_EQ(loginForms, 0);
        dialog.successAlert->okAction();
        EXPECT_EQ(loginForms, 1) << "OK brings the login form back";
    }
    {
        ChangePasswordViewController dialog(context, false);
        dialog.processChangingResponse(
            Notification(SessionNotification::tradingPasswordChangeResponse(), std::int64_t{0}));
        EXPECT_EQ(disconnects, 1) << "the trading password leaves the session connected";
        ASSERT_TRUE(dialog.successAlert);
        EXPECT_EQ(dialog.successAlert->message, "The trading password was changed");
        dialog.successAlert->okAction();
    }
    {
        // The change demanded at logon empties that login's saved password.
        auto dialog = loginTimeDialog();
        fill(*dialog, "expired", "newer", "newer");
        dialog->save();
        channel->handlers.received(changeAnswer(0));
        // This change ran over a channel of its own with no session behind it, so the count of
        // disconnects stays at the 1 from the first block. The saved password is emptied because
        // it is the old one, which the server no longer accepts.
        EXPECT_EQ(emptied, 1);
        EXPECT_EQ(disconnects, 1);
        ASSERT_TRUE(dialog->successAlert);
        dialog->successAlert->okAction();
    }
}

TEST_F(ChangePasswordTest, AReject28TurnsTheCurrentFieldRed) {
    ChangePasswordViewController dialog(context, false);
    auto reject = std::make_shared<RejectMessage>();
    // The code travels as the library's enumeration type, so the plain number needs a cast. It
    // leads to the same field and text as status 28 does in an answer to the change at logon.
    reject->errorCode = static_cast<KXEBusinessReject>(28);
    dialog.processChangingResponse(Notification(StoreNotification::passwordChangeResponseReject(),
                                                std::shared_ptr<const RejectMessage>(reject)));
    EXPECT_TRUE(isRed(dialog.currentPasswordField));
    EXPECT_EQ(dialog.popoverText(), "The password is wrong");
}

} // namespace
} // namespace quantelo
