#include "chart/trading/SLToolView.h"

#include "chart/trading/SLLToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "trading/MarketOperation.h"

namespace quantelo {

SLToolView::~SLToolView() = default;

OrderType SLToolView::orderType() const {
    if (marketOperation) {
        return marketOperation->orderType;
    }
    const std::shared_ptr<const MarketOperation> parent = parentOperation();
    if (!parent) {
        return OrderType::stop;
    }
    if (parent->slPriceType == PriceType::trailingOffset) {
        return OrderType::trailingStop;
    }
    if (parent->slLimitPrice) {
        return OrderType::stopLimit;
    }
    if (parent->stopLossPrice) {
        return OrderType::stop;
    }
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    return owner && owner->useStopLimitInsteadStop() ? OrderType::stopLimit : OrderType::stop;
}

bool SLToolView::parentCarriesPrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    return operation && operation->stopLossPrice.has_value();
}

std::optional<double> SLToolView::parentProtectivePrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (!operation) {
        return std::nullopt;
    }
    const std::optional<Decimal> value = operation->stopLossPriceValue();
    if (!value) {
        return std::nullopt;
    }
    return value->doubleValue();
}

} // namespace quantelo
