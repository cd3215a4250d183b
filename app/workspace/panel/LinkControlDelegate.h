#pragma once

namespace quantelo {

class LinkControl;

// Told of the clicks of a panel's header buttons (the panel itself).
class LinkControlDelegate {
public:
    virtual ~LinkControlDelegate() = default;
    virtual void detachClicked(LinkControl& control) = 0;
    virtual void fullScreenClicked(LinkControl& control) = 0;
    // A colour was chosen in the instrument link menu, also the one already set.
    virtual void instrumentLinkChanged(LinkControl& control) = 0;
};

} // namespace quantelo
