/*
 * Keeps an order in step with the reports sent about it and derives from it the figures shown or
 * sent on: stop and target prices, trailing stop, money value and the amount that fits a risk.
 * update copies the plain fields first and then, given a symbol, works out stop-loss and
 * take-profit both as a price and as a distance in ticks. Amounts and some prices are held twice,
 * as a Decimal and as a double. The read methods return an empty optional or a fallback when the
 * account, symbol or quote they need is absent.
 */
#include "trading/Order.h"

#include "messages/MarketOperationMessages.h"
#include "trading/OperationAssets.h"
#include "trading/OperationTicks.h"
#include "trading/TradingContext.h"

#include <cmath>

namespace quantelo {

const std::optional<double> Order::kNoDouble;

// The creation time stands until update receives a report with its own timestamp or initCopy
// replaces it.
Order::Order() : timestamp(dateNow()) {}

// Both forms are written in one call, so an empty amount clears the double along with the Decimal.
void Order::setDisclosedAmount(const std::optional<Decimal>& amount) {
    extras_.set(&Extras::disclosedAmount, amount);
    extras_.set(&Extras::disclosedAmountDouble,
                amount ? std::optional<double>(amount->doubleValue()) : std::nullopt);
}

// The double is derived from the Decimal here, so set the amount through a setter to keep the two
// in agreement.
void Order::setLastAmount(const Decimal& amount) {
    lastAmount_ = amount;
    lastAmountDouble_ = amount.doubleValue();
}

void Order::setFilledAmount(const Decimal& amount) {
    filledAmount_ = amount;
    filledAmountDouble_ = amount.doubleValue();
}

// Takes both forms as the message number carries them, without deriving the double from the
// Decimal again.
void Order::setLastAmount(const OperationTicks::MessageNumber& amount) {
    lastAmount_ = amount.decimal;
    lastAmountDouble_ = amount.value;
}

void Order::setFilledAmount(const OperationTicks::MessageNumber& amount) {
    filledAmount_ = amount.decimal;
    filledAmountDouble_ = amount.value;
}

void Order::setPrice2(const std::optional<Decimal>& price) {
    price2_ = price;
    if (price) {
        price2Double_ = price->doubleValue();
    }
}

namespace {

Decimal orderRounded(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

} // namespace

// Most fields absent from the report keep their stored value; the stop-loss and take-profit are
// cleared instead. Returns true only when this report turns isActivated from false to true, so a
// repeated report of an active order returns false.
bool Order::update(const OrderMessage& message, const std::shared_ptr<const SymbolInfo>& symbol) {
    updateFromMessage(message);

    if (message.disclosedAmount) {
        setDisclosedAmount(orderRounded(*message.disclosedAmount));
    }
    if (message.filledAmount) {
        setFilledAmount(OperationTicks::numberFromMessage(*message.filledAmount));
    }
    if (message.lastAmount) {
        setLastAmount(OperationTicks::numberFromMessage(*message.lastAmount));
    }
    // A stop-limit order whose report has no stop price keeps the one it had.
    if (orderType == OrderType::stopLimit) {
        if (message.stopPrice) {
            setPrice2(orderRounded(*message.stopPrice));
        }
    } else {
        setPrice2(std::nullopt);
    }
    if (message.boundToOrderId) {
        boundToOrderID = *message.boundToOrderId;
    }
    if (message.validity) {
        validity = *message.validity;
    }
    if (message.comment) {
        comment = *message.comment;
    }
    if (message.operationType) {
        operationType = *message.operationType;
    }
    if (message.isCreatedByBroker) {
        createdByBroker = *message.isCreatedByBroker;
    }
    if (message.executionType) {
        executionType = message.executionType;
    }
    if (message.initMargin) {
        initMargin = *message.initMargin;
    }
    if (message.isFilled) {
        isFilled = *message.isFilled;
    }
    if (message.createdBy) {
        setCreatedBy(message.createdBy);
    }
    if (message.positionID) {
        positionID = *message.positionID;
    }
    if (message.isAutotradeOrder) {
        isAutotradeOrder = message.isAutotradeOrder;
    }
    if (message.lastPrice) {
        lastPrice = message.lastPrice;
    }
    if (message.status) {
        status = *message.status;
    }
    if (message.extStatus) {
        extStatus = *message.extStatus;
    }
    if (message.masterId) {
        setMasterID(message.masterId);
    }
    if (message.orderGroupId) {
        orderGroupID = *message.orderGroupId;
    }
    // Passed on without a presence test, unlike the fields around it, so the report's value goes
    // through even when it is empty.
    setLackOfMargin(message.lackOfMargin);
    if (message.expireDate) {
        expireAtDate = dateFromMilliseconds(*message.expireDate);
    }
    if (message.timestamp) {
        timestamp = dateFromMilliseconds(*message.timestamp);
    }

    // Read before the lines below change the flag; the return value compares the two states.
    const bool wasActivated = isActivated;
    if (message.isActivated) {
        isActivated = *message.isActivated;
    }
    // Only a stop-limit order can be activated. For other types the flag is forced off, which also
    // makes update return false.
    if (orderType != OrderType::stopLimit) {
        isActivated = false;
    }
    // A report can close the order here but not reopen it: isOpen set to true in the message has
    // no effect at this step.
    if (message.isOpen && !*message.isOpen) {
        isOpen = false;
    }

    // Prices cannot be turned into ticks without a symbol, so the stop-loss, take-profit, trailing
    // offset, slTpTrigger and leverageShort all stay as they were.
    if (!symbol) {
        return !wasActivated && isActivated;
    }
    // Compares the pointers, not the contents: another object for the same instrument is set anew,
    // while the same object only has its id read again.
    if (symbol != this->symbol()) {
        setSymbol(symbol);
    } else {
        symbolID = symbol->symbolID();
    }
    // The price in ticks only serves a stop-loss or take-profit the report
    // carries; most reports carry neither.
    const auto carries = [](const std::optional<double>& value) { return value && !std::isnan(*value); };
    // The not-a-number placeholder does no harm, because the two helpers read priceTicks only in
    // the branch where their own price is present and not NaN.
    const Decimal priceTicks = carries(message.stopLossPrice) || carries(message.takeProfitPrice)
                                   ? symbol->ticksForDecimalPrice(price())
                                   : Decimal::notANumber();
    updateStopLoss(message, *symbol, priceTicks);
    updateTakeProfit(message, *symbol, priceTicks);

    if (message.trailingOffset) {
        trailingOffset = orderRounded(*message.trailingOffset);
    }
    if (message.slTpTrigger) {
        slTpTrigger = *message.slTpTrigger;
    }
    leverageShort = message.leverageShort;
    fillBoughtSold();
    return !wasActivated && isActivated;
}

// An absolute price or a distance in ticks, as its price type says.
void Order::updateStopLoss(const OrderMessage& message, const SymbolInfo& symbol, const Decimal& priceTicks) {
    // An order that is not a buy is treated like a sell for the limit price, while one that is not
    // a sell is treated like a buy for the stop price.
    const bool buy = isBuy();
    const bool sell = isSell();
    if (message.slTrigger) {
        slTrigger = *message.slTrigger;
    }
    if (message.slPriceType) {
        slPriceType = *message.slPriceType;
    }
    if (message.slLimitPrice) {
        slLimitPrice = orderRounded(*message.slLimitPrice);
    }
    // A trailing stop has no limit price. With slLimitPrice empty, the branches below also clear
    // the limit offset.
    if (slPriceType == PriceType::trailingOffset) {
        slLimitPrice.reset();
        slLimitPriceDouble.reset();
    }
    // A missing or NaN stop means there is no stop-loss, so the type, trigger and limit read just
    // above are dropped again. This test has to come after them, or a report without a stop would
    // leave its trigger behind.
    if (!message.stopLossPrice || std::isnan(*message.stopLossPrice)) {
        slPriceType = PriceType::null;
        stopLossPrice.reset();
        slOffset.reset();
        slPriceDouble.reset();
        slLimitPriceDouble.reset();
        setSlLimitOffset(std::nullopt);
        slLimitPrice.reset();
        slTrigger = SLTPTriggerType::noValue;
    } else {
        const Decimal stop = orderRounded(*message.stopLossPrice);
        stopLossPrice = stop;
        // The value is itself a price, and the offset is its unsigned distance from the order
        // price. With a tick of 0.5, a price of 100 is 200 ticks and a stop at 95 is 190, so
        // slOffset is 10. The cast cuts off fractions of a tick.
        if (slPriceType == PriceType::price || slPriceType == PriceType::protectiveAbsolute) {
            const Decimal stopTicks = symbol.ticksForDecimalPrice(stop);
            slOffset = static_cast<std::int64_t>(std::fabs((stopTicks - priceTicks).doubleValue()));
            slPriceDouble = stop.doubleValue();
            if (slLimitPrice) {
                const Decimal limitTicks = symbol.ticksForDecimalPrice(*slLimitPrice);
                // The sign is kept: the offset is positive when the limit lies beyond the stop,
                // below it for a buy and above it for a sell. For a buy with the stop at 190 ticks
                // and the limit at 186 it is 4.
                const Decimal distance = buy ? stopTicks - limitTicks : limitTicks - stopTicks;
                setSlLimitOffset(static_cast<std::int64_t>(distance.doubleValue()));
                slLimitPriceDouble = slLimitPrice->doubleValue();
            } else {
                setSlLimitOffset(std::nullopt);
                slLimitPriceDouble.reset();
            }
        } else {
            // The value is already a distance in ticks, so the price has to be computed. From 200
            // ticks, a stop of 10 gives 190 for a buy and 210 for a sell.
            slOffset = static_cast<std::int64_t>(stop.doubleValue());
            const Decimal slTicks = sell ? priceTicks + stop : priceTicks - stop;
            slPriceDouble = symbol.decimalPriceForTicks(slTicks).doubleValue();
            // The limit is a distance too, counted from the stop price and not from the order
            // price. A limit of 4 gives 186 ticks for a buy whose stop is at 190, and 214 for a
            // sell whose stop is at 210.
            if (slLimitPrice && slPriceDouble) {
                const double fromTicks = symbol.ticksForPrice(*slPriceDouble);
                const double limit = slLimitPrice->doubleValue();
                slLimitPriceDouble = symbol.priceForTicks(buy ? fromTicks - limit : fromTicks + limit);
                setSlLimitOffset(static_cast<std::int64_t>(limit));
            } else {
                slLimitPriceDouble.reset();
                setSlLimitOffset(std::nullopt);
            }
        }
    }
    // Set whether or not the report carried a stop, so a filled id does not mean that a stop-loss
    // exists.
    stopLossOrderID = message.orderId;
}

// The same way as the stop-loss, without a limit price.
void Order::updateTakeProfit(const OrderMessage& message, const SymbolInfo& symbol,
                             const Decimal& priceTicks) {
    const bool sell = isSell();
    if (message.tpPriceType) {
        tpPriceType = *message.tpPriceType;
    }
    if (message.tpTrigger) {
        tpTrigger = *message.tpTrigger;
    }
    // As with the stop, a missing or NaN price removes the target together with the type and
    // trigger just read.
    if (!message.takeProfitPrice || std::isnan(*message.takeProfitPrice)) {
        takeProfitPrice.reset();
        tpOffset.reset();
        tpPriceDouble.reset();
        tpPriceType = PriceType::null;
        tpTrigger = SLTPTriggerType::noValue;
    } else {
        const Decimal target = orderRounded(*message.takeProfitPrice);
        takeProfitPrice = target;
        if (tpPriceType == PriceType::price || tpPriceType == PriceType::protectiveAbsolute) {
            tpPriceDouble = target.doubleValue();
            const Decimal targetTicks = symbol.ticksForDecimalPrice(target);
            tpOffset = static_cast<std::int64_t>(std::fabs((targetTicks - priceTicks).doubleValue()));
        } else {
            tpOffset = static_cast<std::int64_t>(target.doubleValue());
            // The target lies on the opposite side from the stop: from 200 ticks, a distance of 30
            // gives 230 for a buy and 170 for a sell.
            const Decimal tpTicks = sell ? priceTicks - target : priceTicks + target;
            tpPriceDouble = symbol.decimalPriceForTicks(tpTicks).doubleValue();
        }
    }
    takeProfitOrderID = message.orderId;
}

// Copies field by field into a fresh order, so a field added to Order needs a line here or the
// copy keeps its default. The base part goes first, and the lines after it have the last word.
Order Order::initCopy(const Order& other) {
    Order copy;
    copy.MarketOperation::initCopy(other);
    copy.setModifiedBy(other.modifiedBy());
    copy.isAutotradeOrder = other.isAutotradeOrder;
    copy.executionType = other.executionType;
    copy.lastPrice = other.lastPrice;
    // The decimals come with their double twins, so the copy computes with the
    // same values as the original.
    copy.lastAmount_ = other.lastAmount_;
    copy.lastAmountDouble_ = other.lastAmountDouble_;
    copy.filledAmount_ = other.filledAmount_;
    copy.filledAmountDouble_ = other.filledAmountDouble_;
    copy.price2_ = other.price2_;
    copy.price2Double_ = other.price2Double_;
    copy.positionID = other.positionID;
    copy.clientOrderID = other.clientOrderID;
    copy.boundToOrderID = other.boundToOrderID;
    copy.validity = other.validity;
    copy.status = other.status;
    copy.extStatus = other.extStatus;
    copy.createdByBroker = other.createdByBroker;
    copy.isFilled = other.isFilled;
    copy.isBase = other.isBase;
    copy.initMargin = other.initMargin;
    copy.comment = other.comment;
    copy.expireAtDate = other.expireAtDate;
    // Replaces the creation time that the constructor of the copy has just taken.
    copy.timestamp = other.timestamp;
    copy.trailingOffset = other.trailingOffset;
    copy.setTrailingStopPrice(other.trailingStopPrice());
    copy.isOpen = other.isOpen;
    copy.tradingSignalID = other.tradingSignalID;
    // The disclosed quantity and its double as they stand, not remade from
    // one another.
    copy.extras_.set(&Extras::disclosedAmount, other.disclosedAmount());
    copy.extras_.set(&Extras::disclosedAmountDouble, other.disclosedAmountDouble());
    copy.setOCOStopLimitPrice(other.OCOStopLimitPrice());
    copy.slLimitPrice = other.slLimitPrice;
    copy.slTpTrigger = other.slTpTrigger;
    copy.leverageShort = other.leverageShort;
    return copy;
}

// A null pointer or an operation that is not an order fails the cast and counts as modified. The
// comparison covers the terms of the order; fills, status and timestamps are left out, so a
// partial fill alone is no modification.
bool Order::isModified(const MarketOperation* other) const {
    const auto* order = dynamic_cast<const Order*>(other);
    if (!order) {
        return true;
    }
    return amount() != order->amount() || price() != order->price() || price2_ != order->price2_ ||
           trailingOffset != order->trailingOffset || orderType != order->orderType ||
           validity != order->validity || expireAtDate != order->expireAtDate ||
           stopLossPrice != order->stopLossPrice || slLimitPrice != order->slLimitPrice ||
           takeProfitPrice != order->takeProfitPrice || slPriceType != order->slPriceType ||
           OCOStopLimitPrice() != order->OCOStopLimitPrice();
}

// Prices are not compared, so two orders that differ only in price, stop or target are similar.
bool Order::isSimilar(const Order& other) const {
    return amount() == other.amount() && orderType == other.orderType && validity == other.validity &&
           slPriceType == other.slPriceType && tpPriceType == other.tpPriceType &&
           accountID == other.accountID && symbolID == other.symbolID && operationType == other.operationType;
}

// Ids below 1 count as absent. The position comes first, but only once the order is closed: with
// position 7 and bound order 3, a closed order gives "7" and an open one "3".
std::optional<std::string> Order::linkedIDText() const {
    if (!isOpen && positionID >= 1) {
        return std::to_string(positionID);
    }
    if (boundToOrderID >= 1) {
        return std::to_string(boundToOrderID);
    }
    return std::nullopt;
}

// Computes the stop from the current quote: ask plus offset for a buy, bid minus offset otherwise.
// With a tick of 0.5 and an offset of 4, an ask of 100 gives 102 and a bid of 99.5 gives 97.5. An
// offset of zero is accepted and puts the stop at the quote; a negative one gives nothing.
std::optional<Decimal> Order::trailingStopPrice(std::optional<std::int64_t> accountID,
                                                const SymbolInfo* symbol,
                                                const std::optional<Decimal>& offset, OrderType orderType,
                                                MarketOperationType side) {
    if (!symbol || !offset || orderType != OrderType::trailingStop || *offset < Decimal::zero()) {
        return std::nullopt;
    }
    const bool buy = side == MarketOperationType::buy;
    const double market = buy ? OperationTicks::askForAccount(*symbol, accountID)
                              : OperationTicks::bidForAccount(*symbol, accountID);
    // NaN stands for a missing quote, and no stop can be placed relative to it.
    if (std::isnan(market)) {
        return std::nullopt;
    }
    const Decimal ticks = buy ? *offset : offset->negated();
    return OperationTicks::shiftPriceByTicks(*symbol, OperationTicks::decimalFromMessage(market), ticks);
}

// Computed anew from the quote on each call, unlike the stored trailingStopPrice() that initCopy
// carries over. A missing symbol is caught by the static method.
std::optional<Decimal> Order::currentTrailingStopPrice() const {
    if (!account) {
        return std::nullopt;
    }
    return trailingStopPrice(account->accountID, symbol().get(), trailingOffset, orderType, operationType);
}

// The distance in ticks between the market and the order's own price, without a sign: a market at
// 200 ticks and a price at 206 give 6. Without a price, symbol or quote the stored offset is the
// answer. An account is not required; the quote is then asked for with an empty id.
std::optional<Decimal> Order::currentTrailingOffset() const {
    if (price().isNaN() || !symbol()) {
        return trailingOffset;
    }
    const std::optional<std::int64_t> accountID =
        account ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
    const double market = isBuy() ? OperationTicks::askForAccount(*symbol(), accountID)
                                  : OperationTicks::bidForAccount(*symbol(), accountID);
    if (std::isnan(market)) {
        return trailingOffset;
    }
    const Decimal marketTicks =
        OperationTicks::ticksOfPrice(*symbol(), OperationTicks::decimalFromMessage(market));
    return marketTicks.subtracting(OperationTicks::ticksOfPrice(*symbol(), price())).absoluteValue();
}

namespace {

// Types other than the two absolute ones already hold a distance, so the value is returned as it
// is, even without a symbol. An absolute price is measured against the order price, and the result
// has no sign, so it does not tell which side the value lies on.
std::optional<Decimal> offsetTicks(const Order& order, PriceType type, const std::optional<Decimal>& value) {
    if (type != PriceType::price && type != PriceType::protectiveAbsolute) {
        return value;
    }
    if (!value || !order.symbol()) {
        return std::nullopt;
    }
    const SymbolInfo& symbol = *order.symbol();
    return OperationTicks::ticksOfPrice(symbol, order.price())
        .subtracting(OperationTicks::ticksOfPrice(symbol, *value))
        .absoluteValue();
}

} // namespace

std::optional<Decimal> Order::stopLossOffsetTicks() const {
    return offsetTicks(*this, slPriceType, stopLossPrice);
}

std::optional<Decimal> Order::takeProfitOffsetTicks() const {
    return offsetTicks(*this, tpPriceType, takeProfitPrice);
}

// Only a missing symbol ends the method early. A missing quantity is handed to the formatter as an
// empty value.
std::optional<std::string> Order::disclosedAmountText(bool unsignedText) const {
    if (!symbol()) {
        return std::nullopt;
    }
    const std::optional<double> quantity =
        disclosedAmount() ? std::optional<double>(disclosedAmount()->doubleValue()) : std::nullopt;
    return OperationTicks::formatQuantity(*symbol(), quantity, operationType, unsignedText, std::nullopt);
}

std::string Order::filledAmountText(bool unsignedText, const std::optional<std::string>& locale) const {
    // The last amount is shown when it is above zero, otherwise the filled total.
    const Decimal& shown = Decimal::zero() < lastAmount_ ? lastAmount_ : filledAmount_;
    if (symbol()) {
        if (auto text = OperationTicks::formatQuantity(*symbol(), shown.doubleValue(), operationType,
                                                       unsignedText, locale)) {
            return *text;
        }
    }
    // Reached without a symbol or when the formatter returns nothing; the plain Decimal text then
    // ignores the locale and unsignedText.
    return shown.description();
}

// A cash amount is the value itself and is returned before account or symbol are checked.
// Otherwise 2 contracts at a price of 5, with a multiplier of 100 and a rate of 1.1, give 1100. A
// NaN rate carries through, so a returned value can still be NaN.
std::optional<double> Order::orderValue() const {
    if (cashAmount()) {
        return cashAmount()->doubleValue();
    }
    if (!account || !account->currentAsset || !amountDouble() || !priceDouble() || !symbol() ||
        !symbol()->instrument()) {
        return std::nullopt;
    }
    const auto& assetType = account->currentAsset->assetType;
    const double rate =
        TradingContext::of(symbol().get())
            ->crossRate(symbol()->instrument()->exp2, assetType ? assetType->name : std::string());
    const double multiplier = OperationTicks::contractMultiplierDouble(*symbol());
    return multiplier * *amountDouble() * (rate * *priceDouble());
}

// Finds the amount that loses the given money if the price runs from the order price to the stop.
// The risk is either money in the account's currency or a percentage of the available funds.
std::optional<Decimal> Order::amountForRisk(bool riskIsAbsolute, const Decimal& risk) const {
    if (!account || !symbol() || !symbol()->instrument()) {
        return std::nullopt;
    }
    const auto context = TradingContext::of(symbol().get());
    const auto asset = context->resolveAssetAccount(account->accountID, symbol()->symbolID(), operationType);
    if (!asset || !asset->assetType) {
        return std::nullopt;
    }
    Decimal money = risk;
    // A risk of 2 with available funds of 10,000 becomes 200.
    if (!riskIsAbsolute) {
        money = risk.multiplying(OperationTicks::decimalFromMessage(asset->availableFunds))
                    .dividing(Decimal(100));
    }
    const double rate = context->crossRate(symbol()->instrument()->exp2, asset->assetType->name);
    // orderValue multiplies by such a rate to reach the account's currency; dividing goes the
    // other way, so the money is in the same currency as the price distance below.
    money = money.dividing(OperationTicks::decimalFromMessage(rate));

    // Where the symbol uses stop-limit orders in place of stops, the loss is measured to the limit
    // price. A trailing stop has no limit price, so it is measured to the stop itself.
    const bool stopLimitInsteadStop = symbol()->useStopLimitInsteadStop();
    const auto stopLoss = stopLimitInsteadStop && slPriceType != PriceType::trailingOffset
                              ? stopLimitPriceValue()
                              : stopLossPriceValue();
    if (!stopLoss) {
        return std::nullopt;
    }
    const Decimal distance = price().subtracting(*stopLoss).absoluteValue();
    // A stop at the order price risks nothing per unit, so no amount follows from it, and the
    // division below would be by zero.
    if (distance.isZero()) {
        return std::nullopt;
    }
    // With 200 of money, a price of 100, a stop at 95 and a multiplier of 10, one unit loses 50
    // and the result is 4. It is not rounded to a tradable size here.
    return money.dividing(distance.multiplying(OperationTicks::contractMultiplier(*symbol())));
}

} // namespace quantelo
