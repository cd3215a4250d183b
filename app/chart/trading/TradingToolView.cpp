#include "chart/trading/TradingToolView.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "foundation/dates/DateUtils.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "trading/MarketOperation.h"
#include "trading/Validator.h"

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

const QImage& closeTradingImage() {
    static const QImage image = namedImage(QStringLiteral("close-trading"));
    return image;
}

Pen whitePen() { return Pen::make(QColor(Qt::white), 1, DashStyle::solid); }

} // namespace

TradingToolView::TradingToolView(std::shared_ptr<const MarketOperation> operation,
                                 std::weak_ptr<TradingToolsRenderer> renderer)
    : CommonToolView(std::move(renderer)), marketOperation(std::move(operation)),
      _startRectX(TradingToolMetrics::labelLeftMargin) {}

TradingToolView::~TradingToolView() = default;

QColor TradingToolView::mainTextColor() const { return Colors::shared().chart_TradingMainTextColor(); }

const QImage& TradingToolView::closeBuyImg() { return closeTradingImage(); }
const QImage& TradingToolView::closeSellImg() { return closeTradingImage(); }
const QImage& TradingToolView::closeMofifyImg() { return closeTradingImage(); }

Pen TradingToolView::sidePen() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return whitePen();
    }
    const bool buy = side() == MarketOperationType::buy;
    if (isHovered) {
        return buy ? owner->orderBuyPen : owner->orderSellPen;
    }
    return buy ? owner->notHoveredOrderBuyPen : owner->notHoveredOrderSellPen;
}

Pen TradingToolView::pen() const {
    Pen side = sidePen();
    if (!isModifying) {
        return side;
    }
    return Pen::make(isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg, side.lineWidth, side.dashStyle);
}

std::optional<double> TradingToolView::displayPrice() {
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const bool marketType =
        orderType() == OrderType::market || (parent && parent->orderType() == OrderType::market);
    if (!marketType) {
        return tempPrice ? tempPrice : price();
    }
    const std::optional<double> current = price();
    const ChartWindow* window = mainWindow();
    if (lastDisplayedPrice && !tempPrice && current && window != nullptr && window->pointConverter) {
        const IPointConverter& converter = *window->pointConverter;
        if (std::abs(converter.yFromValue(*lastDisplayedPrice) - converter.yFromValue(*current)) >
            TradingToolMetrics::labelThreshold) {
            lastDisplayedPrice = current;
        }
        return lastDisplayedPrice;
    }
    lastDisplayedPrice = tempPrice ? tempPrice : current;
    return lastDisplayedPrice;
}

bool TradingToolView::isPriceInvalid() const {
    const std::optional<double> value = tempPrice ? tempPrice : price();
    if (!value) {
        return false;
    }
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    if (symbol && Validator::checkPriceInLimits(*value, symbol.get(), orderType())) {
        return true;
    }
    return *value < 0;
}

void TradingToolView::updateStartRectX() {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const ChartWindow* window = owner ? owner->mainWindow() : nullptr;
    if (labelFollowsCreationTime() && marketOperation && window != nullptr && window->pointConverter &&
        !owner->showVisualTradingOnLeftSide) {
        _startRectX = window->pointConverter->xFromTime(
            static_cast<double>(millisecondsSince1970(marketOperation->createdDate)));
        return;
    }
    _startRectX = (window ? window->rectangle.left() : 0.0) + TradingToolMetrics::labelLeftMargin;
}

QColor TradingToolView::dividerColor() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return QColor(Qt::white);
    }
    if (isModifying) {
        return Colors::shared().chart_TradingIndefinitelyDividerColor();
    }
    return side() == MarketOperationType::buy ? owner->dividerOrderBuyColor : owner->dividerOrderSellColor;
}

QColor TradingToolView::backgroundColor() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return QColor(Qt::white);
    }
    if (isModifying) {
        return isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg;
    }
    const bool buy = side() == MarketOperationType::buy;
    if (isHovered) {
        return buy ? owner->hoveredOrderBuyBkg : owner->hoveredOrderSellBkg;
    }
    return buy ? owner->noHoveredOrderBuyBkg : owner->noHoveredOrderSellBkg;
}

} // namespace quantelo
