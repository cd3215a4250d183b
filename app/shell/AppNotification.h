#pragma once

#include "controls/inputs/FocusNotification.h"
#include "messages/news/RssNotification.h"

#include <string>

namespace quantelo {

// The application's own notification names, used between its windows, panels
// and controls (the library's are in session/connection/SessionNotification.h,
// the settings' in settings/Settings.h). Every one is posted on the main thread
// through the default centre, except hasLaunchedOnce, which is only the
// user-defaults key of the first-launch flag. Each accessor answers the same
// object on every call; the name is made on first use (a thread-safe static).
namespace AppNotification {

#define QUANTELO_APP_NOTIFICATION(accessor, text)                                                            \
    inline const std::string& accessor() {                                                                   \
        static const std::string name(text);                                                                 \
        return name;                                                                                         \
    }

// Not posted: the user-defaults key set at the first clean quit.
QUANTELO_APP_NOTIFICATION(hasLaunchedOnce, "hasLaunchedOnce")
// Object: the panel to show, or a detached window controller whose panel moves;
// user info: optional "locationInWindow" and "PERFORM_FULL_SCREEN_MODE".
QUANTELO_APP_NOTIFICATION(shouldOpenTabInWindow, "shouldOpenTabInWindow")
// Object: the view to focus next, or the control that saw the Tab key; the
// controls post it (controls/inputs/FocusNotification.h).
inline const std::string& focusNextView() { return FocusNotification::focusNextView(); }
// Object: the button that saw the Return key.
inline const std::string& enterPressed() { return FocusNotification::enterPressed(); }
// No object: the login view is about to appear.
QUANTELO_APP_NOTIFICATION(loginScreenOpened, "loginScreenOpened")
QUANTELO_APP_NOTIFICATION(accountLinkChanged, "accountLinkChanged")
// Object: the order the order entry's builder makes.
QUANTELO_APP_NOTIFICATION(addOrderChanged, "addOrderChanged")
QUANTELO_APP_NOTIFICATION(timeZoneChanged, "timeZoneChanged")
QUANTELO_APP_NOTIFICATION(lockTradingPopoverClosed, "lockTradingPopoverClosed")
// The news feed settings post exactly one of these two each time
// (messages/news/RssNotification.h).
inline const std::string& rssArrayChanged() { return RssNotification::rssArrayChanged(); }
inline const std::string& requestRss() { return RssNotification::requestRss(); }

#undef QUANTELO_APP_NOTIFICATION

} // namespace AppNotification

} // namespace quantelo
