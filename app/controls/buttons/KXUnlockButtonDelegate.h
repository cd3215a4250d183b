#pragma once

namespace quantelo {

// Told when the unlock button is clicked (held weakly). The trading-password
// window reads its own password field; the button never sees the password.
class KXUnlockButtonDelegate {
public:
    virtual ~KXUnlockButtonDelegate() = default;
    virtual void unlockButtonClicked() = 0;
};

} // namespace quantelo
