#pragma once

#include "protocol/KXPanelId.h"
#include "stores/TradeAnswer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class ICertificateManager;
class Order;
class OrderBox;
class Position;
class ServerRequests;

// What the executor hands position actions to (the position store).
class IPositionActions {
public:
    virtual ~IPositionActions() = default;
    virtual void modifyPosition(const Position& position, TradeAnswerHandler answer = {}) = 0;
    virtual void exercisePosition(const Position& position, TradeAnswerHandler answer = {}) = 0;
    virtual std::optional<std::string> closePosition(const Position& position) = 0;
    virtual void closePositions(const std::vector<Position>& positions,
                                const std::function<bool(const Position&)>& filter,
                                TradeAnswersHandler answers = {}) = 0;
};

// The single door through which the trading views act on orders and
// positions. Each operation runs the certificate trade check and then hands
// the order or position to the order store, the position store or, for a list
// of new orders, to the server. The outcome arrives as order and position
// messages or as event-log entries; an operation given an answer handler
// also hears the first answer to its request (TradeAnswer), and a refusal
// when the stores have gone.
//
// The trading store set owns one executor and points it at the stores of every
// set it makes (see TradingStores.h); whoever places orders (the application,
// tests) is handed that object. Every call is safe from any thread.
//
// Certificate trade check: with a certificate manager that is active and a
// main account whose rules ask for the check, the action runs only when the
// manager runs the completion it was given, and at most once however often the
// manager runs it. Otherwise the action runs at once.
class MarketOperationExecutor {
public:
    // Where the actions go. Each source is asked when the action runs, so a
    // completion that runs later reaches the stores of that moment; a source
    // whose store set has gone answers nullptr and the action is dropped.
    struct Targets {
        std::function<std::shared_ptr<OrderBox>()> orderBox;
        std::function<std::shared_ptr<IPositionActions>()> positionBox;
        std::function<std::shared_ptr<ServerRequests>()> server;
        // The main account of the logged-in user.
        std::function<std::shared_ptr<const Account>()> mainUsersAccount;
    };

    MarketOperationExecutor();
    MarketOperationExecutor(const MarketOperationExecutor&) = delete;
    MarketOperationExecutor& operator=(const MarketOperationExecutor&) = delete;

    // Replaces the targets (a new store set); the certificate manager stays.
    void setTargets(Targets targets);
    Targets targets() const;
    // The application's certificate manager; nullptr for none.
    void setCertificateManager(std::shared_ptr<ICertificateManager> manager);
    std::shared_ptr<ICertificateManager> certificateManager() const;

    void placeOrder(const Order& order, TradeAnswerHandler answer = {}) const;
    void modifyOrder(const Order& order, TradeAnswerHandler answer = {}) const;
    void executeAtMarket(const Order& order, TradeAnswerHandler answer = {}) const;
    void cancelOrder(const Order& order, TradeAnswerHandler answer = {}) const;
    // The answers by order id, on any thread, when given.
    void runCancelOperation(const std::vector<Order>& orders, const std::function<bool(Order&)>& filter = {},
                            TradeAnswersHandler answers = {}) const;
    // Each order goes on its own account's trade connection.
    void placeOrders(const std::vector<Order>& orders) const;
    void modifyPosition(const Position& position, TradeAnswerHandler answer = {}) const;
    void exercisePosition(const Position& position, TradeAnswerHandler answer = {}) const;
    void closePosition(const Position& position) const;
    void closePositions(const std::vector<Position>& positions,
                        const std::function<bool(const Position&)>& filter = {}) const;

private:
    struct State;

    // Runs the action at once, or through the certificate manager for the
    // account and panel. An account missing where the check applies leaves
    // the trade unsent: it cannot be signed.
    void runChecked(const std::shared_ptr<const Account>& account, std::optional<KXPanelId> panel,
                    std::function<void()> action) const;

    // Shared with the completions handed to the certificate manager, which
    // may run them after the executor has gone.
    const std::shared_ptr<State> state_;
};

} // namespace quantelo
