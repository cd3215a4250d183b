/*
 * Keeps a position's stop-loss and take-profit in two forms: as protective orders, and as separate
 * price, type, trigger and id fields. The two setters write the fields from an order.
 * rebuildSlTpOrders() goes the other way: it builds orders from the fields with makeSlTpOrder()
 * and hands them to the same setters, so both forms agree afterwards. The remaining methods pick
 * the price at which the position would close and measure distances in ticks from the open price
 * or the market.
 */
#include "trading/Position.h"

#include "trading/OperationTicks.h"

#include "instruments/TradeSession.h"

#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

// How long a good-till-date protective order lives.
constexpr std::chrono::seconds kProtectiveOrderLifetime{31'536'000};

std::optional<double> doubleOf(const std::optional<Decimal>& value) {
    return value ? std::optional<double>(value->doubleValue()) : std::nullopt;
}

// The validity of a protective order among those the route allows for its
// type: the only one, else gtc, gtd or day in that order, else the first;
// day when the route allows none.
OrderValidity protectiveValidity(const std::vector<OrderValidity>& allowed) {
    if (allowed.empty()) {
        return OrderValidity::day;
    }
    if (allowed.size() == 1) {
        return allowed.front();
    }
    // The outer loop runs over the preferences, so the order of the route's list does not matter
    // here: day and gtd allowed gives gtd.
    for (OrderValidity preferred : {OrderValidity::gtc, OrderValidity::gtd, OrderValidity::day}) {
        for (OrderValidity validity : allowed) {
            if (validity == preferred) {
                return validity;
            }
        }
    }
    return allowed.front();
}

} // namespace

// Stores the order first, then derives the fields from it; passing none resets the prices, type,
// id and trigger. Code that changes the stop-loss through an order should come through here, or
// the fields keep describing the previous order.
void Position::setStopLossOrder(std::optional<Order> order) {
    stopLossOrder_ = std::move(order);
    if (!stopLossOrder_) {
        stopLossPrice.reset();
        slPriceDouble.reset();
        slLimitPriceDouble.reset();
        slOffset.reset();
        slLimitPrice.reset();
        slPriceType = PriceType::null;
        stopLossOrderID = -1;
        slTrigger = SLTPTriggerType::noValue;
        return;
    }
    // Refers to the stored order, as the argument has been moved from.
    const Order& stop = *stopLossOrder_;
    slTrigger = stop.slTpTrigger;
    stopLossPrice = stop.price();
    slTrailingOffset = stop.trailingOffset;
    slTrailingPrice = stop.trailingStopPrice();
    slPriceDouble = doubleOf(stopLossPrice);
    stopLossOrderID = stop.orderID;
    // rebuildSlTpOrders() reads this type to decide between a trailing stop and a fixed one, so it
    // must follow the order's type.
    slPriceType = stop.orderType == OrderType::trailingStop ? PriceType::trailingOffset : PriceType::price;
    // Clears a limit price left by an earlier stop-limit order; otherwise a later rebuild would
    // turn a plain stop into a stop-limit.
    if (stop.orderType != OrderType::stopLimit) {
        slLimitPrice.reset();
        slLimitPriceDouble.reset();
        return;
    }
    // A stop-limit order triggers at its second price and fills at its price.
    slLimitPriceDouble = stop.price().doubleValue();
    slLimitPrice = stop.price();
    // Replaces the value taken from price() above. A stop-limit with second price 1.1000 and price
    // 1.0950 ends with stopLossPrice 1.1000 and slLimitPrice 1.0950.
    stopLossPrice = stop.price2();
    slPriceDouble = stop.price2() ? stop.price2()->doubleValue() : 0.0;
}

void Position::setTakeProfitOrder(std::optional<Order> order) {
    takeProfitOrder_ = std::move(order);
    if (!takeProfitOrder_) {
        takeProfitPrice.reset();
        tpPriceDouble.reset();
        tpOffset.reset();
        tpPriceType = PriceType::null;
        takeProfitOrderID = -1;
        tpTrigger = SLTPTriggerType::noValue;
        return;
    }
    // The price is taken from price() whatever the order's type, and the price type is set to an
    // absolute price.
    const Order& limit = *takeProfitOrder_;
    takeProfitOrderID = limit.orderID;
    takeProfitPrice = limit.price();
    tpPriceDouble = limit.price().doubleValue();
    tpPriceType = PriceType::price;
    tpTrigger = limit.slTpTrigger;
}

Position Position::initCopy(const Position& other) {
    Position copy;
    // The base fields come first, then the position's own, one by one. A field added to the class
    // needs its own line here, or the copy keeps the default value.
    copy.MarketOperation::initCopy(other);
    copy.subPositions = other.subPositions;
    copy.profitUSD = other.profitUSD;
    copy.netProfitUSD = other.netProfitUSD;
    copy.closePrice = other.closePrice;
    copy.commission = other.commission;
    copy.swap = other.swap;
    copy.grossPnL = other.grossPnL;
    copy.grossPnLServCurr = other.grossPnLServCurr;
    copy.exposureValueServCurr = other.exposureValueServCurr;
    copy.positionValueServCurr = other.positionValueServCurr;
    copy.positionValueAccCurr = other.positionValueAccCurr;
    copy.netPnL = other.netPnL;
    copy.holdMargin = other.holdMargin;
    copy.exposure = other.exposure;
    copy.SLValue = other.SLValue;
    copy.PnLTicks = other.PnLTicks;
    copy.openCrossPrice = other.openCrossPrice;
    copy.positionID = other.positionID;
    copy.superPositionID = other.superPositionID;
    // The orders are copied with the position (stored as they are, without
    // rewriting the base fields), so editing the copy's orders leaves the
    // original's untouched.
    copy.stopLossOrder_ = other.stopLossOrder_;
    copy.takeProfitOrder_ = other.takeProfitOrder_;
    copy.optionExerciseStatus = other.optionExerciseStatus;
    return copy;
}

// Builds an order that closes the whole position: opposite side, full amount, bound by positionID.
// What `price` means depends on the type: the order price for a stop or limit, the trigger for a
// stop-limit, and the trailing distance, not a price, for a trailing stop.
Order Position::makeSlTpOrder(OrderType type, const Decimal& price, const std::optional<Decimal>& limitPrice,
                              SLTPTriggerType trigger, const std::optional<Decimal>& trailingPrice) const {
    Order order;
    order.slTpTrigger = trigger;
    order.productType = productType;
    order.clientPanelID = clientPanelID;
    order.accountID = accountID;
    order.setSymbol(symbol());
    order.symbolID = symbolID;
    order.setAmount(amount());
    if (symbol()) {
        // Stays empty when there is no route or the route has no entry for this type, which makes
        // the validity day. Without a symbol the validity is left at its default.
        std::vector<OrderValidity> allowed;
        if (const auto& route = symbol()->route()) {
            if (auto found = route->validitiesForOrderTypes.find(type);
                found != route->validitiesForOrderTypes.end()) {
                allowed = found->second;
            }
        }
        order.validity = protectiveValidity(allowed);
        if (order.validity == OrderValidity::gtd) {
            // A gtd order needs an expiry date; the lifetime is 365 days of 86,400 seconds,
            // counted from now.
            order.expireAtDate = dateNow() + kProtectiveOrderLifetime;
        }
    }
    order.isOpen = false;
    order.orderType = type;
    order.operationType = isBuy() ? MarketOperationType::sell : MarketOperationType::buy;
    order.positionID = positionID;
    switch (type) {
    case OrderType::stop:
        order.setPrice(price);
        // Reusing the stored id keeps the rebuilt order tied to the one it stands for; the setter
        // then writes the same id back. It is -1 after the order was cleared.
        order.orderID = stopLossOrderID;
        break;
    case OrderType::limit:
        order.setPrice(price);
        order.orderID = takeProfitOrderID;
        break;
    case OrderType::stopLimit:
        // The same mapping as in setStopLossOrder(): the limit goes into the price and the trigger
        // into the second price. Swapping them in one place only would exchange the two at each
        // rebuild.
        order.setPrice(limitPrice.value_or(Decimal::zero()));
        order.setPrice2(price);
        order.orderID = stopLossOrderID;
        break;
    case OrderType::trailingStop:
        order.trailingOffset = price;
        if (trailingPrice) {
            order.setTrailingStopPrice(trailingPrice);
        }
        order.orderID = stopLossOrderID;
        break;
    default: break;
    }
    return order;
}

// Chooses the stop-loss order from the fields: a price alone gives a stop, a price with a limit
// gives a stop-limit, and the trailing type with a distance gives a trailing stop. Each order is
// complete before its setter runs, so the setter can overwrite the fields the order was built
// from.
void Position::rebuildSlTpOrders() {
    const bool trailing = slPriceType == PriceType::trailingOffset;
    if (!stopLossPrice && !(trailing && slTrailingOffset)) {
        setStopLossOrder(std::nullopt);
    } else if (!trailing) {
        if (slLimitPrice) {
            setStopLossOrder(makeSlTpOrder(OrderType::stopLimit, *stopLossPrice, slLimitPrice, slTrigger));
        } else {
            setStopLossOrder(makeSlTpOrder(OrderType::stop, *stopLossPrice, std::nullopt, slTrigger));
        }
    } else {
        if (!slTrailingOffset) {
            return;
        }
        setStopLossOrder(makeSlTpOrder(OrderType::trailingStop, *slTrailingOffset, std::nullopt, slTrigger,
                                       slTrailingPrice));
    }
    if (takeProfitPrice) {
        setTakeProfitOrder(makeSlTpOrder(OrderType::limit, *takeProfitPrice, std::nullopt, tpTrigger));
    } else {
        setTakeProfitOrder(std::nullopt);
    }
}

Decimal Position::ticksFromOpenPrice(const Decimal& price) const {
    if (!symbol()) {
        return Decimal::zero();
    }
    // Each price is converted to ticks before subtracting, and the sign is dropped: an open price
    // at 11000 ticks and a price at 10950 or 11050 both give 50.
    return OperationTicks::ticksOfPrice(*symbol(), this->price())
        .subtracting(OperationTicks::ticksOfPrice(*symbol(), price))
        .absoluteValue();
}

Position::ClosePrice Position::closePriceInfo(const SymbolInfo& symbol, const Account* account,
                                              MarketOperationType side) {
    const std::optional<std::int64_t> accountID =
        account ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
    if (const auto& instrument = symbol.instrument()) {
        const auto priceType = instrument->priceTypeForRisk;
        const auto session = instrument->tradeSession();
        // A missing session or current period counts as outside the main period, so
        // latestBidAskTrade then uses the last price.
        const bool mainPeriod =
            session && session->currentTradeSessionPeriod &&
            session->currentTradeSessionPeriod->sessionDayPeriod == TradeSessionDayPeriodType::main;
        const bool byBidAsk = priceType == PriceForRiskType::latestBidAsk ||
                              (priceType == PriceForRiskType::latestBidAskTrade && mainPeriod);
        if (byBidAsk) {
            // A buy position is closed by selling, at the bid, and any other side at the ask.
            const ClosePrice closing = side == MarketOperationType::buy
                                           ? ClosePrice{OperationTicks::bidForAccount(symbol, accountID),
                                                        OperationTicks::bidDirection(symbol)}
                                           : ClosePrice{OperationTicks::askForAccount(symbol, accountID),
                                                        OperationTicks::askDirection(symbol)};
            // A side without a price falls through to the last price, so the price and its
            // direction come from the same source.
            if (!std::isnan(closing.price)) {
                return closing;
            }
        }
    }
    return {OperationTicks::lastPrice(symbol), OperationTicks::lastDirection(symbol)};
}

Position::ClosePrice Position::currentClosePrice() const {
    if (!symbol()) {
        return {};
    }
    return closePriceInfo(*symbol(), account.get(), operationType);
}

Decimal Position::trailingDistanceTicks(const Decimal& price, bool fromOpenPrice) const {
    if (!account || !symbol() || !stopLossOrder_) {
        return Decimal::zero();
    }
    const SymbolInfo& info = *symbol();
    // The side the position would close at: the ask for a sell, otherwise the bid, with the last
    // price as a substitute.
    double market = isSell() ? OperationTicks::askForAccount(info, account->accountID)
                             : OperationTicks::bidForAccount(info, account->accountID);
    if (std::isnan(market)) {
        market = OperationTicks::lastPrice(info);
    }
    if (std::isnan(market)) {
        // With no market price at all, the order's own trailing distance is the answer, whichever
        // starting point was asked for.
        return stopLossOrder_->trailingOffset.value_or(Decimal::zero());
    }
    const Decimal from = fromOpenPrice
                             ? OperationTicks::ticksOfPrice(info, this->price())
                             : OperationTicks::ticksOfPrice(info, OperationTicks::decimalFromMessage(market));
    // For a sell with the ask at 11020 ticks and a stop at 11050, the distance from the market is
    // 30.
    return from.subtracting(OperationTicks::ticksOfPrice(info, price)).absoluteValue();
}

Decimal Position::stopLossDistanceTicks(bool fromOpenPrice) const {
    if (!stopLossOrder_) {
        return Decimal::zero();
    }
    const Order& stop = *stopLossOrder_;
    // Until a stop-limit is activated, the level that matters is its trigger, the second price;
    // once activated, it works at its limit, so the distance is measured to price().
    if (stop.orderType == OrderType::stopLimit && !stop.isActivated && stop.price2()) {
        return trailingDistanceTicks(*stop.price2(), fromOpenPrice);
    }
    return trailingDistanceTicks(stop.price(), fromOpenPrice);
}

std::optional<Decimal> Position::stopLossOffsetTicks() const {
    if (!stopLossOrder_) {
        // Zero, not none, stands for a missing order here and in takeProfitOffsetTicks(), while
        // stopLossOrderPrice() answers none.
        return Decimal::zero();
    }
    return ticksFromOpenPrice(stopLossOrder_->price());
}

std::optional<Decimal> Position::takeProfitOffsetTicks() const {
    if (!symbol() || !takeProfitOrder_) {
        return Decimal::zero();
    }
    return ticksFromOpenPrice(takeProfitOrder_->price());
}

std::optional<Decimal> Position::stopLossOrderPrice() const {
    if (!stopLossOrder_) {
        return std::nullopt;
    }
    // For a stop-limit this is the limit price; its trigger is held in stopLossPrice.
    return stopLossOrder_->price();
}

} // namespace quantelo
