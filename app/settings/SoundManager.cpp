#include "settings/SoundManager.h"

namespace quantelo {

namespace {

SoundManager*& installedSoundManager() {
    static SoundManager* manager = nullptr;
    return manager;
}

} // namespace

SoundManager& SoundManager::shared() {
    if (SoundManager* installed = installedSoundManager()) {
        return *installed;
    }
    static SoundManager silent;
    return silent;
}

void SoundManager::install(SoundManager* manager) { installedSoundManager() = manager; }

void SoundManager::playSound(ESoundType type) { (void)type; }

} // namespace quantelo
