#pragma once

#include "chart/core/ModelDataType.h"
#include "platform/mvc/MVCModelItemBase.h"

namespace quantelo {

// One change of a chart's model. With `allowRefreshChart` false the listeners
// do not reload: the model posts such a notice only where another follows.
class ChartMVCModelItem : public MVCModelItemBase<ModelDataType> {
public:
    explicit ChartMVCModelItem(ModelDataType type, bool allowRefresh = true)
        : MVCModelItemBase<ModelDataType>(type), allowRefreshChart(allowRefresh) {}

    bool allowRefreshChart = true;
};

} // namespace quantelo
