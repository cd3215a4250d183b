#pragma once

namespace quantelo {

// The terminal's short sound alerts. Playing is not built yet: the shared
// manager plays nothing. Tests install a manager of their own. Main thread.
class SoundManager {
public:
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

    virtual ~SoundManager() = default;

    // The installed manager, else the one that plays nothing.
    static SoundManager& shared();
    // nullptr uninstalls.
    static void install(SoundManager* manager);

    virtual void playSound(ESoundType type);
};

} // namespace quantelo
