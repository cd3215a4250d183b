#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <QColor>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

struct Account;
class ChartCashItemSeries;
class ChartInfoWindowRenderer;
class SymbolInfo;

// The ruler: a right-button drag over the main pane measures between the
// press point and the pointer. While the button is held it draws a line
// between them, a price tag at the press point and a box beside the pointer
// with the bars, the time, the price difference, the ticks and the profit of
// one unit between the two prices. It stands aside while mouse trading is
// on. Coordinates are Qt's (y down): the box sits below-right of the pointer
// and flips above it at the client area's bottom. Main thread only.
class ChartRulerRenderer : public ChartBaseRenderer {
public:
    // What the ruler reads of its chart, which it must not keep alive: every
    // closure may be empty and then answers "nothing".
    struct ChartLink {
        std::function<bool()> mouseTradeEnabled;
        // The pointer is over the chart.
        std::function<bool()> mouseIn;
        std::function<std::shared_ptr<ChartCashItemSeries>()> series;
        std::function<std::shared_ptr<ChartInfoWindowRenderer>()> infoWindow;
        // Prices follow the user's region (else no locale).
        std::function<bool()> regionalFormatting;
        // The profit of one unit sold at the first price and bought back at
        // the second, in the account's currency; none when it cannot be told.
        std::function<std::optional<double>(const SymbolInfo&, const Account&, double, double)>
            estimatedProfit;
        // The minimal change of the asset type of that name; none when the
        // session does not know it.
        std::function<std::optional<double>(const std::string&)> assetMinChange;
    };

    explicit ChartRulerRenderer(ChartLink link = {});

    bool processMouseDown(ChartMouseEvent& event) override;
    bool processRightMouseDragged(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // Nowhere while no measurement is dragged; else it does not tell.
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    // The rows beside the pointer at (x, y), top to bottom as given; the
    // box's rectangle.
    QRectF drawInfoBox(QPainter& painter, const QStringList& labels, const QStringList& values,
                       const QColor& background, double x, double y, ChartWindow& window);
    // The five row values for a measurement between two points of the pane:
    // bars, time, price, ticks and profit. Also the start tag's text.
    struct Measurement {
        QString startTag;
        QStringList values;
    };
    std::optional<Measurement> measure(ChartWindow& window, const SymbolInfo& symbol,
                                       const Account& account) const;

    ChartLink chart;
    // (0, 0) while nothing is measured.
    QPointF mouseDownPosition;
    QPointF currentMousePosition;
    bool isDraging = false;
    double radius = 3;
    // The widest box so far: later boxes are never narrower.
    double lastMaxWidth = 0;
    double cursorOffset = 4;

private:
    bool mouseTrading() const { return chart.mouseTradeEnabled && chart.mouseTradeEnabled(); }
};

} // namespace quantelo
