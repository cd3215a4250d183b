#pragma once

#include "chart/AggregationSelectorPopUpViewController.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace quantelo {

class ChartPanelViewController;

// Opens the aggregation pop-up over a chart panel's current aggregation,
// under the time selector, and hands an applied edit back to the panel as
// its chosen aggregation. It lives as a child of the pop-up it opened, which
// goes away when closed. Main thread only.
class ChartPanelAggregationPopUp : public QObject, public AggregationSelectorPopUpViewControllerDelegate {
    Q_OBJECT
public:
    // The shown pop-up; none without a chart.
    static AggregationSelectorPopUpViewController* open(ChartPanelViewController& panel, QWidget& anchor);

    void aggregationApplied(AggregationSelectorPopUpViewController& popUp) override;

private:
    explicit ChartPanelAggregationPopUp(ChartPanelViewController& panel);

    QPointer<ChartPanelViewController> panel_;
};

} // namespace quantelo
