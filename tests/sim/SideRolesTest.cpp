// The branding and password recovery servers of the "branding" scenario:
// answers chosen by the request's fields, each role on its own listener.

#include "SimClient.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>

namespace quantelo::sim {
namespace {

using namespace test;

class SideRolesTest : public ::testing::Test {
protected:
    void SetUp() override {
        trustTestRoot();
        sim_ = std::make_unique<Simulator>(loadScenario(scenarioFile("branding.json")), tlsOptions());
    }
    std::unique_ptr<Simulator> sim_;
};

TEST_F(SideRolesTest, EveryRoleListensOnItsOwnPort) {
    std::set<uint16_t> ports;
    for (SimRole role : kAllSimRoles) {
        EXPECT_NE(sim_->port(role), 0) << toString(role);
        ports.insert(sim_->port(role));
        EXPECT_EQ(simRoleFromText(toString(role)), role);
    }
    EXPECT_EQ(ports.size(), std::size(kAllSimRoles));
}

TEST_F(SideRolesTest, BrandingRulesByKeyAndTheFileByName) {
    struct Case {
        const char* key;
        MessageID answer;
        std::size_t rules;
    };
    const Case cases[] = {
        {"broker-key", MessageID::brandingRulesResp, 15},
        {"malformed-key", MessageID::brandingRulesResp, 7},
        {"empty-key", MessageID::brandingRulesResp, 0},
        {"someone-else", MessageID::businessReject, 0},
    };
    for (const Case& c : cases) {
        SimClient client;
        ASSERT_TRUE(client.connect(sim_->address(SimRole::branding), true));
        client.send(MessageBuilder().brandingRules(c.key));
        auto answer = client.waitFor(c.answer);
        ASSERT_NE(answer, nullptr) << c.key;
        EXPECT_EQ(groupsOf(*answer, GroupType::keyValueBean).size(), c.rules) << c.key;
    }

    SimClient files;
    ASSERT_TRUE(files.connect(sim_->address(SimRole::branding), true));
    files.send(MessageBuilder().fileRequest("scheme.bin", 77));
    auto file = files.waitFor(MessageID::fileResponse);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(getInt32(*file, FieldID::requestId), 77); // copied from the request
    EXPECT_EQ(getString(*file, FieldID::name), "scheme.bin");
    const auto data = getData(*file, FieldID::rawBytes);
    ASSERT_TRUE(data);
    EXPECT_GT(data->size(), 16u);
    EXPECT_EQ(data->size() % 16, 0u); // vector and whole cipher blocks
}

// The demo's branding (its key is empty) offers the password recovery of
// the login window, which the demo user's e-mail address and key then serve.
TEST(DemoBrandingTest, TheDemosBrandingOffersThePasswordRecovery) {
    trustTestRoot();
    Simulator demo(loadScenario(scenarioFile("demo.json")), tlsOptions());
    SimClient branding;
    ASSERT_TRUE(branding.connect(demo.address(SimRole::branding), true));
    branding.send(MessageBuilder().brandingRules(""));
    const auto rules = branding.waitFor(MessageID::brandingRulesResp);
    ASSERT_NE(rules, nullptr);
    std::map<std::string, std::string> values;
    for (const auto& rule : groupsOf(*rules, GroupType::keyValueBean))
        values[getString(*rule, FieldID::key).value_or("")] = getString(*rule, FieldID::value).value_or("-");
    // An empty address: the terminal's own recovery window, not a web page.
    EXPECT_EQ(values["BRANDING_FORGOTPWD_URL"], "");
}

TEST_F(SideRolesTest, RecoveryAnswersOnlyOnItsRole) {
    // The entry point does not play the recovery server.
    SimClient entry;
    ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
    entry.send(MessageBuilder().recoveryPassword("demo", "demo@example.com", 5));
    EXPECT_EQ(entry.waitFor(MessageID::soapMessageResponse, 300ms), nullptr);

    SimClient recovery;
    ASSERT_TRUE(recovery.connect(sim_->address(SimRole::recovery), true));
    recovery.send(MessageBuilder().recoveryPassword("demo", "demo@example.com", 6));
    auto reply = recovery.waitFor(MessageID::soapMessageResponse);
    ASSERT_NE(reply, nullptr);
    const auto lines = groupsOf(*reply, GroupType::line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(getString(*lines[0], FieldID::text).value_or("").find("recoveryPasswordReturn"),
              std::string::npos);

    // A password change on a connection of its own.
    SimClient change;
    ASSERT_TRUE(change.connect(sim_->address(SimRole::recovery), true));
    change.send(
        MessageBuilder().changePassword("new", "old", std::nullopt, 7, std::nullopt, ChannelSecurity::tls));
    auto status = change.waitFor(MessageID::changePassword);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(getInt8(*status, FieldID::changePasswordStatus), 0);
}

} // namespace
} // namespace quantelo::sim
