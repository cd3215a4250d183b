#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace quantelo {

class TimeoutUtil;

// What the main window's content gets from the layers above it; the shell
// fills it once the root view is made. A member left empty is done without.
struct RootViewServices {
    // The trading password's form the lock button shows over the footer;
    // unset: unlocking that needs the password is refused.
    std::function<QWidget*(QWidget* parent)> makeUnlockView;
    // The session's inactivity countdown: when it runs out the user is
    // warned, then logged out; none: no warning.
    std::shared_ptr<TimeoutUtil> sessionTimeout;
};

} // namespace quantelo
