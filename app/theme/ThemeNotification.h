#pragma once

#include "platform/NotificationCenter.h"

#include <string>

namespace quantelo {

// Posted on the main thread through the application's centre when the colour
// theme setting changes (no object). The shell observes it, refills the
// palette (ColorManager::applyTheme) and then announces the change below.
inline const std::string& colorThemeNotification() {
    static const std::string name("SettingsColorThemeNotification");
    return name;
}

// The palette's announcement that it holds a new theme's colours. The palette
// stands for the process (one theme for every window of every session), so
// its announcement does too: a control, renderer or panel that paints with
// palette colours observes it here, whoever made it, and reads the colours
// again. Main thread only; observers run in the order they were added.
ObserverRegistration observeColorTheme(NotificationBlock block);

// Calls every observer of the palette's theme; the writer of the palette
// calls it once the new colours are in place (the shell; tests).
void announceColorThemeChange();

} // namespace quantelo
