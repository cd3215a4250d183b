#pragma once

// A transient popover whose content is a symbol information pop-up; it
// closes when the user works outside it. Main thread only.

#include "controls/views/TransientPopover.h"
#include "info/symbolinfo/SymbolInfoPopup.h"

namespace quantelo {

class SymbolInfoPopup;

class SymbolInfoPopover : public TransientPopover {
    Q_OBJECT
public:
    // Makes the popover with a new pop-up (its size: the pop-up's).
    SymbolInfoPopover(const PanelContext& context, SymbolInfoPopup::PanelMaker makePanel,
                      QWidget* parent = nullptr);
    ~SymbolInfoPopover() override;

    SymbolInfoPopup* symbolInfoPopup() const { return symbolInfoPopup_; }

    // Scrolls the embedded table to the top, then opens beside the rectangle.
    void showRelativeToRect(QWidget& view, const QRect& rect, PopoverEdge edge);

private:
    SymbolInfoPopup* symbolInfoPopup_ = nullptr;
};

} // namespace quantelo
