#pragma once

#include "theme/ColorTheme.h"

#include <string>

namespace quantelo {

// The application settings. So far only what the launch uses: the colour
// theme, which stays light, and the two launch steps, which have nothing to
// read or restore yet. One instance, made on first use on the main thread;
// making it installs its theme as the one in force for the palette's readers.
class Settings {
public:
    // Posted when the colour theme changes; the launch observes it and applies
    // the theme again. Nothing posts it yet.
    static const std::string& colorThemeNotification();

    static Settings& shared();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    ColorTheme defaultColorTheme() const { return defaultColorTheme_; }

    // Reads the stored settings.
    void load();
    // Restores the sounds and hot keys and takes over the launch flags of the
    // user defaults.
    void applyLaunchPreferences();

private:
    Settings();

    ColorTheme defaultColorTheme_ = ColorTheme::light;
};

} // namespace quantelo
