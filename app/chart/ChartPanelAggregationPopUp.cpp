/*
 * Shows the aggregation pop-up for a panel and carries its result back. The pop-up gets the
 * panel's current aggregation with two hooks, one to copy it and one to write one aggregation into
 * another. An applied edit comes back through aggregationApplied, which passes the base
 * aggregation to the panel. Panel and pop-up are both held by QPointer, since either can go away
 * first.
 */
#include "chart/ChartPanelAggregationPopUp.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartAggregation.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace quantelo {

ChartPanelAggregationPopUp::ChartPanelAggregationPopUp(ChartPanelViewController& panel) : panel_(&panel) {}

AggregationSelectorPopUpViewController* ChartPanelAggregationPopUp::open(ChartPanelViewController& panel,
                                                                         QWidget& anchor) {
    if (!panel.chart || !panel.currentAggregation) {
        return nullptr;
    }
    // The delegate has no owner until setParent below, because the pop-up that will own it needs
    // the delegate to be made.
    auto* delegate = new ChartPanelAggregationPopUp(panel);
    AggregationSelectorPopUpViewController::Aggregation aggregation;
    aggregation.base = panel.currentAggregation;
    aggregation.makeCopy = [](const GroupDynProperty& base) -> std::shared_ptr<GroupDynProperty> {
        const auto* source = dynamic_cast<const ChartAggregation*>(&base);
        return source ? source->copy() : nullptr;
    };
    // Both sides must be chart aggregations; otherwise the target stays as it was.
    aggregation.copyFrom = [](GroupDynProperty& into, const GroupDynProperty& from) {
        auto* target = dynamic_cast<ChartAggregation*>(&into);
        const auto* source = dynamic_cast<const ChartAggregation*>(&from);
        if (target && source) {
            target->copyFrom(*source);
        }
    };
    auto* popUp = AggregationSelectorPopUpViewController::makeWithAggregation(std::move(aggregation),
                                                                              delegate, &anchor);
    delegate->setParent(popUp);
    if (auto* edited = dynamic_cast<ChartAggregation*>(popUp->newChartAggregation().get())) {
        // The callback is stored in the edited aggregation, which is shared and may outlive the
        // pop-up, so it checks a QPointer instead of keeping a raw pointer.
        const QPointer<AggregationSelectorPopUpViewController> shown(popUp);
        edited->shownEditorsChanged = [shown] {
            if (shown) {
                shown->shownEditorsChanged();
            }
        };
    }
    // Closing deletes the pop-up and its child delegate, so the returned pointer must not be kept
    // past the close.
    popUp->setAttribute(Qt::WA_DeleteOnClose, true);
    popUp->adjustSize();
    // The point is the anchor's bottom left corner: an anchor 24 high with its top left at (300,
    // 100) on screen puts the pop-up at (300, 124).
    popUp->move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    popUp->show();
    return popUp;
}

void ChartPanelAggregationPopUp::aggregationApplied(AggregationSelectorPopUpViewController& popUp) {
    const auto* applied = dynamic_cast<const ChartAggregation*>(popUp.baseChartAggregation().get());
    if (panel_ && applied) {
        // The base is the panel's own aggregation, already holding the edit:
        // choosing it refills the selector and applies the new time frame.
        panel_->aggregationChosen(*applied);
    }
}

} // namespace quantelo
