#include "chart/trading/STPToolView.h"

#include "trading/MarketOperation.h"

#include <utility>

namespace quantelo {

std::shared_ptr<STPToolView> STPToolView::make(std::shared_ptr<const MarketOperation> order,
                                               std::weak_ptr<TradingToolsRenderer> renderer,
                                               std::weak_ptr<TradingToolView> orderLine) {
    auto view = std::make_shared<STPToolView>(std::move(order), std::move(renderer));
    view->linkedTool = std::move(orderLine);
    view->buildBlocks();
    return view;
}

STPToolView::~STPToolView() = default;

std::optional<double> STPToolView::price() const {
    return marketOperation ? marketOperation->priceDouble() : std::nullopt;
}

} // namespace quantelo
