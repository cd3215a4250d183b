#include "stores/MarketOperationExecutor.h"

#include "accounts/Account.h"
#include "foundation/concurrency/Mutex.h"
#include "session/requests/ServerRequests.h"
#include "stores/ICertificateManager.h"
#include "stores/OrderBox.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <atomic>

namespace quantelo {

namespace {

// Never destroyed: a store set that ends while statics are torn down at exit
// (the shared session's) still drops its targets here.
Mutex& targetsMutex() {
    static auto* mutex = new Mutex;
    return *mutex;
}

MarketOperationExecutor::Targets& targetsSlot() {
    static auto* targets = new MarketOperationExecutor::Targets;
    return *targets;
}

// The check applies: an active manager and a main account that asks for it.
std::shared_ptr<ICertificateManager> checkingManager(const MarketOperationExecutor::Targets& targets) {
    const auto& manager = targets.certificateManager;
    if (!manager || !manager->isActive()) {
        return nullptr;
    }
    const auto main = targets.mainUsersAccount ? targets.mainUsersAccount() : nullptr;
    if (!main || !main->rules.caTradeCheck) {
        return nullptr;
    }
    return manager;
}

// The action, once: a manager that runs the completion again sends nothing more.
std::function<void()> oneShot(std::function<void()> action) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    return [done, action = std::move(action)] {
        if (!done->exchange(true)) {
            action();
        }
    };
}

template <typename Run>
void withOrderBox(Run run) {
    const auto targets = MarketOperationExecutor::installed();
    if (const auto box = targets.orderBox ? targets.orderBox() : nullptr) {
        run(*box);
    }
}

template <typename Run>
void withPositionBox(Run run) {
    const auto targets = MarketOperationExecutor::installed();
    if (const auto box = targets.positionBox ? targets.positionBox() : nullptr) {
        run(*box);
    }
}

} // namespace

void MarketOperationExecutor::install(Targets targets) {
    MutexLock lock(targetsMutex());
    targetsSlot() = std::move(targets);
}

void MarketOperationExecutor::uninstall(const void* owner) {
    MutexLock lock(targetsMutex());
    auto& targets = targetsSlot();
    if (owner == nullptr || targets.owner != owner) {
        return;
    }
    Targets cleared;
    cleared.certificateManager = std::move(targets.certificateManager);
    targets = std::move(cleared);
}

MarketOperationExecutor::Targets MarketOperationExecutor::installed() {
    MutexLock lock(targetsMutex());
    return targetsSlot();
}

void MarketOperationExecutor::runChecked(const std::shared_ptr<const Account>& account,
                                         std::optional<KXPanelId> panel, std::function<void()> action) {
    const auto manager = checkingManager(installed());
    if (!manager) {
        action();
        return;
    }
    if (!account) {
        return;
    }
    manager->signTrade(account, panel, oneShot(std::move(action)));
}

void MarketOperationExecutor::placeOrder(const Order& order) {
    runChecked(order.account, order.clientPanelID,
               [order] { withOrderBox([&](OrderBox& box) { box.placeOrder(order); }); });
}

void MarketOperationExecutor::modifyOrder(const Order& order) {
    runChecked(order.account, order.clientPanelID,
               [order] { withOrderBox([&](OrderBox& box) { box.replaceOrder(order); }); });
}

void MarketOperationExecutor::executeAtMarket(const Order& order) {
    runChecked(order.account, order.clientPanelID,
               [order] { withOrderBox([&](OrderBox& box) { box.executeAtMarket(order); }); });
}

void MarketOperationExecutor::cancelOrder(const Order& order) {
    runChecked(order.account, order.clientPanelID,
               [order] { withOrderBox([&](OrderBox& box) { box.cancelOrder(order); }); });
}

void MarketOperationExecutor::runCancelOperation(const std::vector<Order>& orders,
                                                 const std::function<bool(Order&)>& filter) {
    if (orders.empty()) {
        return;
    }
    runChecked(orders.front().account, orders.front().clientPanelID, [orders, filter] {
        withOrderBox([&](OrderBox& box) { box.cancelOrderList(orders, filter); });
    });
}

void MarketOperationExecutor::placeOrders(const std::vector<Order>& orders) {
    const auto send = [orders] {
        const auto targets = installed();
        if (const auto server = targets.server ? targets.server() : nullptr) {
            server->placeOrders(orders);
        }
    };
    const auto targets = installed();
    if (!targets.certificateManager || orders.empty() || !orders.front().account) {
        send();
        return;
    }
    const auto manager = checkingManager(targets);
    if (!manager) {
        send();
        return;
    }
    manager->signTrade(orders.front().account, orders.front().clientPanelID, oneShot(send));
}

void MarketOperationExecutor::modifyPosition(const Position& position) {
    runChecked(position.account, position.clientPanelID,
               [position] { withPositionBox([&](IPositionActions& box) { box.modifyPosition(position); }); });
}

void MarketOperationExecutor::exercisePosition(const Position& position) {
    runChecked(position.account, position.clientPanelID, [position] {
        withPositionBox([&](IPositionActions& box) { box.exercisePosition(position); });
    });
}

void MarketOperationExecutor::closePosition(const Position& position) {
    runChecked(position.account, position.clientPanelID,
               [position] { withPositionBox([&](IPositionActions& box) { box.closePosition(position); }); });
}

void MarketOperationExecutor::closePositions(const std::vector<Position>& positions,
                                             const std::function<bool(const Position&)>& filter) {
    if (positions.empty()) {
        return;
    }
    runChecked(positions.front().account, positions.front().clientPanelID, [positions, filter] {
        withPositionBox([&](IPositionActions& box) { box.closePositions(positions, filter); });
    });
}

} // namespace quantelo
