/*
 * Decides which short sound an event makes and whether it may be heard. Notifications arrive
 * through observers registered in the constructor, are mapped to a sound type, pass the two mute
 * flags and reach the player as a resource name. The mute flags are plain members; the properties
 * shown to the user are built from them and write back through callbacks, so the properties can be
 * thrown away and rebuilt without losing the state. One installed instance serves callers that use
 * the shared accessor, with a lazily made fallback when none is installed.
 */
#include "settings/SoundManager.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "session/connection/SessionNotification.h"
#include "settings/ISoundPlayer.h"
#include "settings/Settings.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/AlortModel.h"

#include <array>
#include <utility>

namespace quantelo {

namespace {

// A function-local static gives the pointer one place to live, null until an install. It does not
// own the manager.
SoundManager*& installedSoundManager() {
    static SoundManager* manager = nullptr;
    return manager;
}

// Indexed by the numeric value of ESoundType, so the order here must follow the enum: entry 6 is
// "alert" and entry 13 is "alortHigh". A new type needs its name at the same position.
constexpr std::array<std::string_view, 14> kSoundResources = {
    "intro",       "connectionFinished", "connectionLost", "reject",   "lock",   "unlock",
    "alert",       "confirmation",       "order",          "position", "modify", "alortLow",
    "alortMedium", "alortHigh",
};

SoundManager::Branding brandingSwitches() {
    const KXBrandingSettings& branding = KXBrandingSettings::shared();
    return {branding.availableDisableStartEndSoundsButton, branding.disableStartEndSoundsDefault};
}

// The key doubles as the localisation key for both label and description, so the texts are looked
// up anew each time a property is built.
DynProperty::Init soundPropertyInit(const std::string& key) {
    DynProperty::Init init;
    init.key = key;
    init.label = localized(key);
    init.descrip = localized(key);
    init.groupID = EPropertyGroupID::general;
    init.subGroupId = EPropertySubGroupID::view;
    return init;
}

} // namespace

// Checks the range before the cast, since the enum alone would accept a number with no resource:
// 13 gives importanceHigh, while 14 and -1 give nothing.
std::optional<SoundManager::ESoundType> SoundManager::soundType(int raw) {
    if (raw < 0 || raw >= static_cast<int>(kSoundResources.size())) {
        return std::nullopt;
    }
    return static_cast<ESoundType>(raw);
}

std::string_view SoundManager::soundResource(ESoundType type) {
    return kSoundResources.at(static_cast<std::size_t>(type));
}

SoundManager::SoundManager(std::shared_ptr<NotificationCenter> center)
    : SoundManager(brandingSwitches(), std::move(center), nullptr) {}

// The start/end flag is initialised from the parameter, not from branding_, which is declared
// later and is not yet constructed at that point. The branding's default applies even when the
// branding offers no switch for it.
SoundManager::SoundManager(Branding branding, std::shared_ptr<NotificationCenter> center,
                           std::shared_ptr<ISoundPlayer> player)
    : disableStartEndSounds(branding.disableStartEndSoundsDefault), branding_(branding),
      center_(std::move(center)), player_(std::move(player)) {
    buildProperties();
    // Without a centre no observer is registered at all, the colour theme's included, so the
    // properties built above stay as they are.
    if (!center_) {
        return;
    }
    const auto onName = [this](const std::string& name) {
        observers_.push_back(observe(center_, name, [this](const Notification& notification) {
            assertOnMainThread();
            reciveNotification(notification);
        }));
    };
    onName(SessionNotification::soundClosePosition());
    onName(SessionNotification::soundConnectionFinished());
    // Posted by the library but without a sound of their own.
    onName(SessionNotification::soundOrderReplaced());
    onName(SessionNotification::soundOrderRejected());
    onName(SessionNotification::connectionStop());
    onName("SOUND_SESSION_UPDATE");
    observers_.push_back(observe(center_, SessionNotification::soundAlert(), [this](const Notification&) {
        assertOnMainThread();
        alert();
    }));
    observers_.push_back(
        observe(center_, SessionNotification::soundAlort(), [this](const Notification& notification) {
            assertOnMainThread();
            alortExecute(notification);
        }));
    // buildProperties appends, so the old list is cleared first; otherwise each theme change would
    // add a second set of switches. The new ones take their values from the current flags.
    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        dynProperties.clear();
        buildProperties();
    }));
}

SoundManager::~SoundManager() {
    // The observers' callbacks capture this, so they are released before anything else is torn
    // down.
    observers_.clear();
    // Only the installed manager clears the pointer; destroying another instance leaves the
    // installed one in place.
    if (installedSoundManager() == this) {
        installedSoundManager() = nullptr;
    }
}

// The installed manager is looked up on each call, so a reference kept from before an install may
// still name the fallback.
SoundManager& SoundManager::shared() {
    if (SoundManager* installed = installedSoundManager()) {
        return *installed;
    }
    // Nothing installed (a test): a manager that hears no session.
    static SoundManager manager(nullptr);
    return manager;
}

void SoundManager::install(SoundManager* manager) { installedSoundManager() = manager; }

void SoundManager::buildProperties() {
    if (disableStartEndSoundsDynProperty) {
        disableStartEndSoundsDynProperty->setEnable(!shouldDisableAllSounds);
    }
    // The properties are shared and can outlive the manager. The weak pointer expires together
    // with alive_, and the callbacks test it before touching this.
    std::weak_ptr<bool> alive = alive_;
    dynProperties.push_back(std::make_shared<BoolDynProperty>(
        shouldDisableAllSounds, soundPropertyInit("SoundPreferances.disableSoundButton"),
        [this, alive](bool value) {
            if (alive.expired()) {
                return;
            }
            shouldDisableAllSounds = value;
            // The dependent switch is disabled while all sounds are off, but its own value is kept
            // and counts again once sounds return.
            if (disableStartEndSoundsDynProperty) {
                disableStartEndSoundsDynProperty->setEnable(!value);
            }
        }));
    if (branding_.availableDisableStartEndSoundsButton) {
        disableStartEndSoundsDynProperty = std::make_shared<BoolDynProperty>(
            disableStartEndSounds, soundPropertyInit("SoundPreferances.disableStartEndSounds"),
            [this, alive](bool value) {
                if (!alive.expired()) {
                    disableStartEndSounds = value;
                }
            });
        // A rebuilt switch is greyed out as its predecessor was.
        disableStartEndSoundsDynProperty->setEnable(!shouldDisableAllSounds);
        dynProperties.push_back(disableStartEndSoundsDynProperty);
    }
}

void SoundManager::play(std::string_view resource) {
    if (player_) {
        player_->play(std::string(resource));
    }
}

void SoundManager::playSound(ESoundType type) {
    if (shouldDisableAllSounds) {
        return;
    }
    // Only the two named types are muted here: with this flag alone set, connectionLost is silent
    // but connectionEstablished still plays.
    if (disableStartEndSounds && (type == ESoundType::wellcome || type == ESoundType::connectionLost)) {
        return;
    }
    play(soundResource(type));
}

// Goes straight to play instead of through the virtual playSound, so an override of playSound does
// not see this sound.
void SoundManager::alert() {
    if (!shouldDisableAllSounds) {
        play(soundResource(ESoundType::alert));
    }
}

void SoundManager::alortExecute(const Notification& notification) {
    const auto* alort = notification.objectAs<std::shared_ptr<const AlortModel>>();
    // Two cases end here: the notification carries no object of this pointer type, or it carries
    // the pointer but it is null.
    if (alort == nullptr || !*alort) {
        return;
    }
    switch ((*alort)->importance) {
    case AlortImportance::low: playSound(ESoundType::importanceLow); break;
    case AlortImportance::medium: playSound(ESoundType::importanceMedium); break;
    // An importance other than low or medium gets the high sound, so an unexpected value is still
    // heard.
    default: playSound(ESoundType::importanceHigh); break;
    }
}

void SoundManager::reciveNotification(const Notification& notification) {
    if (notification.name == SessionNotification::soundClosePosition()) {
        playSound(ESoundType::position);
    } else if (notification.name == SessionNotification::soundConnectionFinished()) {
        playSound(ESoundType::connectionEstablished);
    } else if (notification.name == "SOUND_CONNECTION_LOST") {
        playSound(ESoundType::connectionLost);
    }
}

void SoundManager::restore(PropertyManager& manager) { manager.restoreProperties(*this, nullptr); }

void SoundManager::save(PropertyManager& manager) {
    manager.saveProperties(getProperties(), generalPropertiesFolder(),
                           "Properties" + std::string(holderClassName()));
}

} // namespace quantelo
