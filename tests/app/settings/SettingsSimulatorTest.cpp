// End to end: a session logged on to the simulated platform as a user whose
// main account asks for change logging sends the settings snapshot to the trade
// node once per application version.

#include "settings/Settings.h"

#include "SettingsTestSession.h"
#include "shell/ApplicationRoot.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/collections/DictionaryEntries.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "services/LogBox.h"
#include "session/Session.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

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
    std::optional<ApplicationRoot> root_;

    void SetUp() override {
        SimulatorFixture::SetUp();
        // The log upload starts with the ready status: give it a folder of its own.
        documents_ = test::makeTempDir("settings-documents");
        ::setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
        LoggingManager::shared().appShortVersion = [] { return std::optional<std::string>("9.9"); };
        startSimulator(test::scenario("demo.json", allowChangesLogging));
        // The change records go to the session's server as the application
        // root sends them.
        root_.emplace(test::session(), ApplicationRoot::Options::composedElsewhere());
    }

    void TearDown() override {
        root_.reset();
        test::session().logBox().stopSendLogTimer();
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
    auto settings = test::sessionSettings();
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

TEST_F(SettingsSimulatorTest, ALoggedEditReachesTheTradeNodeAsOneInformationMessage) {
    // The location is the group's title in the application's English table.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    // As the preferences window logs an edit: the record becomes a change
    // message whose JSON text is sent.
    // Shared, as every property is: with an application object its editor is
    // built at the first value, and the editor holds the property weakly.
    const auto flag = std::make_shared<BoolDynProperty>(
        false, DynProperty::Init{.key = "changelog.none", .groupID = EPropertyGroupID::general});
    flag->loggingClosure = [](const std::any& record) {
        if (const auto* fields = std::any_cast<ChangeRecord>(&record)) {
            if (const auto text = jsonString(LoggingManager::shared().makeChangeMessage(*fields))) {
                LoggingManager::shared().send(*text);
            }
        }
    };
    flag->tap(true);
    logOn("demo", "settings-change-test");
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    flag->tap(true);
    // Only change messages count: a snapshot may follow the ready status.
    const auto changes = [this] {
        std::vector<std::pair<std::string, std::int64_t>> found;
        for (const auto& received : sim_->received()) {
            if (received.message->type() != static_cast<std::int16_t>(MessageID::informationMessage) ||
                getInt8(*received.message, FieldID::infoMsgTypeId) != std::int8_t{2}) {
                continue;
            }
            const auto content = getStringArray(*received.message, FieldID::content);
            if (!content || content->size() != 1 ||
                nlohmann::json::parse(content->front(), nullptr, false).value("header", "") !=
                    "General settings") {
                continue;
            }
            found.emplace_back(content->front(), getInt64(*received.message, FieldID::timestamp).value_or(0));
        }
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !changes().empty(); }));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();

    // One message, the one made after the login: the edit before it was dropped.
    const auto sent = changes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_GE(sent.front().second, before);
    EXPECT_LE(sent.front().second, after);
    const nlohmann::json message = nlohmann::json::parse(sent.front().first, nullptr, false);
    ASSERT_TRUE(message.is_object());
    EXPECT_EQ(message.value("header", ""), "General settings");
    ASSERT_TRUE(message["msgBody"].is_array());
    ASSERT_EQ(message["msgBody"].size(), 1u);
    EXPECT_EQ(message["msgBody"][0], nlohmann::json::parse(R"({"name": "", "value": "true",
        "location": "General", "action": "changed"})"));
}

} // namespace
} // namespace quantelo
