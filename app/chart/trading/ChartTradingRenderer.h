#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

namespace quantelo {

// The chart's mouse trading layer. This least form keeps the switches the
// chart and its panel set and read; it draws nothing, takes no event and
// never places an order (a later change fills it in).
class ChartTradingRenderer : public ChartBaseRenderer {
public:
    // What the layer reads of its chart; each part may be empty.
    struct ChartLink {
        // The main pane's price area (its client rectangle).
        std::function<QRectF()> priceArea;
        // Whether the chart's chrome lies at the location: a toolbar, the
        // scroller, the zoom buttons or a pane's plates. Those keep their
        // clicks even where they do not take the event.
        std::function<bool(QPointF)> chromeAt;
    };
    ChartLink chart;

    // Mouse trading is on (the panel's button, or held Command).
    bool mouseTradeEnabled = false;
    // Mouse trading is on only while Command is held.
    bool cmndMouseTradingEnabled = false;
    // The price of the first leg of an order being placed in two clicks; -1
    // for none.
    double firstOrderPrice = -1;
    // The pointer is over the mouse trading widget or its grip is held:
    // clicks do not trade.
    bool tradingWidgetProcessing = false;
    // The first order of an OCO pair being placed in two clicks, when any.
    std::optional<int> firstOCO_processingInfo;

    // A click here may trade: inside the price area, off the chrome. A click
    // has one owner, so a click on a toolbar, a plate or the scroller never
    // becomes an order.
    bool isTradingArea(QPointF location) const {
        if (tradingWidgetProcessing || !chart.priceArea || !chart.priceArea().contains(location)) {
            return false;
        }
        return !chart.chromeAt || !chart.chromeAt(location);
    }

    // Mouse trading off: the two-click placement and the held-key mode end.
    void resetPendingOrder() {
        firstOrderPrice = -1;
        firstOCO_processingInfo.reset();
        cmndMouseTradingEnabled = false;
    }
};

} // namespace quantelo
