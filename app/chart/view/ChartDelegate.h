#pragma once

#include "properties/model/EPropertyGroupID.h"
#include "properties/model/IProperty.h"

#include <QMenu>

#include <memory>

class QAbstractButton;

namespace quantelo {

class Chart;
class DataCacheTool;

// The panel that hosts a chart: it builds the chart's context menu and
// holds the mouse-trading button. The chart holds it weakly.
class ChartDelegate {
public:
    virtual ~ChartDelegate() = default;
    // The chart's context menu; none for no menu.
    virtual std::unique_ptr<QMenu> chartContextMenu() { return nullptr; }
    // The chart the panel shows, and its mouse-trading button; none without.
    virtual Chart* delegateChart() { return nullptr; }
    virtual QAbstractButton* mouseTradingButton() { return nullptr; }
    // Opens the chart's properties window on a group's tab; nothing by
    // default.
    virtual void showChartPropertiesGroup(EPropertyGroupID /*group*/) {}
    // Opens the chart's properties window, and the properties of one of its
    // objects (an indicator, a drawing); nothing by default.
    virtual void showChartProperties() {}
    virtual void showPropertiesOf(IProperty& /*holder*/) {}
    // Opens the chart's settings window, and the settings window of one
    // drawing; nothing by default.
    virtual void showChartSettings() {}
    virtual void showToolSettings(const std::shared_ptr<DataCacheTool>& /*tool*/) {}
    // The modifier keys changed while the chart's application had them;
    // nothing by default.
    virtual void flagsChanged(Qt::KeyboardModifiers /*modifiers*/) {}
};

} // namespace quantelo
