/*
 * Checks an alert environment built on Settings: a ticked "do not show again" box is stored as the
 * opposite of its confirmation setting and saved at once, box sounds go to the installed sound
 * manager, and the presenter comes from a callback. The settings tests work in the data folder of
 * the PropertyFolders fixture and read the file back with a second Settings object, so they see
 * what reached the disk.
 */
#include "settings/SettingsAlertEnvironment.h"

#include "../properties/PropertyFolders.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace quantelo {
namespace {

// Records the sounds asked for.
class RecordingSoundManager final : public SoundManager {
public:
    // Installing itself makes this the manager that box sounds reach; the destructor takes it out
    // again so that no later call goes to a destroyed object. Copying is deleted because a copy
    // going out of scope would uninstall the original.
    RecordingSoundManager() : SoundManager(nullptr) { install(this); }
    ~RecordingSoundManager() override { install(nullptr); }
    RecordingSoundManager(const RecordingSoundManager&) = delete;
    RecordingSoundManager& operator=(const RecordingSoundManager&) = delete;
    void playSound(ESoundType type) override { played.push_back(type); }
    std::vector<ESoundType> played;
};

class SettingsAlertEnvironmentTest : public test::PropertyFolders {
protected:
    std::filesystem::path settingsFile() const { return data / "GeneralProperties" / "Settings.json"; }
};

TEST_F(SettingsAlertEnvironmentTest, TheCheckBoxWritesTheOppositeIntoItsSettingAndSaves) {
    auto settings = Settings::makeForTesting();
    SettingsAlertEnvironment environment(*settings, nullptr);
    ASSERT_TRUE(settings->confirmOrderCancelation);

    environment.writeDoNotShowAgain("general.settings.confirm.OrderCancelation", true);
    EXPECT_FALSE(settings->confirmOrderCancelation);
    ASSERT_TRUE(std::filesystem::exists(settingsFile()));
    auto reread = Settings::makeForTesting();
    reread->load();
    EXPECT_FALSE(reread->confirmOrderCancelation);

    environment.writeDoNotShowAgain("general.settings.confirm.OrderCancelation", false);
    EXPECT_TRUE(settings->confirmOrderCancelation);

    // A key of no Boolean setting changes nothing but still saves.
    std::filesystem::remove(settingsFile());
    // The file was just removed, so finding it again proves a new save.
    environment.writeDoNotShowAgain("no.such.setting", true);
    EXPECT_TRUE(settings->confirmOrderCancelation);
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));
}

TEST_F(SettingsAlertEnvironmentTest, BoxSoundsAreTheSoundManagersAndThePresenterIsLookedUp) {
    RecordingSoundManager sounds;
    auto settings = Settings::makeForTesting();
    int lookups = 0;
    SettingsAlertEnvironment environment(*settings, [&]() -> QWidget* {
        ++lookups;
        return nullptr;
    });
    environment.playSound(AlertSound::alert);
    environment.playSound(AlertSound::none);
    environment.playSound(AlertSound::confirmation);
    // Three sounds are asked for and two arrive, in order: AlertSound::none plays nothing.
    const std::vector<SoundManager::ESoundType> expected{SoundManager::ESoundType::alert,
                                                         SoundManager::ESoundType::confirmation};
    EXPECT_EQ(sounds.played, expected);
    EXPECT_EQ(environment.defaultPresenter(), nullptr);
    // Playing sounds did not look the presenter up; only defaultPresenter did.
    EXPECT_EQ(lookups, 1);
}

} // namespace
} // namespace quantelo
