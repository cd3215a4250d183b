/*
 * Looks up a resource's file once, keeps its effect and replays it from the cache. A resource that
 * fails once stays in the skipped set and is not tried again by this player.
 */
#include "settings/BundledSoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace quantelo {

BundledSoundPlayer::BundledSoundPlayer(Locator locator) : locator_(std::move(locator)) {}

// Defined here because the header only forward-declares QSoundEffect, which the map must delete.
BundledSoundPlayer::~BundledSoundPlayer() = default;

void BundledSoundPlayer::skip(const std::string& resource, const char* reason) {
    if (skipped_.insert(resource).second) {
        std::fprintf(stderr, "Sound \"%s\" skipped: %s\n", resource.c_str(), reason);
    }
    effects_.erase(resource);
}

void BundledSoundPlayer::play(const std::string& resource) {
    if (skipped_.contains(resource)) {
        return;
    }
    auto found = effects_.find(resource);
    if (found == effects_.end()) {
        const std::string path = locator_ ? locator_(resource) : std::string{};
        if (path.empty()) {
            skip(resource, "no sound file");
            return;
        }
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        found = effects_.emplace(resource, std::move(effect)).first;
    }
    // Asked at each play, since an effect may report an error only after its loading has begun.
    // skip() erases the entry, so `found` must not be used after it.
    if (found->second->status() == QSoundEffect::Error) {
        skip(resource, "the file does not play");
        return;
    }
    found->second->play();
}

} // namespace quantelo
