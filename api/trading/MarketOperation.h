#pragma once

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "foundation/concurrency/SharedBlock.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "instruments/SymbolInfo.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class MarketOperationMessage;
namespace OperationTicks {
struct MessageNumber;
}

// What orders, positions and trades have in common: the instrument and the
// account, the side, the order and product types, the quantity and price, the
// stop-loss and take-profit settings and the ids that tie operations together.
//
// Quantity and price are held twice, as an exact decimal and as a double; the
// setters keep the two in step. Stop-loss and take-profit are absolute prices
// or offsets in ticks, as their price types say.
//
// A plain value: one thread fills it (a store on the trade queue, or a view
// building an order); other threads get copies or a shared_ptr<const T>. Two
// operations are not compared by value.
class MarketOperation {
public:
    MarketOperation();
    virtual ~MarketOperation() = default;
    MarketOperation(const MarketOperation&) = default;
    MarketOperation& operator=(const MarketOperation&) = default;
    MarketOperation(MarketOperation&&) = default;
    MarketOperation& operator=(MarketOperation&&) = default;

    ProductType productType = ProductType::general;
    // The numbers of what the operation buys and sells (see fillBoughtSold()).
    double boughtRealValue = 0;
    double soldRealValue = 0;
    std::optional<double> lastPrice;
    std::optional<SymbolID> symbolID;
    std::shared_ptr<const Account> account;
    std::int64_t accountID = 0;
    std::int64_t orderID = 0;
    std::int64_t operationID = 0;
    // Group of bound orders; -1 for none.
    std::int64_t orderGroupID = -1;
    OrderType orderType = OrderType::market;
    MarketOperationType operationType = MarketOperationType::null;
    Date createdDate;
    KXPanelId clientPanelID = KXPanelId::mob_Other;
    // A price or an offset in ticks, as slPriceType says.
    std::optional<Decimal> stopLossPrice;
    std::optional<double> slPriceDouble;
    std::optional<double> slLimitPriceDouble;
    std::optional<std::int64_t> slOffset;
    // The limit of a stop-limit stop-loss: a price or an offset in ticks, as
    // slPriceType says.
    std::optional<Decimal> slLimitPrice;
    PriceType slPriceType = PriceType::null;
    // The quote sides that trigger the stop-loss and the take-profit.
    SLTPTriggerType slTrigger = SLTPTriggerType::noValue;
    SLTPTriggerType tpTrigger = SLTPTriggerType::noValue;
    // A price or an offset in ticks, as tpPriceType says.
    std::optional<Decimal> takeProfitPrice;
    // The stop-loss and take-profit orders tied to the operation; -1 for none.
    std::int64_t stopLossOrderID = -1;
    std::optional<double> tpPriceDouble;
    std::optional<std::int64_t> tpOffset;
    PriceType tpPriceType = PriceType::null;
    std::int64_t takeProfitOrderID = -1;
    std::optional<std::int16_t> leverageShort;

    // The instrument on its route; setting it also sets symbolID (none for
    // none).
    const std::shared_ptr<const SymbolInfo>& symbol() const { return symbol_; }
    void setSymbol(std::shared_ptr<const SymbolInfo> symbol);
    // The quantity (NaN until known); setting it also sets amountDouble().
    const Decimal& amount() const { return amount_; }
    void setAmount(const Decimal& amount);
    // A message's number: its decimal, and its own double beside it.
    void setAmount(const OperationTicks::MessageNumber& amount);
    const std::optional<double>& amountDouble() const { return amountDouble_; }
    // The price; setting it also sets priceDouble().
    const Decimal& price() const { return price_; }
    void setPrice(const Decimal& price);
    void setPrice(const OperationTicks::MessageNumber& price);
    const std::optional<double>& priceDouble() const { return priceDouble_; }

    // The id the order has outside the platform.
    const std::optional<std::string>& extOrderID() const {
        return extras_.value(&Extras::extOrderID, kNoText);
    }
    void setExtOrderID(std::optional<std::string> id) { extras_.set(&Extras::extOrderID, std::move(id)); }
    // An amount of money in place of a quantity.
    const std::optional<Decimal>& cashAmount() const {
        return extras_.value(&Extras::cashAmount, kNoDecimal);
    }
    void setCashAmount(std::optional<Decimal> amount) { extras_.set(&Extras::cashAmount, std::move(amount)); }
    // The limit of a stop-limit stop-loss as an offset in ticks from its stop.
    const std::optional<std::int64_t>& slLimitOffset() const {
        return extras_.value(&Extras::slLimitOffset, kNoInteger);
    }
    void setSlLimitOffset(std::optional<std::int64_t> offset) { extras_.set(&Extras::slLimitOffset, offset); }

    bool isBuy() const { return operationType == MarketOperationType::buy; }
    bool isSell() const { return operationType == MarketOperationType::sell; }

    // Copies the common part of an order, position or trade message: the
    // symbol id (also when the message has none), the account id when present,
    // the order id, and each of order type, side, creation time, quantity,
    // price, panel, product type and external id that the message carries.
    // Quantities and prices become decimals rounded half away from zero to 10
    // places.
    void updateFromMessage(const MarketOperationMessage& message);

    // The quantity as display text: the symbol's quantity text with the side
    // ("-" before a sell unless `unsignedText`), else the decimal's own text
    // ("NaN" for no quantity). Unless `keepGroupingSeparator`, the grouping
    // separator of `locale` is removed.
    std::string amountText(bool unsignedText, const std::optional<std::string>& locale,
                           bool keepGroupingSeparator) const;

    // The stop-loss and take-profit as distances in ticks; none here, orders
    // and positions answer their own.
    virtual std::optional<Decimal> stopLossOffsetTicks() const;
    virtual std::optional<Decimal> takeProfitOffsetTicks() const;
    // The stop-loss, the limit of a stop-limit stop-loss and the take-profit
    // as absolute prices; offsets are counted in ticks from the price on the
    // instrument's tick table (below the price for a buy's stop-loss, above it
    // for a sell's). None without what the conversion needs.
    std::optional<Decimal> stopLossPriceValue() const;
    std::optional<Decimal> stopLimitPriceValue() const;
    std::optional<Decimal> takeProfitPriceValue() const;

    // The asset (currency) the operation is counted in. On a multi-asset
    // account: the instrument's base asset for a buy (unless `counterSide`),
    // else its quote asset; none without a symbol. Otherwise the asset type of
    // the account's current asset account when it is one of its asset
    // accounts, else of the one with the lowest asset id; none without an
    // account or asset accounts.
    std::shared_ptr<const AssetType> operationAsset(bool counterSide) const;

    // Fills the bought and sold numbers from the symbol, quantity and price;
    // nothing without a symbol, its instrument or a quantity. Their display
    // texts are made when asked for (bought(), sold()), not on every update.
    void fillBoughtSold();
    // Display texts of what the operation buys and sells: the numbers of the
    // last fillBoughtSold() at the instrument's precisions with their units,
    // or the texts a report gave; empty before either.
    std::string bought() const;
    std::string sold() const;
    // Texts given whole (a report's cells); they win over the numbers.
    void setBoughtSoldTexts(std::string bought, std::string sold);

protected:
    static const std::optional<std::string> kNoText;
    static const std::optional<Decimal> kNoDecimal;
    static const std::optional<std::int64_t> kNoInteger;

    // Copies the base fields of `other` into this newly made operation, the
    // double twins of quantity and price with them; the display texts, last
    // price, operation id, group id, cash amount and the stop-loss limit fields
    // are not copied.
    void initCopy(const MarketOperation& other);
    // Positions hold their trailing stop-loss as an order: its price is the
    // trailing stop-loss price (none without the order).
    virtual bool holdsStopLossOrder() const { return false; }
    virtual std::optional<Decimal> stopLossOrderPrice() const { return std::nullopt; }

private:
    // What fillBoughtSold() saw: nothing yet, a buy, a sell, or an operation
    // without a side (only a bought text then).
    enum class BoughtSoldFill : std::uint8_t { none, buy, sell, sideless };

    // What few operations set, out of line so that the record stays small and
    // cheap to copy.
    struct Extras {
        std::optional<std::string> extOrderID;
        std::optional<Decimal> cashAmount;
        std::optional<std::int64_t> slLimitOffset;
        // Texts a report gave for what the operation buys and sells.
        std::optional<std::string> givenBought;
        std::optional<std::string> givenSold;
    };

    std::string boughtSoldText(bool boughtSide) const;

    std::shared_ptr<const SymbolInfo> symbol_;
    BoughtSoldFill boughtSoldFill_ = BoughtSoldFill::none;
    SharedBlock<Extras> extras_;
    Decimal amount_ = Decimal::notANumber();
    Decimal price_;
    std::optional<double> amountDouble_;
    std::optional<double> priceDouble_;
};

} // namespace quantelo
