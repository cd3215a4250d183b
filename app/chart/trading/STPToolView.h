#pragma once

#include "chart/trading/OrderToolView.h"

#include <memory>
#include <optional>

namespace quantelo {

// The limit line of a stop-limit order not yet activated: the order line
// stands at the stop price, this line at the limit price of the same order.
// Main thread.
class STPToolView : public OrderToolView {
public:
    static std::shared_ptr<STPToolView> make(std::shared_ptr<const MarketOperation> order,
                                             std::weak_ptr<TradingToolsRenderer> renderer,
                                             std::weak_ptr<TradingToolView> orderLine);
    using OrderToolView::OrderToolView;
    ~STPToolView() override;

    bool isFakeOrder = false;

    // The order's limit price.
    std::optional<double> price() const override;
};

} // namespace quantelo
