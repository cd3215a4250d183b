#pragma once

// The order and position commands that panels' hot keys and menus give:
// handed to the trading stores through the application's market operation
// executor; the shell puts them in the PanelContext. Without them nothing is
// sent. Main thread.

#include "foundation/numbers/Decimal.h"
#include "properties/model/SessionLookups.h"
#include "protocol/KXPanelId.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"
#include "stores/TradeAnswer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

struct Account;
class CheckMarginResponse;
class MarketOperationExecutor;
class Order;
class Position;
class SymbolInfo;

class PanelOrderCommands {
public:
    virtual ~PanelOrderCommands() = default;

    // The order of the account on the symbol reported last.
    virtual void cancelLastOrder(std::int64_t accountID, const std::optional<SymbolID>& symbolID) = 0;
    // Every working order the filter accepts (all of them without one).
    virtual void cancelOrders(std::function<bool(const Order&)> filter) = 0;
    // The account's orders of the side on the symbol that lie nearest to its
    // last price.
    virtual void cancelLastPriceOrders(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                                       std::shared_ptr<const Account> account) = 0;
    // Every position the filter accepts (all of them without one).
    virtual void closePositions(std::function<bool(const Position&)> filter) = 0;
    // The two with the answers by order (or position) id, on any thread;
    // by default sent without them.
    virtual void cancelOrdersAnswering(std::function<bool(const Order&)> filter,
                                       TradeAnswersHandler /*answers*/) {
        cancelOrders(std::move(filter));
    }
    virtual void closePositionsAnswering(std::function<bool(const Position&)> filter,
                                         TradeAnswersHandler /*answers*/) {
        closePositions(std::move(filter));
    }
    virtual void cancelLastOrderAnswering(std::int64_t accountID, const std::optional<SymbolID>& symbolID,
                                          TradeAnswersHandler /*answers*/) {
        cancelLastOrder(accountID, symbolID);
    }
    virtual void cancelLastPriceOrdersAnswering(MarketOperationType side,
                                                std::shared_ptr<const SymbolInfo> symbol,
                                                std::shared_ptr<const Account> account,
                                                TradeAnswersHandler /*answers*/) {
        cancelLastPriceOrders(side, std::move(symbol), std::move(account));
    }

    // The positions panel's commands: the listed positions (or orders), each
    // stamped with the panel id, closed, reversed or cancelled by the stores,
    // which check each one and log the refusals. The answers come by position
    // (or order) id, on any thread: one for each listed one sent or refused.
    // Nothing is sent by default.
    virtual void closePositionList(std::vector<Position> /*positions*/, KXPanelId /*panel*/,
                                   TradeAnswersHandler /*answers*/ = {}) {}
    virtual void reversePositionList(std::vector<Position> /*positions*/, KXPanelId /*panel*/,
                                     TradeAnswersHandler /*answers*/ = {}) {}
    virtual void cancelOrderList(std::vector<Order> /*orders*/, KXPanelId /*panel*/,
                                 TradeAnswersHandler /*answers*/ = {}) {}
    // The position dialogs' commands: the edited position's protective orders
    // and product type, and the exercise of an option position (or the
    // cancelling of a pending one). Nothing is sent by default.
    virtual void modifyPosition(const Position& /*edited*/, TradeAnswerHandler /*answer*/ = {}) {}
    virtual void exercisePosition(const Position& /*position*/, TradeAnswerHandler /*answer*/ = {}) {}

    // The order forms' commands: one new order, the modification of a working
    // order (the order carries its id), a working order changed to a market
    // order, the margin check of an order (its completion may run on any
    // thread, or never) and whether an order repeats the last one sent less
    // than `seconds` ago. The answer handlers run once, on any thread, with
    // the request's first answer. Nothing is sent by default.
    virtual void placeOrder(const Order& /*order*/, TradeAnswerHandler /*answer*/ = {}) {}
    virtual void modifyOrder(const Order& /*order*/, TradeAnswerHandler /*answer*/ = {}) {}
    virtual void executeAtMarket(const Order& /*order*/, TradeAnswerHandler /*answer*/ = {}) {}
    virtual void
    checkMargin(const Order& /*order*/,
                std::function<void(const std::shared_ptr<CheckMarginResponse>&)> /*completion*/) {}
    virtual bool isRepeatOfLastSentOrder(std::int64_t /*seconds*/, const Order& /*order*/) const {
        return false;
    }
    // The quantity of the account's open positions in the symbol, as the
    // position store counts it: with `net` the sum of its main positions
    // (buys positive, sells negative), else that of its latest main position.
    // None without positions, or by default.
    virtual std::optional<Decimal> openPositionsQuantity(std::int64_t /*accountID*/,
                                                         const SymbolInfo& /*symbol*/, bool /*net*/) const {
        return std::nullopt;
    }

    // The commands over the executor's stores and the session's data cache.
    static std::shared_ptr<PanelOrderCommands> overExecutor(std::shared_ptr<MarketOperationExecutor> executor,
                                                            SessionLookups lookups);
};

} // namespace quantelo
