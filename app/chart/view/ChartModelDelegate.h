#pragma once

#include "chart/core/ModelDataType.h"
#include "platform/mvc/MVCModelDelegate.h"

#include <QPointer>

namespace quantelo {

class Chart;

// What a chart does when its model changes: a new time frame asks for the
// default range and reloads the history, a new style redraws, a new
// instrument or account reaches every pane's renderers that follow one and
// rebuilds the trading tools. The chart holds it and adds it to its model's
// listeners; it holds the chart weakly. Main thread only.
class ChartModelDelegate final : public MVCModelDelegate<ModelDataType> {
public:
    explicit ChartModelDelegate(Chart& chart);

    void modelItemDidChange(const MVCModelItemBase<ModelDataType>& item) override;

private:
    QPointer<Chart> chart_;
};

} // namespace quantelo
