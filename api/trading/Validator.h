#pragma once

#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class MarketOperation;
class Order;
class SymbolInfo;

// The gate in front of every trading action. Each check reads the live state
// (session, account and its rules, instrument, route, trading session, order)
// and answers with the first refusal it finds. Nothing is cached, nothing is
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

    static Text checkConnection();
    // The common check every other check ends in: connection, trading lock,
    // blocking session, self trading, account status, user rights, halt (when
    // haltMatters), the symbol's trading state, visibility and MAM accounts.
    static Text checkTrading(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock,
                             bool haltMatters);
    static Text checkOrderEntry(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock);
    static Text checkPlaceOrder(const Order& order, const Account* account, bool checkTradingLock);
    static Text checkPlaceMarketOrder(const Order& order, const Account* account);
    static Text checkPlaceOrderForSymbol(const SymbolInfo* symbolInfo, const Account* account,
                                         bool checkTradingLock);
    static Text checkInvestingOrder(const SymbolInfo* symbolInfo, const Account* account,
                                    bool checkTradingLock, OrderType orderType,
                                    const std::vector<OrderValidity>& validities);
    static Text checkOrderTypeAllowed(const SymbolInfo* symbolInfo, const Account* account,
                                      OrderType orderType);
    static Text checkModifyOrder(const Order& order, bool checkTradingLock);
    static Text checkModifyOrderWithLimits(const Order& order, bool checkTradingLock);
    static Text checkExecuteAtMarket(const Order& order, bool checkTradingLock);
    static Text checkCancel(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock);
    static Text checkCancelOrder(const Order& order, bool checkTradingLock);
    static Text checkInstrumentVisible(const SymbolInfo* symbolInfo, const Account* account);
    // A NaN price never leaves the limits; order types that carry no limit
    // price (manual, market, trailing stop) are never tested.
    static Text checkPriceInLimits(double price, const SymbolInfo* symbolInfo,
                                   std::optional<OrderType> orderType);
    // The order's price (and its second price for stop-limit and OCO), then
    // the stop-loss, its limit and the take-profit as absolute prices.
    static Text checkPriceLimits(const MarketOperation& operation);

    // --- Bool checks ---

    static bool canTrade(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock,
                         bool haltMatters);
    static bool hasAccessibleOrderType(const SymbolInfo* symbolInfo, const Account* account);
    static bool isNonModifiableMarketOrder(bool afterAcceptance, const Order* order);
    static bool canPlaceOrder(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock,
                              bool isClosing, ProductType productType);
    static bool canModifyOperation(const MarketOperation& operation, const Account* account,
                                   bool checkTradingLock, bool checkLimits, bool isClosing,
                                   ProductType productType);
    static bool canCancelOrder(const SymbolInfo* symbolInfo, const Account* account, bool checkTradingLock);

    // The refusal texts for a missing account or instrument.
    static std::string missingAccountText();
    static std::string missingInstrumentText();
};

} // namespace quantelo
