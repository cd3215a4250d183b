#pragma once

class QKeyEvent;

namespace quantelo {

// What a styled control hears from its focus controller (FocusedButtonController).
class FocusedButtonDelegate {
public:
    virtual ~FocusedButtonDelegate() = default;

    // A key was released while the controller held the focus.
    virtual void keyUpInFocus(QKeyEvent& event) = 0;
    virtual void didBecomeFocused() = 0;
    virtual void didResignFocus() = 0;
};

} // namespace quantelo
