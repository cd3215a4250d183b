// The hot keys in the settings: stored with the other settings, restored at
// launch, reset to the stored factory copy with the change log told.

#include "controls/keys/HotKey.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PropertyManager.h"
#include "settings/HotKeyManager.h"
#include "settings/Settings.h"
#include "support/TestApplication.h"

#include "../properties/PropertyFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quantelo {
namespace {

std::string storedKeyName(const char* name) { return std::string("general.settings.hotkeys.") + name; }

// Joins a Settings object made for testing to its own property manager and hot key manager, so hot
// keys changed in one test are not seen by the next. Both are attached in SetUp, before any test
// loads or saves.
class HotKeySettingsTest : public test::PropertyFolders {
protected:
    void SetUp() override {
        test::PropertyFolders::SetUp();
        test::testApplication();
        settings->setPropertyManager(properties);
        settings->setHotKeys(hotKeys);
    }
    std::shared_ptr<HotKey> zoomIn(HotKeyManager& manager) const {
        return manager.group(EPropertySubGroupID::chart).hotKey(storedKeyName("ZoomIn"));
    }
    // The user's values and the factory copy have the same file name and differ only in their
    // folder.
    std::filesystem::path userFile() const {
        return data / "UserProperties" / "PropertiesHotKeyManager.json";
    }
    std::filesystem::path factoryFile() const {
        return data / "GeneralProperties" / "PropertiesHotKeyManager.json";
    }

    std::shared_ptr<PropertyManager> properties = std::make_shared<PropertyManager>();
    std::shared_ptr<Settings> settings = Settings::makeForTesting();
    std::shared_ptr<HotKeyManager> hotKeys = std::make_shared<HotKeyManager>();
};

TEST_F(HotKeySettingsTest, EveryHotKeySurvivesASaveAndARestore) {
    // The first launch stores the defaults as the factory copy.
    settings->applyLaunchPreferences();
    EXPECT_TRUE(std::filesystem::exists(factoryFile()));

    // Changes in every group, also in the panel groups the account (none
    // here: not logged in) hides.
    for (const auto& group : hotKeys->groups()) {
        for (const auto& [key, hotkey] : group->entries()) {
            // Flipping the flag, rather than setting it, makes every key differ from its default,
            // so a restore that skips an entry cannot pass by chance.
            hotkey->enabled = !hotkey->enabled;
        }
    }
    // The name and the code are stored separately: the display text follows keyName, and keyCode
    // is checked on its own at the end.
    zoomIn(*hotKeys)->keyName = "Q";
    zoomIn(*hotKeys)->keyCode = 12;
    hotKeys->group(EPropertySubGroupID::marketDepth).hotKey(storedKeyName("PlaceBuyOrderWithQty1"))->value =
        5;
    settings->save();
    ASSERT_TRUE(std::filesystem::exists(userFile()));

    // Stands for a second launch: new managers and new settings that share nothing with the first
    // ones but the files on disk.
    auto relaunched = std::make_shared<HotKeyManager>();
    std::shared_ptr<Settings> next = Settings::makeForTesting();
    next->setPropertyManager(std::make_shared<PropertyManager>());
    next->setHotKeys(relaunched);
    next->applyLaunchPreferences();
    std::size_t count = 0;
    for (std::size_t g = 0; g < HotKeyManager::groupCount; ++g) {
        const auto& saved = hotKeys->groups()[g]->entries();
        const auto& restored = relaunched->groups()[g]->entries();
        ASSERT_EQ(saved.size(), restored.size()) << g;
        // Entries are compared by position, which the size check above makes possible. count runs
        // on across the groups, so the 72 below shows that no group was silently empty.
        for (std::size_t i = 0; i < saved.size(); ++i, ++count) {
            EXPECT_EQ(restored[i].second->enabled, saved[i].second->enabled) << saved[i].first;
            EXPECT_EQ(restored[i].second->displayString(), saved[i].second->displayString())
                << saved[i].first;
            EXPECT_EQ(restored[i].second->value, saved[i].second->value) << saved[i].first;
        }
    }
    EXPECT_EQ(count, 72u);
    EXPECT_EQ(zoomIn(*relaunched)->displayString(), "Alt+Q");
    EXPECT_EQ(zoomIn(*relaunched)->keyCode, 12);
}

TEST_F(HotKeySettingsTest, HotKeysFollowTheViewGroupInThePreferencesList) {
    const DynPropertyList all = settings->allProperties();
    const auto first = std::find_if(all.begin(), all.end(), [](const auto& property) {
        return dynamic_cast<const HotkeyDynProperty*>(property.get()) != nullptr;
    });
    ASSERT_NE(first, all.end());
    // The full list has a row for all 72 keys, also for panels that default account rules do not
    // allow.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& property) {
                                return dynamic_cast<const HotkeyDynProperty*>(property.get()) != nullptr;
                            }),
              72);
    // Guards the step back in the next check: first - 1 would be undefined if the hot keys stood
    // at the very start.
    ASSERT_NE(first, all.begin());
    EXPECT_EQ((*(first - 1))->subGroupId, EPropertySubGroupID::view);
}

TEST_F(HotKeySettingsTest, AResetPutsTheFactoryCopyBackAndLogsWhatChanged) {
    std::vector<std::string> sent;
    // Messages are caught here instead of being sent. The logging manager is shared and the lambda
    // refers to the local sent, so the transport is cleared at the end of the test.
    LoggingManager::shared().transport = [&sent](const std::string& text) { sent.push_back(text); };

    // Without a factory copy nothing changes and the message lists nothing.
    zoomIn(*hotKeys)->keyName = "Q";
    // No launch has run yet, so there is no factory file. The reset returns an empty list and
    // keeps Alt+Q, but still sends one message, with an empty body.
    EXPECT_TRUE(hotKeys->resetToDefaults(*properties, true).empty());
    EXPECT_EQ(zoomIn(*hotKeys)->displayString(), "Alt+Q");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(nlohmann::json::parse(sent.back())["msgBody"].empty()) << sent.back();

    // The first launch stores the keys as they are at that moment, so X has to be back first or
    // the factory copy would hold Alt+Q.
    zoomIn(*hotKeys)->keyName = "X";
    settings->applyLaunchPreferences(); // stores the factory copy
    zoomIn(*hotKeys)->keyName = "Q";
    const auto period = hotKeys->group(EPropertySubGroupID::chart).hotKey(storedKeyName("PeriodTick"));
    period->value = 7; // not shown: no change to report
    sent.clear();
    const DynPropertyList changed = hotKeys->resetToDefaults(*properties, true);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front()->key, storedKeyName("ZoomIn"));
    EXPECT_EQ(zoomIn(*hotKeys)->displayString(), "Alt+X");
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json message = nlohmann::json::parse(sent.front());
    ASSERT_EQ(message["msgBody"].size(), 1u) << sent.front();
    // The logged value is the enabled flag followed by the display text, both as they are after
    // the reset.
    EXPECT_EQ(message["msgBody"][0]["value"], "true Alt+X");

    // Without change logging nothing is sent.
    zoomIn(*hotKeys)->keyName = "Q";
    sent.clear();
    // The list of changed keys is returned whether or not the change is logged.
    EXPECT_EQ(hotKeys->resetToDefaults(*properties, false).size(), 1u);
    EXPECT_TRUE(sent.empty());
    LoggingManager::shared().transport = nullptr;
}

// At launch the sounds load before the hot keys: on a first run each writes
// its general file, in that order.
TEST_F(HotKeySettingsTest, AtLaunchTheSoundsLoadBeforeTheHotKeys) {
    // Notes the name of each file and then lets the base class write it, so the order can be
    // checked and the files still appear on disk.
    class Recording : public PropertyManager {
    public:
        void saveProperties(const DynPropertyList& properties, const std::string& folder,
                            const std::string& fileName) override {
            files.push_back(fileName);
            PropertyManager::saveProperties(properties, folder, fileName);
        }
        std::vector<std::string> files;
    };
    auto recording = std::make_shared<Recording>();
    settings->setPropertyManager(recording);
    settings->applyLaunchPreferences();
    // Exactly two saves: a first launch writes each file once, and a further copy in another
    // folder would show up as a repeated name.
    EXPECT_EQ(recording->files,
              (std::vector<std::string>{"PropertiesSoundManager", "PropertiesHotKeyManager"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(factoryFile()));
}

} // namespace
} // namespace quantelo
