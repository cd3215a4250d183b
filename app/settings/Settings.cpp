#include "settings/Settings.h"

namespace quantelo {

const std::string& Settings::colorThemeNotification() {
    static const std::string name("SettingsColorThemeNotification");
    return name;
}

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

Settings::Settings() {
    installColorThemeReader([this] { return defaultColorTheme_; });
}

void Settings::load() {}

void Settings::applyLaunchPreferences() {}

} // namespace quantelo
