#pragma once

#include "chart/core/ChartMVCModelItem.h"
#include "platform/mvc/MVCCommandBase.h"

#include <memory>

namespace quantelo {

// A request to change one thing of a chart's model; what it changes is its
// item's kind.
class ChartMVCCommand : public MVCCommandBase<ModelDataType> {
public:
    explicit ChartMVCCommand(ModelDataType type)
        : MVCCommandBase<ModelDataType>(std::make_shared<ChartMVCModelItem>(type)) {}
};

} // namespace quantelo
