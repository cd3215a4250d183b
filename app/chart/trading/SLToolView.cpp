#include "chart/trading/SLToolView.h"

#include "accounts/Account.h"
#include "chart/trading/SLLToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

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
    return stopLimitFlag() ? OrderType::stopLimit : OrderType::stop;
}

std::optional<QString> SLToolView::titleText() const {
    const auto* own = dynamic_cast<const Order*>(marketOperation.get());
    const bool triggeredLimit = orderType() == OrderType::stopLimit && own != nullptr && own->isActivated;
    return QString::fromStdString(
        localized(triggeredLimit ? "short.order.type.SLLimit" : "short.order.type.SL"));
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
    if (!value || value->isNaN()) {
        return std::nullopt;
    }
    return value->doubleValue();
}

bool SLToolView::isTrailingAllowed() const {
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (isModifying || !operation || !operation->symbol() || !operation->account) {
        return false;
    }
    const SymbolInfo* symbol = operation->symbol().get();
    const Account* account = operation->account.get();
    return Validator::canPlaceOrder(*TradingContext::of(symbol), symbol, account, true, true,
                                    operation->productType) &&
           account->rules.allowTrailing &&
           !Validator::checkOrderTypeAllowed(symbol, account, OrderType::trailingStop);
}

std::optional<Decimal> SLToolView::stopLimitPrice(const SymbolInfo& symbol, const Decimal& stop) const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner || !owner->useStopLimitInsteadStop()) {
        return std::nullopt;
    }
    const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
    const bool buyParent = !parent || parent->side() == MarketOperationType::buy;
    const Decimal ticks = symbol.ticksForDecimalPrice(stop);
    const Decimal offset = owner->limitOffsetTicks();
    return symbol.decimalPriceForTicks(buyParent ? ticks - offset : ticks + offset);
}

void SLToolView::toggleTrailing() {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    const std::shared_ptr<const MarketOperation> operation = parentOperation();
    if (delegate == nullptr || !operation) {
        return;
    }
    if (const auto* position = dynamic_cast<const Position*>(operation.get())) {
        Position copy = *position;
        if (copy.stopLossOrder()) {
            copy.setStopLossOrder(Order::initCopy(*copy.stopLossOrder()));
        }
        if (copy.takeProfitOrder()) {
            copy.setTakeProfitOrder(Order::initCopy(*copy.takeProfitOrder()));
        }
        if (!marketOperation || marketOperation->orderType != OrderType::trailingStop) {
            const std::optional<double> rounded = roundedPrice();
            copy.slTrailingOffset = position->stopLossOffsetTicks();
            copy.slTrailingPrice = rounded ? std::optional<Decimal>(roundedDecimal(*rounded)) : std::nullopt;
            copy.slPriceType = PriceType::trailingOffset;
            copy.slLimitPrice.reset();
        } else {
            copy.stopLossPrice = position->stopLossPriceValue();
            copy.slPriceType = PriceType::price;
            if (marketOperation->symbol() && copy.stopLossPrice) {
                if (const std::optional<Decimal> limit =
                        stopLimitPrice(*marketOperation->symbol(), *copy.stopLossPrice)) {
                    copy.slLimitPrice = limit;
                }
            }
        }
        delegate->modifyPosition(copy);
        return;
    }
    const auto* order = dynamic_cast<const Order*>(operation.get());
    if (order == nullptr) {
        return;
    }
    Order copy = Order::initCopy(*order);
    if (order->slPriceType == PriceType::trailingOffset) {
        const std::shared_ptr<TradingToolView> parent = linkedTool.lock();
        const OrderType parentType = parent ? parent->orderType() : OrderType::market;
        const bool inOffset =
            owner->services.isSlTpInOffset && owner->services.isSlTpInOffset(copy, parentType);
        if (!inOffset) {
            copy.stopLossPrice = order->stopLossPriceValue();
            copy.slPriceType = PriceType::price;
            if (copy.stopLossPrice && copy.symbol()) {
                if (const std::optional<Decimal> limit =
                        stopLimitPrice(*copy.symbol(), *copy.stopLossPrice)) {
                    copy.slLimitPrice = limit;
                }
            }
        } else {
            copy.stopLossPrice = order->stopLossOffsetTicks();
            copy.slPriceType = PriceType::offset;
            if (owner->useStopLimitInsteadStop()) {
                copy.slLimitPrice = owner->limitOffsetTicks();
            }
        }
    } else {
        copy.stopLossPrice = order->stopLossOffsetTicks();
        copy.slPriceType = PriceType::trailingOffset;
        copy.slLimitPrice.reset();
    }
    if (copy.orderType == OrderType::trailingStop) {
        copy.setTrailingStopPrice(order->price());
    }
    delegate->modifyOrders({copy});
}

void SLToolView::beginMoving() {
    startMovingPrice = tempPrice ? tempPrice : price();
    if (sllToolView) {
        sllToolView->startMovingPrice =
            sllToolView->tempPrice ? sllToolView->tempPrice : sllToolView->price();
    }
}

bool SLToolView::updateHover(QPointF point) {
    bool changed = CommonToolView::updateHover(point);
    if (sllToolView) {
        changed = sllToolView->updateHover(point) || changed;
        if (sllToolView->isHovered) {
            isHovered = true;
        }
    }
    return changed;
}

void SLToolView::resetHover() {
    CommonToolView::resetHover();
    if (sllToolView) {
        sllToolView->resetHover();
    }
}

bool SLToolView::findMinMax(double& min, double& max) {
    if (sllToolView) {
        sllToolView->findMinMax(min, max);
    }
    return CommonToolView::findMinMax(min, max);
}

} // namespace quantelo
