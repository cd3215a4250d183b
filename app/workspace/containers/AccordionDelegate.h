#pragma once

namespace quantelo {

class AccordeonItemViewController;

// What a section of an accordion sees of its owner: where it reports its new
// collapsed state (already stored on the section).
class AccordionDelegate {
public:
    virtual ~AccordionDelegate() = default;
    virtual void setCollapsed(AccordeonItemViewController& item, bool collapsed, bool resize) = 0;
};

} // namespace quantelo
