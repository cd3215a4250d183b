/*
 * Passes trading requests on to the order box, the position actions or the server, after a
 * certificate check when one applies. Each request is packed into an action that owns copies of
 * its arguments and goes through runChecked, which runs it at once or hands it to the certificate
 * manager; a list of orders without an account to sign for is sent directly. The action looks up
 * its destination only when it runs, so a request signed later reaches the stores in place at that
 * time. The targets and the manager live in a shared state behind one mutex.
 */
#include "stores/MarketOperationExecutor.h"

#include "accounts/Account.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/locale/LanguageSwitch.h"
#include "session/requests/ServerRequests.h"
#include "stores/ICertificateManager.h"
#include "stores/OrderBox.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <atomic>
#include <utility>

namespace quantelo {

// Kept apart from the executor so that pending actions can refer to it weakly and notice when it
// has gone.
struct MarketOperationExecutor::State {
    mutable Mutex mutex;
    Targets targets GUARDED_BY(mutex);
    std::shared_ptr<ICertificateManager> certificateManager GUARDED_BY(mutex);

    // Returns a copy, so the callbacks in the targets are called after the lock is released. One
    // that calls back into the executor then does not block on a mutex its own thread holds.
    Targets currentTargets() const {
        MutexLock lock(mutex);
        return targets;
    }
    std::shared_ptr<ICertificateManager> currentManager() const {
        MutexLock lock(mutex);
        return certificateManager;
    }
};

namespace {

// The action, once: a manager that runs the completion again sends nothing more.
std::function<void()> oneShot(std::function<void()> action) {
    // The flag is shared because a std::function can be copied: every copy must see that another
    // has already run.
    auto done = std::make_shared<std::atomic<bool>>(false);
    return [done, action = std::move(action)] {
        // The exchange returns the previous value in one atomic step. Of two completions on
        // different threads, one reads false and runs the action, and the other reads true and
        // does nothing.
        if (!done->exchange(true)) {
            action();
        }
    };
}

// A store set that has gone leaves the request unsent: the handler, when
// there is one, hears so.
void answerUnsent(const TradeAnswerHandler& answer) {
    // Several operations pass no handler, and calling an empty std::function would throw.
    if (answer) {
        answer(TradeAnswer::refused(localized("alert.trading.notSent")));
    }
}

// Calls `run` before returning, which is why callers can pass lambdas that capture their locals by
// reference. An unset source and a source that answers null are handled alike.
template <typename Run>
void withOrderBox(const MarketOperationExecutor::Targets& targets, Run run,
                  const TradeAnswerHandler& answer = {}) {
    if (const auto box = targets.orderBox ? targets.orderBox() : nullptr) {
        run(*box);
    } else {
        answerUnsent(answer);
    }
}

// The counterpart of withOrderBox for position requests.
template <typename Run>
void withPositionBox(const MarketOperationExecutor::Targets& targets, Run run,
                     const TradeAnswerHandler& answer = {}) {
    if (const auto box = targets.positionBox ? targets.positionBox() : nullptr) {
        run(*box);
    } else {
        answerUnsent(answer);
    }
}

// Runs `run` on the position box of a store set still there; the handler,
// when there is one, hears when the set or its box has gone.
template <typename State, typename Run>
void withLivePositionBox(const std::weak_ptr<State>& weak, Run run, const TradeAnswerHandler& answer = {}) {
    // The strong pointer holds the state only for the length of this call.
    const auto state = weak.lock();
    if (!state) {
        answerUnsent(answer);
        return;
    }
    withPositionBox(state->currentTargets(), run, answer);
}

} // namespace

MarketOperationExecutor::MarketOperationExecutor() : state_(std::make_shared<State>()) {}

// The setters leave the replaced value in their parameter: it goes after the lock.
void MarketOperationExecutor::setTargets(Targets targets) {
    MutexLock lock(state_->mutex);
    // Actions still waiting for a signature read the targets when they run, so they go to the new
    // set.
    std::swap(state_->targets, targets);
}

MarketOperationExecutor::Targets MarketOperationExecutor::targets() const { return state_->currentTargets(); }

void MarketOperationExecutor::setCertificateManager(std::shared_ptr<ICertificateManager> manager) {
    MutexLock lock(state_->mutex);
    state_->certificateManager.swap(manager);
}

// The shared pointer keeps the manager alive for the caller even if another one is set meanwhile.
std::shared_ptr<ICertificateManager> MarketOperationExecutor::certificateManager() const {
    return state_->currentManager();
}

// Decides whether the action runs now, on the calling thread, or is left to the manager. Whatever
// the action needs must be captured by value, because in the second case it can run after the
// caller has returned.
void MarketOperationExecutor::runChecked(const std::shared_ptr<const Account>& account,
                                         std::optional<KXPanelId> panel, std::function<void()> action) const {
    // The check applies: an active manager and a main account that asks for it.
    const auto manager = state_->currentManager();
    // Without a manager, or with an inactive one, the main account is not even looked up.
    if (!manager || !manager->isActive()) {
        action();
        return;
    }
    const auto targets = state_->currentTargets();
    // The rule is read from the main user's account, while the signature is asked for the account
    // of the request; the two may differ.
    const auto main = targets.mainUsersAccount ? targets.mainUsersAccount() : nullptr;
    if (!main || !main->rules.caTradeCheck) {
        action();
        return;
    }
    if (!account) {
        return;
    }
    // From here on the manager decides when the action runs, if it does at all.
    manager->signTrade(account, panel, oneShot(std::move(action)));
}

// The actions hold the executor's state weakly: a certificate manager keeps a
// pending action until the trade is signed, and the state holds the manager,
// so a strong hold would keep both alive for ever. An action signed after the
// executor has gone does nothing.
void MarketOperationExecutor::placeOrder(const Order& order, TradeAnswerHandler answer) const {
    // The order is copied as it stands now, so later changes by the caller do not alter what is
    // sent once the trade is signed.
    runChecked(order.account, order.clientPanelID, [weak = std::weak_ptr<State>(state_), order, answer] {
        const auto state = weak.lock();
        if (!state) {
            answerUnsent(answer);
            return;
        }
        withOrderBox(
            state->currentTargets(), [&](OrderBox& box) { box.placeOrder(order, answer); }, answer);
    });
}

// Follows the path of placeOrder and ends in the box's replaceOrder.
void MarketOperationExecutor::modifyOrder(const Order& order, TradeAnswerHandler answer) const {
    runChecked(order.account, order.clientPanelID, [weak = std::weak_ptr<State>(state_), order, answer] {
        const auto state = weak.lock();
        if (!state) {
            answerUnsent(answer);
            return;
        }
        withOrderBox(
            state->currentTargets(), [&](OrderBox& box) { box.replaceOrder(order, answer); }, answer);
    });
}

// Same check and the same late look-up of the box; only the final call differs.
void MarketOperationExecutor::executeAtMarket(const Order& order, TradeAnswerHandler answer) const {
    runChecked(order.account, order.clientPanelID, [weak = std::weak_ptr<State>(state_), order, answer] {
        const auto state = weak.lock();
        if (!state) {
            answerUnsent(answer);
            return;
        }
        withOrderBox(
            state->currentTargets(), [&](OrderBox& box) { box.executeAtMarket(order, answer); }, answer);
    });
}

// A cancellation passes through the certificate check too, like a new order.
void MarketOperationExecutor::cancelOrder(const Order& order, TradeAnswerHandler answer) const {
    runChecked(order.account, order.clientPanelID, [weak = std::weak_ptr<State>(state_), order, answer] {
        const auto state = weak.lock();
        if (!state) {
            answerUnsent(answer);
            return;
        }
        withOrderBox(
            state->currentTargets(), [&](OrderBox& box) { box.cancelOrder(order, answer); }, answer);
    });
}

// Cancels a list under a single check, made for the account and panel of the first order. The
// filter is not applied here but passed to the order box with the full list.
void MarketOperationExecutor::runCancelOperation(const std::vector<Order>& orders,
                                                 const std::function<bool(Order&)>& filter,
                                                 TradeAnswersHandler answers) const {
    // Must come before the call to front(), which is undefined on an empty vector.
    if (orders.empty()) {
        return;
    }
    runChecked(orders.front().account, orders.front().clientPanelID,
               [weak = std::weak_ptr<State>(state_), orders, filter, answers] {
                   const auto state = weak.lock();
                   if (!state) {
                       return;
                   }
                   withOrderBox(state->currentTargets(),
                                [&](OrderBox& box) { box.cancelOrderList(orders, filter, answers); });
               });
}

// Sends the list straight to the server object and not through the order box, and takes no answer
// handler.
void MarketOperationExecutor::placeOrders(const std::vector<Order>& orders) const {
    if (orders.empty() || !orders.front().account) {
        // Nothing to sign for: sent at once (an empty list sends nothing).
        const auto targets = state_->currentTargets();
        if (const auto server = targets.server ? targets.server() : nullptr) {
            server->placeOrders(orders);
        }
        return;
    }
    // One signature covers the list: the first order supplies the account and the panel.
    runChecked(orders.front().account, orders.front().clientPanelID,
               [weak = std::weak_ptr<State>(state_), orders] {
                   const auto state = weak.lock();
                   if (!state) {
                       return;
                   }
                   const auto targets = state->currentTargets();
                   if (const auto server = targets.server ? targets.server() : nullptr) {
                       server->placeOrders(orders);
                   }
               });
}

// The handler is captured by the action and also passed on beside it, so it hears either from the
// box or, when there is no box to ask, from answerUnsent.
void MarketOperationExecutor::modifyPosition(const Position& position, TradeAnswerHandler answer) const {
    runChecked(position.account, position.clientPanelID,
               [weak = std::weak_ptr<State>(state_), position, answer] {
                   withLivePositionBox(
                       weak, [&](IPositionActions& box) { box.modifyPosition(position, answer); }, answer);
               });
}

// Takes the same route as modifyPosition, including the refusal when the box has gone.
void MarketOperationExecutor::exercisePosition(const Position& position, TradeAnswerHandler answer) const {
    runChecked(position.account, position.clientPanelID,
               [weak = std::weak_ptr<State>(state_), position, answer] {
                   withLivePositionBox(
                       weak, [&](IPositionActions& box) { box.exercisePosition(position, answer); }, answer);
               });
}

// Has no handler, so a request that finds no position box ends without notice.
void MarketOperationExecutor::closePosition(const Position& position) const {
    runChecked(position.account, position.clientPanelID, [weak = std::weak_ptr<State>(state_), position] {
        withLivePositionBox(weak, [&](IPositionActions& box) { box.closePosition(position); });
    });
}

// Checks once, with the first position's account and panel, and leaves the filtering to the
// position box. The positions and the filter are copied into the action, so anything the filter
// refers to must live until the action has run.
void MarketOperationExecutor::closePositions(const std::vector<Position>& positions,
                                             const std::function<bool(const Position&)>& filter) const {
    if (positions.empty()) {
        return;
    }
    runChecked(positions.front().account, positions.front().clientPanelID,
               [weak = std::weak_ptr<State>(state_), positions, filter] {
                   withLivePositionBox(weak,
                                       [&](IPositionActions& box) { box.closePositions(positions, filter); });
               });
}

} // namespace quantelo
