#pragma once

#include "platform/NotificationCenter.h"

#include <memory>
#include <string>
#include <utility>

namespace quantelo {

// The focus convention of the styled controls, posted on the main thread
// through the centre the control's owner handed it (FocusNotifications) when
// the focused control sees a key released.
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

// Where a styled control posts its focus convention: the centre its owner
// hands it. A control handed none posts nothing.
class FocusNotifications {
public:
    void setCenter(std::shared_ptr<NotificationCenter> center) { center_ = std::move(center); }
    const std::shared_ptr<NotificationCenter>& center() const { return center_; }

    void post(const Notification& notification) const {
        if (center_) {
            center_->post(notification);
        }
    }

private:
    std::shared_ptr<NotificationCenter> center_;
};

} // namespace quantelo
