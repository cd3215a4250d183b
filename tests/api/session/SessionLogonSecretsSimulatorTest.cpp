// What a logon against the simulated platform leaves of the typed password
// in the session's objects: the session's copy of the logon details, its
// server's, and those of every connection the server made (entry point,
// trade and quote nodes). Each test types a password no other field holds
// and keeps the servers the session makes, so that a server the session
// lets go of is read too. And what the session's threads give back to the
// allocator on the roads a secret takes (a refused logon, a served one with
// a long password, the trading unlock, the password's change): no freed
// block holds a part of it.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "messages/LogonMessage.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/Server.h"
#include "session/internal/ClusterSessionServer.h"
#include "session/requests/ServerRequests.h"
#include "sim/MessageMatch.h"
#include "sim/SimControls.h"
#include "sim/Simulator.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "support/freedblocks/FreedBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTypedPassword = "Typed-9q4Zr!unique";
constexpr const char* kSmsCode = "424242";

// The fields of the details that hold the text, by name.
std::vector<std::string> fieldsHolding(const UserParams& user, const std::string& text) {
    std::vector<std::string> found;
    const auto check = [&](const char* name, const std::optional<std::string>& value) {
        if (value && value->find(text) != std::string::npos) {
            found.emplace_back(name);
        }
    };
    check("login", user.login);
    check("passSHA256", user.passSHA256);
    check("deviceId", user.deviceId);
    check("fcmToken", user.fcmToken);
    check("brandingKey", user.brandingKey);
    check("password", user.password);
    check("customerNo", user.customerNo);
    check("partnerToken", user.partnerToken);
    check("appInstallID", user.appInstallID);
    return found;
}

class SessionLogonSecretsSimulatorTest : public test::SimulatorFixture {
protected:
    // The demo platform whose users `demo` and `sms` have the typed password.
    void startPlatform() {
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user["login"] == "demo" || user["login"] == "sms") {
                    user["password"] = kTypedPassword;
                }
            }
        }));
        test::session().setServerFactory(
            [this](const ServerInfo& info, const UserParams& params, Session& session) {
                auto server = ClusterSessionServer::create(info, params, session);
                servers_.push_back(server);
                return std::static_pointer_cast<SessionServer>(server);
            });
    }

    void connect(const std::string& login, const std::string& password) {
        UserParams user;
        user.login = login;
        user.password = password;
        user.appInstallID = "logon-secrets-test";
        test::session().connect(user, ServerInfo(sim_->address(sim::SimRole::entryPoint), sim_->isSecure()),
                                "logon-secrets");
    }

    // "<object>.<field>" for every copy of the details that holds the text;
    // each connection's is counted in `nodes`, and `passwords` lists every
    // node's password.
    std::vector<std::string> holders(const std::string& text, std::size_t* nodes = nullptr,
                                     std::vector<std::string>* passwords = nullptr) {
        // Read between two of the trade queue's items.
        test::session().queues().tradeQueue().sync([] {});
        std::vector<std::string> found;
        const auto note = [&](const std::string& object, const UserParams& user) {
            for (const auto& field : fieldsHolding(user, text)) {
                found.push_back(object + "." + field);
            }
        };
        if (const auto user = test::session().userParams()) {
            note("session", *user);
        }
        std::size_t counted = 0;
        for (const auto& cluster : servers_) {
            const std::shared_ptr<Server>& server = cluster->server();
            note("server", server->userParams());
            std::vector<std::pair<std::string, std::shared_ptr<Api>>> apis;
            if (auto entry = server->entryPointApi()) {
                apis.emplace_back("entry point", entry);
            }
            for (const auto& api : server->tradesCluster().apis()) {
                apis.emplace_back("trade node", api);
            }
            for (const auto& api : server->infoCluster().apis()) {
                apis.emplace_back("quote node", api);
            }
            for (const auto& [name, api] : apis) {
                ++counted;
                if (const auto user = api->userParams()) {
                    note(name, *user);
                    if (passwords) {
                        passwords->push_back(user->password);
                    }
                }
            }
        }
        if (nodes) {
            *nodes = counted;
        }
        return found;
    }

    std::vector<std::shared_ptr<ClusterSessionServer>> servers_;
};

// Once the logon has served, every node's details hold an empty password
// and no object of the session holds the typed text.
TEST_F(SessionLogonSecretsSimulatorTest, AServedLogonLeavesTheTypedPasswordNowhere) {
    startPlatform();
    connect("demo", kTypedPassword);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
    std::size_t nodes = 0;
    std::vector<std::string> passwords;
    EXPECT_EQ(holders(kTypedPassword, &nodes, &passwords), std::vector<std::string>{});
    ASSERT_EQ(servers_.size(), 1u);
    EXPECT_GE(servers_.front()->server()->tradesCluster().apis().size(), 1u);
    EXPECT_GE(servers_.front()->server()->infoCluster().apis().size(), 1u);
    EXPECT_GE(nodes, 2u);
    EXPECT_EQ(passwords, std::vector<std::string>(passwords.size(), std::string()));
    EXPECT_EQ(passwords.size(), nodes);
}

// A logon refused for a wrong password ends the session: the server it let
// go of and that server's entry point keep no password either.
TEST_F(SessionLogonSecretsSimulatorTest, ARefusedLogonLeavesTheTypedPasswordNowhere) {
    startPlatform();
    const std::string wrong = std::string(kTypedPassword) + "-wrong";
    connect("demo", wrong);
    ASSERT_TRUE(waitFor(
        [this] {
            return receivedCount(MessageID::logon) >= 1 &&
                   test::session().sessionStatus() == SessionStatus::empty;
        },
        20s));
    ASSERT_EQ(servers_.size(), 1u);
    ASSERT_NE(servers_.front()->server()->entryPointApi(), nullptr);
    std::size_t nodes = 0;
    std::vector<std::string> passwords;
    EXPECT_EQ(holders(wrong, &nodes, &passwords), std::vector<std::string>{});
    EXPECT_GE(nodes, 1u);
    EXPECT_EQ(passwords, std::vector<std::string>(passwords.size(), std::string()));
}

// While the platform waits for the verification code, the server keeps the
// one copy its logon with the code reads; that logon served, none is left.
TEST_F(SessionLogonSecretsSimulatorTest, AWaitedVerificationKeepsOneCopyUntilTheLogonWithTheCode) {
    startPlatform();
    connect("sms", kTypedPassword);
    ASSERT_TRUE(
        waitFor([] { return test::session().sessionStatus() == SessionStatus::verificationPassword; }, 20s));
    EXPECT_EQ(holders(kTypedPassword), std::vector<std::string>{"server.password"});

    test::session().connectWithVerificationPassword(kSmsCode);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
    std::size_t nodes = 0;
    std::vector<std::string> passwords;
    EXPECT_EQ(holders(kTypedPassword, &nodes, &passwords), std::vector<std::string>{});
    EXPECT_GE(nodes, 2u);
    EXPECT_EQ(passwords, std::vector<std::string>(passwords.size(), std::string()));
    EXPECT_EQ(holders(kSmsCode), std::vector<std::string>{});
}

// The roads of a secret, each watched on every thread but the simulator's
// (whose copies are the platform's) from before the secret is handed to the
// session until its answer is in and the session has let go of the request.
class SessionSecretBlocksSimulatorTest : public SessionLogonSecretsSimulatorTest {
protected:
    // Of runs no other text holds; a test whose secrets must not match an
    // earlier test's (whose blocks a program run whole may free late, while
    // this one watches) names a pattern of its own.
    static std::string longSecret(std::size_t length, std::string_view pattern = "Lq7#Zx!9K/Jm4%vR^8/") {
        std::string text;
        text.reserve(length);
        while (text.size() < length) {
            text += pattern.substr(0, std::min(pattern.size(), length - text.size()));
        }
        return text;
    }

    // The platform whose user `demo` has the password.
    void startPlatformWith(const std::string& password) {
        startSimulator(test::scenario("demo.json", [&password](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user["login"] == "demo") {
                    user["password"] = password;
                }
            }
        }));
    }

    std::unique_ptr<test::FreedBlocksWatch> watch(std::initializer_list<std::string_view> secrets) {
        auto made =
            std::make_unique<test::FreedBlocksWatch>(secrets, 6, test::FreedBlocksWatch::Threads::every);
        made->leaveOut(sim_->threadId());
        return made;
    }

    // Lets the session's queues end what they hold, then the main queue.
    void settle() {
        test::session().queues().tradeQueue().sync([] {});
        main_->drain();
        test::session().queues().tradeQueue().sync([] {});
    }
};

TEST_F(SessionSecretBlocksSimulatorTest, ARefusedLogonFreesNoBlockHoldingThePassword) {
    const std::string typed = longSecret(24);
    startPlatformWith("not-" + typed.substr(0, 8));
    {
        const auto watched = watch({typed});
        connect("demo", typed);
        ASSERT_TRUE(waitFor(
            [this] {
                return receivedCount(MessageID::logon) >= 1 &&
                       test::session().sessionStatus() == SessionStatus::empty;
            },
            20s));
        settle();
        if (watched->freed() == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
    }
}

TEST_F(SessionSecretBlocksSimulatorTest, AServedLogonWithALongPasswordFreesNoBlockHoldingIt) {
    for (const std::size_t length : {12u, 500u}) {
        SCOPED_TRACE(length);
        const std::string typed = longSecret(length);
        startPlatformWith(typed);
        {
            const auto watched = watch({typed});
            connect("demo", typed);
            ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
            settle();
            if (watched->freed() == 0) {
                GTEST_SKIP() << "this build's allocation shows the watch no block";
            }
            EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
        }
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }, 20s));
        sim_->stop();
        servers_.clear();
    }
}

TEST_F(SessionSecretBlocksSimulatorTest, TheTradingUnlockFreesNoBlockHoldingTheTradingPassword) {
    const std::string trading = longSecret(20);
    startSimulator(test::scenario("demo.json", [&trading](nlohmann::ordered_json& json) {
        for (auto& user : json["users"]) {
            if (user["login"] == "unlock") {
                user["tradingPassword"] = trading;
            }
        }
    }));
    connect("unlock", "unlock");
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
    ASSERT_FALSE(test::session().isTradingUnlocked());
    {
        const auto watched = watch({trading});
        test::session().requestTradingUnlock(trading);
        ASSERT_TRUE(waitFor([] { return test::session().isTradingUnlocked(); }, 20s));
        settle();
        if (watched->freed() == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
    }
}

// A second unlock typed before the platform answered the first replaces the
// trading password the session holds: the one it replaces (here in a block
// of the heap the longer one does not fit) is wiped before it goes.
TEST_F(SessionSecretBlocksSimulatorTest, ASecondUnlockBeforeTheAnswerFreesNoBlockHoldingTheFirstPassword) {
    const std::string trading = longSecret(40, "Mw4]Rc%7Xe!2Nh^Ut8");
    const std::string first = longSecret(24, "Gs6{Lp#3Kb&9Fy*Qd1");
    startSimulator(test::scenario("demo.json", [&trading](nlohmann::ordered_json& json) {
        for (auto& user : json["users"]) {
            if (user["login"] == "unlock") {
                user["tradingPassword"] = trading;
            }
        }
    }));
    connect("unlock", "unlock");
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
    ASSERT_FALSE(test::session().isTradingUnlocked());
    // The platform's one-time passwords wait until both unlocks are asked.
    sim_->controls().hold(sim::MessageMatch::ofType(MessageID::oneTimePasswordMessage));
    const std::size_t asked = receivedCount(MessageID::oneTimePasswordMessage);
    {
        const auto watched = watch({first});
        test::session().requestTradingUnlock(first);
        ASSERT_TRUE(
            waitFor([&] { return receivedCount(MessageID::oneTimePasswordMessage) == asked + 1; }, 20s));
        test::session().requestTradingUnlock(trading);
        ASSERT_TRUE(
            waitFor([&] { return receivedCount(MessageID::oneTimePasswordMessage) == asked + 2; }, 20s));
        // Each one-time password goes back with the password held then (the
        // platform, which keeps only the latest one-time password, refuses
        // the first): two unlock requests, the second one's answer in.
        const std::size_t unlocks = receivedCount(MessageID::tradingUnlock);
        sim_->releaseHeld();
        ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::tradingUnlock) == unlocks + 2; }, 20s));
        settle();
        if (watched->freed() == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
    }
}

// A long verification code (in blocks of the heap, where a six-digit one
// fits inside its string) goes from the form to the logon through the
// session's queue, the server and the hello's answer: no block freed on the
// way holds it. A second code given before the first one's logon replaces
// the code the session holds, and the one replaced is wiped too. The trade
// queue takes both codes in one go, whatever the machine's speed: it is held
// until both are handed over.
TEST_F(SessionSecretBlocksSimulatorTest, AVerificationCodeFreesNoBlockHoldingIt) {
    const std::string code = longSecret(40, "Vf3$Qp!8Wd/Tn2&Hs*6");
    const std::string first = longSecret(24, "Bk5(Ye~1Gu]Pz9=Ja+");
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "a second code before the first one's logon" : "one code");
        startSimulator(test::scenario("demo.json", [&code](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user["login"] == "sms") {
                    user["verification"]["code"] = code;
                }
            }
        }));
        connect("sms", "sms");
        ASSERT_TRUE(waitFor(
            [] { return test::session().sessionStatus() == SessionStatus::verificationPassword; }, 20s));
        {
            const auto watched = second ? watch({first, code}) : watch({code});
            std::promise<void> handedOver;
            std::shared_future<void> bothIn = handedOver.get_future().share();
            test::session().queues().tradeQueue().async([bothIn] { bothIn.wait(); });
            if (second) {
                test::session().connectWithVerificationPassword(first);
            }
            test::session().connectWithVerificationPassword(code);
            handedOver.set_value();
            ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
            settle();
            if (watched->freed() == 0) {
                GTEST_SKIP() << "this build's allocation shows the watch no block";
            }
            EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
        }
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }, 20s));
        sim_->stop();
        servers_.clear();
    }
}

TEST_F(SessionSecretBlocksSimulatorTest, ThePasswordsChangeFreesNoBlockHoldingEitherPassword) {
    const std::string current = longSecret(16);
    const std::string next = "New-" + longSecret(30).substr(5);
    startPlatformWith(current);
    connect("demo", current);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
    ASSERT_TRUE(waitFor(
        [] {
            const auto cache = test::session().dataCache();
            return cache->mainUsersAccount() != nullptr && cache->user.get() != nullptr;
        },
        10s));
    const auto account = test::session().dataCache()->mainUsersAccount();
    const auto user = test::session().dataCache()->user.get();
    const std::shared_ptr<ServerRequests> requests = test::session().requests();
    ASSERT_NE(requests, nullptr);
    {
        const auto watched = watch({current, next});
        requests->changePassword(next, current, std::nullopt, user->userId, account->accountID);
        ASSERT_TRUE(waitFor([this] { return receivedCount(MessageID::changePassword) == 1; }, 20s));
        // The platform answers and ends the connection; the session reconnects.
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() != SessionStatus::ready; }, 20s));
        settle();
        if (watched->freed() == 0) {
            GTEST_SKIP() << "this build's allocation shows the watch no block";
        }
        EXPECT_EQ(watched->holding(), 0u) << "of " << watched->freed() << " blocks freed";
    }
}

// A secret short enough to live inside a string stays in the session's own
// memory, not in a block of the heap: once its road has ended, none of its
// characters is left there. ThreadSanitizer would take the read of the
// session's bytes for a race with its threads, which the test leaves running.
class SessionOwnMemorySimulatorTest : public SessionSecretBlocksSimulatorTest {
protected:
#if defined(__SANITIZE_THREAD__)
    static constexpr bool kReadsTheSession = false;
#else
    static constexpr bool kReadsTheSession = true;
#endif

    bool sessionHolds(std::string_view secret) {
        settle();
        const Session& session = test::session();
        return test::holdsPartOf(std::string_view(reinterpret_cast<const char*>(&session), sizeof(Session)),
                                 secret);
    }

    void startUnlockPlatform(const std::string& trading) {
        startSimulator(test::scenario("demo.json", [&trading](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user["login"] == "unlock") {
                    user["tradingPassword"] = trading;
                }
            }
        }));
        connect("unlock", "unlock");
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
        ASSERT_FALSE(test::session().isTradingUnlocked());
    }
};

TEST_F(SessionOwnMemorySimulatorTest, AServedTradingUnlockLeavesNoneOfItsPassword) {
    if (!kReadsTheSession) {
        GTEST_SKIP() << "the session's bytes are not read under ThreadSanitizer";
    }
    const std::string trading = "Tq5!Wn8&Pe";
    startUnlockPlatform(trading);
    test::session().requestTradingUnlock(trading);
    ASSERT_TRUE(waitFor([] { return test::session().isTradingUnlocked(); }, 20s));
    EXPECT_FALSE(sessionHolds(trading));
}

// The session ends while the platform has not yet sent the one-time password
// the unlock waits for: the trading password it held goes with the session.
TEST_F(SessionOwnMemorySimulatorTest, TheSessionsEndBeforeTheUnlocksAnswerLeavesNoneOfItsPassword) {
    if (!kReadsTheSession) {
        GTEST_SKIP() << "the session's bytes are not read under ThreadSanitizer";
    }
    const std::string trading = "Hc3^Yv6#Ba";
    startUnlockPlatform(trading);
    sim_->controls().hold(sim::MessageMatch::ofType(MessageID::oneTimePasswordMessage));
    const std::size_t asked = receivedCount(MessageID::oneTimePasswordMessage);
    test::session().requestTradingUnlock(trading);
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::oneTimePasswordMessage) == asked + 1; }, 20s));
    test::session().stop(std::nullopt);
    ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }, 20s));
    EXPECT_FALSE(test::session().isTradingUnlocked());
    EXPECT_FALSE(sessionHolds(trading));
}

// A verification code the platform refuses ends the session: the code goes
// with it, as a served one goes once its logon is in.
TEST_F(SessionOwnMemorySimulatorTest, AVerificationCodeLeavesNoneOfItselfServedOrRefused) {
    if (!kReadsTheSession) {
        GTEST_SKIP() << "the session's bytes are not read under ThreadSanitizer";
    }
    const std::string code = "Zr7%Kd2!Mu";
    for (const bool served : {true, false}) {
        SCOPED_TRACE(served ? "served" : "refused");
        startSimulator(test::scenario("demo.json", [&code, served](nlohmann::ordered_json& json) {
            for (auto& user : json["users"]) {
                if (user["login"] == "sms") {
                    user["verification"]["code"] = served ? code : std::string("Other-6;Jx");
                }
            }
        }));
        connect("sms", "sms");
        ASSERT_TRUE(waitFor(
            [] { return test::session().sessionStatus() == SessionStatus::verificationPassword; }, 20s));
        const std::size_t logons = receivedCount(MessageID::logon);
        test::session().connectWithVerificationPassword(code);
        if (served) {
            ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::ready; }, 20s));
        } else {
            ASSERT_TRUE(waitFor(
                [&] {
                    return receivedCount(MessageID::logon) > logons &&
                           test::session().sessionStatus() == SessionStatus::empty;
                },
                20s));
        }
        EXPECT_FALSE(sessionHolds(code));
        test::session().stop(std::nullopt);
        ASSERT_TRUE(waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; }, 20s));
        sim_->stop();
        servers_.clear();
    }
}

// A new logon while the code's own logon still waits for its answer (the
// user gave up and logs in again): the code goes before the new logon.
TEST_F(SessionOwnMemorySimulatorTest, ANewLogonWhileTheCodesLogonWaitsLeavesNoneOfTheCode) {
    if (!kReadsTheSession) {
        GTEST_SKIP() << "the session's bytes are not read under ThreadSanitizer";
    }
    const std::string code = "Wy4&Nf9@Lc";
    startSimulator(test::scenario("demo.json", [&code](nlohmann::ordered_json& json) {
        for (auto& user : json["users"]) {
            if (user["login"] == "sms") {
                user["verification"]["code"] = code;
            }
        }
    }));
    connect("sms", "sms");
    ASSERT_TRUE(
        waitFor([] { return test::session().sessionStatus() == SessionStatus::verificationPassword; }, 20s));
    // No logon is answered from here: the code's logon and the new one wait.
    sim_->controls().hold(sim::MessageMatch::ofType(MessageID::logon));
    const std::size_t logons = receivedCount(MessageID::logon);
    test::session().connectWithVerificationPassword(code);
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::logon) > logons; }, 20s));
    connect("demo", kTypedPassword);
    EXPECT_FALSE(sessionHolds(code));
    EXPECT_NE(test::session().sessionStatus(), SessionStatus::ready);
}

} // namespace
} // namespace quantelo
