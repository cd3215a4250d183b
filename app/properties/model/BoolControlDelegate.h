#pragma once

namespace quantelo {

class BoolControl;

// Told when the user switches a BoolControl's check box.
class BoolControlDelegate {
public:
    virtual ~BoolControlDelegate() = default;
    // `control` is the reporting control; an editor that stands in for it until
    // the control itself is built reports none.
    virtual void boolControlDidChange(BoolControl* control, bool state) = 0;
};

} // namespace quantelo
