#pragma once

#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"

namespace quantelo {

class Chart;
class ChartToolRenderer;

// Makes a chart's renderers and what each of them reads of the chart: every
// link holds the chart weakly, so a renderer that outlives its chart reads
// nothing. Main thread only, like the chart.
class ChartRendererLinks {
public:
    // The main pane with its renderers, the window container and the
    // chart-wide layers (crosshair, trading, alerts, info window, ruler).
    static void createRenderers(Chart& chart);
    // What a pane's tool renderer reads of its chart.
    static void linkToolRenderer(Chart& chart, ChartToolRenderer& tools);
    // What a price scale of the chart reads of it.
    static ChartPriceScaleRenderer::ChartLink priceScaleLink(Chart& chart);
    // What the chart's time scale reads of it.
    static ChartTimeScaleRenderer::ChartLink timeScaleLink(Chart& chart);
    // What the chart's current-price marker reads of it.
    static ChartSpreadRenderer::ChartLink spreadLink(Chart& chart);
    // What the crosshair reads of it.
    static ChartCrossHairRenderer::ChartLink crossHairLink(Chart& chart);
    // What the mouse trading layer reads of it.
    static ChartTradingRenderer::ChartLink tradingLink(Chart& chart);
    // What the trading tools read of it.
    static TradingToolsRenderer::ChartLink tradingToolsLink(Chart& chart);
    // What the indicative lines read of it.
    static ChartIndicativeLinesRenderer::ChartLink indicativeLinesLink(Chart& chart);
    // What the watermark reads of it.
    static ChartWatermarkRenderer::ChartLink watermarkLink(Chart& chart);
    // What the ruler reads of it.
    static ChartRulerRenderer::ChartLink rulerLink(Chart& chart);
    // What a button of the drawing toolbar reads of the chart.
    static ChartToolBarItem::ChartLink toolBarItemLink(Chart& chart);
};

} // namespace quantelo
