#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/RouteEnums.h"
#include "trading/MarketOperation.h"

namespace quantelo {

class OrderMessage;

// A working or historical order as the server reports it, or a new order a
// view builds before sending. Adds to the common operation its status and
// validity, the second price, the filled, last and disclosed quantities (each
// as a decimal with its double twin, kept in step by the setters), the ids that
// bind it to a position, another order or a group, and the trailing stop.
class Order : public MarketOperation {
public:
    // A new order: opens a position, no validity, status none, quantities 0,
    // time stamp now, not bound to anything.
    Order();

    std::optional<std::int64_t> tradingSignalID;
    std::optional<bool> isAutotradeOrder;
    std::optional<OrderStatus> executionType;
    // Opens (true) or closes (false) a position.
    bool isOpen = true;
    bool isActivated = false;
    // For a closing order: the position it closes; -1 for none.
    std::int64_t positionID = -1;
    std::string clientOrderID;
    // The order this one is bound to; -1 for none.
    std::int64_t boundToOrderID = -1;
    OrderValidity validity = OrderValidity::null;
    OrderStatus status = OrderStatus::none;
    ExternalOrderStatus extStatus = ExternalOrderStatus::none;
    bool createdByBroker = false;
    bool isFilled = false;
    bool isBase = false;
    double initMargin = 0;
    std::string comment;
    // Required for gtd.
    std::optional<Date> expireAtDate;
    // Time of the last report.
    Date timestamp;
    // The trigger side when the order is itself a stop-loss or take-profit.
    SLTPTriggerType slTpTrigger = SLTPTriggerType::noValue;
    // The trailing distance of a trailing stop, in ticks.
    std::optional<Decimal> trailingOffset;

    // What few orders set, held out of line (see Extras).
    const std::optional<double>& totalStrikePrice() const {
        return extras_.value(&Extras::totalStrikePrice, kNoDouble);
    }
    void setTotalStrikePrice(std::optional<double> price) { extras_.set(&Extras::totalStrikePrice, price); }
    const std::optional<std::string>& modifiedBy() const {
        return extras_.value(&Extras::modifiedBy, kNoText);
    }
    void setModifiedBy(std::optional<std::string> login) {
        extras_.set(&Extras::modifiedBy, std::move(login));
    }
    const std::optional<std::string>& createdBy() const { return extras_.value(&Extras::createdBy, kNoText); }
    void setCreatedBy(std::optional<std::string> login) { extras_.set(&Extras::createdBy, std::move(login)); }
    const std::optional<std::int64_t>& masterID() const {
        return extras_.value(&Extras::masterID, kNoInteger);
    }
    void setMasterID(std::optional<std::int64_t> id) { extras_.set(&Extras::masterID, id); }
    // The stop-limit price of a one-cancels-other pair.
    const std::optional<Decimal>& OCOStopLimitPrice() const {
        return extras_.value(&Extras::OCOStopLimitPrice, kNoDecimal);
    }
    void setOCOStopLimitPrice(std::optional<Decimal> price) {
        extras_.set(&Extras::OCOStopLimitPrice, std::move(price));
    }
    // The money the account lacks to place the order.
    const std::optional<double>& lackOfMargin() const {
        return extras_.value(&Extras::lackOfMargin, kNoDouble);
    }
    void setLackOfMargin(std::optional<double> amount) { extras_.set(&Extras::lackOfMargin, amount); }

    // The disclosed (iceberg) quantity; setting it sets its double (none for
    // none).
    const std::optional<Decimal>& disclosedAmount() const {
        return extras_.value(&Extras::disclosedAmount, kNoDecimal);
    }
    void setDisclosedAmount(const std::optional<Decimal>& amount);
    const std::optional<double>& disclosedAmountDouble() const {
        return extras_.value(&Extras::disclosedAmountDouble, kNoDouble);
    }
    // The quantity of the last fill; setting it sets its double.
    const Decimal& lastAmount() const { return lastAmount_; }
    void setLastAmount(const Decimal& amount);
    void setLastAmount(const OperationTicks::MessageNumber& amount);
    double lastAmountDouble() const { return lastAmountDouble_; }
    // The filled quantity; setting it sets its double.
    const Decimal& filledAmount() const { return filledAmount_; }
    void setFilledAmount(const Decimal& amount);
    void setFilledAmount(const OperationTicks::MessageNumber& amount);
    double filledAmountDouble() const { return filledAmountDouble_; }
    // The second price (the stop of a stop-limit order, the stop leg of a
    // one-cancels-other pair). Setting a value sets its double; setting none
    // leaves the double as it was.
    const std::optional<Decimal>& price2() const { return price2_; }
    void setPrice2(const std::optional<Decimal>& price);
    double price2Double() const { return price2Double_; }
    // The current stop price of a trailing stop.
    const std::optional<Decimal>& trailingStopPrice() const {
        return extras_.value(&Extras::trailingStopPrice, kNoDecimal);
    }
    void setTrailingStopPrice(const std::optional<Decimal>& price) {
        extras_.set(&Extras::trailingStopPrice, price);
    }

    // Takes over what a report of the order carries: the common operation
    // fields, quantities, second price (a stop-limit's only), status, flags,
    // ids and dates; then, given the symbol the report names, the symbol and
    // the stop-loss and take-profit as prices, offsets and ticks, the trailing
    // offset and the bought and sold quantities (without it those stay as they
    // were). The account is the caller's to look up. Answers whether the
    // report activated the order (stop-limit orders only activate).
    bool update(const OrderMessage& message, const std::shared_ptr<const SymbolInfo>& symbol);

    // A copy to modify, replace or execute: the base fields and the order's
    // own, each with its double twin. The strike total, master id, activation
    // and lack of margin are not copied.
    static Order initCopy(const Order& other);

    // True when `other` is missing or not an order, or when a field a modify
    // request carries differs: quantity, price, second price, trailing offset,
    // type, validity, expiry, stop-loss, its limit, take-profit, stop-loss
    // price type, stop-limit price of the pair.
    bool isModified(const MarketOperation* other) const;
    // True when quantity, type, validity, both price types, account, symbol
    // id and side match; the price is not compared.
    bool isSimilar(const Order& other) const;

    // The position of a closing order, else the order it is bound to; none
    // when neither is set.
    std::optional<std::string> linkedIDText() const;

    // The stop price of a trailing stop `offset` ticks from the market: the
    // ask under the account's spread plan for a buy, the bid (offset negated)
    // otherwise. None without symbol or offset, for other order types, for a
    // negative offset, or while the quote side has no price.
    static std::optional<Decimal> trailingStopPrice(std::optional<std::int64_t> accountID,
                                                    const SymbolInfo* symbol,
                                                    const std::optional<Decimal>& offset, OrderType orderType,
                                                    MarketOperationType side);
    // trailingStopPrice() for this order and its account; none without an
    // account.
    std::optional<Decimal> currentTrailingStopPrice() const;
    // The distance in ticks between the market side and the order price;
    // trailingOffset when the price, the symbol or the market is missing.
    std::optional<Decimal> currentTrailingOffset() const;

    // Stop-loss and take-profit in ticks: the distance from the price for an
    // absolute price, the offset itself otherwise.
    std::optional<Decimal> stopLossOffsetTicks() const override;
    std::optional<Decimal> takeProfitOffsetTicks() const override;

    // The order's money value in the account's currency: the cash amount when
    // set, else multiplier x quantity x (cross rate x price) from the
    // instrument's currency to the current asset account's; none without the
    // current asset account, quantity, price, symbol or instrument.
    std::optional<double> orderValue() const;
    // The quantity whose loss between the price and the stop-loss equals the
    // risk: the risk as money (absolute) or in per cent of the available funds
    // of the asset account the order works on, in the instrument's currency,
    // divided by |price - stop-loss| x multiplier. None without account,
    // symbol, asset account, stop-loss or distance.
    std::optional<Decimal> amountForRisk(bool riskIsAbsolute, const Decimal& risk) const;

    // The disclosed quantity as the symbol shows it; none without a symbol.
    std::optional<std::string> disclosedAmountText(bool unsignedText) const;
    // The last fill's quantity when above zero, else the filled quantity, as
    // the symbol shows it, else as the decimal's own text.
    std::string filledAmountText(bool unsignedText, const std::optional<std::string>& locale) const;

    // --- Warnings before placing (never refusals) ---

    // The warning texts, each present one in turn (the aggressive price only
    // when asked), after the localized "warning.order.place.warning".
    std::optional<std::string> orderPlacingWarningText(bool includeAggressive) const;
    // A limit or stop price that would fill or trigger at once against the
    // account's bid or ask (equality counts).
    std::optional<std::string> aggressivePriceWarning() const;
    // The surveillance stages of the instrument's exchange, joined by ", ".
    std::optional<std::string> surveillanceWarning() const;
    bool hasAggressivePriceWarning() const { return aggressivePriceWarning().has_value(); }
    bool hasSurveillanceWarning() const { return surveillanceWarning().has_value(); }
    // The last fill's quantity when above 0, else the filled quantity.
    Decimal lastOrFilledAmount() const;

private:
    static const std::optional<double> kNoDouble;

    // What few orders carry: the logins of who made and changed it, the
    // strike total, the copied master order, the pair's stop-limit price, the
    // lack of margin, the trailing stop's price and the disclosed quantity.
    // Out of line, shared between copies, so that the record stays small.
    struct Extras {
        std::optional<double> totalStrikePrice;
        std::optional<std::string> modifiedBy;
        std::optional<std::string> createdBy;
        std::optional<std::int64_t> masterID;
        std::optional<Decimal> OCOStopLimitPrice;
        std::optional<double> lackOfMargin;
        std::optional<Decimal> trailingStopPrice;
        std::optional<Decimal> disclosedAmount;
        std::optional<double> disclosedAmountDouble;
    };

    // The parts of update() that need the symbol's ticks; `priceTicks` is the
    // order price in ticks.
    void updateStopLoss(const OrderMessage& message, const SymbolInfo& symbol, const Decimal& priceTicks);
    void updateTakeProfit(const OrderMessage& message, const SymbolInfo& symbol, const Decimal& priceTicks);

    Decimal lastAmount_;
    Decimal filledAmount_;
    std::optional<Decimal> price2_;
    double lastAmountDouble_ = 0;
    double filledAmountDouble_ = 0;
    double price2Double_ = 0;
    SharedBlock<Extras> extras_;
};

} // namespace quantelo
