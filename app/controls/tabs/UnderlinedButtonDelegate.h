#pragma once

namespace quantelo {

class UnderlinedButton;

// Told when an underlined button is clicked (held weakly); the button never
// changes its own selection.
class UnderlinedButtonDelegate {
public:
    virtual ~UnderlinedButtonDelegate() = default;
    virtual void underlinedButtonTouched(UnderlinedButton& button) = 0;
};

} // namespace quantelo
