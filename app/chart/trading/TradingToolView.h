#pragma once

#include "chart/trading/CommonToolView.h"
#include "protocol/OrderEnums.h"

#include <QImage>

#include <memory>

namespace quantelo {

class MarketOperation;

// The base of the views of market operations: working orders, positions and
// their protective orders. Adds the side's colours and pens, the start of
// the label on the time axis and the label's hysteresis for market-type
// tools (a working market order, a market order's protective orders), whose
// label moves only when the price moved more than 11 points on screen.
// Without renderer the colours and pens are white.
class TradingToolView : public CommonToolView {
public:
    TradingToolView(std::shared_ptr<const MarketOperation> operation,
                    std::weak_ptr<TradingToolsRenderer> renderer);
    ~TradingToolView() override;

    // The close button's picture, "close-trading", loaded once per process.
    static const QImage& closeBuyImg();
    static const QImage& closeSellImg();
    static const QImage& closeMofifyImg();

    // The text colour: the palette's for the theme in force, read at each
    // call so that a live switch of the theme repaints the labels readable.
    QColor mainTextColor() const;
    // The shown operation (an order or a position); none for none.
    std::shared_ptr<const MarketOperation> marketOperation;

    // ---- The views' interface
    virtual bool isTrailingAllowed() const { return false; }
    // Market here.
    virtual OrderType orderType() const { return OrderType::market; }
    // Buy here.
    virtual MarketOperationType side() const { return MarketOperationType::buy; }
    // The renderer's order pen of the side, hovered or not.
    Pen sidePen() const;
    // The operation carrying the dragged price, sent when a drag ends; none
    // here.
    virtual std::shared_ptr<MarketOperation> modifiedOperation() const { return nullptr; }

    // The side pen; while modifying, its width and style in the modifying
    // colour of the hover state.
    Pen pen() const override;
    double startRectX() const override { return _startRectX; }
    // A market-type tool's label stays at its last price until the price
    // moved more than 11 points on screen; a drag shows the dragged price.
    std::optional<double> displayPrice() override;
    // Outside the instrument's trading limits for the order type, or below 0.
    bool isPriceInvalid() const override;
    // At the bar of the order's creation when the label follows it and the
    // renderer does not start labels at the left side; else 10 points right
    // of the main pane's left edge.
    void updateStartRectX() override;
    QColor dividerColor() const override;
    QColor backgroundColor() const override;

protected:
    // Whether the label starts at the operation's creation time (an order's
    // does); false here.
    virtual bool labelFollowsCreationTime() const { return false; }

    // The x of the first block.
    double _startRectX;
};

} // namespace quantelo
