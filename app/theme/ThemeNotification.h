#pragma once

#include <string>

namespace quantelo {

// Posted on the main thread through the default centre when the colour theme
// in force changes (no object). Controls that follow the theme by themselves
// observe it below the settings, which post it.
inline const std::string& colorThemeNotification() {
    static const std::string name("SettingsColorThemeNotification");
    return name;
}

} // namespace quantelo
