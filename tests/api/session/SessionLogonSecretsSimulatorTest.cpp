// What a logon against the simulated platform leaves of the typed password
// in the session's objects: the session's copy of the logon details, its
// server's, and those of every connection the server made (entry point,
// trade and quote nodes). Each test types a password no other field holds
// and keeps the servers the session makes, so that a server the session
// lets go of is read too.

#include "session/Session.h"

#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/Server.h"
#include "session/internal/ClusterSessionServer.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quantelo
