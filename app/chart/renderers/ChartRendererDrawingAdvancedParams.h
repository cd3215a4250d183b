#pragma once

#include "chart/core/ChartPriceScaleLayoutInfo.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <any>
#include <map>
#include <memory>
#include <optional>

namespace quantelo {

class Account;
class ChartBaseRenderer;
class SymbolInfo;

// Notes a renderer leaves for those drawn after it in the same pass.
enum class ChartRendererDrawingAdvancedParamsEnum { currentDrawingType };

// What one drawing pass hands to every renderer it draws: built once per pass
// by the chart view, the same object for all renderers of the pass. A new
// object has every optional field empty and no tags.
struct ChartRendererDrawingAdvancedParams {
    // Shared by the panes of the pass so that their price scales get one width.
    std::shared_ptr<ChartPriceScaleLayoutInfo> layoutInfo;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    // The chart's main price renderer; held by the chart.
    ChartBaseRenderer* mainPriceRenderer = nullptr;
    // Time and value under the pointer in the hovered pane (0 over no pane).
    std::optional<double> hoverWindowXValue;
    std::optional<double> hoverWindowYValue;
    // The chart view; empty once it is gone.
    QPointer<QWidget> chart;
    std::optional<QPointF> cursorPosition;
    std::map<ChartRendererDrawingAdvancedParamsEnum, std::any> tag;
};

} // namespace quantelo
