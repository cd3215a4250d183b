#pragma once

namespace quantelo {

// The commands a chart takes from its buttons, toolbars and menus. Compared by
// case only; the order is the stored one.
enum class ChartActionEnum {
    none,
    cancel,
    eraser,
    creationTool,
    toolSelector,
    zoom,
    scalingByRect,
    refresh,
    snapToCandle,
    setStayInDrawingMode,
    settings,
    chartTrading,
    dataType,
    style,
    agregation,
    deleteTool,
    hoverAndSelectedToolSettings,
    separator,
    move,
    moveActive,
};

// Where a cancel comes from.
enum class CancelActionContext { esc, rightButton, unknown };

} // namespace quantelo
