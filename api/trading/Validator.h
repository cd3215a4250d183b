#pragma once

#include "foundation/numbers/Decimal.h"
#include "protocol/OptionEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct AlortModel;
class AssetBalance;
class Instrument;
class MarketOperation;
class Order;
class Position;
class SymbolInfo;
class TradingContext;

// The gate in front of every trading action. Each check reads the live state
// (session, account and its rules, instrument, route, trading session, order)
// and answers with the first refusal it finds. The checks that read the
// session are given its trading context by their caller (the session's, or
// the one the checked record's symbol carries). Nothing is cached, nothing is
// sent and nothing is changed.
//
// Text checks answer none for "allowed", else the localized refusal, ready to
// show. Bool checks answer true when the action is allowed.
//
// A check that needs an account or an instrument and is given none refuses
// with a text that names what is missing; it never answers "allowed" for an
// action the server would only refuse later.
class Validator {
public:
    Validator() = delete;

    using Text = std::optional<std::string>;

    // --- Text checks ---

    static Text checkConnection(const TradingContext& trading);
    // The common check every other check ends in: connection, trading lock,
    // blocking session, self trading, account status, user rights, halt (when
    // haltMatters), the symbol's trading state, visibility and MAM accounts.
    static Text checkTrading(const TradingContext& trading, const SymbolInfo* symbolInfo,
                             const Account* account, bool checkTradingLock, bool haltMatters);
    static Text checkOrderEntry(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                const Account* account, bool checkTradingLock);
    static Text checkPlaceOrder(const TradingContext& trading, const Order& order, const Account* account,
                                bool checkTradingLock);
    static Text checkPlaceMarketOrder(const TradingContext& trading, const Order& order,
                                      const Account* account);
    static Text checkPlaceOrderForSymbol(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                         const Account* account, bool checkTradingLock);
    static Text checkInvestingOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                    const Account* account, bool checkTradingLock, OrderType orderType,
                                    const std::vector<OrderValidity>& validities);
    static Text checkOrderTypeAllowed(const SymbolInfo* symbolInfo, const Account* account,
                                      OrderType orderType);
    static Text checkModifyOrder(const TradingContext& trading, const Order& order, bool checkTradingLock);
    static Text checkModifyOrderWithLimits(const TradingContext& trading, const Order& order,
                                           bool checkTradingLock);
    static Text checkExecuteAtMarket(const TradingContext& trading, const Order& order,
                                     bool checkTradingLock);
    static Text checkCancel(const TradingContext& trading, const SymbolInfo* symbolInfo,
                            const Account* account, bool checkTradingLock);
    static Text checkCancelOrder(const TradingContext& trading, const Order& order, bool checkTradingLock);
    static Text checkInstrumentVisible(const SymbolInfo* symbolInfo, const Account* account);
    // A NaN price never leaves the limits; order types that carry no limit
    // price (manual, market, trailing stop) are never tested.
    static Text checkPriceInLimits(double price, const SymbolInfo* symbolInfo,
                                   std::optional<OrderType> orderType);
    // The order's price (and its second price for stop-limit and OCO), then
    // the stop-loss, its limit and the take-profit as absolute prices.
    static Text checkPriceLimits(const MarketOperation& operation);
    // Why the instrument's data-source quotes may not be shown: it has no
    // data source ("dsw.error.noAllowInstrument"), or it is its own data
    // source and the symbol's route is not among the instrument's quote
    // routes ("dsw.error.notAllowRoute").
    static Text dataSourceRefusal(const SymbolInfo& symbolInfo);

    // --- Bool checks ---

    static bool canTrade(const TradingContext& trading, const SymbolInfo* symbolInfo, const Account* account,
                         bool checkTradingLock, bool haltMatters);
    static bool hasAccessibleOrderType(const SymbolInfo* symbolInfo, const Account* account);
    static bool isNonModifiableMarketOrder(bool afterAcceptance, const Order* order);
    static bool canPlaceOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                              const Account* account, bool checkTradingLock, bool isClosing,
                              ProductType productType);
    static bool canModifyOperation(const TradingContext& trading, const MarketOperation& operation,
                                   const Account* account, bool checkTradingLock, bool checkLimits,
                                   bool isClosing, ProductType productType);
    static bool canCancelOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                               const Account* account, bool checkTradingLock);

    // --- Positions ---

    // Closing at market: exercise pending, the session's order entry, the
    // order entry check, and the market order type (unless the account may
    // trade out of session).
    static Text checkClose(const TradingContext& trading, const SymbolInfo* symbolInfo,
                           const Account* account, OptionExerciseStatus exerciseStatus,
                           bool checkTradingLock);
    static Text checkClosePosition(const TradingContext& trading, const Position& position,
                                   bool checkTradingLock);
    static Text checkModifyPosition(const TradingContext& trading, const Position& position,
                                    bool checkTradingLock);
    static Text checkModifyPositionWithLimits(const TradingContext& trading, const Position& position,
                                              bool checkTradingLock);
    static Text checkPositionOrderEntry(const TradingContext& trading, const Position& position,
                                        bool checkTradingLock);
    // Only options in the money may be exercised when the instrument says so;
    // a last price of the underlier that is not known refuses.
    static Text checkExercisePosition(const TradingContext& trading, const Position& position,
                                      bool checkTradingLock);
    static Text checkReversePosition(const TradingContext& trading, const Position& position,
                                     bool checkTradingLock);
    static bool canClosePosition(const TradingContext& trading, const Position& position);
    static bool canReversePosition(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                   const Account* account, bool checkTradingLock, ProductType productType);
    static bool canReverseOperation(const TradingContext& trading, const MarketOperation& operation,
                                    bool checkTradingLock);
    static bool canSetProtectiveOrders(const TradingContext& trading, const MarketOperation& operation,
                                       bool checkTradingLock);
    static bool canSetStopLoss(const TradingContext& trading, const MarketOperation& operation,
                               bool checkTradingLock, bool stopLimit);
    static bool canSetTakeProfit(const TradingContext& trading, const MarketOperation& operation,
                                 bool checkTradingLock);

    // --- Quantities ---

    // Codes of validateValue().
    enum QuantityCode : int {
        valid = 0,
        greaterThanMax = 1,
        lessThanMin = 2,
        empty = 3,
        notMultipleOfStep = 4,
        greaterThanMaxWarning = 5,
    };
    struct QuantityCheck {
        int code = empty;
        Decimal min;
        Decimal max;
        Decimal step;
    };

    // The largest quantity in lots the account may trade: the account's
    // maxOrderAmount over the lot size (when above 0), capped by the maximal
    // lot of the first risk-plan entry; the largest decimal when neither
    // limits. A symbol without a lot size, or with a zero one, allows
    // nothing (0).
    static Decimal maxOrderQuantity(const SymbolInfo& symbolInfo, const Account& account);
    // Empty (3), then below min (2), then above max (1), then off the step (4).
    static int validateValue(const std::optional<Decimal>& value, const Decimal& min, const Decimal& max,
                             const Decimal& step, bool checkStep);
    // In warning mode a value above the maximum but valid otherwise gives 5.
    static QuantityCheck validateQuantity(const SymbolInfo& symbolInfo, const Account& account,
                                          const std::optional<Decimal>& value,
                                          const std::optional<Decimal>& minOverride, bool warnOnly);
    // A typed quantity in the locale; absolute quantities (lots not shown) are
    // turned into lots first. A text that does not parse is empty (3).
    static QuantityCheck validateQuantityText(const SymbolInfo& symbolInfo, const Account& account,
                                              const std::optional<std::string>& text, bool warnOnly,
                                              const std::optional<Decimal>& maxOverride,
                                              const std::string& locale);
    // validateQuantityText() as the text to show; none when valid.
    static Text numericValueError(const SymbolInfo& symbolInfo, const Account& account,
                                  const std::optional<std::string>& text, bool warnOnly,
                                  const std::optional<Decimal>& maxOverride, const std::string& locale);
    static Text investingQuantityError(const SymbolInfo& symbolInfo, const Account& account,
                                       const std::optional<Decimal>& value,
                                       const std::optional<Decimal>& minOverride, bool asShares);

    // --- Other panels ---

    // Before an alert is created or changed; `instrument` is the one the
    // alert's symbol names (nullptr: not known).
    static Text checkAlort(const TradingContext& trading, const AlortModel& alort,
                           const Instrument* instrument);
    // An asset that no instrument trades in cannot be sold.
    static Text checkAssetInstruments(const AssetBalance& assetBalance);
    static Text checkDataSource(const SymbolInfo* symbolInfo);

    // --- Warnings (never refusals) ---

    // A limit price at least the instrument's warning percentage away from
    // the last price (when correct) or the reference price.
    static Text limitPriceWarning(const SymbolInfo* symbolInfo, MarketOperationType side, OrderType orderType,
                                  std::optional<double> price);

    // The refusal texts for a missing account or instrument.
    static std::string missingAccountText();
    static std::string missingInstrumentText();
};

} // namespace quantelo
