#pragma once

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/Decimal.h"
#include "properties/model/PropertyType.h"
#include "protocol/AccountEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"
#include "trading/MarginLeverage.h"
#include "trading/model/OrderEntryEnvironment.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class MarketOperation;
class Order;
class Position;
class SymbolInfo;

// The one order a trading view is entering or modifying: its side, type,
// validity, quantities, prices, stop loss and take profit, the account and
// instrument it is for, the working order or position it was made from, the
// current error text of each form row and the position-sizing state. The
// form rows write every edit into it; makeOrder() turns it into the order
// the library sends. Prices, quantities and offsets are exact decimals; an
// absent one is none. Offsets are counted in ticks. A plain value owned by
// its form. Main thread only.
class MarketOperationsBuilder {
public:
    // What the order entry panel was opened for.
    enum class OrderEntryType : std::int32_t {
        trading = 0,
        // A price alert is being made.
        alort = 1,
    };
    static std::optional<OrderEntryType> orderEntryTypeFromRaw(std::int64_t raw);

    // A new order from the settings: the trading account, the current
    // instrument, the order type at the settings' index (a stop-limit in place
    // of a stop when the settings and branding ask for it; the first type the
    // instrument allows the account when that one is not), the current
    // product type and the default validity (applyDefaultTif).
    explicit MarketOperationsBuilder(OrderEntryEnvironment environment);

    // The builder of an open position: its side, open price, account,
    // instrument, quantity, panel and product type, a market order; its stop
    // loss and take profit as prices, or a trailing stop loss (the stored
    // trailing offset with `useStoredTrailingOffset`, else the distance of
    // its stop-loss order from the market).
    static MarketOperationsBuilder initWithPosition(OrderEntryEnvironment environment,
                                                    std::shared_ptr<const Position> position,
                                                    bool useStoredTrailingOffset);
    // The builder of a working order, to modify it: every order field it
    // edits, and its stop loss and take profit as prices or offsets as their
    // kinds say.
    static MarketOperationsBuilder initWithOrder(OrderEntryEnvironment environment,
                                                 std::shared_ptr<const Order> order);
    // A copy with every field of `other`; the copy's errors are its own.
    static MarketOperationsBuilder initCopy(const MarketOperationsBuilder& other);

    // --- The stored form (saved with the order entry panel) ---

    // Writes the 17 stored keys; decimals as their exact text, a NaN price and
    // absent values not at all, the good-till date in milliseconds.
    void encodeFields(nlohmann::json& out) const;
    // A builder from its stored form; the other fields start afresh (the
    // trading account of the settings, no instrument). Decimals are read from
    // text or numbers; an order type, validity or product type of no case (or
    // a product type the session does not offer) reads as market, day and
    // general, as does one whose number no integer holds (1e300, a
    // fraction); such a good-till date reads as none, such a leverage (or one
    // beyond 16 bits) as unset. None, with the reason in `error`, when a
    // required key is missing or a value has the wrong type.
    static std::optional<MarketOperationsBuilder>
    decodeFields(OrderEntryEnvironment environment, const nlohmann::json& in, std::string* error = nullptr);

    // --- Defaults and clearing ---

    // The validity for the order type from the settings (an index outside the
    // settings' list takes its first entry), then kept within what the
    // instrument's route allows for the type; good-till-date expires one day
    // from now. An instrument without a route keeps the settings' validity.
    void applyDefaultTif();
    // Prices, quantity, trailing offset and leverage cleared, then clearSlTp().
    void resetOrderParameters();
    // Stop loss and take profit cleared and switched off, the calculator
    // closed; a trailing stop's price and the offset from the open price stay.
    void clearSlTp();
    // Every row's error text removed.
    void clearErrors() { errors.clear(); }

    // --- Leverage ---

    // The leverage row is offered: account and instrument known, multiple
    // positions, and the risk-plan entry of the product type prices margin by
    // multiple coefficients.
    bool isLeverageAvailable() const;
    // The leverages of that risk-plan entry; empty when a look-up fails.
    std::vector<MarginLeverage> availableLeverages() const;

    // --- Assembly ---

    // The order to place or modify: none without an instrument, or while the
    // data cache does not know the instrument or the account. Nothing is
    // rounded; no price sends 0 and no quantity NaN. May write the default
    // stop-loss and take-profit offsets (1 tick) back (applySlTp).
    std::optional<Order> makeOrder();
    // Writes the stop loss and take profit into an order or a position: as
    // offsets in ticks when isSlTpInOffset() says so (an absent offset becomes
    // 1 tick here and in the builder), else as prices (protective absolute
    // prices while the rules allow protective orders); a trailing stop loss
    // as its offset (a position keeps its price and gets the trailing price).
    void applySlTp(MarketOperation& operation);
    // Whether stop loss and take profit are entered as offsets: never for a
    // position or under protective orders; for a working order as its stop
    // loss's kind (or else its take profit's) says; else always for trailing
    // stops and OCO orders, and otherwise as the settings' priceInOffset.
    static bool isSlTpInOffset(const OrderEntryEnvironment& environment, const MarketOperation* operation,
                               OrderType orderType);
    // Refreshes the trailing stop's price from the market (while the rules
    // allow trailing stops by price) and the trailing stop-loss price of the
    // position the builder was made from.
    void updateTrailingPrices();
    // The trailing stop-loss price of the source position now: its close
    // price moved by the trailing offset against the builder's side; none
    // unless made from a position with a trailing stop loss.
    std::optional<Decimal> positionSlTrailingPrice(const SymbolInfo& symbol) const;
    // The disclosed-quantity row is offered: a known instrument, the branding
    // shows it, equities (or equity CFDs), or futures, options, forwards or
    // futures CFDs traded on "MCX"; a market or limit order for the day.
    bool isDisclosedQuantityAvailable() const;

    // The data cache's records of the builder's instrument and account; null
    // when unknown.
    std::shared_ptr<const SymbolInfo> symbolInfo() const;
    std::shared_ptr<const Account> account() const;
    const OrderEntryEnvironment& environment() const { return environment_; }

    // The stored fields, in their order.
    bool isDuplicate = false;
    std::optional<KXPanelId> clientPanelID;
    // The working order or open position the builder was made from.
    std::shared_ptr<const MarketOperation> initMarketOperation;
    std::int64_t marketOperationID = 0;
    MarketOperationType side = MarketOperationType::buy;
    OrderType orderType = OrderType::manual;
    OrderValidity validity = OrderValidity::day;
    ProductType productType = ProductType::general;
    std::optional<Date> goodTillDate;
    bool needUpdatePriceToCurrentPrice = false;
    std::optional<Decimal> price;
    bool needUpdatePrice2ToCurrentPrice = false;
    std::optional<Decimal> price2;
    std::int64_t accountID = -1;
    std::optional<SymbolID> symbolID;
    std::optional<Decimal> amount;
    std::optional<Decimal> discAmount;
    bool slControlEnabled = false;
    bool tpControlEnabled = false;
    std::optional<Decimal> trailingOffsetInTicks;
    std::optional<Decimal> trailingStopPrice;
    std::optional<Decimal> slOffset;
    std::optional<Decimal> tpOffset;
    std::optional<Decimal> slPrice;
    std::optional<Decimal> slLimitPrice;
    std::optional<Decimal> slLimitOffset;
    std::optional<Decimal> tpPrice;
    std::optional<Decimal> slTrOffsetInTicks;
    std::optional<Decimal> slTrailingPrice;
    std::optional<Decimal> slTrOffsetInTicksFromOpen;
    bool slTrailingEnabled = false;
    // The row that had the keyboard focus at the last rebuild.
    std::optional<PropertyType> currentSelection;
    // The current error text of each row.
    std::map<PropertyType, std::string> errors;
    OrderEntryType orderEntryType = OrderEntryType::trading;
    AccountRiskType accountRiskType = AccountRiskType::percentage;
    Decimal accountRiskValue = Decimal(std::int64_t{2});
    bool calculatorIsOpened = false;
    std::optional<std::int16_t> leverageShort;

private:
    // The common starting values of the builders made from something: only
    // the trading account is read of the settings.
    MarketOperationsBuilder(OrderEntryEnvironment environment, OrderType startType);

    std::int64_t settingsTradingAccount() const;
    // The risk-plan entry of the instrument for the account and product type.
    struct LeverageLookup;
    std::optional<LeverageLookup> leverageLookup() const;

    OrderEntryEnvironment environment_;
};

} // namespace quantelo
