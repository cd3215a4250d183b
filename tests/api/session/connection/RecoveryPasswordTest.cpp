// Password recovery against the simulated recovery server of the "branding"
// scenario, over TLS with a certificate of the test PKI.

#include "session/connection/RecoveryPassword.h"

#include "codec/transport/SocketEvents.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/NotificationCenter.h"
#include "protocol/ServerInfo.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestPki.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;

// Keeps reply texts and change replies in separate lists, each in order of arrival. One condition
// variable serves both, so a wait may be woken by the other kind of reply; its predicate then
// looks at its own list again and goes on waiting.
class RecordingRecoveryDelegate final : public RecoveryPasswordDelegate {
public:
    void recoveryChangeResponse(std::shared_ptr<Message> message) override {
        std::lock_guard lock(mutex_);
        changes_.push_back(std::move(message));
        changed_.notify_all();
    }
    void recoveryReplyText(const std::string& text, bool isChangeReply) override {
        std::lock_guard lock(mutex_);
        texts_.emplace_back(text, isChangeReply);
        changed_.notify_all();
    }
    // Counts the texts since the delegate was made, so the second request of a test waits for 2.
    bool waitForTexts(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return texts_.size() >= count; });
    }
    bool waitForChanges(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return changes_.size() >= count; });
    }
    std::vector<std::pair<std::string, bool>> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }
    std::vector<std::shared_ptr<Message>> changes() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, bool>> texts_;
    std::vector<std::shared_ptr<Message>> changes_;
};

class RecoveryPasswordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the test PKI's root is trusted.
        test::trustTestRoot();
        recovery_ = RecoveryPassword::create(*test::storeTradeQueue(), [this](const std::string& text) {
            // The report may come on another thread than the test's, so the list has its own
            // mutex.
            std::lock_guard lock(errorsMutex_);
            errors_.push_back(text);
        });
    }
    void TearDown() override {
        // A test that never called start(), such as the XML reading one, has no simulator to stop.
        if (sim_)
            sim_->stop();
    }

    // The certificate given here decides the outcome of the TLS handshake: the PKI's leaf chain
    // leads to the trusted root, the self-signed one does not.
    void start(const std::filesystem::path& chain, const std::filesystem::path& key) {
        sim_ = std::make_unique<sim::Simulator>(test::scenario("branding.json"),
                                                test::simulatorOptions(chain, key));
    }
    void startCASigned() { start(test::testPki().leafChain, test::testPki().leafKey); }
    // Needs a running simulator, because the address comes from it. With secure false the same
    // address is used without TLS.
    ServerInfo server(bool secure = true) const {
        return ServerInfo(sim_->address(SimRole::recovery), secure);
    }

    std::vector<std::string> errors() {
        std::lock_guard lock(errorsMutex_);
        return errors_;
    }

    std::unique_ptr<sim::Simulator> sim_;
    std::shared_ptr<RecoveryPassword> recovery_;
    std::shared_ptr<RecordingRecoveryDelegate> delegate_ = std::make_shared<RecordingRecoveryDelegate>();
    std::mutex errorsMutex_;
    std::vector<std::string> errors_;
};

// Walks through one recovery and two password changes, three requests in all, which is the number
// of connections expected at the end.
TEST_F(RecoveryPasswordTest, RecoveryAndChangeWithTheKeyOverACASignedConnection) {
    startCASigned();
    ASSERT_TRUE(recovery_->recoverPassword("demo", "demo@example.com", server(), delegate_));
    ASSERT_TRUE(delegate_->waitForTexts(1));
    // The false in the pair marks the text as a reply to the recovery request, not to a change.
    EXPECT_EQ(delegate_->texts()[0],
              std::make_pair(std::string("The key was sent to d***@example.com"), false));
    EXPECT_EQ(recovery_->parsedStr(), "The key was sent to d***@example.com");
    EXPECT_FALSE(recovery_->isChangeRecoveryPasswordResponce());

    const auto request =
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::recoveryPassword), test::patience(5s));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->role, SimRole::recovery);
    EXPECT_EQ(getString(*request->message, FieldID::login), "demo");
    EXPECT_EQ(getString(*request->message, FieldID::email), "demo@example.com");
    EXPECT_EQ(getString(*request->message, FieldID::protocolId), "1.14");
    EXPECT_EQ(getInt32(*request->message, FieldID::clientType), 18);
    EXPECT_TRUE(getInt32(*request->message, FieldID::requestId));

    // The right key changes the password, a wrong one is refused with its status.
    ASSERT_TRUE(recovery_->changeRecoveryPassword("K-2718", "demo", "new-secret", server(), delegate_));
    // Waiting for this reply before sending the next request fixes the order: changes[0] answers
    // the right key and changes[1] the wrong one.
    ASSERT_TRUE(delegate_->waitForChanges(1));
    ASSERT_TRUE(recovery_->changeRecoveryPassword("K-0000", "demo", "new-secret", server(), delegate_));
    ASSERT_TRUE(delegate_->waitForChanges(2));
    const auto changes = delegate_->changes();
    EXPECT_EQ(changes[0]->type(), static_cast<std::int16_t>(rawValue(MessageID::recoveryChangeResp)));
    EXPECT_EQ(getInt8(*changes[0], FieldID::changePasswordStatus), 0);
    EXPECT_EQ(getInt8(*changes[1], FieldID::changePasswordStatus), 1);
    EXPECT_EQ(getString(*changes[1], FieldID::text), "The key is wrong or has expired");

    const auto change = sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::changeRecoveryPassword),
                                             test::patience(5s));
    ASSERT_TRUE(change);
    EXPECT_EQ(getString(*change->message, FieldID::password), "new-secret");
    // Two change requests have arrived by now; this key shows that the match returned the first of
    // them.
    EXPECT_EQ(getString(*change->message, FieldID::key), "K-2718");
    // Each request had a connection of its own.
    EXPECT_EQ(sim_->connections().size(), 3u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(RecoveryPasswordTest, ASelfSignedServerIsRefused) {
    start(test::testPki().selfSignedCert, test::testPki().selfSignedKey);
    // The test itself runs the main queue, so the notification is handled inside drainUntil() on
    // this thread and the plain counter needs no lock.
    test::ScopedManualMainQueue mainQueue;
    int warnings = 0;
    auto registration =
        observe(NotificationCenter::defaultCenter(), std::string(SocketEvents::kCertificateFailNotification),
                [&](const Notification&) { ++warnings; });
    // The result is left unchecked: the refusal is judged by the notification and by what reached
    // the server.
    recovery_->recoverPassword("demo", "demo@example.com", server(), delegate_);
    // The refusal is announced like that of any other connection...
    // Other items may reach the main queue first.
    EXPECT_TRUE(mainQueue->drainUntil([&] { return warnings > 0; }, 10s));
    EXPECT_EQ(warnings, 1);
    // ...and the server never sees the login and e-mail.
    std::this_thread::sleep_for(test::patience(300ms));
    // An absence gives nothing to wait for, so the pause before this check leaves time for a stray
    // message to arrive.
    EXPECT_TRUE(sim_->received().empty());
    EXPECT_TRUE(delegate_->texts().empty());
}

TEST_F(RecoveryPasswordTest, RepliesThatCarryNoText) {
    startCASigned();
    struct Case {
        const char* login;
        const char* error;
    };
    // White space only: the text stays empty.
    ASSERT_TRUE(recovery_->recoverPassword("nobody", "n@example.com", server(), delegate_));
    // A blank reply is still delivered, as an empty text, so the count reaches 1.
    ASSERT_TRUE(delegate_->waitForTexts(1));
    EXPECT_EQ(delegate_->texts()[0].first, "");

    // An external entity is neither loaded nor substituted.
    ASSERT_TRUE(recovery_->recoverPassword("entity", "e@example.com", server(), delegate_));
    ASSERT_TRUE(delegate_->waitForTexts(2));
    EXPECT_EQ(delegate_->texts()[1].first, "beforeafter");

    // A business reject goes to the error report, not to the delegate.
    ASSERT_TRUE(recovery_->recoverPassword("rejected", "r@example.com", server(), delegate_));
    // The error report does not signal the delegate's condition variable, so the list is polled.
    // If the time runs out, the comparison below fails on an empty list.
    const auto deadline = test::deadlineAfter(5s);
    while (errors().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Recovery is switched off"}));
    // Still the two texts from the earlier requests: the reject added none.
    EXPECT_EQ(delegate_->texts().size(), 2u);
    EXPECT_TRUE(delegate_->changes().empty());
}

TEST_F(RecoveryPasswordTest, NothingIsSentWithoutAProtectedConnection) {
    startCASigned();
    // No address: the connect fails, nothing is sent, the delegate is kept.
    EXPECT_FALSE(recovery_->recoverPassword("demo", "demo@example.com", ServerInfo(), delegate_));
    // The delegate is set even though the call returned false.
    EXPECT_EQ(recovery_->delegate(), delegate_);
    // The new password never travels without TLS.
    EXPECT_FALSE(recovery_->changeRecoveryPassword("K-2718", "demo", "new-secret", server(false), delegate_));
    std::this_thread::sleep_for(test::patience(200ms));
    EXPECT_TRUE(sim_->received().empty());
    // The plain request is turned down before it connects: the server saw no connection at all,
    // not merely no message.
    EXPECT_TRUE(sim_->connections().empty());
}

TEST_F(RecoveryPasswordTest, ReplyXmlReading) {
    struct Case {
        const char* xml;
        const char* text;
        bool change;
    };
    // White space is trimmed at both ends, also inside CDATA, so " raw " gives "raw". The text
    // ends at the first child element: "a<b>x</b>c" gives "a". The return element may be the root
    // itself. Its name sets the change flag, and input that is cut short or is not XML leaves an
    // empty text and a false flag.
    const Case cases[] = {
        {"<r><recoveryPasswordReturn> a </recoveryPasswordReturn></r>", "a", false},
        {"<r><changeRecoveryPasswordReturn>\n ok \n</changeRecoveryPasswordReturn></r>", "ok", true},
        {"<r><recoveryPasswordReturn>a<b>x</b>c</recoveryPasswordReturn></r>", "a", false},
        {"<recoveryPasswordReturn><![CDATA[ raw ]]></recoveryPasswordReturn>", "raw", false},
        {"<r><recoveryPasswordReturn>", "", false},
        {"not xml", "", false},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps the text and flag of one reply from showing up in the
        // next. The parser is called directly, so no simulator is needed.
        auto recovery = RecoveryPassword::create(*test::storeTradeQueue(), [](const std::string&) {});
        recovery->parseReply(c.xml);
        EXPECT_EQ(recovery->parsedStr(), c.text) << c.xml;
        EXPECT_EQ(recovery->isChangeRecoveryPasswordResponce(), c.change) << c.xml;
    }
}

} // namespace
} // namespace quantelo
