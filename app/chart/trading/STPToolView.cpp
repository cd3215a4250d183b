#include "chart/trading/STPToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/TPToolView.h"
#include "chart/trading/TradingToolMetrics.h"
#include "foundation/locale/LanguageSwitch.h"
#include "trading/Order.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

std::shared_ptr<STPToolView> STPToolView::make(const std::shared_ptr<TradingToolView>& parent,
                                               std::weak_ptr<TradingToolsRenderer> renderer) {
    std::shared_ptr<const MarketOperation> order = parent ? parent->marketOperation : nullptr;
    if (!order) {
        order = std::make_shared<const Order>();
    }
    auto view = std::make_shared<STPToolView>(std::move(order), std::move(renderer));
    view->linkedTool = parent;
    view->buildBlocks();
    return view;
}

STPToolView::~STPToolView() = default;

std::optional<QString> STPToolView::titleText() const {
    return QString::fromStdString(localized("short.order.type.stopLimitLimit"));
}

double STPToolView::startRectX() const {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    return parent ? parent->startRectX() + TradingToolMetrics::childIndent
                  : TradingToolMetrics::orphanChildStart;
}

std::optional<double> STPToolView::price() const {
    return marketOperation ? marketOperation->priceDouble() : std::nullopt;
}

void STPToolView::beginMoving() {
    startMovingPrice = tempPrice ? tempPrice : price();
    if (slOrder) {
        slOrder->beginMoving();
    }
    if (tpOrder) {
        tpOrder->startMovingPrice = tpOrder->tempPrice ? tpOrder->tempPrice : tpOrder->price();
    }
}

void STPToolView::modifyingChanged(bool modifying) {
    if (!modifying) {
        tempPrice.reset();
    }
    if (const std::shared_ptr<TradingToolView> parent = linkedTool.lock()) {
        parent->isModifying = modifying;
        parent->modifyingChanged(modifying);
    }
}

void STPToolView::draw(QPainter& painter, ChartWindow* window) {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    // NaN: no price to join.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const double parentPrice =
        parent ? (parent->tempPrice ? parent->tempPrice : parent->price()).value_or(none) : none;
    const double own = (tempPrice ? tempPrice : price()).value_or(none);
    if (!std::isnan(parentPrice) && !std::isnan(own) && window != nullptr && window->pointConverter) {
        const IPointConverter& converter = *window->pointConverter;
        const Pen line = pen();
        drawConnector(painter, line.color, line.lineWidth, converter.yFromValue(own),
                      parent->fullRect.left() + TradingToolMetrics::connectorIndent,
                      converter.yFromValue(parentPrice));
    }
    OrderToolView::draw(painter, window);
}

} // namespace quantelo
