#pragma once

#include "sim/AccountLedger.h"
#include "sim/AccountPlans.h"
#include "sim/PositionBook.h"
#include "sim/Scenario.h"
#include "sim/TradingJournal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
class FieldOwner;
class Message;
} // namespace quantelo

namespace quantelo::sim {

class QuoteFeed;
struct ConnectionState;

// The trade node's order book: takes new orders (with OCO pairs), replaces,
// cancels and margin checks, and reports every change of an order with an
// order message on the connection that placed or last changed it.
//
// An order is either scripted (the scenario's steps for orders that carry the
// script's fields) or worked against the quote node's prices: a market order
// fills at once at the quote; a buy limit fills when the ask is at or below its
// price and a sell limit when the bid is at or above it; stops the other way;
// a stop-limit is activated into a limit when its stop price is reached; a
// trailing stop follows the price at its offset (ticks of the instrument) and
// fills like a stop. An order of an OCO pair that fills or is cancelled
// cancels the other. Every fill sends a trade with what it cost (the
// account's commission plan, AccountPlans, in the account's money; else
// OrderSettings::commissionPerLot a lot) and the profit it realised, each
// rounded to the cent of the account's money as it is booked; a fill
// of an order with an account is followed by the position messages of what
// it did to the account's positions (PositionBook) and an account status
// with the asset account's new figures (AccountLedger).
//
// An order that names a position (a closing order) takes its side from the
// position and closes or reduces only that position; a closing stop, stop
// limit or trailing stop left working is the position's stop loss, a closing
// limit its take profit, and both are cancelled when the position closes. A
// position request sets the stop loss and take profit (by price), changes
// the product type, or starts or stops the exercise of an option position.
//
// An account operation (a withdrawal) is paid out of the asset account's
// balance when it asks for no more than may be withdrawn: the answer is the
// operation with the new balance, then the account status; any other is
// refused in words (a business reject).
//
// The book lasts for the run: a later logon's initial transfer tells the
// positions and orders as they stand (replacedOnLogon, bookOnLogon), and the
// account figures as booked.
//
// Runs on the simulator's thread only.
class OrderEngine {
public:
    // The open-position messages of `transfer` are the positions the node
    // starts with, its working open-order messages the orders. An order of the
    // transfer rests at its price until its user replaces it (the node has no
    // connection to report a fill on before). `timeZone` is the platform's,
    // in which report requests write their dates.
    OrderEngine(const OrderSettings& settings, const QuoteFeed& feed,
                const std::vector<WireTemplate>& transfer = {}, std::string timeZone = "UTC");
    ~OrderEngine();
    OrderEngine(const OrderEngine&) = delete;
    OrderEngine& operator=(const OrderEngine&) = delete;

    // A new order, replace, cancel, margin check, position or exercise request.
    static bool handles(const Message& request);
    // Answers such a request of a logged-on trade connection.
    Deliveries handle(const ConnectionState& connection, const Message& request);
    // Matches the working orders of the instrument against its current prices.
    Deliveries pricesChanged(int32_t route, int64_t tradableId);

    // The asset accounts (account and asset) whose open positions are in the
    // instrument, whose figures its prices move.
    std::vector<std::pair<int32_t, int64_t>> accountsOf(int32_t route, int64_t tradableId) const;
    // The asset account's status at the current prices when its figures
    // differ from those last told (at a fill or by this call); none when they
    // are the same.
    std::shared_ptr<Message> movedStatus(int32_t accountId, int64_t assetId);

    // Whether a record of the initial transfer (a position or an order) is
    // out of date: the node has changed or ended what it tells.
    bool replacedOnLogon(const WireTemplate& record) const;
    // What a logon's transfer tells after the transfer's own records, of the
    // accounts it lists: the positions and working orders the node changed
    // or made, as they stand, and the status of each asset account that
    // booked anything.
    std::vector<std::shared_ptr<Message>> bookOnLogon(const std::set<int32_t>& accounts) const;

    size_t workingOrders() const { return book_.size(); }
    // The trades and order events of the node so far, for the reports.
    const TradingJournal& journal() const { return journal_; }
    // Places the order groups of any request (a fired alert's) as a new
    // order of the connection would be.
    Deliveries placeOrders(const ConnectionState& connection, const Message& request) {
        Deliveries out = place(connection, request);
        noteChanges(out);
        return out;
    }

    struct Order;

private:
    // Takes a working order of the transfer into the book, so that its user
    // can replace and cancel it.
    void bookTransferOrder(const WireTemplate& message);
    Deliveries place(const ConnectionState& connection, const Message& request);
    Deliveries replace(const ConnectionState& connection, const Message& request);
    Deliveries cancel(const ConnectionState& connection, const Message& request);
    Deliveries checkMargin(const ConnectionState& connection, const Message& request) const;
    Deliveries modifyPosition(const ConnectionState& connection, const Message& request);
    Deliveries exercise(const ConnectionState& connection, const Message& request);
    Deliveries accountOperation(const ConnectionState& connection, const Message& request);

    // Keeps which positions and orders the messages told of, for the next logon.
    void noteChanges(const Deliveries& out);
    // The closing price of a position: a long's bid, a short's ask.
    std::optional<double> closingPrice(const SimPosition& position) const;
    // The account status of the figures as they stand, now told.
    std::shared_ptr<Message> tellStatus(int32_t accountId, int64_t assetId);
    // The order message of the order's state, as report sends it.
    std::shared_ptr<Message> orderMessage(const Order& order, int32_t status,
                                          std::optional<int32_t> requestId, std::optional<double> lastAmount,
                                          std::optional<double> lastPrice) const;

    // Takes the closing order's side from its position; a refusal when the
    // position is unknown or does not suit the order.
    std::optional<std::string> closingRefusal(Order& order) const;
    // Makes a working closing order its position's stop loss or take profit.
    void protect(const Order& order, Deliveries& out);
    // Places or moves the position's stop loss (or take profit) to the price.
    void setProtectiveOrder(const ConnectionState& connection, const SimPosition& position, bool stopLoss,
                            double price, std::optional<int32_t> requestId, Deliveries& out);
    // Cancels the protective orders of the positions closed meanwhile.
    void cancelOrphanedOrders(Deliveries& out);
    void cancelOrder(int64_t orderId, const std::string& comment, Deliveries& out);

    std::optional<std::string> refusal(const Order& order) const;
    const OrderScript* scriptFor(const FieldOwner& group) const;
    void runScript(Order& order, const OrderScript& script, std::optional<int32_t> requestId,
                   Deliveries& out);
    // Matches one working order against its instrument's prices; `resting`
    // when the prices moved to the order rather than the order came to them.
    void work(Order& order, Deliveries& out, bool resting = false);
    // What a fill costs: its fee and rebates, in the money of the asset
    // account that keeps the position's money.
    struct FillCost {
        double fee = 0;
        double rebates = 0;
    };
    FillCost costOf(const Order& order, double quantity, bool addsLiquidity) const;
    // Reports the fill on the order and sends its trade on the same connection;
    // a script step may override the trade's id and side. A resting limit's
    // fill adds liquidity.
    void fill(Order& order, double quantity, double price, int32_t status, Deliveries& out,
              std::optional<int32_t> requestId = std::nullopt, const OrderScriptStep* step = nullptr,
              bool addsLiquidity = false);
    void sendTrade(const Order& order, double quantity, double price, const OrderScriptStep* step,
                   const FillCost& cost, double realised, Deliveries& out);
    // Reports the order's state; a final state takes it out of the book.
    void report(Order& order, int32_t status, Deliveries& out,
                std::optional<int32_t> requestId = std::nullopt,
                std::optional<double> lastAmount = std::nullopt,
                std::optional<double> lastPrice = std::nullopt);
    void cancelPartner(const Order& order, Deliveries& out);
    // The trailing stop's level for the current prices; none without prices.
    std::optional<double> trailingLevel(const Order& order) const;
    std::shared_ptr<Order> ownOrder(const ConnectionState& connection, int64_t orderId);

    const OrderSettings& settings_;
    const QuoteFeed& feed_;
    TradingJournal journal_;
    int64_t nextOrderId_;
    int64_t nextTradeId_;
    // The working orders by id.
    std::map<int64_t, std::shared_ptr<Order>> book_;
    PositionBook positions_;
    const AccountPlans plans_;
    AccountLedger ledger_;
    // The accounts of the transfer, each with the name of its first
    // buying-power entry (none without one); empty when the transfer lists
    // no account, and then every account is answered.
    std::map<int32_t, std::optional<std::string>> transferAccounts_;
    // The figures each asset account was last told.
    std::map<std::pair<int32_t, int64_t>, AccountLedger::Figures> told_;
    // What the node has changed since the transfer: positions and orders by
    // id, and the asset accounts that booked.
    std::set<int64_t> changedPositions_;
    std::set<int64_t> changedOrders_;
    std::set<std::pair<int32_t, int64_t>> bookedAccounts_;
    int64_t nextOperationId_ = 1;
};

} // namespace quantelo::sim
