#pragma once

#include "protocol/KXPanelId.h"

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
    virtual void modifyPosition(const Position& position) = 0;
    virtual void exercisePosition(const Position& position) = 0;
    virtual std::optional<std::string> closePosition(const Position& position) = 0;
    virtual void closePositions(const std::vector<Position>& positions,
                                const std::function<bool(const Position&)>& filter) = 0;
};

// The single door through which the trading views act on orders and
// positions. Each operation runs the certificate trade check and then hands
// the order or position to the order store, the position store or, for a list
// of new orders, to the server. Nothing comes back: the outcome arrives as
// order and position messages or as event-log entries.
//
// Certificate trade check: with a certificate manager that is active and a
// main account whose rules ask for the check, the action runs only when the
// manager runs the completion it was given, and at most once however often the
// manager runs it. Otherwise the action runs at once.
class MarketOperationExecutor {
public:
    MarketOperationExecutor() = delete;

    // Where the actions go. Each source is asked when the action runs, so a
    // completion that runs later reaches the stores of that moment.
    struct Targets {
        std::function<std::shared_ptr<OrderBox>()> orderBox;
        std::function<std::shared_ptr<IPositionActions>()> positionBox;
        std::function<std::shared_ptr<ServerRequests>()> server;
        // The main account of the logged-in user.
        std::function<std::shared_ptr<const Account>()> mainUsersAccount;
        std::shared_ptr<ICertificateManager> certificateManager;
        // Who installed the targets, compared only, never followed.
        const void* owner = nullptr;
    };
    // Installs the targets; safe from any thread.
    static void install(Targets targets);
    static Targets installed();
    // Drops the targets that `owner` installed, keeping the certificate
    // manager; targets of another owner stay.
    static void uninstall(const void* owner);

    static void placeOrder(const Order& order);
    static void modifyOrder(const Order& order);
    static void executeAtMarket(const Order& order);
    static void cancelOrder(const Order& order);
    static void runCancelOperation(const std::vector<Order>& orders,
                                   const std::function<bool(Order&)>& filter = {});
    // Each order goes on its own account's trade connection.
    static void placeOrders(const std::vector<Order>& orders);
    static void modifyPosition(const Position& position);
    static void exercisePosition(const Position& position);
    static void closePosition(const Position& position);
    static void closePositions(const std::vector<Position>& positions,
                               const std::function<bool(const Position&)>& filter = {});

private:
    // Runs the action at once, or through the certificate manager for the
    // account and panel. An account missing where the check applies leaves
    // the trade unsent: it cannot be signed.
    static void runChecked(const std::shared_ptr<const Account>& account, std::optional<KXPanelId> panel,
                           std::function<void()> action);
};

} // namespace quantelo
