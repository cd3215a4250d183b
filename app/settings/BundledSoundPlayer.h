#pragma once

#include "settings/ISoundPlayer.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QSoundEffect;

namespace quantelo {

// Plays sound files: one QSoundEffect per file, made on its first play and
// kept. A missing file, or one whose effect reports an error, is skipped
// without a sound, with one console line per file. The code of the sound
// module (ModuleSoundPlayer.h), which the terminal loads at its first sound.
// Main thread.
class BundledSoundPlayer final : public ISoundPlayer {
public:
    // The path of a resource's file, empty when there is none.
    using Locator = std::function<std::string(const std::string& resource)>;

    explicit BundledSoundPlayer(Locator locator);
    ~BundledSoundPlayer() override;
    BundledSoundPlayer(const BundledSoundPlayer&) = delete;
    BundledSoundPlayer& operator=(const BundledSoundPlayer&) = delete;

    void play(const std::string& resource) override;

    // The resources skipped so far (missing or unplayable).
    const std::set<std::string>& skipped() const { return skipped_; }

private:
    void skip(const std::string& resource, const char* reason);

    Locator locator_;
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    std::set<std::string> skipped_;
};

} // namespace quantelo
