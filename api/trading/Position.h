#pragma once

#include "protocol/OptionEnums.h"
#include "trading/Order.h"

#include <limits>
#include <map>

namespace quantelo {

// An open position of an account: the common operation (quantity, open price,
// stop-loss and take-profit settings) with the server's money figures, the
// position's ids and sub-positions, the live close price and the position's
// stop-loss and take-profit orders. NaN money figures are not known yet.
//
// The stop-loss and take-profit orders are owned by the position: a copy of a
// position holds copies of them, so editing a copy never changes the original.
class Position : public MarketOperation {
public:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    // The closing price of a position and its tick direction.
    struct ClosePrice {
        double price = kNaN;
        std::optional<std::int64_t> direction;
    };

    Position() = default;

    OptionExerciseStatus optionExerciseStatus = OptionExerciseStatus::empty;
    // The sub-positions of a super position, by position id.
    std::map<std::int64_t, std::shared_ptr<const Position>> subPositions;
    std::optional<double> profitUSD;
    std::optional<double> netProfitUSD;
    double openPrice = 0;
    double closePrice = 0;
    double commission = kNaN;
    double swap = kNaN;
    double grossPnL = kNaN;
    double grossPnLServCurr = kNaN;
    double exposureValueServCurr = kNaN;
    double positionValueServCurr = kNaN;
    double positionValueAccCurr = kNaN;
    double stockValueAccCurr = kNaN;
    std::optional<double> netPnL = kNaN;
    double netPnLServerCurr = kNaN;
    double holdMargin = 0;
    double openCrossPrice = 0;
    double exposure = kNaN;
    std::int64_t positionID = 0;
    std::optional<std::int64_t> superPositionID;
    std::optional<double> SLValue;
    std::optional<double> PnLTicks;
    // The trailing offset (ticks) and current price of a trailing stop-loss.
    std::optional<Decimal> slTrailingOffset;
    std::optional<Decimal> slTrailingPrice;
    std::optional<std::int64_t> currentPriceDirection;
    // The current close price; -1 until known.
    double currentPrice = -1;
    CorporateActionType caType = CorporateActionType::none;
    std::optional<double> uploadedAmount;
    std::optional<double> modifiedAmount;
    std::optional<std::string> comment;
    std::optional<double> initMarginSize;

    // True without a super position id or when it is the position's own id.
    bool isSuperPosition() const { return !superPositionID || *superPositionID == positionID; }

    // The stop-loss order. Setting it writes the base stop-loss fields from it
    // (prices, price type, trigger, order id; the trigger and limit of a
    // stop-limit order; the offset of a trailing stop); none clears them.
    const std::optional<Order>& stopLossOrder() const { return stopLossOrder_; }
    void setStopLossOrder(std::optional<Order> order);
    // The take-profit order; setting it writes the base take-profit fields.
    const std::optional<Order>& takeProfitOrder() const { return takeProfitOrder_; }
    void setTakeProfitOrder(std::optional<Order> order);

    // A copy to show or modify: the base fields, the money figures, the ids,
    // copies of the stop-loss and take-profit orders and the exercise status;
    // the open price, the live close price and the other fields start anew.
    static Position initCopy(const Position& other);

    // Rebuilds the stop-loss and take-profit orders from the base fields.
    void rebuildSlTpOrders();

    // A new order that closes this position: the opposite side, the position's
    // quantity, symbol, account, panel and product type; the validity the
    // route prefers for the type (gtc, then gtd expiring in 365 days, then
    // day); the price and order id of the kind of order.
    Order makeSlTpOrder(OrderType type, const Decimal& price, const std::optional<Decimal>& limitPrice,
                        SLTPTriggerType trigger,
                        const std::optional<Decimal>& trailingPrice = std::nullopt) const;

    // The distance in ticks between the open price and the price; zero
    // without a symbol.
    Decimal ticksFromOpenPrice(const Decimal& price) const;

    // The price at which a position of the side would close now, with its
    // tick direction: the bid (for a buy) or the ask (otherwise) under the
    // account's spread plan when the instrument is priced for risk by bid and
    // ask (by bid, ask and trade: in the main session period), else, or when
    // that side has no price, the last price. Without an instrument: the last
    // price.
    static ClosePrice closePriceInfo(const SymbolInfo& symbol, const Account* account,
                                     MarketOperationType side);
    // closePriceInfo() of this position; NaN without a symbol.
    ClosePrice currentClosePrice() const;

    // The distance in ticks between the price and the open price (fromOpenPrice)
    // or the market close price; zero without account, symbol or stop-loss
    // order; the stop-loss order's trailing offset while the market has no
    // price.
    Decimal trailingDistanceTicks(const Decimal& price, bool fromOpenPrice) const;
    // trailingDistanceTicks() of the stop-loss order's trigger (the second price
    // of a stop-limit order not yet activated) or price; zero without the order.
    Decimal stopLossDistanceTicks(bool fromOpenPrice) const;

    std::optional<Decimal> stopLossOffsetTicks() const override;
    std::optional<Decimal> takeProfitOffsetTicks() const override;

protected:
    bool holdsStopLossOrder() const override { return true; }
    std::optional<Decimal> stopLossOrderPrice() const override;

private:
    std::optional<Order> stopLossOrder_;
    std::optional<Order> takeProfitOrder_;
};

} // namespace quantelo
