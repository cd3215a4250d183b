#include "theme/ThemeNotification.h"

namespace quantelo {

namespace {

// The palette's own observers; never destroyed, as the palette lives as long
// as the process.
const std::shared_ptr<NotificationCenter>& paletteObservers() {
    static auto* observers = new std::shared_ptr<NotificationCenter>(std::make_shared<NotificationCenter>());
    return *observers;
}

} // namespace

ObserverRegistration observeColorTheme(NotificationBlock block) {
    return observe(paletteObservers(), colorThemeNotification(), std::move(block));
}

void announceColorThemeChange() { paletteObservers()->post(colorThemeNotification()); }

} // namespace quantelo
