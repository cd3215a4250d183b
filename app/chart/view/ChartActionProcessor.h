#pragma once

#include "chart/core/IChartActionProcessor.h"
#include "chart/core/ModelDataType.h"
#include "chart/tools/DataCacheTool.h"

#include <QPointer>

#include <any>
#include <string>

class QAction;

namespace quantelo {

class Chart;

// Carries out the commands a chart's buttons, toolbars and menus give, and
// says how each control shows its action at this moment. It keeps nothing
// but its chart (held weakly): every answer is read from the chart when
// asked. With the chart gone it carries nothing out and answers plain
// states. Main thread only.
class ChartActionProcessor : public IChartActionProcessor {
public:
    explicit ChartActionProcessor(Chart* chart);

    bool execute(const ChartAction& action) override;
    ChartActionState getState(const ChartAction& action) override;

    // A chart menu entry was chosen: runs its action, sets its check mark from
    // the action's state and refreshes the chart. Entries of another kind are
    // left alone.
    void contextMenuItemClicked(QAction* item);

    // The localization key of a tool kind's name; empty for kinds without one.
    static std::string toolNameKey(DataCacheToolToolType type);

private:
    bool cancel(const ChartAction& action);
    bool zoom(const ChartAction& action);
    // Hands a value to the model through its controller, unless a command runs.
    bool runModelCommand(ModelDataType kind, const std::any& value);
    // Every item of the drawing toolbar renews its look.
    void refreshToolBar();

    QPointer<Chart> chart_;
};

} // namespace quantelo
