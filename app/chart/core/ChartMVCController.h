#pragma once

#include "chart/core/ModelDataType.h"
#include "platform/mvc/MVCCommandBase.h"

#include <any>
#include <functional>

namespace quantelo {

class ChartMVCModel;

// Applies chart commands to the model of its chart. A command given while
// another one runs is dropped, not queued. Main thread only.
//
// The values a command takes, by kind: `tfi` a TimeFrameInfo, `range` a
// PeriodDesc, `style` a ChartDrawingType, `instrument` a
// std::shared_ptr<const SymbolInfo>, `account` a std::shared_ptr<const
// Account>, `historyType` a ChartHistoryTypeEnum, `showAllSessions` and
// `showEmptyBars` a bool, `lastDate` a Date. A value of another type is
// ignored for style, history type and last date, stores nothing for the time
// frame, clears the range, symbol and account, and reads as true for the
// session filter.
class ChartMVCController {
public:
    // What the controller reaches of its chart. The chart fills it with
    // closures that hold it weakly: a model of none means the chart or its
    // model is gone.
    struct ChartAccess {
        std::function<ChartMVCModel*()> model;
        // Recalculates the chart's main bar series, when it has one.
        std::function<void()> recalculateMainSeries;
    };

    explicit ChartMVCController(ChartAccess chart = {});

    // Read by the chart: while true a time-frame notice reloads no history.
    bool suspendRefreshChart = false;
    // The command being executed, while one is.
    const MVCCommandBase<ModelDataType>* activeCommand = nullptr;

    // Executes the command unless one is running.
    void runCommand(const MVCCommandBase<ModelDataType>& command, const std::any& value);
    void execute(const MVCCommandBase<ModelDataType>& command, const std::any& value);

private:
    ChartAccess chart_;
};

} // namespace quantelo
