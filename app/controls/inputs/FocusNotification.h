#pragma once

#include <string>

namespace quantelo {

// The focus convention of the styled controls, posted on the main thread
// through the default centre when the focused control sees a key released.
namespace FocusNotification {

// Object: the control's nextView (a QWidget*), no user info; or, without one,
// the control itself with the user info {"": "self"}.
inline const std::string& focusNextView() {
    static const std::string name("focusNextView");
    return name;
}

// Object: the button that saw Return (a QWidget*).
inline const std::string& enterPressed() {
    static const std::string name("enterPressed");
    return name;
}

} // namespace FocusNotification

} // namespace quantelo
