// The entry of the sound module (quantelo-sound.so), which the terminal loads
// at its first sound (ModuleSoundPlayer.h): a player of the bundle's sound
// files over Qt Multimedia, each call a new one the caller owns.

#include "settings/BundledSoundPlayer.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT quantelo::ISoundPlayer*
quanteloMakeSoundPlayer(const quantelo::BundledSoundPlayer::Locator* locator) {
    return new quantelo::BundledSoundPlayer(locator != nullptr ? *locator
                                                               : quantelo::BundledSoundPlayer::Locator{});
}
