/*
 * Gives an open position's line its colours and profit or loss text, and turns dragged stop loss
 * and take profit lines into a changed copy of the position. The view reads its position from
 * `marketOperation` by a dynamic cast, so an operation of another type gives an empty text, no
 * close and no copy. The renderer is locked anew in the methods that need it, and colours fall
 * back to white or transparent once it is gone. The child lines carry the dragged prices,
 * `modifiedOperation()` reads them, and the position held here stays as it was.
 */
#include "chart/trading/PositionToolView.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/trading/SLLToolView.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/TPToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/views/ImageUtils.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/PositionBalance.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// Loaded at the first call and kept for the whole run. One picture serves the normal and the
// modifying title because the callers tint it.
const QImage& positionLineImage() {
    static const QImage image = namedImage(QStringLiteral("chart-trading-position-red"));
    return image;
}

// The whole number of ticks of a price, truncated; none when it is no finite
// number a 64-bit integer holds.
std::optional<std::int64_t> wholeTicks(const SymbolInfo& symbol, double price) {
    // Truncation drops a part of a tick toward zero: 10000.7 gives 10000 and -3.7 gives -3. The
    // limit lies just under 2^63, about 9.22e18, since casting a double outside the integer's
    // range is undefined behaviour. NaN needs its own test because the comparison with the limit
    // is false for it.
    const double ticks = std::trunc(symbol.ticksForPrice(price));
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(ticks) || std::abs(ticks) > kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(ticks);
}

// Starts the order for a stop loss or take profit the position does not have yet, over the
// position's whole amount. Type and price are left to the caller.
Order newClosingOrder(const Position& position) {
    Order order;
    order.isOpen = false;
    order.setAmount(position.amount());
    return order;
}

} // namespace

std::shared_ptr<PositionToolView> PositionToolView::make(std::shared_ptr<const MarketOperation> position,
                                                         std::weak_ptr<TradingToolsRenderer> renderer) {
    auto view = std::make_shared<PositionToolView>(std::move(position), std::move(renderer));
    view->buildBlocks();
    return view;
}

PositionToolView::~PositionToolView() = default;

Pen PositionToolView::positionPen() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return Pen::make(QColor(Qt::transparent), 1, DashStyle::solid);
    }
    const bool buy = side() == MarketOperationType::buy;
    if (isHovered) {
        return buy ? owner->positionBuyPen : owner->positionSellPen;
    }
    return buy ? owner->notHoveredPositionBuyPen : owner->notHoveredPositionSellPen;
}

Pen PositionToolView::pen() const {
    Pen side = positionPen();
    if (!isModifying) {
        return side;
    }
    // While modifying, the colour no longer tells the side; width and dash still come from the
    // side's pen, hovered or not.
    return Pen::make(isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg, side.lineWidth, side.dashStyle);
}

QImage PositionToolView::titleImage() const { return tintedImage(positionLineImage(), mainTextColor()); }
QImage PositionToolView::titleModifyImage() const {
    return tintedImage(positionLineImage(), Colors::shared().chart_TradingIndefinitelyTextColor());
}

void PositionToolView::closeOperation() {
    const auto* position = dynamic_cast<const Position*>(marketOperation.get());
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    // The delegate is a raw pointer obtained from the renderer, so `owner` stays locked until the
    // close call has returned.
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    if (position == nullptr || delegate == nullptr) {
        return;
    }
    delegate->closePositions({*position});
}

// Replaces the base rule, which may answer with an order's stop price; a position has just its own
// price.
std::optional<double> PositionToolView::price() const {
    return marketOperation ? marketOperation->priceDouble() : std::nullopt;
}

bool PositionToolView::canClose() const {
    const auto* position = dynamic_cast<const Position*>(marketOperation.get());
    // The null test must stay ahead of the validator call, which dereferences the position.
    return isActive() && position != nullptr &&
           Validator::canClosePosition(*TradingContext::of(*position), *position);
}

QString PositionToolView::descriptionText() const {
    const auto* position = dynamic_cast<const Position*>(marketOperation.get());
    if (position == nullptr || !position->account) {
        return {};
    }
    const Account& account = *position->account;
    // The first entry of the map is the default asset account; the empty test comes first because
    // `begin()` of an empty map must not be dereferenced.
    std::shared_ptr<const AssetAccount> asset =
        account.assetAccounts.empty() ? nullptr : account.assetAccounts.begin()->second;
    if (account.isMultiAsset()) {
        if (!position->symbol() || !position->symbol()->instrument()) {
            return {};
        }
        // The quote asset of the instrument, the asset a multi-asset
        // account counts a position's result in.
        if (const std::shared_ptr<const AssetType> quote = position->operationAsset(true)) {
            // A quote asset the account does not hold clears the choice, so the text stays empty
            // instead of showing the amount in the first entry's currency. When no quote asset is
            // returned at all, the first entry stays.
            const auto found = account.assetAccounts.find(quote->assetID);
            asset = found == account.assetAccounts.end() ? nullptr : found->second;
        }
    }
    if (!asset || !asset->assetType) {
        return {};
    }
    // The figure the positions bar of a ladder shows: the gross P/L, cut
    // toward zero to the account's money as the bar cuts it.
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const double pl = PositionBalance::grossPlOf(*position, owner && owner->plInServerCurrency());
    std::optional<double> shown;
    if (std::isfinite(pl)) {
        const double scale = std::pow(10.0, PositionBalance::moneyDecimals(&account));
        // The tiny nudge away from zero makes up for binary rounding before the cut. With two
        // decimals, 1.15 * 100 is 114.99999999999999 and would be cut to 1.14; nudged, it gives
        // 1.15. A true fraction is still cut: -1.239 shows as -1.23. A NaN or infinite figure
        // skips this and reaches the formatter as an empty optional.
        shown = std::trunc((pl + (pl >= 0 ? 1e-9 : -1e-9)) * scale) / scale;
    }
    return QString::fromStdString(
        asset->assetType->formattedText(shown, CurrencySymbolFormat::acronym, true));
}

// Rebuilds the stop loss first and the take profit second on a copy of the position. A null result
// means there is nothing to send.
std::shared_ptr<MarketOperation> PositionToolView::modifiedOperation() const {
    const auto* position = dynamic_cast<const Position*>(marketOperation.get());
    if (position == nullptr || !position->symbol()) {
        return nullptr;
    }
    auto copy = std::make_shared<Position>(*position);
    const SymbolInfo& symbol = *copy->symbol();

    // No line, or a placeholder without a dragged price, means the result has no stop loss. A
    // placeholder with `tempPrice` takes the other branch and becomes a new order.
    if (!slOrder || (slOrder->isPlaceholder() && !slOrder->tempPrice)) {
        // Put aside before the clearing and written back last, so the limit price survives
        // whatever `setStopLossOrder()` does.
        const std::optional<Decimal> limit = copy->slLimitPrice;
        copy->setStopLossOrder(std::nullopt);
        copy->slPriceType = PriceType::null;
        copy->stopLossPrice.reset();
        copy->slPriceDouble.reset();
        copy->slOffset.reset();
        copy->slLimitPrice = limit;
    } else {
        Order order = position->stopLossOrder() ? Order::initCopy(*position->stopLossOrder())
                                                : newClosingOrder(*position);
        // The present values are the defaults: a line without a rounded price writes them back
        // unchanged.
        std::optional<Decimal> stopLossPrice = copy->stopLossPrice;
        std::optional<Decimal> limitPrice = copy->slLimitPrice;
        PriceType priceType = copy->slPriceType;
        std::optional<Decimal> trailingOffset = copy->slTrailingOffset;
        std::optional<Decimal> trailingPrice = copy->slTrailingPrice;
        if (const std::optional<double> s = slOrder->roundedPrice()) {
            const Decimal stop = roundedDecimal(*s);
            const OrderType lineType = slOrder->orderType();
            if (lineType == OrderType::trailingStop) {
                const std::optional<std::int64_t> reference =
                    wholeTicks(symbol, slOrder->trailingReferencePrice());
                if (!reference) {
                    // No distance can be formed from the reference price:
                    // nothing is sent and the line keeps its state.
                    return nullptr;
                }
                order.orderType = OrderType::trailingStop;
                priceType = PriceType::trailingOffset;
                // The distance is unsigned: a stop at 9950 ticks with a reference of 10000 gives
                // 50, and so does a stop at 10050.
                trailingOffset = (symbol.ticksForDecimalPrice(stop) - Decimal(*reference)).absoluteValue();
                trailingPrice = stop;
            } else if (lineType == OrderType::stopLimit) {
                order.orderType = OrderType::stopLimit;
                if (slOrder->sllToolView) {
                    if (const std::optional<double> limit = slOrder->sllToolView->roundedPrice()) {
                        limitPrice = roundedDecimal(*limit);
                    }
                }
                const auto* own = dynamic_cast<const Order*>(slOrder->marketOperation.get());
                // Once the order is activated, the stop-loss line stands for its limit price, so
                // its price replaces the one just read from the limit line. Before that, the line
                // is the stop, which a stop-limit order keeps as its second price.
                if (own != nullptr && own->isActivated) {
                    limitPrice = stop;
                    order.setPrice(stop);
                } else {
                    stopLossPrice = stop;
                    order.setPrice2(stop);
                }
                priceType = PriceType::price;
            } else {
                order.orderType = OrderType::stop;
                stopLossPrice = stop;
                order.setPrice(stop);
                priceType = PriceType::price;
            }
        }
        // The setter runs before the price fields are assigned, so the values gathered above have
        // the last word.
        copy->setStopLossOrder(order);
        copy->stopLossPrice = stopLossPrice;
        copy->slLimitPrice = limitPrice;
        copy->slPriceType = priceType;
        copy->slTrailingOffset = trailingOffset;
        copy->slTrailingPrice = trailingPrice;
    }

    // The same rule as for the stop loss: a line that is missing or an undragged placeholder
    // removes the take profit.
    if (!tpOrder || (tpOrder->isPlaceholder() && !tpOrder->tempPrice)) {
        copy->setTakeProfitOrder(std::nullopt);
        copy->tpPriceType = PriceType::null;
        copy->takeProfitPrice.reset();
        copy->tpPriceDouble.reset();
        copy->tpOffset.reset();
    } else {
        Order order = position->takeProfitOrder() ? Order::initCopy(*position->takeProfitOrder())
                                                  : newClosingOrder(*position);
        // Just a new order gets the limit type; an existing one keeps the type it was copied with.
        if (!position->takeProfitOrder()) {
            order.orderType = OrderType::limit;
        }
        std::optional<Decimal> takeProfitPrice = copy->takeProfitPrice;
        PriceType priceType = copy->tpPriceType;
        if (const std::optional<double> t = tpOrder->roundedPrice()) {
            takeProfitPrice = roundedDecimal(*t);
            order.setPrice(*takeProfitPrice);
            priceType = PriceType::price;
        }
        copy->setTakeProfitOrder(order);
        copy->takeProfitPrice = takeProfitPrice;
        copy->tpPriceType = priceType;
    }
    return copy;
}

QColor PositionToolView::dividerColor() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return QColor(Qt::white);
    }
    // Modifying outranks the side here as it does in `pen()` and `backgroundColor()`, so line,
    // label and divider change together. Hovering does not affect the divider.
    if (isModifying) {
        return Colors::shared().chart_TradingIndefinitelyDividerColor();
    }
    return side() == MarketOperationType::buy ? owner->dividerPositionBuyColor
                                              : owner->dividerPositionSellColor;
}

QColor PositionToolView::backgroundColor() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    if (!owner) {
        return QColor(Qt::white);
    }
    if (isModifying) {
        return isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg;
    }
    const bool buy = side() == MarketOperationType::buy;
    if (isHovered) {
        return buy ? owner->hoveredPositionBuyBkg : owner->hoveredPositionSellBkg;
    }
    return buy ? owner->noHoveredPositionBuyBkg : owner->noHoveredPositionSellBkg;
}

} // namespace quantelo
