/*
 * Turns server reports on orders and trades into shared constant records in the cache, and turns
 * actions on orders into server requests. A report is checked, applied to a private copy, stored
 * under its id and then announced by notification; this copy, change and store is not one locked
 * step, so the report methods keep to one queue. An action is checked first, noted in the event
 * log and sent, and its outcome comes back through the answer handler. The group cancels are one
 * walk over a snapshot of the orders with different filters.
 */
#include "stores/OrderBox.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/MarketOperationMessages.h"
#include "platform/NotificationPosting.h"
#include "services/EventItem.h"
#include "session/requests/ServerRequests.h"
#include "stores/AccountBox.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/PositionBox.h"
#include "trading/OperationAssets.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace quantelo {

namespace {

using OrderPtr = std::shared_ptr<const Order>;

// Ten decimals cut off the noise of binary fractions before a value enters a record:
// 0.30000000000000004 becomes 0.3.
Decimal boxRounded(double value) {
    return Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

// The order may be null, as when a removal found nothing under the id; the notification then goes
// out without an object, so listeners have to cope with both forms.
void post(const std::shared_ptr<NotificationCenter>& center, const std::string& name, OrderPtr order) {
    if (order) {
        postNotificationWithObject(center, name, std::move(order));
    } else {
        postNotification(center, name);
    }
}

// Decides which live reports get an event-log entry. A report without an execution type gets none,
// and neither does a status outside the list, such as removed.
bool isLiveExecution(std::optional<OrderStatus> type) {
    if (!type) {
        return false;
    }
    switch (*type) {
    case OrderStatus::new_:
    case OrderStatus::accepted:
    case OrderStatus::replaced:
    case OrderStatus::partFilled:
    case OrderStatus::filled:
    case OrderStatus::cancelled:
    case OrderStatus::refused:
    case OrderStatus::restated:
    case OrderStatus::activated: return true;
    default: return false;
    }
}

// These three kinds share the stop-loss slot of a position; see linkClosingOrderToPosition.
bool isStopKind(OrderType type) {
    return type == OrderType::stop || type == OrderType::trailingStop || type == OrderType::stopLimit;
}

// Asks the dictionary on each call and works on the cache it is given, without touching the
// queue-bound Lookups that cachedSymbol uses. Null stands for a missing id as well as for an
// unknown symbol.
std::shared_ptr<const SymbolInfo> symbolOf(const DataCache& cache, const std::optional<SymbolID>& id) {
    if (!id) {
        return nullptr;
    }
    return cache.symbolsDictionary.get()->valueForKey(*id).value_or(nullptr);
}

std::int64_t millisSince1970(const Date& date) { return millisecondsSince1970(date); }

} // namespace

// One mutex guards both maps. It sits behind a pointer, so moving the box does not move the mutex.
struct OrderBox::WaitingMaps {
    mutable Mutex mutex;
    WaitingOrders stopLoss GUARDED_BY(mutex);
    WaitingOrders takeProfit GUARDED_BY(mutex);
};

// The valuation asks for the order count of every account on every pass: one
// walk over the orders per change of the orders, not one per account.
struct OrderBox::OrdersByAccount {
    mutable Mutex mutex;
    // Empty until the first call, and an empty optional differs from every version number, so the
    // first call always builds the index.
    std::optional<std::uint64_t> version GUARDED_BY(mutex);
    std::unordered_map<std::int64_t, std::vector<std::shared_ptr<const Order>>> orders GUARDED_BY(mutex);
};

// The account and the symbol named last, kept while the dictionaries they
// came from are unchanged (their versions, read without a lock): a burst of
// messages on one account and instrument takes no lock for them. Trade queue
// only. The symbols dictionary is held weakly, so that a replaced one is not
// kept alive.
struct OrderBox::Lookups {
    // Tells "nothing looked up yet" apart from a real lookup, since 0 could be a genuine id or
    // version. A null account with this flag set means the id was looked up and not found.
    bool hasAccount = false;
    std::uint64_t accountsVersion = 0;
    std::int64_t accountID = 0;
    std::shared_ptr<const Account> account;

    std::weak_ptr<DataCache::SymbolDictionary> symbols;
    // Two versions are needed for symbols: this one changes when another dictionary is put in
    // place, symbolsVersion when the content of the current dictionary changes.
    std::uint64_t symbolsValueVersion = 0;
    bool hasSymbol = false;
    std::uint64_t symbolsVersion = 0;
    SymbolID symbolID;
    std::shared_ptr<const SymbolInfo> symbol;
};

// The trading context is never left null, because the actions dereference it without a check. The
// setup cache gets no such substitute: the report methods use it directly, so the caller has to
// supply it.
OrderBox::OrderBox(Dependencies dependencies)
    : deps_(std::move(dependencies)), waiting_(std::make_unique<WaitingMaps>()),
      byAccount_(std::make_unique<OrdersByAccount>()), lookups_(std::make_unique<Lookups>()) {
    if (!deps_.trading) {
        deps_.trading = TradingContext::none();
    }
}

// Defined here, where the nested structs are complete types, because destroying or moving their
// owning pointers needs that. A moved-from box has given its structs away and can only be assigned
// to or destroyed.
OrderBox::~OrderBox() = default;
OrderBox::OrderBox(OrderBox&&) noexcept = default;
OrderBox& OrderBox::operator=(OrderBox&&) noexcept = default;

// The source is asked on each call, so an action works with the cache of that moment; the setup
// cache steps in when there is no source or it answers null. Reports do not come through here but
// write to the setup cache directly.
std::shared_ptr<DataCache> OrderBox::dataCache() const {
    if (deps_.dataCache) {
        if (auto cache = deps_.dataCache()) {
            return cache;
        }
    }
    return deps_.setupCache;
}

// Null means that there is no connection to send on. Each caller tests for it and does not keep
// the pointer beyond its own call.
std::shared_ptr<ServerRequests> OrderBox::server() const { return deps_.server ? deps_.server() : nullptr; }

// Answers a reference to the remembered slot, which the next lookup of another account overwrites:
// copy the pointer to keep it. A miss is remembered too. For example, ten reports on account 7
// cost one dictionary lookup as long as no account is written in between; any write changes the
// version and forces a new one.
const std::shared_ptr<const Account>& OrderBox::cachedAccount(std::int64_t accountID) const {
    Lookups& last = *lookups_;
    const auto& accounts = deps_.setupCache->accountsDictionary;
    // Read before the value: a write in between makes the next call look again.
    const std::uint64_t version = accounts.version();
    if (!last.hasAccount || last.accountsVersion != version || last.accountID != accountID) {
        last.account = accounts.valueForKey(accountID).value_or(nullptr);
        last.accountID = accountID;
        last.accountsVersion = version;
        last.hasAccount = true;
    }
    return last.account;
}

const std::shared_ptr<const SymbolInfo>&
OrderBox::cachedSymbol(const std::optional<SymbolID>& symbolID) const {
    // The method answers a reference, so the null answer needs an object that outlives the call.
    static const std::shared_ptr<const SymbolInfo> none;
    if (!symbolID) {
        return none;
    }
    Lookups& last = *lookups_;
    const auto& value = deps_.setupCache->symbolsDictionary;
    const std::uint64_t valueVersion = value.version();
    // The lock fails once a replaced dictionary has been released by its last owner. The
    // dictionary is then fetched again, even if the version looks unchanged.
    auto symbols = last.symbols.lock();
    if (!symbols || last.symbolsValueVersion != valueVersion) {
        symbols = value.get();
        last.symbols = symbols;
        last.symbolsValueVersion = valueVersion;
        // The remembered symbol belongs to the old dictionary. The new one may carry the same
        // content version by chance, so comparing versions alone would not reveal the change.
        last.hasSymbol = false;
    }
    if (!symbols) {
        return none;
    }
    const std::uint64_t version = symbols->version();
    if (!last.hasSymbol || last.symbolsVersion != version || last.symbolID != *symbolID) {
        last.symbol = symbols->valueForKey(*symbolID).value_or(nullptr);
        last.symbolID = *symbolID;
        last.symbolsVersion = version;
        last.hasSymbol = true;
    }
    return last.symbol;
}

// --- Order messages ---

void OrderBox::applyOrderMessage(const std::shared_ptr<const OrderMessage>& message, bool live) {
    // The remembered lookups have no lock, and the copy, change and store of an order would lose
    // updates if two threads did it for the same id.
    queueChecker_.check();
    DataCache& cache = *deps_.setupCache;
    const std::int64_t orderID = message->orderId;
    // A price that is no number would enter the order as it stands: the
    // report is not read, and the order keeps what it had.
    const auto finite = [](const std::optional<double>& value) { return !value || std::isfinite(*value); };
    if (!finite(message->price) || !finite(message->stopPrice) || !finite(message->trailingOffset)) {
        if (deps_.reportError) {
            deps_.reportError("Order report dropped: a price is not a number (order " +
                              std::to_string(orderID) + ")");
        }
        return;
    }
    const auto found = cache.ordersDictionary.valueForKey(orderID);
    // An entry that holds a null pointer counts as absent, so the report is then treated as one
    // for a new order.
    const bool existed = found.has_value() && *found;

    std::shared_ptr<Order> order;
    Decimal previousAmount;
    if (existed) {
        // Taken before the update overwrites it, so that the event log can set the old amount
        // against the new one. For a new order the default value stays.
        previousAmount = (*found)->amount();
        // Others may hold the stored record, so it is never changed in place: the report goes into
        // a copy that replaces it.
        order = std::make_shared<Order>(**found);
        updateOrder(*order, *message);
    } else {
        // A first report needs an instrument that is known here. Without one the order is not
        // created, and nobody is notified.
        if (!message->symbolId) {
            return;
        }
        const auto symbol = cachedSymbol(message->symbolId);
        if (!symbol) {
            return;
        }
        order = std::make_shared<Order>();
        order->setSymbol(symbol);
        updateOrder(*order, *message);
        // A new order whose account is unknown is dropped before it reaches the dictionary, so no
        // trace of it remains.
        if (!order->account) {
            return;
        }
    }
    // From here on the order is the published record: the dictionary and the
    // notifications share it without further copies of the pointer.
    OrderPtr published = std::move(order);
    const Order& applied = *published;
    // Stored even when the status is about to end the order: the removal below then takes out the
    // updated record, and that is what the removed or filled notification carries.
    cache.ordersDictionary.setValue(published, orderID);
    bool isNew = !existed;
    // This queue is the only writer: whether the order stays cached is known
    // here without asking the dictionary again.
    bool stillCached = true;

    if (live && deps_.eventLog && isLiveExecution(applied.executionType)) {
        deps_.eventLog->addOrderEvent(applied, previousAmount);
    }

    if (message->status) {
        const OrderStatus status = *message->status;
        // A refusal leaves the method here, so a refused order is neither announced as added nor
        // linked to a position.
        if (status == OrderStatus::refused) {
            const auto removed = cache.ordersDictionary.removeValue(orderID);
            post(deps_.notifications, StoreNotification::orderRemoved(), removed.value_or(nullptr));
            // A refused order stops following quotes like any order that leaves.
            if (deps_.quoteListeners && applied.symbolID) {
                deps_.quoteListeners->unregisterOrder(orderID, *applied.symbolID);
            }
            // The pointer is given away last. The dictionary no longer holds this record and
            // applied refers into it, so nothing after this may read applied.
            post(deps_.notifications, StoreNotification::orderChange(), std::move(published));
            return;
        }
        if (status == OrderStatus::cancelled || status == OrderStatus::removed) {
            const auto removed = cache.ordersDictionary.removeValue(orderID);
            post(deps_.notifications, StoreNotification::orderRemoved(), removed.value_or(nullptr));
            // An order whose very first report already ends it must not be announced as added or
            // registered for quotes.
            isNew = false;
            stillCached = false;
        }
        if (status == OrderStatus::filled) {
            const auto removed = cache.ordersDictionary.removeValue(orderID);
            post(deps_.notifications, StoreNotification::orderFilled(), removed.value_or(nullptr));
            isNew = false;
            stillCached = false;
        }
        // The sound goes with live reports only; orders that arrive while the state is being
        // loaded stay silent.
        if (status == OrderStatus::new_ && live) {
            postNotification(deps_.notifications, StoreNotification::soundOrder());
        }
    }
    // Runs for ended orders too, after their removal from the dictionary, because a filled or
    // cancelled closing order has to be cleared from its position.
    if (!applied.isOpen) {
        linkClosingOrderToPosition(applied);
    }
    // A later report may leave out the instrument id, and the order's own id then serves. The copy
    // also stays valid once the record has been given away.
    const std::optional<SymbolID> symbolID = message->symbolId ? message->symbolId : applied.symbolID;
    if (isNew) {
        post(deps_.notifications, StoreNotification::orderAdd(), published);
        if (deps_.quoteListeners && symbolID) {
            deps_.quoteListeners->registerOrder(orderID, *symbolID);
        }
    }
    if (!stillCached && deps_.quoteListeners && symbolID) {
        deps_.quoteListeners->unregisterOrder(orderID, *symbolID);
    }
    post(deps_.notifications, StoreNotification::orderChange(), std::move(published));
}

void OrderBox::updateOrder(Order& order, const OrderMessage& message) const {
    queueChecker_.check();
    // A report without an account id leaves the order's account as it is.
    if (message.accountId) {
        // Most reports name the account the order has: no reference counts
        // to move then.
        const auto& account = cachedAccount(*message.accountId);
        if (account != order.account) {
            order.account = account;
        }
    }
    // The notification gets its own copy because the caller still holds this order as a changeable
    // object; applyOperationUpdate, for one, may set its amount afterwards. It is also posted
    // before the caller has stored the order.
    if (order.update(message, cachedSymbol(message.symbolId))) {
        postNotificationWithObject(deps_.notifications, StoreNotification::orderActivated(),
                                   std::make_shared<const Order>(order));
    }
}

void OrderBox::linkClosingOrderToPosition(const Order& order) const {
    // Ids start at 1; anything lower means that the order belongs to no position.
    if (order.positionID < 1) {
        return;
    }
    DataCache& cache = *deps_.setupCache;
    const auto found = cache.positionsDictionary.valueForKey(order.positionID);
    if (!found || !*found) {
        return;
    }
    auto position = std::make_shared<Position>(**found);
    const bool done = order.status == OrderStatus::filled || order.status == OrderStatus::cancelled ||
                      order.status == OrderStatus::removed || order.status == OrderStatus::none;
    // A limit order that closes a position is its take-profit, a stop kind its stop-loss. For
    // example, working limit order 50 on position 7 sets takeProfitOrderID to 50, and once it is
    // filled the id goes back to -1. Other types, such as market, change neither slot, though the
    // position is still published again.
    if (order.orderType == OrderType::limit) {
        if (done) {
            position->setTakeProfitOrder(std::nullopt);
            position->takeProfitOrderID = -1;
        } else {
            position->setTakeProfitOrder(order);
            position->takeProfitOrderID = order.orderID;
        }
    } else if (isStopKind(order.orderType)) {
        if (done) {
            position->setStopLossOrder(std::nullopt);
            position->stopLossOrderID = -1;
        } else {
            position->setStopLossOrder(order);
            position->stopLossOrderID = order.orderID;
        }
    }
    std::shared_ptr<const Position> published = position;
    // Both dictionaries, like the position store: each store starts from the
    // record published last.
    PositionBox::publish(cache, published);
    postNotificationWithObject(deps_.notifications, StoreNotification::positionChange(), published);
}

// Answers a copy of one account's list, so the caller walks it without holding the lock. With
// orders A and B on account 1 and C on account 2, the index holds two lists, and both accounts are
// served from the same walk until the orders change.
std::vector<std::shared_ptr<const Order>> OrderBox::cachedOrdersOf(std::int64_t accountID) const {
    const auto& orders = deps_.setupCache->ordersDictionary;
    MutexLock lock(byAccount_->mutex);
    // Read before the values: a write in between leaves the index marked
    // older than it is, so the next call makes it again.
    const std::uint64_t version = orders.version();
    if (byAccount_->version != version) {
        byAccount_->orders.clear();
        for (auto& order : orders.allValues()) {
            if (order) {
                byAccount_->orders[order->accountID].push_back(std::move(order));
            }
        }
        byAccount_->version = version;
    }
    const auto found = byAccount_->orders.find(accountID);
    return found == byAccount_->orders.end() ? std::vector<std::shared_ptr<const Order>>{} : found->second;
}

// Orders whose symbol is unknown are not counted. Only for a multi-asset account does the asset
// matter: a buy counts for the quote asset and a sell for the base asset, so a buy of EUR/USD
// counts for USD and a sell for EUR. For other account types assetID is ignored and every order
// with a known symbol counts.
int OrderBox::countOrdersForAsset(std::int64_t accountID, std::int64_t assetID,
                                  AccountType accountType) const {
    const DataCache& cache = *deps_.setupCache;
    const auto symbols = cache.symbolsDictionary.get();
    int count = 0;
    for (const auto& order : cachedOrdersOf(accountID)) {
        if (!order || order->accountID != accountID || !order->symbolID || !symbols) {
            continue;
        }
        const auto symbol = symbols->valueForKey(*order->symbolID).value_or(nullptr);
        if (!symbol) {
            continue;
        }
        if (accountType == AccountType::multiAsset) {
            const auto& instrument = symbol->instrument();
            if (!instrument) {
                continue;
            }
            const auto asset = order->operationType == MarketOperationType::buy
                                   ? OperationAssets::quoteAsset(cache, *instrument)
                                   : OperationAssets::baseAsset(cache, *instrument);
            if (!asset || asset->assetID != assetID) {
                continue;
            }
        }
        ++count;
    }
    return count;
}

// A copy, taken under the lock: changing it does not change the map kept here.
OrderBox::WaitingOrders OrderBox::SLWaitingOrders() const {
    MutexLock lock(waiting_->mutex);
    return waiting_->stopLoss;
}

// Replaces the whole map. A change made by another thread between reading a copy and setting it
// back would be lost; modifySLWaitingOrders avoids that.
void OrderBox::setSLWaitingOrders(WaitingOrders orders) {
    MutexLock lock(waiting_->mutex);
    waiting_->stopLoss = std::move(orders);
}

// Reads and changes the map as one step under the lock. The callback must not be empty, and it
// should be short, since the same mutex guards the take-profit map and callers of either wait
// meanwhile.
void OrderBox::modifySLWaitingOrders(const std::function<void(WaitingOrders&)>& change) {
    MutexLock lock(waiting_->mutex);
    change(waiting_->stopLoss);
}

// Follows the same rules as the stop-loss map above, under the same mutex.
OrderBox::WaitingOrders OrderBox::TPWaitingOrders() const {
    MutexLock lock(waiting_->mutex);
    return waiting_->takeProfit;
}

void OrderBox::setTPWaitingOrders(WaitingOrders orders) {
    MutexLock lock(waiting_->mutex);
    waiting_->takeProfit = std::move(orders);
}

void OrderBox::modifyTPWaitingOrders(const std::function<void(WaitingOrders&)>& change) {
    MutexLock lock(waiting_->mutex);
    change(waiting_->takeProfit);
}

void OrderBox::applyOperationUpdate(const std::shared_ptr<const OrderMessage>& message) {
    queueChecker_.check();
    // The execution type decides what happens to the record, so a report without one has nothing
    // to say here.
    if (!message->executionType) {
        return;
    }
    const OrderStatus type = *message->executionType;
    const bool store = type == OrderStatus::new_ || type == OrderStatus::replaced ||
                       type == OrderStatus::partFilled || type == OrderStatus::filled ||
                       type == OrderStatus::cancelled || type == OrderStatus::restated ||
                       type == OrderStatus::activated;
    // These two are announced but leave the operations dictionary untouched, as they move no
    // operation forward.
    const bool keepAside = type == OrderStatus::accepted || type == OrderStatus::refused;
    const bool remove = type == OrderStatus::removed;
    if (!store && !keepAside && !remove) {
        return;
    }
    DataCache& cache = *deps_.setupCache;
    // Starts from an empty order each time: the operation shows what this one report says and is
    // not merged with an earlier record of the same id.
    auto record = std::make_shared<Order>();
    updateOrder(*record, *message);
    if (message->status &&
        (*message->status == OrderStatus::filled || *message->status == OrderStatus::partFilled)) {
        // A fill shows the amount of this execution rather than the running total. With a last
        // amount of 2 and a filled amount of 5, the operation shows 2; the 5 is used when the last
        // amount is absent or NaN.
        if (message->lastAmount && !std::isnan(*message->lastAmount)) {
            record->setAmount(boxRounded(*message->lastAmount));
        } else if (message->filledAmount) {
            record->setAmount(boxRounded(*message->filledAmount));
        }
        record->fillBoughtSold();
    }
    if (store) {
        // Only a record that is to be stored needs a known instrument. Without one it is neither
        // stored nor announced.
        if (!symbolOf(cache, message->symbolId)) {
            return;
        }
        cache.operationsDictionary.setValue(record, message->orderId);
    } else if (remove) {
        cache.operationsDictionary.removeValue(message->orderId);
    }
    postNotificationWithObject(deps_.notifications, StoreNotification::operationChange(), OrderPtr(record));
}

namespace {

// The balance takes part in a trade of the product type.
bool tradingModeMatches(AssetTradingMode mode, const std::optional<ProductType>& productType) {
    // A trade that names no product type matches no balance, not even one open to all modes.
    if (!productType) {
        return false;
    }
    switch (mode) {
    case AssetTradingMode::general: return *productType == ProductType::general;
    case AssetTradingMode::delivery: return *productType == ProductType::delivery;
    case AssetTradingMode::all:
        return *productType == ProductType::general || *productType == ProductType::delivery;
    }
    return false;
}

// Adds the traded quantity to the account's balance of the symbol's asset and
// publishes the account; nothing without a matching balance. A trade whose
// quantity or lot size is not a number moves nothing: answers the reason.
std::optional<std::string> moveTradedQuantity(DataCache& cache, const Account& account,
                                              const SymbolInfo& symbol, const Trade& trade,
                                              const std::optional<ProductType>& productType) {
    // An account without a fitting balance is an ordinary case and gives no reason; a returned
    // text means that the quantity should have moved but could not be worked out.
    const auto found = account.assetBalances.find(symbol.baseAssetName());
    if (found == account.assetBalances.end() || !found->second ||
        !tradingModeMatches(found->second->tradingMode, productType)) {
        return std::nullopt;
    }
    if (trade.amount().isNaN()) {
        return "no quantity";
    }
    if (!symbol.lotSize() || symbol.lotSize()->isNaN()) {
        return "no lot size";
    }
    // The amount is in lots and the balance in units: 2 lots of size 100 add 200 for a buy and
    // take off 200 for a sell.
    const double quantity = trade.amount().multiplying(*symbol.lotSize()).doubleValue();
    // The balance and the account are both copied, because the published ones are shared with
    // readers. The copied account still points at the old balances until the entry is replaced
    // below.
    auto balance = std::make_shared<AssetBalance>(*found->second);
    balance->todayTradedQty += trade.isBuy() ? quantity : -quantity;
    auto changed = std::make_shared<Account>(account);
    changed->assetBalances[found->first] = std::move(balance);
    // Done while the changed account is still private to this call; after publishing, others may
    // be reading it.
    Account::adoptAssetBalances(changed);
    AccountBox::publish(cache, changed);
    return std::nullopt;
}

} // namespace

// Only reports the reason; the caller has to return by itself.
void OrderBox::dropTrade(const std::string& reason) const {
    if (deps_.reportError) {
        deps_.reportError("Trade message dropped: " + reason);
    }
}

void OrderBox::applyTradeMessage(const std::shared_ptr<const TradeMessage>& message) {
    queueChecker_.check();
    DataCache& cache = *deps_.setupCache;
    // The instrument, the account and both lookups are settled before the record is built, so a
    // dropped trade leaves nothing in the cache and sends no notification.
    if (!message->symbolId) {
        dropTrade("no instrument id (trade " + std::to_string(message->tradeId) + ")");
        return;
    }
    if (!message->accountId) {
        dropTrade("no account (trade " + std::to_string(message->tradeId) + ")");
        return;
    }
    const auto account = cache.accountsDictionary.valueForKey(*message->accountId).value_or(nullptr);
    if (!account) {
        dropTrade("unknown account " + std::to_string(*message->accountId) + " (trade " +
                  std::to_string(message->tradeId) + ")");
        return;
    }
    const auto symbol = symbolOf(cache, message->symbolId);
    if (!symbol) {
        dropTrade("unknown instrument (trade " + std::to_string(message->tradeId) + ")");
        return;
    }

    auto trade = std::make_shared<Trade>();
    // The commission has to be set before the profit further down, since the net figure is
    // computed from it. Fields that are absent from the message keep the defaults of Trade.
    if (message->commission) {
        trade->commission = *message->commission;
    }
    const auto routes = cache.routesDictionary.get();
    const auto route = routes.find(message->symbolId->routeID());
    // An unknown route still gives a displayable trade, with a dash for the exchange.
    trade->exchange = route != routes.end() && route->second ? route->second->name : "-";
    if (message->price) {
        trade->setPrice(boxRounded(*message->price));
    }
    if (message->amount) {
        trade->setAmount(boxRounded(*message->amount));
    }
    trade->setSymbol(symbol);
    trade->symbolID = message->symbolId;
    trade->tradeID = message->tradeId;
    if (message->extId) {
        trade->extID = *message->extId;
    }
    trade->orderID = message->orderId;
    if (message->extOrderId) {
        trade->setExtOrderID(message->extOrderId);
    }
    trade->accountID = *message->accountId;
    trade->account = account;
    if (message->exposure) {
        trade->exposure = *message->exposure;
    }
    if (message->grossPl) {
        trade->grossPnL = *message->grossPl;
        // Commission enters the sum with its own sign: gross 50 and commission -3 give net 47.
        trade->netPnL = trade->commission + *message->grossPl;
    }
    if (message->orderType) {
        trade->orderType = *message->orderType;
    }
    if (message->createdDate) {
        trade->createdDate = dateFromMilliseconds(*message->createdDate);
    }
    if (message->crossPrice) {
        trade->crossPrice = *message->crossPrice;
    }
    if (message->rebates) {
        trade->rebates = *message->rebates;
    }
    if (message->isBuy) {
        trade->operationType = *message->isBuy ? MarketOperationType::buy : MarketOperationType::sell;
    }
    if (message->productType) {
        trade->productType = *message->productType;
    }
    if (message->leverageShort) {
        trade->leverageShort = message->leverageShort;
    }
    if (const auto& instrument = symbol->instrument()) {
        // Volume is price times amount times point cost: 100 × 2 × 50 gives 10000. It needs the
        // price, the amount and the symbol set above.
        trade->tradeVolume =
            trade->price().multiplying(trade->amount()).multiplying(symbol->pointCostDecimal());
        const auto assetAccount = account->accountType == AccountType::multiAsset
                                      ? account->assetAccountByAssetName(instrument->exp2)
                                      : account->currentAsset;
        // With a typed asset account, the exposure from the message is replaced by the volume at
        // the cross rate: 10000 at a rate of 1.1 gives 11000. Without one, the value from the
        // message stays.
        if (assetAccount && assetAccount->assetType) {
            trade->exposure = deps_.trading->crossRate(instrument->exp2, assetAccount->assetType->name) *
                              trade->tradeVolume.doubleValue();
        }
    }
    trade->fillBoughtSold();

    // Has to be read before the trade is stored, or every trade would look like a repeat.
    const auto previous = cache.tradesDictionary.valueForKey(trade->tradeID);
    const bool repeated = previous.has_value() && *previous;
    std::shared_ptr<const Trade> published = trade;
    cache.tradesDictionary.setValue(published, trade->tradeID);

    // A repeated trade id replaces the trade but neither moves the quantity
    // again nor is announced twice; a trade without a side moves nothing.
    if (repeated) {
        return;
    }
    // Until loading has finished, trades are stored and announced but do not move the balance. A
    // missing callback counts as not finished.
    const bool finished = deps_.finishLoading && deps_.finishLoading();
    if (finished && message->isBuy) {
        // A reason from here does not undo anything: the trade stays in the cache and is still
        // announced.
        if (const auto unmoved = moveTradedQuantity(cache, *account, *symbol, *trade, message->productType);
            unmoved && deps_.reportError) {
            deps_.reportError("Trade " + std::to_string(trade->tradeID) +
                              " kept without moving the traded quantity: " + *unmoved);
        }
    }
    postNotificationWithObject(deps_.notifications, StoreNotification::addTrade(), published);
}

// --- Actions ---

namespace {

bool finitePrice(const Decimal& value) { return !value.isNaN() && std::isfinite(value.doubleValue()); }

} // namespace

// The order type decides which price is tested. An optional price that is absent passes, one that
// is NaN or infinite does not: a stop-limit at 101.5 without a second price passes, and with a NaN
// second price it is refused. Market orders fall under the default case and need a finite price
// too, but have their own text.
std::optional<std::string> OrderBox::nonFinitePriceRefusal(const Order& order) {
    bool priced = true;
    switch (order.orderType) {
    case OrderType::OCO: priced = !order.price2() || finitePrice(*order.price2()); break;
    case OrderType::trailingStop: priced = !order.trailingOffset || finitePrice(*order.trailingOffset); break;
    case OrderType::stopLimit:
    case OrderType::stopLimitInsteadStop:
        priced = finitePrice(order.price()) && (!order.price2() || finitePrice(*order.price2()));
        break;
    default: priced = finitePrice(order.price()); break;
    }
    if (priced) {
        return std::nullopt;
    }
    return localized(order.orderType == OrderType::market ? "alert.noMarketPrice" : "alert.order.noPrice");
}

// Takes the order by value because the creation date is set on it before it is remembered.
void OrderBox::placeOrder(Order order, TradeAnswerHandler answer) {
    if (auto refusal = nonFinitePriceRefusal(order)) {
        if (deps_.eventLog) {
            // The log is served first, since the next step moves the text out of the refusal.
            deps_.eventLog->addErrorEvent(*refusal);
        }
        answerNow(answer, TradeAnswer::refused(std::move(*refusal)));
        return;
    }
    if (deps_.eventLog) {
        // Written before the request goes out, so the request entry comes ahead of anything the
        // reply adds.
        deps_.eventLog->addOrderRequestEvent(order, IOrderEventLog::kPlace);
    }
    if (const auto requests = server()) {
        requests->placeOrder(order, answeringCompletion(std::move(answer)));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    // isRepeatOfLastSentOrder measures its time window from this date, so it is taken now instead
    // of trusting the date the caller filled in.
    order.createdDate = dateNow();
    if (const auto cache = dataCache()) {
        cache->lastSentOrder.set(std::make_shared<const Order>(std::move(order)));
    }
}

std::function<void(const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error)>
OrderBox::tellingCompletion(TradeAnswerHandler answer) const {
    // Captures the log and the handler but not the box, so a reply may arrive after the box has
    // gone.
    return [log = deps_.eventLog, answer = std::move(answer)](const std::shared_ptr<Message>& reply,
                                                              const std::optional<RequestError>& error) {
        const TradeAnswer told = TradeAnswer::ofReply(reply, error);
        // A rejection is written to the log only if the log has not told it already; otherwise the
        // user would read it twice. Other errors go to the handler alone, and the handler hears
        // the result in each case.
        if (error && error->kind == RequestError::Kind::rejected && !told.toldByEventLog && log) {
            log->addErrorEvent(told.text);
        }
        answerNow(answer, told);
    };
}

void OrderBox::replaceOrder(const Order& order, TradeAnswerHandler answer) {
    if (deps_.eventLog) {
        deps_.eventLog->addOrderRequestEvent(order, IOrderEventLog::kModify);
    }
    const auto cache = dataCache();
    // The request needs both the wanted order and the one now working, and the working one is
    // taken from the cache instead of the caller, whose copy may be outdated.
    const auto stored =
        cache ? cache->ordersDictionary.valueForKey(order.orderID).value_or(nullptr) : nullptr;
    if (!stored) {
        postNotificationWithObject(deps_.notifications, StoreNotification::orderActionInnerRefuse(),
                                   std::make_shared<const Order>(order));
        answerNow(answer, TradeAnswer::refused(localized("alert.order.notWorking")));
        return;
    }
    if (const auto requests = server()) {
        requests->replaceOrder(order, *stored, tellingCompletion(std::move(answer)));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
}

std::optional<std::string> OrderBox::notWorkingRefusal(const Order& order) const {
    const auto cache = dataCache();
    // Without a cache there is nothing to judge by, so the order is not refused here.
    if (!cache || cache->ordersDictionary.valueForKey(order.orderID).value_or(nullptr)) {
        return std::nullopt;
    }
    return localized("alert.order.notWorking");
}

// The returned text serves callers without a handler, which hears the same refusal. An empty
// result means that the checks were passed, not that the request went out: a missing connection is
// told to the handler only.
std::optional<std::string> OrderBox::executeAtMarket(const Order& order, TradeAnswerHandler answer) {
    if (auto refusal = notWorkingRefusal(order)) {
        answerNow(answer, TradeAnswer::refused(*refusal));
        return refusal;
    }
    if (auto refusal = Validator::checkExecuteAtMarket(*deps_.trading, order, true)) {
        if (deps_.eventLog) {
            deps_.eventLog->addErrorEvent(*refusal);
        }
        answerNow(answer, TradeAnswer::refused(*refusal));
        return refusal;
    }
    // Execution at market is a replacement of the working order by a copy that differs in type,
    // which is why it is logged as a modification.
    Order copy = Order::initCopy(order);
    copy.orderType = OrderType::market;
    if (deps_.eventLog) {
        deps_.eventLog->addOrderRequestEvent(copy, IOrderEventLog::kModify);
    }
    if (const auto requests = server()) {
        requests->replaceOrder(copy, order, tellingCompletion(std::move(answer)));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    return std::nullopt;
}

std::optional<std::string> OrderBox::cancelOrder(const Order& order, TradeAnswerHandler answer) {
    // This refusal reaches the caller and the handler but not the event log, unlike the refusal of
    // the validator below.
    if (auto refusal = notWorkingRefusal(order)) {
        answerNow(answer, TradeAnswer::refused(*refusal));
        return refusal;
    }
    if (auto refusal = Validator::checkCancelOrder(*deps_.trading, order, true)) {
        if (deps_.eventLog) {
            deps_.eventLog->addErrorEvent(*refusal);
        }
        answerNow(answer, TradeAnswer::refused(*refusal));
        return refusal;
    }
    if (deps_.eventLog) {
        deps_.eventLog->addOrderRequestEvent(order, IOrderEventLog::kCancel);
    }
    if (const auto requests = server()) {
        requests->cancelOrder(order, tellingCompletion(std::move(answer)));
    } else {
        answerNow(answer, TradeAnswer::refused(localized("alert.trading.notSent")));
    }
    return std::nullopt;
}

void OrderBox::cancelOrderList(const std::vector<Order>& orders, const OrderFilter& filter,
                               TradeAnswersHandler answers) {
    // Ids of orders bound to one already handled. If 10 and 11 are bound to each other and 10
    // comes first, 11 is passed over: no request goes out for it and no answer is given under its
    // id.
    std::unordered_set<std::int64_t> skipped;
    const auto requests = server();
    // A copy for each order, because the filter may write to it; cancelWithFilter sets the panel
    // id this way.
    for (Order order : orders) {
        if (filter && !filter(order)) {
            continue;
        }
        if (skipped.count(order.orderID) != 0) {
            continue;
        }
        // Reached only by orders that passed the filter, so one the filter left out does not keep
        // its partner from being cancelled.
        if (order.boundToOrderID >= 1) {
            skipped.insert(order.boundToOrderID);
        }
        const std::int64_t id = order.orderID;
        if (auto refusal = notWorkingRefusal(order)) {
            if (answers) {
                answers(id, TradeAnswer::refused(std::move(*refusal)));
            }
            continue;
        }
        if (auto refusal = Validator::checkCancelOrder(*deps_.trading, order, true)) {
            if (deps_.eventLog) {
                deps_.eventLog->addErrorEvent(*refusal);
            }
            if (answers) {
                answers(id, TradeAnswer::refused(std::move(*refusal)));
            }
            continue;
        }
        if (deps_.eventLog) {
            deps_.eventLog->addOrderRequestEvent(order, IOrderEventLog::kCancel);
        }
        // Each cancel goes on its own account's trade connection; without one
        // nothing is sent.
        if (requests) {
            // Each request gets its own completion with a copy of the handler and the id, since
            // replies may come in any order and after this loop has ended.
            requests->cancelOrder(order, tellingCompletion([answers, id](const TradeAnswer& answer) {
                                      if (answers) {
                                          answers(id, answer);
                                      }
                                  }));
        } else if (answers) {
            answers(id, TradeAnswer::refused(localized("alert.trading.notSent")));
        }
    }
}

// Copies the orders so that the list stays the same while reports change the dictionary during the
// walk.
std::vector<Order> OrderBox::snapshotOfSetupOrders() const {
    std::vector<Order> orders;
    for (const auto& order : deps_.setupCache->ordersDictionary.allValues()) {
        if (order) {
            orders.push_back(*order);
        }
    }
    return orders;
}

void OrderBox::cancelMatchingOrders(const OrderFilter& filter, TradeAnswersHandler answers) {
    cancelOrderList(snapshotOfSetupOrders(), filter, std::move(answers));
}

// The matches function is called without a test, so it must not be empty. It sees the order as it
// was before the panel id is set.
void OrderBox::cancelWithFilter(std::optional<KXPanelId> panel, std::function<bool(const Order&)> matches) {
    // The panel id marks only the orders the filter cancels.
    cancelMatchingOrders([panel, matches = std::move(matches)](Order& order) {
        if (!matches(order)) {
            return false;
        }
        if (panel) {
            order.clientPanelID = *panel;
        }
        return true;
    });
}

void OrderBox::cancelBuyOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.operationType == MarketOperationType::buy; });
}
void OrderBox::cancelSellOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.operationType == MarketOperationType::sell; });
}
void OrderBox::cancelLimitOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.orderType == OrderType::limit; });
}
// Matches plain stop orders only; trailing stops and stop-limits are not selected, unlike in
// isStopKind.
void OrderBox::cancelStopOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.orderType == OrderType::stop; });
}
void OrderBox::cancelDayOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.validity == OrderValidity::day; });
}
void OrderBox::cancelGTCOrders(std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [](const Order& o) { return o.validity == OrderValidity::gtc; });
}
// Compares the exact id, where the searches further down accept any id of the same tradable. An
// order without an id does not match.
void OrderBox::cancelInstrumentOrders(const SymbolID& symbolID, std::optional<KXPanelId> panel) {
    cancelWithFilter(panel, [symbolID](const Order& o) { return o.symbolID && *o.symbolID == symbolID; });
}

void OrderBox::executeAtMarketMatching(const OrderFilter& filter) {
    executeAtMarketList(snapshotOfSetupOrders(), filter);
}

void OrderBox::executeAtMarketList(const std::vector<Order>& orders, const OrderFilter& filter) {
    for (Order order : orders) {
        if (filter && !filter(order)) {
            continue;
        }
        // A refused order does not stop the walk. Its refusal is not collected here, and with no
        // handler passed only a validator refusal shows up, in the event log.
        executeAtMarket(order);
    }
}

// Asks the validator without sending anything; showError decides whether a refusal is also written
// to the event log.
bool OrderBox::canModifyOrder(const Order& order, bool showError) {
    const auto refusal = Validator::checkModifyOrder(*deps_.trading, order, true);
    if (refusal && showError && deps_.eventLog) {
        deps_.eventLog->addErrorEvent(*refusal);
    }
    return !refusal;
}

bool OrderBox::isRepeatOfLastSentOrder(std::int64_t seconds, const Order& order) const {
    const auto cache = dataCache();
    const auto last = cache ? cache->lastSentOrder.get() : nullptr;
    if (!last) {
        return false;
    }
    const std::int64_t now = millisSince1970(dateNow());
    const std::int64_t sent = millisSince1970(last->createdDate);
    // The window is open at its end: with 3 seconds, an order sent 2999 ms ago is compared and one
    // sent 3000 ms ago is not. Within the window only a similar order counts as a repeat.
    if (now - sent < seconds * 1000) {
        return order.isSimilar(*last);
    }
    return false;
}

std::vector<std::shared_ptr<const EventItem>> OrderBox::blankCreateEvents() const {
    EventItem::Fields fields;
    fields.eventType = EventType::create;
    fields.date = dateNow();
    return {std::make_shared<const EventItem>(std::move(fields))};
}

void OrderBox::checkMargin(
    const Order& order,
    std::function<void(const std::shared_ptr<CheckMarginResponse>& response)> completion) {
    // Without a connection the completion is dropped without being run, so a caller must not
    // depend on it to go on.
    if (const auto requests = server()) {
        requests->checkMarginRequest(order, std::move(completion));
    }
}

// Counts in ticks and converts back, so the result lies on the instrument's price grid. With a
// constant tick of 0.25, price 100 is tick 400, and an offset of 4 gives 101 for a buy and 99 for
// a sell; a negative offset goes the other way.
Decimal OrderBox::priceFromTickOffset(const Decimal& price, const Decimal& offset, MarketOperationType side,
                                      const SymbolInfo& symbol) {
    const Decimal ticks = symbol.ticksForDecimalPrice(price);
    return symbol.decimalPriceForTicks(side == MarketOperationType::buy ? ticks + offset : ticks - offset);
}

double OrderBox::priceValueFromTickOffset(MarketOperationType side, const SymbolInfo& symbol, double price,
                                          double offset) {
    const double ticks = symbol.ticksForPrice(price);
    // An undefined tick count or offset is answered with NaN and never reaches the conversion back
    // to a price; the caller has to test for it.
    if (std::isnan(ticks) || std::isnan(offset)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return symbol.priceForTicks(side == MarketOperationType::buy ? ticks + offset : ticks - offset);
}

std::vector<std::shared_ptr<const Order>> OrderBox::ordersNearestLastPrice(const DataCache& cache,
                                                                           MarketOperationType side,
                                                                           const SymbolInfo* symbol,
                                                                           const Account* account) {
    std::vector<OrderPtr> candidates;
    // Without a symbol or an account nothing can match, and the answer is empty.
    if (!symbol || !account) {
        return candidates;
    }
    const double last = symbol->quote()->lastPrice();
    for (const auto& order : cache.ordersDictionary.allValues()) {
        if (order && order->operationType == side && order->symbolID &&
            symbol->symbolID().isSameTradable(order->symbolID) && order->accountID == account->accountID) {
            candidates.push_back(order);
        }
    }
    if (candidates.empty() || !candidates.front()->priceDouble()) {
        return candidates;
    }
    // Two passes: the first finds the smallest distance, the second keeps every order at that
    // distance, with a small tolerance for floating-point error. With a last price of 100 and
    // orders at 99, 101 and 103, the distance is 1 and both 99 and 101 are returned. A NaN last
    // price leaves the distance infinite, so no order passes the second test.
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& order : candidates) {
        if (order->priceDouble()) {
            nearest = std::min(nearest, std::fabs(last - *order->priceDouble()));
        }
    }
    std::vector<OrderPtr> result;
    for (const auto& order : candidates) {
        if (order->priceDouble() && std::fabs(std::fabs(last - *order->priceDouble()) - nearest) < 1e-9) {
            result.push_back(order);
        }
    }
    return result;
}

std::shared_ptr<const Order> OrderBox::lastReportedOrder(const DataCache& cache, std::int64_t accountID,
                                                         const std::optional<SymbolID>& symbolID) {
    if (!symbolID) {
        return nullptr;
    }
    OrderPtr latest;
    for (const auto& order : cache.ordersDictionary.allValues()) {
        if (!order || order->accountID != accountID || !symbolID->isSameTradable(order->symbolID)) {
            continue;
        }
        // The strict comparison keeps the first one met among equal timestamps, so for 5, 9, 9 it
        // is the first 9 in dictionary order.
        if (!latest || order->timestamp > latest->timestamp) {
            latest = order;
        }
    }
    return latest;
}

void OrderBox::cancelLastOrder(const MarketOperationExecutor& executor, std::int64_t accountID,
                               const std::optional<SymbolID>& symbolID, TradeAnswersHandler answers) const {
    const auto cache = dataCache();
    if (!cache) {
        return;
    }
    // Without a matching order nothing is sent and the handler is not called.
    if (const auto order = lastReportedOrder(*cache, accountID, symbolID)) {
        // Stays empty when the caller gave no handler, so that no wrapper around an empty function
        // is ever called. The id is copied into the wrapper, which may run after the order pointer
        // has been released.
        TradeAnswerHandler answer;
        if (answers) {
            answer = [answers = std::move(answers), id = order->orderID](const TradeAnswer& told) {
                answers(id, told);
            };
        }
        // Goes through the executor and not through this box's own cancelOrder, so that the
        // certificate trade check applies.
        executor.cancelOrder(*order, std::move(answer));
    }
}

} // namespace quantelo
