/*
 * Carries out panel commands by passing them to the order store, the position store or the
 * executor itself. The stores are fetched through the executor's targets at each command instead
 * of being kept, so a command works with whatever store is there at that moment. When a store is
 * absent nothing is sent, and the list commands answer each item with a refusal. The session's
 * data cache is needed only to find the orders nearest the last price.
 */
#include "workspace/panel/PanelOrderCommands.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/PositionBox.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <vector>

namespace quantelo {

namespace {

// The plain commands here call their Answering forms with an empty handler, while the base class's
// Answering forms call the plain ones. Both must therefore stay overridden together: dropping one
// Answering override would make the pair call each other without end.
class ExecutorPanelOrderCommands : public PanelOrderCommands {
public:
    ExecutorPanelOrderCommands(std::shared_ptr<MarketOperationExecutor> executor, SessionLookups lookups)
        : executor_(std::move(executor)), lookups_(std::move(lookups)) {}

    void cancelLastOrder(std::int64_t accountID, const std::optional<SymbolID>& symbolID) override {
        cancelLastOrderAnswering(accountID, symbolID, {});
    }
    void cancelLastOrderAnswering(std::int64_t accountID, const std::optional<SymbolID>& symbolID,
                                  TradeAnswersHandler answers) override {
        if (const std::shared_ptr<OrderBox> box = orderBox()) {
            box->cancelLastOrder(*executor_, accountID, symbolID, std::move(answers));
        }
    }
    void cancelOrders(std::function<bool(const Order&)> filter) override {
        cancelOrdersAnswering(std::move(filter), {});
    }
    void cancelOrdersAnswering(std::function<bool(const Order&)> filter,
                               TradeAnswersHandler answers) override {
        const std::shared_ptr<OrderBox> box = orderBox();
        if (!box) {
            return;
        }
        // An empty filter is passed on as empty, because wrapping it in the lambda below would
        // throw std::bad_function_call at the first order tested.
        if (!filter) {
            box->cancelMatchingOrders({}, std::move(answers));
            return;
        }
        // The store's filter receives a mutable Order&, the panel's a const one. The lambda
        // bridges the two and owns the filter, so it outlives this call if the store keeps it.
        box->cancelMatchingOrders([filter = std::move(filter)](Order& order) { return filter(order); },
                                  std::move(answers));
    }
    void cancelLastPriceOrders(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                               std::shared_ptr<const Account> account) override {
        cancelLastPriceOrdersAnswering(side, std::move(symbol), std::move(account), {});
    }
    void cancelLastPriceOrdersAnswering(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                                        std::shared_ptr<const Account> account,
                                        TradeAnswersHandler answers) override {
        const std::shared_ptr<DataCache> cache = lookups_.dataCache();
        if (!cache) {
            return;
        }
        // The cancel operation takes orders by value, so the shared ones are copied and null
        // entries skipped.
        std::vector<Order> orders;
        for (const auto& order :
             OrderBox::ordersNearestLastPrice(*cache, side, symbol.get(), account.get())) {
            if (order) {
                orders.push_back(*order);
            }
        }
        // With no matching order no cancel operation is started.
        if (!orders.empty()) {
            executor_->runCancelOperation(orders, {}, std::move(answers));
        }
    }
    void closePositions(std::function<bool(const Position&)> filter) override {
        closePositionsAnswering(std::move(filter), {});
    }
    void closePositionsAnswering(std::function<bool(const Position&)> filter,
                                 TradeAnswersHandler answers) override {
        const std::shared_ptr<IPositionActions> actions =
            executor_->targets().positionBox ? executor_->targets().positionBox() : nullptr;
        // The cast gives null both for a missing store and for another implementation of
        // IPositionActions; either way nothing is closed.
        if (const auto box = std::dynamic_pointer_cast<PositionBox>(actions)) {
            box->closePositionsWhere(
                filter ? filter : [](const Position&) { return true; }, std::nullopt, std::move(answers));
        }
    }

    // The list is taken by value, so the panel id is stamped on this copy and the caller's
    // positions keep theirs. Stamping comes before the hand-over, so that the store receives the
    // id.
    void closePositionList(std::vector<Position> positions, KXPanelId panel,
                           TradeAnswersHandler answers) override {
        if (const std::shared_ptr<PositionBox> box = positionBox()) {
            stamp(positions, panel);
            box->closePositions(positions, {}, std::move(answers));
        } else {
            unsent(positions, answers);
        }
    }
    void reversePositionList(std::vector<Position> positions, KXPanelId panel,
                             TradeAnswersHandler answers) override {
        if (const std::shared_ptr<PositionBox> box = positionBox()) {
            stamp(positions, panel);
            box->reversePositions(positions, {}, std::move(answers));
        } else {
            unsent(positions, answers);
        }
    }
    // Follows the same course as the position lists: stamp the copy and send it, or refuse each
    // order when there is no order store.
    void cancelOrderList(std::vector<Order> orders, KXPanelId panel, TradeAnswersHandler answers) override {
        if (const std::shared_ptr<OrderBox> box = orderBox()) {
            stamp(orders, panel);
            box->cancelOrderList(orders, {}, std::move(answers));
        } else {
            unsent(orders, answers);
        }
    }
    // This and the other single-item edits go straight to the executor, without a store look-up
    // here.
    void modifyPosition(const Position& edited, TradeAnswerHandler answer) override {
        executor_->modifyPosition(edited, std::move(answer));
    }
    void exercisePosition(const Position& position, TradeAnswerHandler answer) override {
        executor_->exercisePosition(position, std::move(answer));
    }

    void placeOrder(const Order& order, TradeAnswerHandler answer) override {
        executor_->placeOrder(order, std::move(answer));
    }
    void modifyOrder(const Order& order, TradeAnswerHandler answer) override {
        executor_->modifyOrder(order, std::move(answer));
    }
    void executeAtMarket(const Order& order, TradeAnswerHandler answer) override {
        executor_->executeAtMarket(order, std::move(answer));
    }
    void checkMargin(const Order& order,
                     std::function<void(const std::shared_ptr<CheckMarginResponse>&)> completion) override {
        // Without an order store the completion is dropped and never runs.
        if (const std::shared_ptr<OrderBox> box = orderBox()) {
            box->checkMargin(order, std::move(completion));
        }
    }
    bool isRepeatOfLastSentOrder(std::int64_t seconds, const Order& order) const override {
        const std::shared_ptr<OrderBox> box = orderBox();
        // Without an order store no order counts as a repeat.
        return box && box->isRepeatOfLastSentOrder(seconds, order);
    }
    std::optional<Decimal> openPositionsQuantity(std::int64_t accountID, const SymbolInfo& symbol,
                                                 bool net) const override {
        const std::shared_ptr<PositionBox> box = positionBox();
        if (!box) {
            return std::nullopt;
        }
        return net ? box->netPositionAmount(accountID, &symbol)
                   : box->positionsForInstrument(accountID, &symbol);
    }

private:
    // Without the stores nothing leaves: each listed one hears so.
    template <typename T>
    static void unsent(const std::vector<T>& operations, const TradeAnswersHandler& answers) {
        // Calling an empty std::function would throw, so a caller that wants no answers ends here.
        if (!answers) {
            return;
        }
        // The refusals are delivered on the calling thread before the command returns: three
        // orders give three calls, an empty list none.
        for (const T& operation : operations) {
            answers(idOf(operation), TradeAnswer::refused(localized("alert.trading.notSent")));
        }
    }
    // These overloads let the unsent template serve both kinds; a further type needs its own
    // overload.
    static std::int64_t idOf(const Position& position) { return position.positionID; }
    static std::int64_t idOf(const Order& order) { return order.orderID; }
    template <typename T>
    static void stamp(std::vector<T>& operations, KXPanelId panel) {
        for (T& operation : operations) {
            operation.clientPanelID = panel;
        }
    }
    // Null when no source is set, when the source gives null, or when its object is not a
    // PositionBox, so callers must test the result.
    std::shared_ptr<PositionBox> positionBox() const {
        const std::shared_ptr<IPositionActions> actions =
            executor_->targets().positionBox ? executor_->targets().positionBox() : nullptr;
        return std::dynamic_pointer_cast<PositionBox>(actions);
    }
    std::shared_ptr<OrderBox> orderBox() const {
        const MarketOperationExecutor::Targets targets = executor_->targets();
        return targets.orderBox ? targets.orderBox() : nullptr;
    }

    // Dereferenced unchecked throughout the class; overExecutor keeps this valid by making no
    // commands object for a null executor.
    std::shared_ptr<MarketOperationExecutor> executor_;
    SessionLookups lookups_;
};

} // namespace

std::shared_ptr<PanelOrderCommands>
PanelOrderCommands::overExecutor(std::shared_ptr<MarketOperationExecutor> executor, SessionLookups lookups) {
    // Callers get null instead of an object here, and must be ready to have no commands at all.
    if (!executor) {
        return nullptr;
    }
    return std::make_shared<ExecutorPanelOrderCommands>(std::move(executor), std::move(lookups));
}

} // namespace quantelo
