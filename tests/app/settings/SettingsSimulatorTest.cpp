// End to end: a session logged on to the simulated platform as a user whose
// main account asks for change logging sends the settings snapshot to the trade
// node once per application version.

#include "settings/Settings.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "properties/model/LoggingManager.h"
#include "services/LogBox.h"
#include "session/Session.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// The demo user's accounts carry "ALLOW_CHANGES_LOGGING=1".
void allowChangesLogging(nlohmann::ordered_json& json) {
    auto& transfer = json.at("transfer");
    for (std::int64_t account : {1001, 1002}) {
        transfer.push_back(
            {{"type", "property"},
             {"fields",
              {{"name", "RULE"}, {"id", account}, {"ownerType", 4}, {"value", "ALLOW_CHANGES_LOGGING=1"}}}});
    }
}

class SettingsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        // The log upload starts with the ready status: give it a folder of its own.
        documents_ = test::makeTempDir("settings-documents");
        ::setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
        LoggingManager::shared().appShortVersion = [] { return std::optional<std::string>("9.9"); };
        startSimulator(test::scenario("demo.json", allowChangesLogging));
    }

    void TearDown() override {
        SessionShared().logBox().stopSendLogTimer();
        SimulatorFixture::TearDown();
        LoggingManager::shared().appShortVersion = nullptr;
        ::unsetenv("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(documents_, ignored);
    }

    // The change-log texts (information kind 0) the trade node received, in order.
    std::vector<std::string> changeLogTexts() const {
        std::vector<std::string> texts;
        for (const auto& received : sim_->received()) {
            if (received.message->type() != static_cast<std::int16_t>(MessageID::informationMessage) ||
                getInt8(*received.message, FieldID::infoMsgTypeId) != std::int8_t{2}) {
                continue;
            }
            EXPECT_EQ(received.role, sim::SimRole::tradeNode);
            const auto content = getStringArray(*received.message, FieldID::content);
            EXPECT_TRUE(content && content->size() == 1);
            texts.push_back(content && !content->empty() ? content->front() : std::string());
        }
        return texts;
    }

    std::filesystem::path documents_;
};

TEST_F(SettingsSimulatorTest, TheSnapshotReachesTheTradeNodeOncePerVersion) {
    auto settings = Settings::makeForTesting();
    std::optional<std::string> recordedVersion;
    settings->isNewAppVersion = [&recordedVersion] {
        const bool isNew = recordedVersion != "9.9";
        recordedVersion = "9.9";
        return isNew;
    };

    logOn("demo", "settings-snapshot-test");
    settings->connectionStatusChanged(SessionStatus::ready);
    ASSERT_TRUE(waitFor([&] { return !changeLogTexts().empty(); }));

    const nlohmann::json snapshot = nlohmann::json::parse(changeLogTexts().front(), nullptr, false);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot.value("version", ""), "9.9");
    EXPECT_EQ(snapshot.value("code", "-"), "");
    EXPECT_EQ(snapshot.value("header", ""), "General settings - snapshot");
    ASSERT_TRUE(snapshot["msgBody"].is_array());
    ASSERT_FALSE(snapshot["msgBody"].empty());
    for (const auto& record : snapshot["msgBody"]) {
        EXPECT_EQ(record.size(), 4u);
        EXPECT_EQ(record.value("action", ""), "changed");
    }
    // The trading account is among them, by its number.
    bool accountSeen = false;
    for (const auto& record : snapshot["msgBody"]) {
        accountSeen = accountSeen || record.value("value", "") == "1001";
    }
    EXPECT_TRUE(accountSeen);

    // The next ready status with the same version sends none: the inactivity
    // report that follows it arrives alone.
    settings->connectionStatusChanged(SessionStatus::ready);
    settings->applySessionTimeoutSetting(false);
    ASSERT_TRUE(waitFor([&] {
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(MessageID::informationMessage) &&
                getString(*received.message, FieldID::infoMsgType) == "info") {
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(changeLogTexts().size(), 1u);
}

} // namespace
} // namespace quantelo
