/*
 * Wraps a symbol information pop-up in a transient popover, building and loading the pop-up before
 * the base class receives it as content.
 */
#include "info/symbolinfo/SymbolInfoPopover.h"

#include "info/symbolinfo/SymbolInfoViewController.h"
#include "tables/engine/view/QuickTable.h"

namespace quantelo {

namespace {

SymbolInfoPopup* makePopup(const PanelContext& context, SymbolInfoPopup::PanelMaker makePanel) {
    auto* popup = new SymbolInfoPopup(context, std::move(makePanel));
    popup->loadViewIfNeeded();
    return popup;
}

} // namespace

SymbolInfoPopover::SymbolInfoPopover(const PanelContext& context, SymbolInfoPopup::PanelMaker makePanel,
                                     QWidget* parent)
    : TransientPopover(makePopup(context, std::move(makePanel)), parent) {
    // The cast holds because makePopup created this very content; it is fetched back since the
    // base is constructed before this member.
    symbolInfoPopup_ = static_cast<SymbolInfoPopup*>(content());
    resize(symbolInfoPopup_->size());
}

SymbolInfoPopover::~SymbolInfoPopover() = default;

void SymbolInfoPopover::showRelativeToRect(QWidget& view, const QRect& rect, PopoverEdge edge) {
    // The pop-up may have no embedded panel.
    if (SymbolInfoViewController* panel = symbolInfoPopup_->symbolInfoViewController()) {
        panel->quickTable()->setStartPoint(0);
    }
    showRelativeTo(view, rect, edge);
}

} // namespace quantelo
