#pragma once

#include "chart/trading/TradingToolView.h"

#include <memory>
#include <optional>

namespace quantelo {

// The limit line of a stop-loss limit, hanging on its stop-loss line; it
// stands at the stop loss's limit price. Main thread.
class SLLToolView : public TradingToolView {
public:
    SLLToolView(std::weak_ptr<TradingToolsRenderer> renderer, std::weak_ptr<TradingToolView> stopLoss);
    ~SLLToolView() override;

    // The limit of the stop loss: its order's price once activated, else the
    // limit price the protected order or position carries.
    std::optional<double> price() const override;
    OrderType orderType() const override { return OrderType::limit; }
};

} // namespace quantelo
