#include "chart/trading/ClosingOrderToolView.h"

#include "chart/trading/TradingToolsRenderer.h"
#include "instruments/SymbolInfo.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <cmath>
#include <utility>

namespace quantelo {

ClosingOrderToolView::ClosingOrderToolView(std::weak_ptr<TradingToolsRenderer> renderer,
                                           std::weak_ptr<TradingToolView> parent,
                                           std::shared_ptr<const MarketOperation> operation)
    : TradingToolView(std::move(operation), std::move(renderer)) {
    linkedTool = std::move(parent);
}

ClosingOrderToolView::~ClosingOrderToolView() = default;

std::shared_ptr<const MarketOperation> ClosingOrderToolView::parentOperation() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    return parent ? parent->marketOperation : nullptr;
}

bool ClosingOrderToolView::isPlaceholder() const {
    if (marketOperation) {
        return false;
    }
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (!operation || dynamic_cast<const Order*>(operation.get()) == nullptr) {
        return true;
    }
    return !parentCarriesPrice();
}

bool ClosingOrderToolView::parentCarriesPrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    return operation && operation->takeProfitPrice.has_value();
}

std::optional<double> ClosingOrderToolView::parentProtectivePrice() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (!operation) {
        return std::nullopt;
    }
    const std::optional<Decimal> value = operation->takeProfitPriceValue();
    if (!value) {
        return std::nullopt;
    }
    return value->doubleValue();
}

std::optional<double> ClosingOrderToolView::price() const {
    const auto* own = dynamic_cast<const Order*>(marketOperation.get());
    const std::shared_ptr<const MarketOperation> parent = parentOperation();
    if (own != nullptr && dynamic_cast<const Position*>(parent.get()) != nullptr) {
        if (own->orderType == OrderType::stopLimit && !own->isActivated) {
            return own->price2() ? std::optional<double>(own->price2()->doubleValue()) : std::nullopt;
        }
        return own->priceDouble();
    }
    return parentProtectivePrice();
}

MarketOperationType ClosingOrderToolView::side() const {
    const std::shared_ptr<const MarketOperation> parent = parentOperation();
    return parent ? parent->operationType : MarketOperationType::buy;
}

double ClosingOrderToolView::referencePrice() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    if (!parent) {
        return 0;
    }
    const auto* position = dynamic_cast<const Position*>(parent->marketOperation.get());
    if (position == nullptr) {
        return parent->roundedPrice().value_or(-1);
    }
    if (!position->account || !position->symbol()) {
        return 0;
    }
    const double close = position->currentClosePrice().price;
    return std::isnan(close) ? 0 : close;
}

double ClosingOrderToolView::trailingReferencePrice() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    if (!parent) {
        return 0;
    }
    if (dynamic_cast<const Position*>(parent->marketOperation.get()) != nullptr &&
        orderType() == OrderType::trailingStop) {
        return referencePrice();
    }
    return parent->roundedPrice().value_or(-1);
}

} // namespace quantelo
