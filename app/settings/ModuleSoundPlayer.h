#pragma once

#include "settings/ISoundPlayer.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace quantelo {

// The file name of the sound module, beside the program.
inline constexpr const char* kSoundModuleName = "quantelo-sound.so";

// Plays the bundle's sounds through the sound module at `path`, loaded at the
// first play: Qt Multimedia and the sound server's libraries it brings are a
// good part of what a start would otherwise map and bind, and most runs play
// no sound before the login window shows. Where the module cannot be loaded,
// no sound plays, with one console line saying why. Main thread.
class ModuleSoundPlayer final : public ISoundPlayer {
public:
    // The path of a resource's file, empty when there is none.
    using Locator = std::function<std::string(const std::string& resource)>;

    // Sounds from the bundle's "sounds/<name>.wav" files.
    explicit ModuleSoundPlayer(QString path);
    ModuleSoundPlayer(QString path, Locator locator);
    ~ModuleSoundPlayer() override;
    ModuleSoundPlayer(const ModuleSoundPlayer&) = delete;
    ModuleSoundPlayer& operator=(const ModuleSoundPlayer&) = delete;

    void play(const std::string& resource) override;

private:
    QString path_;
    Locator locator_;
    bool tried_ = false;
    std::unique_ptr<ISoundPlayer> player_;
};

} // namespace quantelo
