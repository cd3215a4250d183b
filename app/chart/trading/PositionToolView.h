#pragma once

#include "chart/trading/OrderToolView.h"

#include <memory>

namespace quantelo {

// The line and label of one open position: its profit or loss and, on the
// selected line, a close button. The line itself cannot be dragged; its
// stop loss and take profit can, and `modifiedOperation()` builds the
// position with their new orders. Main thread.
class PositionToolView : public OrderToolView {
public:
    static std::shared_ptr<PositionToolView> make(std::shared_ptr<const MarketOperation> position,
                                                  std::weak_ptr<TradingToolsRenderer> renderer);
    using OrderToolView::OrderToolView;
    ~PositionToolView() override;

    // The renderer's position pen of the side, hovered or not.
    virtual Pen positionPen() const;

    QImage titleImage() const override;
    QImage titleModifyImage() const override;
    // Closes the position through the chart's trading delegate.
    void closeOperation() override;
    std::optional<double> price() const override;
    bool canDrag() const override { return false; }
    bool canClose() const override;
    // The net profit or loss in the currency of the account's asset
    // account (on a multi-asset account, the one of the instrument's quote
    // asset); empty when that cannot be had.
    QString descriptionText() const override;
    std::shared_ptr<MarketOperation> modifiedOperation() const override;
    Pen pen() const override;
    QColor dividerColor() const override;
    QColor backgroundColor() const override;

protected:
    // The default tick group's decimals.
    QString priceMarkerText(double price) const override { return defaultPrecisionPriceText(price); }
};

} // namespace quantelo
