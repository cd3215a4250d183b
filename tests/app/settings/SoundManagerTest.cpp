/*
 * Drives a SoundManager by posted notifications, direct playSound() calls and its switch
 * properties, and judges it by the resource names a recording player collects. The fixture's
 * center and player are shared by the managers make() builds, so a test clears the list before a
 * step when earlier sounds would blur the result. Switch values are followed through a theme
 * change, which replaces the property objects, and through a save and restore on disk. The last
 * test leaves the manager aside and checks the bundled player's handling of missing files and the
 * sound files themselves.
 */
#include "settings/SoundManager.h"

#include "../properties/PropertyFolders.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "settings/BundledSoundPlayer.h"
#include "settings/ISoundPlayer.h"
#include "settings/Settings.h"
#include "theme/ThemeNotification.h"
#include "trading/AlortModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Keeps the names in call order with repeats, so comparing the whole vector checks order and count
// as well as the names.
class RecordingSoundPlayer final : public ISoundPlayer {
public:
    void play(const std::string& resource) override { played.push_back(resource); }
    std::vector<std::string> played;
};

// Without an importance the payload is a string instead of an alert model, under the same
// notification name. That gives the case of a mapped name whose payload names no sound.
Notification alortNotification(std::optional<AlortImportance> importance) {
    if (!importance) {
        return Notification("SOUND_ALORT", std::string("no alert"));
    }
    AlortModel alort;
    alort.importance = *importance;
    return Notification("SOUND_ALORT", std::make_shared<const AlortModel>(alort));
}

// The reference points into the manager's current list. A theme change rebuilds that list, so look
// the switch up again afterwards instead of keeping the reference. An unknown key or a property of
// another type throws, which fails the test at the lookup.
BoolDynProperty& switchProperty(SoundManager& sounds, const std::string& key) {
    for (const auto& property : sounds.dynProperties) {
        if (property->key == key) {
            return dynamic_cast<BoolDynProperty&>(*property);
        }
    }
    throw std::runtime_error("no property " + key);
}

class SoundManagerTest : public test::PropertyFolders {
protected:
    // The test's own center, not the default one, so posts made here stay within the test.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<RecordingSoundPlayer> player = std::make_shared<RecordingSoundPlayer>();

    // The first flag decides whether the start/end switch is offered, the second is the value it
    // starts with. The default {true, false} offers both switches and begins with the start and
    // end sounds audible.
    std::unique_ptr<SoundManager> make(SoundManager::Branding branding = {true, false}) {
        return std::make_unique<SoundManager>(branding, center, player);
    }
    // Reads the list as soon as post() returns, so it relies on the manager playing within the
    // call. Sounds recorded earlier are dropped.
    std::vector<std::string> playedAfter(const Notification& notification) {
        player->played.clear();
        center->post(notification);
        return player->played;
    }
};

TEST_F(SoundManagerTest, NotificationsPlayTheirResourcesAndUnmappedOnesStaySilent) {
    auto sounds = make();
    using Played = std::vector<std::string>;
    // A type having a resource does not mean its notification is mapped: "SOUND_ORDER" stays
    // silent here, although playing the order type directly below gives "order".
    const struct {
        Notification notification;
        Played played;
    } cases[] = {
        {Notification("SOUND_CLOSE_POSITION"), {"position"}},
        {Notification("SOUND_CONNECTION_FINISHED"), {"connectionFinished"}},
        {Notification("SOUND_ALERT"), {"alert"}},
        {alortNotification(AlortImportance::low), {"alortLow"}},
        {alortNotification(AlortImportance::medium), {"alortMedium"}},
        {alortNotification(AlortImportance::high), {"alortHigh"}},
        {alortNotification(std::nullopt), {}},
        {Notification("SOUND_ORDER_REPLACED"), {}},
        {Notification("SOUND_ORDER_REJECTED"), {}},
        {Notification("SOUND_SESSION_UPDATE"), {}},
        {Notification("CONNECTION_STOP"), {}},
        {Notification("SOUND_ORDER"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(playedAfter(c.notification), c.played) << c.notification.name;
    }
    // Every type names its own resource; raw values past the last make none.
    player->played.clear();
    // The raw values run from 0 to 13. A new type needs this bound, the list below, the check of
    // 14 and the loop over the bundled files changed together.
    for (int raw = 0; raw < 14; ++raw) {
        sounds->playSound(*SoundManager::soundType(raw));
    }
    // The position in the list is the raw value: 0 gives "intro", 9 gives "position" and 13 gives
    // "alortHigh", so reordering the types fails here.
    EXPECT_EQ(player->played, (Played{"intro", "connectionFinished", "connectionLost", "reject", "lock",
                                      "unlock", "alert", "confirmation", "order", "position", "modify",
                                      "alortLow", "alortMedium", "alortHigh"}));
    EXPECT_FALSE(SoundManager::soundType(14));
    EXPECT_FALSE(SoundManager::soundType(-1));
}

TEST_F(SoundManagerTest, TheSwitchesSilenceWhatTheyCover) {
    auto sounds = make();
    BoolDynProperty& allOff = switchProperty(*sounds, "SoundPreferances.disableSoundButton");
    BoolDynProperty& startEnd = switchProperty(*sounds, "SoundPreferances.disableStartEndSounds");

    // Only the start/end switch is on. It covers wellcome and connectionLost, while the order,
    // position and alert sounds still come through.
    startEnd.setValue(true);
    player->played.clear();
    sounds->playSound(SoundManager::ESoundType::wellcome);
    sounds->playSound(SoundManager::ESoundType::connectionLost);
    sounds->playSound(SoundManager::ESoundType::order);
    sounds->playSound(SoundManager::ESoundType::position);
    center->post(alortNotification(AlortImportance::high));
    EXPECT_EQ(player->played, (std::vector<std::string>{"order", "position", "alortHigh"}));

    // All sounds off: nothing at all, and the start/end switch is greyed out
    // until they are on again.
    startEnd.setValue(false);
    allOff.setValue(true);
    EXPECT_TRUE(sounds->shouldDisableAllSounds);
    EXPECT_FALSE(startEnd.enable());
    player->played.clear();
    // The start/end switch is off by now, so the silence of wellcome comes from the all-sounds
    // switch alone.
    sounds->playSound(SoundManager::ESoundType::wellcome);
    sounds->playSound(SoundManager::ESoundType::order);
    center->post(Notification("SOUND_ALERT"));
    center->post(Notification("SOUND_CLOSE_POSITION"));
    center->post(alortNotification(AlortImportance::low));
    EXPECT_TRUE(player->played.empty());
    allOff.setValue(false);
    EXPECT_TRUE(startEnd.enable());
    sounds->playSound(SoundManager::ESoundType::wellcome);
    // The list was not cleared after the silent stretch, so the single entry also shows that
    // sounds suppressed earlier are not played later.
    EXPECT_EQ(player->played, std::vector<std::string>{"intro"});
}

TEST_F(SoundManagerTest, WithoutTheBrandingsButtonOnlyAllSoundsIsOfferedAndTheDefaultHolds) {
    auto sounds = make({false, true});
    ASSERT_EQ(sounds->dynProperties.size(), 1u);
    EXPECT_EQ(sounds->dynProperties.front()->key, "SoundPreferances.disableSoundButton");
    // There is no property to show, yet the flag keeps the branding's default and still acts:
    // wellcome is silenced and reject is heard.
    EXPECT_FALSE(sounds->disableStartEndSoundsDynProperty);
    EXPECT_TRUE(sounds->disableStartEndSounds);
    sounds->playSound(SoundManager::ESoundType::wellcome);
    sounds->playSound(SoundManager::ESoundType::reject);
    EXPECT_EQ(player->played, std::vector<std::string>{"reject"});

    // With the switch offered, the same default becomes its starting value.
    auto offered = make({true, true});
    EXPECT_EQ(offered->dynProperties.size(), 2u);
    EXPECT_TRUE(offered->disableStartEndSounds);
}

TEST_F(SoundManagerTest, AThemeChangeRebuildsTheSwitchesWithTheirValues) {
    auto sounds = make();
    switchProperty(*sounds, "SoundPreferances.disableSoundButton").setValue(true);
    // Keeps the old pointers for comparison, since the manager's own list is replaced by the theme
    // change.
    const auto before = sounds->dynProperties;
    announceColorThemeChange();
    ASSERT_EQ(sounds->dynProperties.size(), 2u);
    EXPECT_NE(sounds->dynProperties.front(), before.front());
    // The new objects must take over the state, not just the keys: all sounds is still on, and so
    // the start/end switch is still greyed out.
    EXPECT_TRUE(switchProperty(*sounds, "SoundPreferances.disableSoundButton").value());
    EXPECT_FALSE(switchProperty(*sounds, "SoundPreferances.disableStartEndSounds").enable());
}

TEST_F(SoundManagerTest, TheSwitchesAreSavedAndRestored) {
    // The property manager outlives both sound managers. The inner block destroys the first one,
    // so the second can learn the values only through restore().
    PropertyManager manager;
    {
        auto sounds = make();
        sounds->restore(manager);
        switchProperty(*sounds, "SoundPreferances.disableSoundButton").setValue(true);
        switchProperty(*sounds, "SoundPreferances.disableStartEndSounds").setValue(true);
        sounds->save(manager);
    }
    EXPECT_TRUE(std::filesystem::exists(data / "GeneralProperties" / "PropertiesSoundManager.json"));
    auto restored = make();
    // A new manager starts with its sounds on. Checking that first proves that the values below
    // come from restore() and not from the defaults.
    ASSERT_FALSE(restored->shouldDisableAllSounds);
    restored->restore(manager);
    EXPECT_TRUE(restored->shouldDisableAllSounds);
    EXPECT_TRUE(restored->disableStartEndSounds);
    restored->playSound(SoundManager::ESoundType::order);
    EXPECT_TRUE(player->played.empty());
}

TEST_F(SoundManagerTest, AMissingSoundFileIsSkippedWithOneConsoleLine) {
    std::vector<std::string> asked;
    // The lookup finds no file for any name and notes each request, which shows when the player
    // asks again.
    BundledSoundPlayer missing([&asked](const std::string& resource) {
        asked.push_back(resource);
        return std::string{};
    });
    testing::internal::CaptureStderr();
    missing.play("order");
    missing.play("order");
    missing.play("intro");
    const std::string console = testing::internal::GetCapturedStderr();
    // Three plays lead to two lookups: the second "order" is already known as skipped, so it is
    // neither looked up nor reported again. The console therefore holds two lines, one for each
    // distinct name.
    EXPECT_EQ(asked, (std::vector<std::string>{"order", "intro"}));
    EXPECT_EQ(missing.skipped(), (std::set<std::string>{"intro", "order"}));
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2);
    EXPECT_NE(console.find("\"order\""), std::string::npos);

    // The bundle holds every resource the types name.
    ScopedBundleResourceFolder sources(test::sourceRoot() / "app" / "resources");
    // The scoped folder above points the lookup at the source tree until the test ends. Raw value
    // 0, for instance, needs "sounds/intro" with the extension "wav", and a type without its file
    // fails with the resource name printed.
    for (int raw = 0; raw < 14; ++raw) {
        const auto resource = std::string(SoundManager::soundResource(*SoundManager::soundType(raw)));
        EXPECT_FALSE(bundleResourcePath("sounds/" + resource, "wav").empty()) << resource;
    }
}

} // namespace
} // namespace quantelo
