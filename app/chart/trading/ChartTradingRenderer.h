#pragma once

#include "chart/core/IAccountRenderer.h"
#include "chart/core/IInstrumentRenderer.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "foundation/numbers/Decimal.h"
#include "protocol/OrderEnums.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace quantelo {

class ChartTradingDelegate;
class Order;

// The chart's quick trading: with mouse trading on, a left click in the
// price area places a buy and a right click a sell at the clicked price,
// through the chart's trading delegate. A buy at or above the ask is a stop
// (a stop-limit when the settings say so, its limit the offset's ticks
// beyond), below it a limit; a sell at or below the bid is a stop, above it
// a limit. The pointer becomes the "chartTradingMouse" marker, with the left
// button's order named on its left and the right button's on its right. No
// price (no bid or ask, a relative or log chart without its base) or an
// order type the instrument does not allow: no label and no order. A drag
// (the chart pans under a left one), a line hovered or being dragged, a
// history load, a hint under the pointer and the second press of a double
// click place nothing; one click is one order. Only a right press is the
// layer's own, so the chart's menu stays shut. Main thread.
class ChartTradingRenderer : public ChartBaseRenderer, public IInstrumentRenderer, public IAccountRenderer {
public:
    ChartTradingRenderer();

    // What the layer reads of its chart; each part may be empty.
    struct ChartLink {
        // The main pane's price area (its client rectangle).
        std::function<QRectF()> priceArea;
        // Whether the chart's chrome lies at the location: a toolbar, the
        // scroller, the zoom buttons or a pane's plates. Those keep their
        // clicks even where they do not take the event.
        std::function<bool(QPointF)> chromeAt;
        // The instrument's price at the location, by the series' data type;
        // none without one.
        std::function<std::optional<double>(QPointF)> priceAt;
        // The chart's trading delegate; none without.
        std::function<ChartTradingDelegate*()> tradingDelegate;
        // A trading line is hovered or being dragged.
        std::function<bool()> tradingLineBusy;
        // The chart loads history: its prices are about to move.
        std::function<bool()> loading;
        // The chart's main series holds a bar.
        std::function<bool()> hasBars;
        // Nothing over the chart (a hint under the pointer) holds mouse
        // trading back.
        std::function<bool()> allowMouseTrading;
        // The pointer is over the chart.
        std::function<bool()> mouseIn;
        // The panel's mouse-trading button holds mouse trading on.
        std::function<bool()> mouseTradingButtonPressed;
        // Turns mouse trading off as the chart does (the panel's button
        // follows).
        std::function<void()> endMouseTrading;
        // Repaints the top layer.
        std::function<void()> redisplay;
    };
    ChartLink chart;

    // What the layer reads of the settings; empty members answer "stop"
    // and no offset.
    struct Services {
        std::function<bool()> useStopLimitInsteadStop;
        std::function<Decimal()> limitOffsetTicks;
    };
    Services services;

    // The order a click of the button would place at the location; none
    // where it places none.
    struct QuickOrder {
        OrderType type = OrderType::limit;
        MarketOperationType side = MarketOperationType::buy;
        // The limit price (a stop's own price for a plain stop).
        double price = 0;
        // The stop price of a stop-limit order.
        std::optional<double> stopPrice;
    };
    std::optional<QuickOrder> quickOrderAt(QPointF location, MarketOperationType side) const;
    // The label's text of such an order.
    static QString quickOrderText(const QuickOrder& order);
    // The order a quick order places, for the chart's account and instrument.
    Order madeOrder(const QuickOrder& order) const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processRightMouseDragged(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processDoubleClick(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    void processMouseExit(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;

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
        pressed_.reset();
    }

    // The marker drawn centred on the pointer, and the labels' plate colour
    // (the theme's when the layer is made, and again after a live switch of
    // the theme: restyle()).
    QImage buySellImage;
    QColor tradingPlateColor;
    void restyle();
    // The marker's rectangle at the pointer; empty while none is drawn.
    QRectF markerRect() const;

    // The chart's instrument and account, handed in by the chart.
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    void setSymbol(std::shared_ptr<const SymbolInfo> value) override { symbol = std::move(value); }
    void setAccount(std::shared_ptr<const Account> value) override { account = std::move(value); }

    // The pointer's location while it is over the price area.
    std::optional<QPointF> pointer;
    // The labels at the pointer, the left button's (buy) first.
    struct Label {
        QRectF rect;
        QString text;
        bool buy = true;
    };
    // Labels and marker are shown: quick trading is available at the
    // pointer and the pointer is over the chart.
    bool showsMarker() const;
    std::vector<Label> labels() const;

private:
    // Labels are shown and clicks trade at the location.
    bool quickTradingAt(QPointF location) const;

    struct Press {
        QPointF location;
        Qt::MouseButton button = Qt::LeftButton;
        bool dragged = false;
    };
    std::optional<Press> pressed_;
};

} // namespace quantelo
