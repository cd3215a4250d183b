#include "chart/trading/SLLToolView.h"

#include "trading/Order.h"

#include <utility>

namespace quantelo {

SLLToolView::SLLToolView(std::weak_ptr<TradingToolsRenderer> renderer,
                         std::weak_ptr<TradingToolView> stopLoss)
    : TradingToolView(nullptr, std::move(renderer)) {
    linkedTool = std::move(stopLoss);
}

SLLToolView::~SLLToolView() = default;

std::optional<double> SLLToolView::price() const {
    const std::shared_ptr<TradingToolView> stopLoss = linkedTool.lock();
    if (!stopLoss) {
        return std::nullopt;
    }
    if (const auto* order = dynamic_cast<const Order*>(stopLoss->marketOperation.get())) {
        return order->priceDouble();
    }
    const std::shared_ptr<TradingToolView> parent = stopLoss->linkedTool.lock();
    if (!parent || !parent->marketOperation) {
        return std::nullopt;
    }
    const std::optional<Decimal> limit = parent->marketOperation->stopLimitPriceValue();
    return limit ? std::optional<double>(limit->doubleValue()) : std::nullopt;
}

} // namespace quantelo
