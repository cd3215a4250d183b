#include "stores/TradingStores.h"

#include "cache/BasicSessionStores.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "session/Session.h"
#include "stores/AccountValuationSource.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/ValuationRatesSource.h"

#include <mutex>
#include <unordered_map>

namespace quantelo {

namespace {

// What one store set shares with the outside: the session it belongs to. The
// executor holds it weakly, so its targets lapse with the set.
class StoreSetLink final {
public:
    explicit StoreSetLink(Session& session) : session_(session) {}
    StoreSetLink(const StoreSetLink&) = delete;
    StoreSetLink& operator=(const StoreSetLink&) = delete;

    Session& session() const { return session_; }

private:
    Session& session_;
};

// The order store's entries go to whatever event log store the session has
// at that moment.
class SessionOrderEventLog final : public IOrderEventLog {
public:
    explicit SessionOrderEventLog(std::shared_ptr<const StoreSetLink> link) : link_(std::move(link)) {}

    void addOrderRequestEvent(const Order& order, int kind) override {
        OrderAction action = OrderAction::entry;
        if (kind == kModify) {
            action = OrderAction::modify;
        } else if (kind == kCancel) {
            action = OrderAction::cancel;
        }
        link_->session().eventLogBox()->addOrderRequestEvent(order, action);
    }
    void addOrderEvent(const Order& order, const Decimal& previousAmount) override {
        link_->session().eventLogBox()->addOrderStatusEvent(order, previousAmount);
    }
    void addErrorEvent(const std::string& text) override {
        link_->session().eventLogBox()->addErrorEvent(text);
    }

private:
    const std::shared_ptr<const StoreSetLink> link_;
};

// A working order as a listener of its instrument's quotes: it asks for
// nothing but keeps the instrument's level 1, day prices and trades coming
// while the order works.
class WorkingOrderQuoteListener final : public IQuoteListener {};

// Registers each working order with the session's quote store, once, and
// takes the registrations back when the order leaves or the set goes.
class SessionOrderQuoteListeners final : public IOrderQuoteListeners {
public:
    explicit SessionOrderQuoteListeners(std::shared_ptr<const StoreSetLink> link) : link_(std::move(link)) {}
    SessionOrderQuoteListeners(const SessionOrderQuoteListeners&) = delete;
    SessionOrderQuoteListeners& operator=(const SessionOrderQuoteListeners&) = delete;

    ~SessionOrderQuoteListeners() override {
        QuoteBox& quotes = link_->session().quoteBox();
        for (const auto& [orderID, entry] : listeners_) {
            quotes.unsubscribeQuotes(entry.symbolID, std::nullopt, entry.listener);
            quotes.unsubscribeTrades(entry.symbolID, std::nullopt, entry.listener);
        }
    }

    void registerOrder(std::int64_t orderID, const SymbolID& symbolID) override {
        auto listener = std::make_shared<WorkingOrderQuoteListener>();
        {
            std::lock_guard lock(mutex_);
            if (!listeners_.try_emplace(orderID, Entry{symbolID, listener}).second) {
                return;
            }
        }
        QuoteBox& quotes = link_->session().quoteBox();
        quotes.subscribeQuotes(symbolID, std::nullopt, listener);
        quotes.subscribeTrades(symbolID, std::nullopt, listener);
    }

    void unregisterOrder(std::int64_t orderID, const SymbolID&) override {
        Entry entry;
        {
            std::lock_guard lock(mutex_);
            const auto found = listeners_.find(orderID);
            if (found == listeners_.end()) {
                return;
            }
            entry = std::move(found->second);
            listeners_.erase(found);
        }
        // The symbol of the registration: an order keeps following the
        // instrument it was registered for.
        QuoteBox& quotes = link_->session().quoteBox();
        quotes.unsubscribeQuotes(entry.symbolID, std::nullopt, entry.listener);
        quotes.unsubscribeTrades(entry.symbolID, std::nullopt, entry.listener);
    }

private:
    struct Entry {
        SymbolID symbolID;
        std::shared_ptr<IQuoteListener> listener;
    };

    const std::shared_ptr<const StoreSetLink> link_;
    std::mutex mutex_;
    std::unordered_map<std::int64_t, Entry> listeners_;
};

// Points the executor at the set's order store and the session's requests
// and main account, all held weakly: once the set has gone they answer
// nullptr, until a newer set points the executor at its own.
void pointExecutorAt(MarketOperationExecutor& executor, const std::shared_ptr<const StoreSetLink>& link,
                     const std::shared_ptr<OrderBox>& orderBox) {
    MarketOperationExecutor::Targets targets;
    targets.orderBox = [box = std::weak_ptr<OrderBox>(orderBox)] { return box.lock(); };
    const std::weak_ptr<const StoreSetLink> weakLink = link;
    targets.server = [weakLink]() -> std::shared_ptr<ServerRequests> {
        const auto alive = weakLink.lock();
        return alive ? alive->session().requests() : nullptr;
    };
    targets.mainUsersAccount = [weakLink]() -> std::shared_ptr<const Account> {
        const auto alive = weakLink.lock();
        const auto cache = alive ? alive->session().dataCache() : nullptr;
        return cache ? cache->mainUsersAccount() : nullptr;
    };
    // Positions have no store that takes their actions yet.
    executor.setTargets(std::move(targets));
}

} // namespace

SessionStoresFactory makeTradingStoresFactory(Session& session,
                                              std::shared_ptr<MarketOperationExecutor> executor) {
    return [&session, executor = std::move(executor)](const std::shared_ptr<DataCache>& setupCache) {
        SessionStores stores = makeBasicSessionStores(setupCache, session.storeContext());
        const auto link = std::make_shared<const StoreSetLink>(session);

        OrderBox::Dependencies deps;
        deps.setupCache = setupCache;
        deps.dataCache = [link] { return link->session().dataCache(); };
        deps.server = [link] { return link->session().requests(); };
        deps.eventLog = std::make_shared<SessionOrderEventLog>(link);
        deps.quoteListeners = std::make_shared<SessionOrderQuoteListeners>(link);
        auto orderBox = std::make_shared<OrderBox>(std::move(deps));

        if (executor) {
            pointExecutorAt(*executor, link, orderBox);
        }
        stores.valuation.accounts = std::make_shared<AccountValuationSource>(setupCache, orderBox);
        // The quote store is the session's; the set only borrows it.
        stores.valuation.rates = std::make_shared<ValuationRatesSource>(
            [weakLink = std::weak_ptr<const StoreSetLink>(link)]() -> const QuoteBox* {
                const auto alive = weakLink.lock();
                return alive ? &alive->session().quoteBox() : nullptr;
            });
        stores.orderBox = std::move(orderBox);
        return stores;
    };
}

std::shared_ptr<MarketOperationExecutor> installTradingStores(Session& session) {
    auto executor = std::make_shared<MarketOperationExecutor>();
    session.setStoresFactory(makeTradingStoresFactory(session, executor));
    return executor;
}

} // namespace quantelo
