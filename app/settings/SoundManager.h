#pragma once

#include "platform/NotificationCenter.h"
#include "properties/model/IProperty.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class BoolDynProperty;
class ISoundPlayer;
class PropertyManager;

// The terminal's short sound alerts, played by resource name through a sound
// player, subject to two switches the preferences window shows: all sounds
// off, and (where the branding offers it) the start and end sounds off. It
// listens on its notification centre for the library's sound notifications.
// Without a player it plays nothing. Main thread.
class SoundManager : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(SoundManager)

    // The sound types, numbered from 0; wellcome and connectionLost are the
    // start and end sounds.
    enum class ESoundType : int {
        wellcome = 0,
        connectionEstablished = 1,
        connectionLost = 2,
        reject = 3,
        lockWorkspace = 4,
        unlockWorkspace = 5,
        alert = 6,
        confirmation = 7,
        order = 8,
        position = 9,
        modify = 10,
        importanceLow = 11,
        importanceMedium = 12,
        importanceHigh = 13,
    };

    // The type of a raw value; none outside 0…13.
    static std::optional<ESoundType> soundType(int raw);
    // The name of the resource a type plays.
    static std::string_view soundResource(ESoundType type);

    // What the broker's branding says about the start/end switch.
    struct Branding {
        bool availableDisableStartEndSoundsButton = false;
        bool disableStartEndSoundsDefault = false;
    };

    // The branding's switches, hearing the session's alerts on `center`
    // (none: no alert is heard); no player.
    explicit SoundManager(std::shared_ptr<NotificationCenter> center);
    SoundManager(Branding branding, std::shared_ptr<NotificationCenter> center,
                 std::shared_ptr<ISoundPlayer> player);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The installed manager, else one made on first use. Reachable from
    // anywhere by design: the sounds are the process's, whatever the login.
    static SoundManager& shared();
    // nullptr uninstalls.
    static void install(SoundManager* manager);

    void setPlayer(std::shared_ptr<ISoundPlayer> player) { player_ = std::move(player); }

    // Plays the type's sound unless all sounds are off, or the start/end
    // switch is on and the type is wellcome or connectionLost.
    virtual void playSound(ESoundType type);
    // The generic "alert" sound; only the all-sounds switch applies.
    void alert();
    // The sound of a price alert's importance; an object that is no price
    // alert plays nothing.
    void alortExecute(const Notification& notification);
    // The sound mapped to the notification's name; an unmapped name plays
    // nothing.
    void reciveNotification(const Notification& notification);

    // Applies the stored values ("PropertiesSoundManager.json") to the switches.
    void restore(PropertyManager& manager);
    // Stores the switches in the general properties folder.
    void save(PropertyManager& manager);

    DynPropertyList getProperties() override { return dynProperties; }
    std::string propertiesKey() const override { return "Sounds"; }

    DynPropertyList dynProperties;
    std::shared_ptr<BoolDynProperty> disableStartEndSoundsDynProperty;
    bool shouldDisableAllSounds = false;
    bool disableStartEndSounds = false;
    // Whether the system's banners carry the system's own notification
    // sound (with all sounds on): the events the terminal plays no sound of
    // its own for.
    bool systemEnabled = true;

private:
    void buildProperties();
    void play(std::string_view resource);

    Branding branding_;
    std::shared_ptr<NotificationCenter> center_;
    std::shared_ptr<ISoundPlayer> player_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
