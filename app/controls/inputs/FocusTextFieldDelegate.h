#pragma once

namespace quantelo {

// The owner of a FocusTextField (held weakly).
class FocusTextFieldDelegate {
public:
    virtual ~FocusTextFieldDelegate() = default;
    virtual void focusTextFieldDidActivate() = 0;
    virtual void focusTextFieldDidEndEditing() = 0;
    virtual void focusTextFieldTextDidChange() = 0;
};

} // namespace quantelo
