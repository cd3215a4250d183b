#pragma once

#include "chart/core/ChartAction.h"
#include "chart/core/ChartActionState.h"

#include <QAction>

#include <functional>

namespace quantelo {

// A checkable menu entry that stands for one chart action. Choosing it hands
// it to its target (the chart's action processor, which runs the action);
// how it looks comes from the action's state. Main thread only.
class ChartContextMenuItem : public QAction {
public:
    explicit ChartContextMenuItem(QObject* parent = nullptr);

    ChartActionPtr chartAction;
    // Called with the entry when it is chosen; nothing while empty.
    std::function<void(ChartContextMenuItem&)> target;

    // An entry for the action: no title, checkable, unchecked.
    static ChartContextMenuItem* initWithChartAction(ChartActionPtr action, QObject* parent = nullptr);
    // Title from the localized title key, enabled, hidden when not visible,
    // the image named by imageKey (none for an empty or unknown name) and the
    // check mark from `active`.
    void applyState(const ChartActionState& state);
};

} // namespace quantelo
