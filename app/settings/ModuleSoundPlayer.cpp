/*
 * Loads the sound module on the first play and passes that play and later ones to the player its
 * entry function makes; without a module a play does nothing.
 */
#include "settings/ModuleSoundPlayer.h"

#include "platform/BundleResources.h"
#include "platform/QueueAffinity.h"

#include <QLibrary>

#include <cstdio>
#include <utility>

namespace quantelo {

ModuleSoundPlayer::ModuleSoundPlayer(QString path)
    : ModuleSoundPlayer(std::move(path), [](const std::string& resource) {
          return bundleResourcePath("sounds/" + resource, "wav");
      }) {}

ModuleSoundPlayer::ModuleSoundPlayer(QString path, Locator locator)
    : path_(std::move(path)), locator_(std::move(locator)) {}

ModuleSoundPlayer::~ModuleSoundPlayer() = default;

void ModuleSoundPlayer::play(const std::string& resource) {
    assertOnMainThread();
    if (!tried_) {
        // Set before the load, so a module that failed is not tried again and its console line
        // appears once.
        tried_ = true;
        // Stays loaded for the rest of the run: the player's code lives in it.
        QLibrary library(path_);
        using Entry = ISoundPlayer* (*)(const Locator* locator);
        if (const auto entry = reinterpret_cast<Entry>(library.resolve("quanteloMakeSoundPlayer"))) {
            // The module receives a pointer to this object's own locator. player_ is declared
            // after locator_, so it is destroyed first.
            player_.reset(entry(&locator_));
        } else {
            std::fprintf(stderr, "Sounds are off: the sound module did not load (%s)\n",
                         qPrintable(library.errorString()));
        }
    }
    if (player_) {
        player_->play(resource);
    }
}

} // namespace quantelo
