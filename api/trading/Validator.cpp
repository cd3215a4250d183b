/*
 * Decides whether a trading action may go ahead, testing connection, account, instrument, route
 * and session state. The check functions return a localized refusal, or an empty optional when
 * nothing objects; they stop at the first objection, so the order of the tests decides which
 * message comes back. The can functions answer similar questions with a bare bool, and their
 * conditions differ in places from those of the check functions. Order and position rules are
 * layered on two shared cores, checkTrading and canTrade. Nothing is remembered between calls:
 * each answer comes from the arguments as they stand at that moment.
 */
#include "trading/Validator.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "protocol/TradingSessionEnums.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingContext.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

using Text = Validator::Text;

// Wraps the localized string in a filled optional, so returning it counts as a refusal whatever
// the string holds. Success is expressed by std::nullopt alone.
Text text(std::string_view key) { return localized(key); }

// The operation key is localized first and the resulting word is then inserted into the message,
// so callers pass a localization key here and not display text.
Text operationRefused(std::string_view operationKey) {
    const std::string word = localized(operationKey);
    return localizedFormat("alert_operation_is_not_allowed", {word});
}

Text statusRefused(OrderStatus status) {
    const std::string word = LocalizationUtils::orderStatusText(status);
    return localizedFormat("alert_operation_not_allowed_for_orderstatus", {word});
}

Text notVisible(const SymbolInfo& symbolInfo, const Account& account) {
    const std::string name = symbolInfo.fullSymbolName();
    return localizedFormat("alert_instrument_isnt_visible", {name, account.name});
}

// Reduces the account's rules to the three flags that the SymbolInfo queries receive. It is
// rebuilt on every call, so a changed account rule takes effect at the next check. A further flag
// needed by those queries has to be copied here as well.
AccountTradingRules tradingRules(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

// Bit 3 of the visibility flags marks a MAM account.
bool isMAM(const Account& account) { return account.hasVisibilityFlag3(); }

bool isOperationAllowed(const SymbolInfo& symbolInfo, TradeSessionAllowedOperationType operation,
                        const Account& account) {
    return symbolInfo.sessionAllowsOperation(operation, tradingRules(account));
}

bool isOrderTypeAllowed(const SymbolInfo& symbolInfo, OrderType orderType, const Account& account) {
    return symbolInfo.isOrderTypeAllowed(orderType, tradingRules(account));
}

// A missing instrument or a missing session counts as not blocked. A false result therefore
// doesn't prove that an instrument exists, and callers that need one must test for it themselves.
bool sessionBlocksTrading(const SymbolInfo& symbolInfo) {
    const auto& instrument = symbolInfo.instrument();
    if (!instrument) {
        return false;
    }
    const auto session = instrument->tradeSession();
    return session && session->isBlockTrading;
}

// With no known user ID the account counts as not the user's own, so the selfTrading tests that
// depend on this don't refuse.
bool isOwnAccountOfUser(const TradingContext& trading, const Account& account) {
    const auto user = trading.userID();
    return user && account.userID == *user;
}

// An account in liquidationOnly status passes here, because it must still be able to trade out of
// its positions. The separate limit on opening is in riskPlanForbidsOpening.
bool statusAllowsTrading(AccountTradingStatus status) {
    return status == AccountTradingStatus::active || status == AccountTradingStatus::FINRADayTradePattern ||
           status == AccountTradingStatus::liquidationOnly;
}

// The accepted status is not among these four. Callers that also want to stop accepted market
// orders test for that case themselves.
bool isPendingStatus(OrderStatus status) {
    return status == OrderStatus::pendingNew || status == OrderStatus::pendingExecution ||
           status == OrderStatus::pendingCancel || status == OrderStatus::pendingReplace;
}

bool allowProtectiveOrders(const TradingContext& trading) { return trading.allowProtectiveOrders(); }

// The lock state is consulted only when the caller asks for it; with checkTradingLock false this
// returns false at once.
bool tradingLocked(const TradingContext& trading, bool checkTradingLock) {
    return checkTradingLock && !trading.isTradingUnlocked();
}

// The cash-delivery and physical-delivery refusals of an order's instrument.
Text deliveryRefusal(const Instrument& instrument, const Account& account) {
    // The two rules mirror each other: cash delivery is refused for multiAsset accounts, physical
    // delivery for accounts of another type. An instrument with some other delivery method passes
    // with both kinds of account.
    if (instrument.deliveryMethodID == DeliveryMethod::cash &&
        account.accountType == AccountType::multiAsset) {
        return text("alert_trading_for_cash_delivery_not_allowed");
    }
    if (instrument.deliveryMethodID == DeliveryMethod::physically &&
        account.accountType != AccountType::multiAsset) {
        return text("alert_trading_for_physically_delivery_not_allowed");
    }
    return std::nullopt;
}

// Step 4 of the place check: the risk plan may allow only closing positions.
bool riskPlanForbidsOpening(const SymbolInfo& symbolInfo, const Account& account, ProductType productType) {
    // Entries are keyed by the numeric value of the product type. A missing or null entry ends the
    // test with false, before the account's liquidation state or the symbol's trading mode is
    // looked at.
    const auto entries = symbolInfo.riskPlanEntries(account.accountID);
    const auto found = entries.find(static_cast<std::int64_t>(productType));
    if (found == entries.end() || !found->second) {
        return false;
    }
    // Given an entry, one of three conditions is enough to forbid opening: the plan is close-only,
    // the account is liquidation-only, or the symbol's trading mode is liquidationOnly.
    if (found->second->positionCloseOnly() || account.isLiquidationOnly()) {
        return true;
    }
    return symbolInfo.tradingMode() == TradeMode::liquidationOnly;
}

} // namespace

std::string Validator::missingAccountText() {
    return localized("alert_operation_not_allowed_without_account");
}

std::string Validator::missingInstrumentText() {
    return localized("alert_operation_not_allowed_without_instrument");
}

Text Validator::checkConnection(const TradingContext& trading) {
    // Readiness is the sole condition here; canTrade additionally demands a reachable network.
    if (!trading.isReady()) {
        return text("alert_function_is_not_allowed_in_disconnect");
    }
    return std::nullopt;
}

// The core of the text-returning checks. A result of std::nullopt also guarantees that account,
// symbolInfo, its instrument and its route are non-null, and callers dereference them on that
// basis. Pass haltMatters as false for actions that must stay possible during a trading halt, as
// checkCancel does.
Text Validator::checkTrading(const TradingContext& trading, const SymbolInfo* symbolInfo,
                             const Account* account, bool checkTradingLock, bool haltMatters) {
    if (auto refusal = checkConnection(trading)) {
        return refusal;
    }
    if (!account) {
        return missingAccountText();
    }
    // The refusal names the account, so the null test on account has to stay above this one.
    if (tradingLocked(trading, checkTradingLock)) {
        return localizedFormat("alert_closed_for_trading", {account->name});
    }
    // From here on both the symbol and its instrument can be dereferenced; moving a later test
    // above this line would lose that guarantee.
    if (!symbolInfo || !symbolInfo->instrument()) {
        return missingInstrumentText();
    }
    const Instrument& instrument = *symbolInfo->instrument();
    if (const auto session = instrument.tradeSession(); session && session->isBlockTrading) {
        return text("alert_operation_is_not_allowed_by_session");
    }
    // Trading on the user's own account needs the selfTrading rule. The refusal uses the same text
    // as the trading lock, so the message alone doesn't tell the two causes apart.
    if (!account->rules.selfTrading && isOwnAccountOfUser(trading, *account)) {
        return localizedFormat("alert_closed_for_trading", {account->name});
    }
    if (!statusAllowsTrading(account->tradingStatus)) {
        return text("alert_trading_disabled_by_risk_rules");
    }
    if (!account->rules.allowTrading) {
        return text("alert_user_closed_for_trading");
    }
    // The halt is tested before isTradable so that a halted instrument gets its own message and
    // not the general one for closed trading. Both tests depend on haltMatters, which keeps them
    // consistent when a halt is to be ignored.
    if (instrument.tradeMode == TradeMode::tradingHalt && haltMatters) {
        return text("alert_trading_is_halted");
    }
    if (!symbolInfo->isTradable(tradingRules(*account), haltMatters)) {
        return text("alert_trading_is_closed");
    }
    if (!account->rules.isInstrumentGroupVisible(instrument.instrumentGroupID)) {
        return notVisible(*symbolInfo, *account);
    }
    // A symbol without a route is reported with the missing-instrument text. The test is needed
    // before routeID is read below.
    const auto& route = symbolInfo->route();
    if (!route) {
        return missingInstrumentText();
    }
    if (!account->rules.isRouteVisible(route->routeID)) {
        return notVisible(*symbolInfo, *account);
    }
    // This comes last, so a MAM account sees this message only if no earlier rule has refused.
    if (isMAM(*account)) {
        return text("alert_mam_isnt_allowed");
    }
    return std::nullopt;
}

// The bool counterpart of checkTrading, with a different set of rules: it adds network
// reachability and the delivery method, and it has no MAM test, which canClosePosition makes for
// itself. A rule changed in one of the two cores isn't picked up by the other.
bool Validator::canTrade(const TradingContext& trading, const SymbolInfo* symbolInfo, const Account* account,
                         bool checkTradingLock, bool haltMatters) {
    if (!trading.isNetworkReachable() || !trading.isReady()) {
        return false;
    }
    // Evaluation order matters: sessionBlocksTrading takes a reference, so the null test on
    // symbolInfo must stay to its left.
    if (tradingLocked(trading, checkTradingLock) || !symbolInfo || !account ||
        sessionBlocksTrading(*symbolInfo)) {
        return false;
    }
    const auto& instrument = symbolInfo->instrument();
    const auto& route = symbolInfo->route();
    // The session test above lets a symbol without an instrument through, so this test is still
    // needed before the dereferences that follow.
    if (!instrument || !route) {
        return false;
    }
    // A filled optional converts to true, so a refusal text of either kind means no; the text
    // itself is dropped.
    if (deliveryRefusal(*instrument, *account)) {
        return false;
    }
    if (!account->rules.selfTrading && isOwnAccountOfUser(trading, *account)) {
        return false;
    }
    if (!statusAllowsTrading(account->tradingStatus) || !account->rules.allowTrading) {
        return false;
    }
    if (!symbolInfo->isTradable(tradingRules(*account), haltMatters)) {
        return false;
    }
    return account->rules.isInstrumentGroupVisible(instrument->instrumentGroupID) &&
           account->rules.isRouteVisible(route->routeID);
}

bool Validator::hasAccessibleOrderType(const SymbolInfo* symbolInfo, const Account* account) {
    if (!symbolInfo || !account) {
        return false;
    }
    // These six types decide the answer. If a symbol allows just a type outside this list,
    // hasAccessibleOrderType still returns false.
    static constexpr OrderType kTypes[] = {OrderType::limit, OrderType::market,    OrderType::OCO,
                                           OrderType::stop,  OrderType::stopLimit, OrderType::trailingStop};
    // One permitted type is enough, and the search stops at the first one found.
    return std::any_of(std::begin(kTypes), std::end(kTypes),
                       [&](OrderType type) { return isOrderTypeAllowed(*symbolInfo, type, *account); });
}

Text Validator::checkOrderEntry(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                const Account* account, bool checkTradingLock) {
    // A trading halt counts for order entry, hence the fixed true. Passing this check also proves
    // symbolInfo and account non-null, which the message below relies on when it reads the
    // symbol's name.
    if (auto refusal = checkTrading(trading, symbolInfo, account, checkTradingLock, true)) {
        return refusal;
    }
    if (!hasAccessibleOrderType(symbolInfo, account)) {
        return localizedFormat("alert_none_of_order_types_is_accessible", {symbolInfo->fullSymbolName()});
    }
    return std::nullopt;
}

namespace {

// The first steps of both place checks: account, instrument, the trade
// session's order entry and the delivery method.
Text placeRefusal(const SymbolInfo* symbolInfo, const Account* account) {
    if (!account) {
        return Validator::missingAccountText();
    }
    if (!symbolInfo || !symbolInfo->instrument()) {
        return Validator::missingInstrumentText();
    }
    // Tested ahead of checkTrading so that a session that forbids order entry is reported by the
    // name of the operation and not as closed trading in general.
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::orderEntry, *account)) {
        return operationRefused("operation_order_entry");
    }
    // The delivery result is passed straight on: an empty optional here means that the opening
    // steps raised no objection. The instrument was tested for null above.
    return deliveryRefusal(*symbolInfo->instrument(), *account);
}

} // namespace

Text Validator::checkPlaceOrderForSymbol(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                         const Account* account, bool checkTradingLock) {
    // The opening steps run before the connection test inside checkOrderEntry. While disconnected,
    // a missing account is therefore reported as such and not as a lost connection.
    if (auto refusal = placeRefusal(symbolInfo, account)) {
        return refusal;
    }
    return checkOrderEntry(trading, symbolInfo, account, checkTradingLock);
}

// The account to check is the one passed in; order.account is not read here, so callers must hand
// over the account that the order is meant for.
Text Validator::checkPlaceOrder(const TradingContext& trading, const Order& order, const Account* account,
                                bool checkTradingLock) {
    const SymbolInfo* symbolInfo = order.symbol().get();
    if (auto refusal = placeRefusal(symbolInfo, account)) {
        return refusal;
    }
    // Price limits are tested ahead of connection, lock and account status, so a price outside the
    // limits is the first of these to be reported.
    if (auto refusal = checkPriceLimits(order)) {
        return refusal;
    }
    return checkOrderEntry(trading, symbolInfo, account, checkTradingLock);
}

Text Validator::checkPlaceMarketOrder(const TradingContext& trading, const Order& order,
                                      const Account* account) {
    // The trading lock is enforced for market orders without a choice for the caller. Success here
    // also makes the dereferences of the symbol and the account below valid.
    if (auto refusal = checkPlaceOrder(trading, order, account, true)) {
        return refusal;
    }
    if (!isOrderTypeAllowed(*order.symbol(), OrderType::market, *account)) {
        return text("alert_market_order_isnt_allowed");
    }
    return std::nullopt;
}

Text Validator::checkInvestingOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                    const Account* account, bool checkTradingLock, OrderType orderType,
                                    const std::vector<OrderValidity>& validities) {
    // The route is read just below, so it must exist. Unlike checkTrading, this reports a missing
    // instrument before a missing account.
    if (!symbolInfo || !symbolInfo->route()) {
        return missingInstrumentText();
    }
    if (!account) {
        return missingAccountText();
    }
    // The order is possible only if the route offers at least one validity that the caller also
    // accepts. If the route offers A and B and the caller accepts B and C, then B is common and
    // the test passes; if either list is empty, the order is refused.
    const auto offered = symbolInfo->route()->validities(orderType, symbolInfo->useStopLimitInsteadStop());
    const bool common = std::any_of(offered.begin(), offered.end(), [&](OrderValidity v) {
        return std::find(validities.begin(), validities.end(), v) != validities.end();
    });
    if (!common) {
        return text("investing.mo.error.notAllowedServer");
    }
    // checkPlaceOrderForSymbol would refuse a MAM account too, by way of checkTrading. Testing it
    // here gives the investing-specific message instead.
    if (isMAM(*account)) {
        return text("investing.mo.error.notAllowedMAM");
    }
    return checkPlaceOrderForSymbol(trading, symbolInfo, account, checkTradingLock);
}

Text Validator::checkOrderTypeAllowed(const SymbolInfo* symbolInfo, const Account* account,
                                      OrderType orderType) {
    // With both arguments null, the account text is returned.
    if (!account) {
        return missingAccountText();
    }
    if (!symbolInfo) {
        return missingInstrumentText();
    }
    if (!isOrderTypeAllowed(*symbolInfo, orderType, *account)) {
        const auto name = LocalizationUtils::orderTypeKey(orderType, false, -1, false).second;
        return localizedFormat("alert_order_type_isnt_allowed", {name});
    }
    return std::nullopt;
}

Text Validator::checkModifyOrder(const TradingContext& trading, const Order& order, bool checkTradingLock) {
    // When this switch is on, modification is refused for every order, before the order's own data
    // is looked at.
    if (allowProtectiveOrders(trading)) {
        return text("alert_protective_order_cannon_be_modified");
    }
    const Account* account = order.account.get();
    const SymbolInfo* symbolInfo = order.symbol().get();
    if (!account) {
        return missingAccountText();
    }
    if (!symbolInfo) {
        return missingInstrumentText();
    }
    // An order that isn't open is held to the account's allowSLTP rule; an open order skips this
    // test.
    if (!order.isOpen && !account->rules.allowSLTP) {
        return text("alert_order_types_SLTP_arnt_allowed");
    }
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::modify, *account)) {
        return operationRefused("operation_modify");
    }
    // This call also covers the instrument and route, which the null tests above don't look at.
    // The status tests come after it, so a general trading refusal wins over a pending status.
    if (auto refusal = checkTrading(trading, symbolInfo, account, checkTradingLock, true)) {
        return refusal;
    }
    if (isPendingStatus(order.status)) {
        return statusRefused(order.status);
    }
    // Once a market order has been accepted it can't be changed any more, though accepted is not a
    // pending status. isNonModifiableMarketOrder covers the same combination when afterAcceptance
    // is false.
    if (order.orderType == OrderType::market && order.status == OrderStatus::accepted) {
        return text("br_ERROR_CANT_MODIFY_NOTDELAY");
    }
    return std::nullopt;
}

Text Validator::checkModifyOrderWithLimits(const TradingContext& trading, const Order& order,
                                           bool checkTradingLock) {
    // Limits are tested before everything else, so an order with an out-of-range price is refused
    // for that even if it couldn't be modified anyway.
    if (auto refusal = checkPriceLimits(order)) {
        return refusal;
    }
    return checkModifyOrder(trading, order, checkTradingLock);
}

Text Validator::checkExecuteAtMarket(const TradingContext& trading, const Order& order,
                                     bool checkTradingLock) {
    // A boundToOrderID of 1 or more marks the order as bound, and 0 counts as unbound. An order
    // that isn't open is refused in the same way while the protective-orders switch is on; an open
    // order meets that switch later, in checkModifyOrder, with another text.
    if (order.boundToOrderID >= 1 || (!order.isOpen && allowProtectiveOrders(trading))) {
        return text("alert_execute_at_market_isnt_allowed_for_bound_orders");
    }
    if (!order.account) {
        return missingAccountText();
    }
    if (!order.symbol()) {
        return missingInstrumentText();
    }
    // The order would turn into a market order, so that type must be allowed for the symbol on top
    // of the usual conditions for a modification.
    if (!isOrderTypeAllowed(*order.symbol(), OrderType::market, *order.account)) {
        return text("alert_market_order_isnt_allowed");
    }
    return checkModifyOrder(trading, order, checkTradingLock);
}

Text Validator::checkCancel(const TradingContext& trading, const SymbolInfo* symbolInfo,
                            const Account* account, bool checkTradingLock) {
    if (!account) {
        return missingAccountText();
    }
    if (!symbolInfo) {
        return missingInstrumentText();
    }
    // The null tests come first here, so a missing account or symbol is reported in preference to
    // this refusal. In checkModifyOrder the order is the reverse.
    if (allowProtectiveOrders(trading)) {
        return text("alert_protective_order_cannon_be_canceled");
    }
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::cancel, *account)) {
        return operationRefused("operation_cancel");
    }
    // The last argument is false so that a trading halt alone doesn't stop a cancellation. The
    // other rules of checkTrading still apply, among them the lock and the account status.
    return checkTrading(trading, symbolInfo, account, checkTradingLock, false);
}

Text Validator::checkCancelOrder(const TradingContext& trading, const Order& order, bool checkTradingLock) {
    // The order's status is judged before its account and symbol. Null pointers are left to
    // checkCancel, so nothing here may dereference them.
    if (isPendingStatus(order.status)) {
        return statusRefused(order.status);
    }
    if (order.orderType == OrderType::market && order.status == OrderStatus::accepted) {
        return text("br_ERROR_CANT_MODIFY_NOTDELAY");
    }
    return checkCancel(trading, order.symbol().get(), order.account.get(), checkTradingLock);
}

// Applies the two visibility rules of checkTrading on their own, so visibility can be tested
// without a connection, an unlocked account or an open session.
Text Validator::checkInstrumentVisible(const SymbolInfo* symbolInfo, const Account* account) {
    if (!account) {
        return missingAccountText();
    }
    if (!symbolInfo || !symbolInfo->instrument() || !symbolInfo->route()) {
        return missingInstrumentText();
    }
    if (!account->rules.isInstrumentGroupVisible(symbolInfo->instrument()->instrumentGroupID) ||
        !account->rules.isRouteVisible(symbolInfo->route()->routeID)) {
        return notVisible(*symbolInfo, *account);
    }
    return std::nullopt;
}

Text Validator::checkPriceInLimits(double price, const SymbolInfo* symbolInfo,
                                   std::optional<OrderType> orderType) {
    // These order types are exempt from the limits. An empty orderType grants no exemption:
    // checkPriceLimits passes std::nullopt for protective prices so that they are compared
    // whatever the type of the order.
    if (orderType && (*orderType == OrderType::null || *orderType == OrderType::manual ||
                      *orderType == OrderType::market || *orderType == OrderType::trailingStop ||
                      *orderType == OrderType::stopLimitInsteadStop)) {
        return std::nullopt;
    }
    // Without a symbol or a usable number there is nothing to compare, and that counts as no
    // objection.
    if (!symbolInfo || std::isnan(price)) {
        return std::nullopt;
    }
    const auto& fields = symbolInfo->fields();
    // A limit works only if its flag is on and a value is present. The limits themselves are
    // permitted prices: with a high limit of 110, a price of 110 passes and 110.01 is refused;
    // with a low limit of 90, 90 passes and 89.99 is refused.
    if (fields.enableHighLimit) {
        const auto high = symbolInfo->priceHighLimit();
        if (high && *high < price) {
            return text("br_PRICE_IS_OUTSIDE_TRADING_LIMITS");
        }
    }
    if (fields.enableLowLimit) {
        const auto low = symbolInfo->priceLowLimit();
        if (low && price < *low) {
            return text("br_PRICE_IS_OUTSIDE_TRADING_LIMITS");
        }
    }
    return std::nullopt;
}

Text Validator::checkPriceLimits(const MarketOperation& operation) {
    const SymbolInfo* symbolInfo = operation.symbol().get();
    // An operation without a symbol passes, so callers that need one must test for it separately.
    if (!symbolInfo) {
        return std::nullopt;
    }
    // An order has prices of its own; a position fails this cast and goes straight to the
    // protective prices below.
    if (const auto* order = dynamic_cast<const Order*>(&operation)) {
        if (order->priceDouble()) {
            if (auto refusal = checkPriceInLimits(*order->priceDouble(), symbolInfo, order->orderType)) {
                return refusal;
            }
        }
        // The second price counts for these two order types alone; on an order of another type it
        // is ignored even when set.
        if ((order->orderType == OrderType::stopLimit || order->orderType == OrderType::OCO) &&
            order->price2()) {
            if (auto refusal = checkPriceInLimits(order->price2Double(), symbolInfo, order->orderType)) {
                return refusal;
            }
        }
    }
    // Protective prices are checked for orders and positions alike, and unset ones are skipped. A
    // market order is exempt for its own price, but its stop loss is still compared: with a low
    // limit of 90, a stop loss of 85 is refused.
    for (const auto& value : {operation.stopLossPriceValue(), operation.stopLimitPriceValue(),
                              operation.takeProfitPriceValue()}) {
        if (value) {
            if (auto refusal = checkPriceInLimits(value->doubleValue(), symbolInfo, std::nullopt)) {
                return refusal;
            }
        }
    }
    return std::nullopt;
}

// The flag selects one of two separate groups of statuses. An accepted market order gives true
// with afterAcceptance false and false with it true; a partFilled one gives the opposite answers.
// A null order or one of another type gives false.
bool Validator::isNonModifiableMarketOrder(bool afterAcceptance, const Order* order) {
    if (!order || order->orderType != OrderType::market) {
        return false;
    }
    const OrderStatus s = order->status;
    if (!afterAcceptance) {
        return isPendingStatus(s) || s == OrderStatus::accepted;
    }
    return s == OrderStatus::new_ || s == OrderStatus::partFilled || s == OrderStatus::waitingMarket ||
           s == OrderStatus::offMarket || s == OrderStatus::unplaced;
}

bool Validator::canPlaceOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                              const Account* account, bool checkTradingLock, bool isClosing,
                              ProductType productType) {
    // The switch that makes the modify and cancel checks refuse also blocks placing here. The null
    // tests belong in this line because the helpers below take references.
    if (allowProtectiveOrders(trading) || !symbolInfo || !account) {
        return false;
    }
    const bool blocked = sessionBlocksTrading(*symbolInfo);
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::orderEntry, *account) || blocked) {
        return false;
    }
    // A risk plan limited to closing must not stop a closing order, so callers pass isClosing as
    // true for orders that reduce exposure or protect a position.
    if (!isClosing && riskPlanForbidsOpening(*symbolInfo, *account, productType)) {
        return false;
    }
    return canTrade(trading, symbolInfo, account, checkTradingLock, true);
}

// As in checkPlaceOrder, the account is a separate argument and operation.account is not
// consulted. With checkLimits false, out-of-range prices don't affect the answer.
bool Validator::canModifyOperation(const TradingContext& trading, const MarketOperation& operation,
                                   const Account* account, bool checkTradingLock, bool checkLimits,
                                   bool isClosing, ProductType productType) {
    const SymbolInfo* symbolInfo = operation.symbol().get();
    if (allowProtectiveOrders(trading) || !symbolInfo || !account) {
        return false;
    }
    if (sessionBlocksTrading(*symbolInfo) ||
        !isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::modify, *account)) {
        return false;
    }
    // The call returns a refusal text, so a filled result means that a price lies outside the
    // limits.
    if (checkLimits && checkPriceLimits(operation)) {
        return false;
    }
    if (!isClosing && riskPlanForbidsOpening(*symbolInfo, *account, productType)) {
        return false;
    }
    return canTrade(trading, symbolInfo, account, checkTradingLock, true);
}

// Unlike placing and modifying, cancelling has no risk plan test, and the false passed to canTrade
// keeps a trading halt from blocking it.
bool Validator::canCancelOrder(const TradingContext& trading, const SymbolInfo* symbolInfo,
                               const Account* account, bool checkTradingLock) {
    if (allowProtectiveOrders(trading) || !symbolInfo || !account) {
        return false;
    }
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::cancel, *account) ||
        sessionBlocksTrading(*symbolInfo)) {
        return false;
    }
    return canTrade(trading, symbolInfo, account, checkTradingLock, false);
}

// --- Positions ---

namespace {

// The position's super position (another position) waits for its exercise.
bool superPositionPendingExercise(const TradingContext& trading, const Position& position) {
    // Applies to a position that belongs to a super position without being one itself; without an
    // ID there is nothing to look up.
    if (position.isSuperPosition() || !position.superPositionID) {
        return false;
    }
    const auto& symbol = position.symbol();
    // The state of the super position matters for American-style instruments only. A null symbol
    // or instrument gives false, so this helper can run before the caller's own null tests.
    if (!symbol || !symbol->instrument() || symbol->instrument()->exerciseStyle != ExerciseStyle::american) {
        return false;
    }
    // The lookup may find nothing, for instance when the ID matches no known position; that counts
    // as not pending.
    const auto super = trading.position(*position.superPositionID);
    return super && super->optionExerciseStatus == OptionExerciseStatus::pendingExercise;
}

bool pendingExercise(const Position& position) {
    return position.optionExerciseStatus == OptionExerciseStatus::pendingExercise;
}

bool validateMaxLot(const TradingContext& trading) { return trading.validateMaxLotCloseOrder(); }

// A position's account and instrument, or the refusal that names the missing one.
Text missingOf(const Account* account, const SymbolInfo* symbolInfo) {
    if (!account) {
        return Validator::missingAccountText();
    }
    if (!symbolInfo || !symbolInfo->instrument()) {
        return Validator::missingInstrumentText();
    }
    return std::nullopt;
}

// True for spread bets and for instruments whose position type is multiplePositionPerSide.
// checkReversePosition and canReversePosition refuse in that case.
bool forbidsMultiplePerSide(const Instrument& instrument) {
    return instrument.isSpreadBet() ||
           instrument.tradingPositionType == TradingPositionType::multiplePositionPerSide;
}

} // namespace

Text Validator::checkClose(const TradingContext& trading, const SymbolInfo* symbolInfo,
                           const Account* account, OptionExerciseStatus exerciseStatus,
                           bool checkTradingLock) {
    if (auto refusal = missingOf(account, symbolInfo)) {
        return refusal;
    }
    if (exerciseStatus == OptionExerciseStatus::pendingExercise) {
        return text("alert_position_waiting_for_exercise");
    }
    // Comes before checkOrderEntry so that the refusal names the operation that the session
    // forbids.
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::orderEntry, *account)) {
        return operationRefused("operation_order_entry");
    }
    if (auto refusal = checkOrderEntry(trading, symbolInfo, account, checkTradingLock)) {
        return refusal;
    }
    // Closing relies on a market order, so that type must be available. An account that may trade
    // out of session is let through without this test.
    if (account->rules.allowTradingOutOfSession ||
        isOrderTypeAllowed(*symbolInfo, OrderType::market, *account)) {
        return std::nullopt;
    }
    return text("alert_market_order_isnt_allowed");
}

Text Validator::checkClosePosition(const TradingContext& trading, const Position& position,
                                   bool checkTradingLock) {
    // The super position is examined here, while the position's own exercise status is handed to
    // checkClose below. Null accounts and symbols are also left to checkClose.
    if (superPositionPendingExercise(trading, position)) {
        return text("alert_position_waiting_for_exercise");
    }
    if (position.productType == ProductType::corporateAction) {
        return text("alert_position_disabled_for_ca");
    }
    return checkClose(trading, position.symbol().get(), position.account.get(), position.optionExerciseStatus,
                      checkTradingLock);
}

Text Validator::checkModifyPosition(const TradingContext& trading, const Position& position,
                                    bool checkTradingLock) {
    const Account* account = position.account.get();
    const SymbolInfo* symbolInfo = position.symbol().get();
    if (auto refusal = missingOf(account, symbolInfo)) {
        return refusal;
    }
    if (allowProtectiveOrders(trading)) {
        return text("alert_protective_position_SL_TP_cannot_be_set");
    }
    if (pendingExercise(position) || superPositionPendingExercise(trading, position)) {
        return text("alert_position_waiting_for_exercise");
    }
    if (position.productType == ProductType::corporateAction) {
        return text("alert_position_disabled_for_ca");
    }
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::modify, *account)) {
        return operationRefused("operation_modifyPosition");
    }
    // The allowSLTP rule is applied here to super positions; another position passes this test
    // even if the rule is off.
    if (!account->rules.allowSLTP && position.isSuperPosition()) {
        return text("alert_order_types_SLTP_arnt_allowed");
    }
    // Applied only if the lot validation setting is on. An amount equal to the maximum still
    // passes: with a maximum of 50, a position of 50 is accepted and one of 51 is refused.
    if (validateMaxLot(trading) && maxOrderQuantity(*symbolInfo, *account) < position.amount()) {
        return text("alert_max_lot_has_been_reached");
    }
    return checkTrading(trading, symbolInfo, account, checkTradingLock, true);
}

Text Validator::checkModifyPositionWithLimits(const TradingContext& trading, const Position& position,
                                              bool checkTradingLock) {
    // For a position this covers the stop loss, stop limit and take profit prices that are set,
    // since it has no order prices.
    if (auto refusal = checkPriceLimits(position)) {
        return refusal;
    }
    return checkModifyPosition(trading, position, checkTradingLock);
}

Text Validator::checkPositionOrderEntry(const TradingContext& trading, const Position& position,
                                        bool checkTradingLock) {
    const Account* account = position.account.get();
    const SymbolInfo* symbolInfo = position.symbol().get();
    if (auto refusal = missingOf(account, symbolInfo)) {
        return refusal;
    }
    // The general order entry rules come first here and the session's operation second, the
    // reverse of checkClose. If both object, the general message is returned.
    if (auto refusal = checkOrderEntry(trading, symbolInfo, account, checkTradingLock)) {
        return refusal;
    }
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::orderEntry, *account)) {
        return operationRefused("operation_order_entry");
    }
    return std::nullopt;
}

Text Validator::checkExercisePosition(const TradingContext& trading, const Position& position,
                                      bool checkTradingLock) {
    const SymbolInfo* symbolInfo = position.symbol().get();
    // The instrument is dereferenced further down, so this guarantee must come first.
    if (auto refusal = missingOf(position.account.get(), symbolInfo)) {
        return refusal;
    }
    if (auto refusal = checkPositionOrderEntry(trading, position, checkTradingLock)) {
        return refusal;
    }
    // Without this flag on the instrument, the comparison of strike and last price is skipped and
    // exercise is allowed.
    if (!symbolInfo->instrument()->allowExerciseForITMOption) {
        return std::nullopt;
    }
    const auto underlier = symbolInfo->underlierContract();
    if (!underlier) {
        return std::nullopt;
    }
    const auto quote = underlier->quote();
    // A missing quote becomes NaN and then falls through to the refusal: with no last price it
    // can't be shown that the option is in the money. A missing underlier, by contrast, was let
    // through above.
    const double last = quote ? quote->lastPrice() : std::nan("");
    if (!std::isnan(last)) {
        const SymbolOptionType type = symbolInfo->fields().optionType;
        const double strike = symbolInfo->fields().strikePrice;
        const bool callStyle = type == SymbolOptionType::callVanilla || type == SymbolOptionType::callBinary;
        const bool putStyle = type == SymbolOptionType::putVanilla || type == SymbolOptionType::putBinary;
        // The comparison is strict. With a strike of 100, a call passes at a last price of 105 and
        // a put at 95, while at exactly 100 both are refused. An option type in neither group
        // passes as soon as a last price is known.
        if ((!callStyle || strike < last) && (!putStyle || last < strike)) {
            return std::nullopt;
        }
    }
    return text("alert_only_in_the_money_options_can_be_exercised");
}

Text Validator::checkReversePosition(const TradingContext& trading, const Position& position,
                                     bool checkTradingLock) {
    const Account* account = position.account.get();
    const SymbolInfo* symbolInfo = position.symbol().get();
    if (auto refusal = missingOf(account, symbolInfo)) {
        return refusal;
    }
    if (superPositionPendingExercise(trading, position)) {
        return text("alert_position_waiting_for_exercise");
    }
    if (position.productType == ProductType::corporateAction) {
        return text("alert_position_disabled_for_ca");
    }
    // The position's own exercise status is tested after the corporate action rule, so a corporate
    // action position is reported as such even while its exercise is pending.
    if (pendingExercise(position)) {
        return text("alert_position_waiting_for_exercise");
    }
    if (forbidsMultiplePerSide(*symbolInfo->instrument())) {
        return text("alert_instrument_trading_not_allowed");
    }
    // Reversing is judged by the session's permission to modify, and the refusal names that
    // operation.
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::modify, *account)) {
        return operationRefused("operation_modifyPosition");
    }
    return checkTrading(trading, symbolInfo, account, checkTradingLock, true);
}

bool Validator::canClosePosition(const TradingContext& trading, const Position& position) {
    if (pendingExercise(position) || superPositionPendingExercise(trading, position)) {
        return false;
    }
    const Account* account = position.account.get();
    const SymbolInfo* symbolInfo = position.symbol().get();
    if (!account || !symbolInfo) {
        return false;
    }
    // canTrade has no MAM test, so it is made here. There is no risk plan test, because a
    // close-only plan still permits closing.
    if (!isOperationAllowed(*symbolInfo, TradeSessionAllowedOperationType::orderEntry, *account) ||
        isMAM(*account) || position.productType == ProductType::corporateAction) {
        return false;
    }
    // The trading lock is enforced and a halt counts; the caller can't switch off either.
    return canTrade(trading, symbolInfo, account, true, true);
}

bool Validator::canReversePosition(const TradingContext& trading, const SymbolInfo* symbolInfo,
                                   const Account* account, bool checkTradingLock, ProductType productType) {
    if (!symbolInfo || !account || !symbolInfo->instrument()) {
        return false;
    }
    // Passes isClosing as false because a reversal also opens a position on the other side, so a
    // close-only risk plan blocks it.
    return canPlaceOrder(trading, symbolInfo, account, checkTradingLock, false, productType) &&
           !forbidsMultiplePerSide(*symbolInfo->instrument());
}

bool Validator::canReverseOperation(const TradingContext& trading, const MarketOperation& operation,
                                    bool checkTradingLock) {
    if (operation.productType == ProductType::corporateAction) {
        return false;
    }
    return canReversePosition(trading, operation.symbol().get(), operation.account.get(), checkTradingLock,
                              operation.productType);
}

bool Validator::canSetProtectiveOrders(const TradingContext& trading, const MarketOperation& operation,
                                       bool checkTradingLock) {
    const Account* account = operation.account.get();
    const SymbolInfo* symbolInfo = operation.symbol().get();
    if (!account || !symbolInfo) {
        return false;
    }
    // Protective prices on a position are treated as placing an order, those on an order as a
    // modification. Passing isClosing as true keeps a close-only risk plan from blocking
    // protection.
    if (const auto* position = dynamic_cast<const Position*>(&operation)) {
        if (!account->rules.allowSLTP || pendingExercise(*position) ||
            !canPlaceOrder(trading, symbolInfo, account, checkTradingLock, true, position->productType)) {
            return false;
        }
        // The same maximum rule as in checkModifyPosition, written as a negation: equal amounts
        // are still accepted.
        return !validateMaxLot(trading) || !(maxOrderQuantity(*symbolInfo, *account) < position->amount());
    }
    if (const auto* order = dynamic_cast<const Order*>(&operation)) {
        // Here checkLimits is false, so prices already on the order don't affect whether
        // protection can be offered.
        return account->rules.allowSLTP && canModifyOperation(trading, *order, account, checkTradingLock,
                                                              false, true, order->productType);
    }
    // An operation that is neither a position nor an order can't carry protective orders.
    return false;
}

bool Validator::canSetStopLoss(const TradingContext& trading, const MarketOperation& operation,
                               bool checkTradingLock, bool stopLimit) {
    if (!operation.account || !operation.symbol() ||
        !canSetProtectiveOrders(trading, operation, checkTradingLock)) {
        return false;
    }
    // The stop loss becomes an order of its own type, so the symbol must allow stopLimit or stop,
    // depending on the caller's choice.
    return isOrderTypeAllowed(*operation.symbol(), stopLimit ? OrderType::stopLimit : OrderType::stop,
                              *operation.account);
}

bool Validator::canSetTakeProfit(const TradingContext& trading, const MarketOperation& operation,
                                 bool checkTradingLock) {
    if (!operation.account || !operation.symbol() ||
        !canSetProtectiveOrders(trading, operation, checkTradingLock)) {
        return false;
    }
    // A take profit is judged as a limit order, so it is unavailable where limit orders are not
    // allowed.
    return isOrderTypeAllowed(*operation.symbol(), OrderType::limit, *operation.account);
}

Text Validator::checkDataSource(const SymbolInfo* symbolInfo) {
    // No symbol means no objection here, unlike the trading checks, which refuse a missing symbol.
    if (!symbolInfo) {
        return std::nullopt;
    }
    const auto source = symbolInfo->dataSourceSymbolID();
    if (!source) {
        return text("dsw.error.noAllowInstrument");
    }
    // The route matters only when the data source is the quote symbol itself; a different source
    // passes without a route test.
    if (*source == symbolInfo->quoteSymbolID() && !symbolInfo->quoteRouteIsInfoRoute()) {
        return text("dsw.error.notAllowRoute");
    }
    return std::nullopt;
}

Text Validator::dataSourceRefusal(const SymbolInfo& symbolInfo) {
    const std::optional<SymbolID> dataSource = symbolInfo.dataSourceSymbolID();
    if (!dataSource) {
        return text("dsw.error.noAllowInstrument");
    }
    if (*dataSource == symbolInfo.quoteSymbolID()) {
        const auto& instrument = symbolInfo.instrument();
        const std::int32_t routeID = symbolInfo.symbolID().routeID();
        // The symbol's own route must be among the instrument's info routes. With route 7 and info
        // routes 3 and 7 the source is accepted; with only 3 listed, or with no instrument at all,
        // it is refused.
        const bool quoted =
            instrument && std::find(instrument->infoRouteIDs.begin(), instrument->infoRouteIDs.end(),
                                    routeID) != instrument->infoRouteIDs.end();
        if (!quoted) {
            return text("dsw.error.notAllowRoute");
        }
    }
    return std::nullopt;
}

} // namespace quantelo
