#pragma once

#include "chart/trading/OrderToolView.h"

#include <memory>
#include <optional>

namespace quantelo {

// The limit line of a stop-limit order not yet activated: the order line
// stands at the stop price, this line at the limit price of the same order,
// joined to it by a connector. It has no quantity and no cancel button, is
// always selected, and shares its modifying state with the order line.
// Main thread.
class STPToolView : public OrderToolView {
public:
    // The parent's order (a new one when the parent has none).
    static std::shared_ptr<STPToolView> make(const std::shared_ptr<TradingToolView>& parent,
                                             std::weak_ptr<TradingToolsRenderer> renderer);
    using OrderToolView::OrderToolView;
    ~STPToolView() override;

    bool isFakeOrder = false;

    bool isActive() const override { return true; }
    void setActive(bool /*value*/) override {}
    // "Stp Lmt".
    std::optional<QString> titleText() const override;
    double startRectX() const override;
    void updateStartRectX() override {}
    // The order's limit price.
    std::optional<double> price() const override;
    void beginMoving() override;
    bool canClose() const override { return false; }
    void modifyingChanged(bool modifying) override;
    // The connector to the order line, then the label.
    void draw(QPainter& painter, ChartWindow* window) override;
};

} // namespace quantelo
