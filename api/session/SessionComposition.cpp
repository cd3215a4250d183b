#include "session/SessionComposition.h"

#include "accounts/Account.h"
#include "cache/AlgorithmBox.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "cache/SnapshotBox.h"
#include "cache/StoreContext.h"
#include "cache/SymbolBox.h"
#include "cache/TradeSessionBox.h"
#include "history/loader/ChartHistoryLoader.h"
#include "instruments/SymbolEnvironment.h"
#include "messages/AccountMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/RuleMessages.h"
#include "services/EventLogBox.h"
#include "services/ExternalLinkBox.h"
#include "services/FileBox.h"
#include "services/FundamentalBox.h"
#include "services/NotificationBox.h"
#include "services/ReportBox.h"
#include "services/TradingIdeasBox.h"
#include "session/Session.h"
#include "session/SessionHistoryLoading.h"
#include "session/connection/BrandingSettings.h"
#include "session/requests/ServerRequests.h"
#include "stores/AccountBox.h"
#include "stores/AccountValuationSource.h"
#include "stores/AlortBox.h"
#include "stores/CommissionBox.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/PortfolioBox.h"
#include "stores/PositionBox.h"
#include "stores/PositionValuationSource.h"
#include "stores/ProductBox.h"
#include "stores/RiskPlanBox.h"
#include "stores/SpreadPlanBox.h"
#include "stores/TradeValuationSource.h"
#include "stores/ValuationRatesSource.h"

#include "foundation/concurrency/Mutex.h"
#include <unordered_map>

namespace quantelo {

namespace {

// ---- the adapters of the basic stores

class DroppingStores final : public IQuoteSubscriptions,
                             public IPositionBox,
                             public IOrderBox,
                             public IAlortBox {
public:
    void sendSubscriptionsAsync() override {}
    void applyPositionMessage(const std::shared_ptr<const PositionMessage>&, bool) override {}
    void removePosition(std::int64_t) override {}
    void applyOrderMessage(const std::shared_ptr<const OrderMessage>&, bool) override {}
    void applyOperationUpdate(const std::shared_ptr<const OrderMessage>&) override {}
    void applyTradeMessage(const std::shared_ptr<const TradeMessage>&) override {}
    void applyAlortMessage(const std::shared_ptr<const AlortMessage>&, bool) override {}
};

class TradeSessionStore final : public ITradeSessionBox {
public:
    TradeSessionStore(std::shared_ptr<DataCache> cache, std::shared_ptr<NotificationCenter> notifications)
        : box_(std::move(cache), std::move(notifications)) {}
    void applyTradeSession(const TradeSessionMessage& message) override { box_.applyTradeSession(message); }
    void applyTradeSessionStatus(const TradeSessionStatusMessage& message, bool notify) override {
        box_.applyTradeSessionStatus(message, notify);
    }
    void applyTradeInstrument(const TradeInstrumentMessage& message) override {
        box_.applyTradeInstrument(message);
    }
    void applyTradeSessionSwitch(const TradeSessionSwitchMessage& message) override {
        box_.applyTradeSessionSwitch(message);
    }

private:
    TradeSessionBox box_;
};

class SnapshotStore final : public ISnapshotBox {
public:
    SnapshotStore(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context)
        : box_(std::make_shared<SnapshotBox>(std::move(cache), std::move(context))) {}
    void applyProperty(const std::string& name, const std::string& value) override {
        box_->applyProperty(name, value);
    }
    void applySnapshot(const SnapshotMessage& message) override { box_->applySnapshot(message); }
    bool applyReject(const RejectMessage& reject) override { return box_->applyReject(reject); }
    std::shared_ptr<SnapshotBox> box() const override { return box_; }

private:
    const std::shared_ptr<SnapshotBox> box_;
};

class SymbolListStore final : public ISymbolListBox {
public:
    explicit SymbolListStore(std::shared_ptr<SymbolBox> box) : box_(std::move(box)) {}
    void applyYield(const YTMMessage& message) override { box_->processYieldMessage(message); }
    void applyCustomList(const CustomListMessage& message) override {
        box_->processCustomListMessage(message);
    }

private:
    const std::shared_ptr<SymbolBox> box_;
};

// Works on the cache the session reads after the transfer.
class AccountRuleStore final : public IAccountRuleBox {
public:
    explicit AccountRuleStore(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}
    void applyAccountRule(const RuleMessage& rule) override {
        if (AccountRules::ruleSavers().count(rule.name) == 0) {
            return;
        }
        const auto published = cache_->accountsDictionary.valueForKey(rule.ownerId).value_or(nullptr);
        if (!published) {
            return;
        }
        auto changed = std::make_shared<Account>(*published);
        changed->rules.applyRule(rule);
        Account::adoptAssetBalances(changed);
        // Published like the account store does, so the main account and the
        // by-name index carry the rule too.
        AccountBox::publish(*cache_, changed);
    }

private:
    const std::shared_ptr<DataCache> cache_;
};

// ---- what a trading store set shares with the session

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

// Registers the working orders with the session's quote store: one listener
// per instrument, subscribed when its first working order comes and
// unsubscribed when its last one leaves, so that a transfer of many orders on
// few instruments costs the quote store one listener each, not one per order.
class SessionOrderQuoteListeners final : public IOrderQuoteListeners {
public:
    explicit SessionOrderQuoteListeners(std::shared_ptr<const StoreSetLink> link) : link_(std::move(link)) {}
    SessionOrderQuoteListeners(const SessionOrderQuoteListeners&) = delete;
    SessionOrderQuoteListeners& operator=(const SessionOrderQuoteListeners&) = delete;

    ~SessionOrderQuoteListeners() override {
        QuoteBox& quotes = link_->session().quoteBox();
        for (const auto& [symbolID, entry] : bySymbol_) {
            quotes.unsubscribeQuotes(symbolID, std::nullopt, entry.listener);
            quotes.unsubscribeTrades(symbolID, std::nullopt, entry.listener);
        }
    }

    void registerOrder(std::int64_t orderID, const SymbolID& symbolID) override {
        std::shared_ptr<IQuoteListener> subscribe;
        {
            MutexLock lock(mutex_);
            if (!orders_.try_emplace(orderID, symbolID).second) {
                return;
            }
            Entry& entry = bySymbol_[symbolID];
            if (entry.orders++ == 0) {
                entry.listener = std::make_shared<WorkingOrderQuoteListener>();
                subscribe = entry.listener;
            }
        }
        if (subscribe) {
            QuoteBox& quotes = link_->session().quoteBox();
            quotes.subscribeQuotes(symbolID, std::nullopt, subscribe);
            quotes.subscribeTrades(symbolID, std::nullopt, subscribe);
        }
    }

    void unregisterOrder(std::int64_t orderID, const SymbolID&) override {
        // The symbol of the registration: an order keeps following the
        // instrument it was registered for.
        SymbolID symbolID;
        std::shared_ptr<IQuoteListener> unsubscribe;
        {
            MutexLock lock(mutex_);
            const auto found = orders_.find(orderID);
            if (found == orders_.end()) {
                return;
            }
            symbolID = found->second;
            orders_.erase(found);
            const auto entry = bySymbol_.find(symbolID);
            if (entry == bySymbol_.end() || --entry->second.orders > 0) {
                return;
            }
            unsubscribe = std::move(entry->second.listener);
            bySymbol_.erase(entry);
        }
        QuoteBox& quotes = link_->session().quoteBox();
        quotes.unsubscribeQuotes(symbolID, std::nullopt, unsubscribe);
        quotes.unsubscribeTrades(symbolID, std::nullopt, unsubscribe);
    }

private:
    struct Entry {
        std::size_t orders = 0;
        std::shared_ptr<IQuoteListener> listener;
    };

    const std::shared_ptr<const StoreSetLink> link_;
    Mutex mutex_;
    // The instrument each registered order follows.
    std::unordered_map<std::int64_t, SymbolID> orders_ GUARDED_BY(mutex_);
    std::unordered_map<SymbolID, Entry> bySymbol_ GUARDED_BY(mutex_);
};

// Points the executor at the set's order store and the session's requests
// and main account, all held weakly: once the set has gone they answer
// nullptr, until a newer set points the executor at its own.
void pointExecutorAt(MarketOperationExecutor& executor, const std::shared_ptr<const StoreSetLink>& link,
                     const std::shared_ptr<OrderBox>& orderBox,
                     const std::shared_ptr<PositionBox>& positionBox) {
    MarketOperationExecutor::Targets targets;
    targets.orderBox = [box = std::weak_ptr<OrderBox>(orderBox)] { return box.lock(); };
    targets.positionBox = [box = std::weak_ptr<PositionBox>(
                               positionBox)]() -> std::shared_ptr<IPositionActions> { return box.lock(); };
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
    executor.setTargets(std::move(targets));
}

// The event log reads the session's current cache, settings and rules, and
// closes its connection, over the session, which outlives the store.
EventLogBox::Environment eventLogEnvironment(Session& session) {
    EventLogBox::Environment environment;
    environment.dataCache = [&session] { return session.dataCache(); };
    environment.settings = [&session] { return session.settings(); };
    environment.settingsRules = [&session] { return session.settingsRules(); };
    environment.disconnectWithReason = [&session](const std::string& reason) {
        session.disconnectWithReason(reason, true, LogoutType::disconnect);
    };
    environment.finishLoading = [&session] { return session.finishLoading(); };
    environment.reportError = [&session](const std::string& text) { session.reportError(text); };
    environment.notifications = session.notifications();
    environment.wording = session.localizationSettings();
    return environment;
}

// The scanner store of a set: its requests go through the session's current
// server (the first quote connection), its rights come from the set's product
// store when the set has one (without, the rights filter lets nothing pass).
std::shared_ptr<AlgorithmBox> makeAlgorithmBox(const std::shared_ptr<const StoreContext>& context,
                                               const std::shared_ptr<ProductBox>& products) {
    AlgorithmBox::Dependencies deps;
    deps.context = context;
    deps.sendRequest = [context](std::int64_t algorithmID, SubscriptionAction action) {
        if (const auto requests = context->requests()) {
            // Without a connected quote connection the request is dropped,
            // unreported: the subscriber table changes all the same.
            requests->subscribeAlgorithm(
                algorithmID, action,
                [](const std::shared_ptr<Message>&, const std::optional<RequestError>&) {});
        }
    };
    if (products) {
        deps.definitionGroup =
            [weak = std::weak_ptr<ProductBox>(products)](
                std::int32_t instrumentID, std::int32_t instrumentGroupID,
                const std::string& tradingExchange) -> std::shared_ptr<const ProductDefinitionGroup> {
            const auto box = weak.lock();
            return box ? box->definitionGroup(instrumentID, instrumentGroupID, tradingExchange, true)
                       : nullptr;
        };
    }
    return std::make_shared<AlgorithmBox>(std::move(deps));
}

} // namespace

std::shared_ptr<MarketOperationExecutor> composeSession(Session& session, SessionParts parts) {
    session.setEventLogBox(parts.eventLog ? std::move(parts.eventLog)
                                          : std::make_shared<EventLogBox>(eventLogEnvironment(session)));
    session.setHistoryLoaderFactory(parts.historyLoader
                                        ? std::move(parts.historyLoader)
                                        : ChartHistoryLoader::factory(makeHistoryLoaderEnvironment(session)));
    std::shared_ptr<MarketOperationExecutor> executor;
    if (!parts.stores) {
        executor = std::make_shared<MarketOperationExecutor>();
        // The portfolio store lives as long as the session: its pending
        // requests outlast a data reset.
        PortfolioBox::Dependencies portfolioDeps;
        portfolioDeps.context = session.storeContext();
        portfolioDeps.reportError = [&session](const std::string& text) { session.reportError(text); };
        auto portfolioBox = std::make_shared<PortfolioBox>(std::move(portfolioDeps));
        parts.stores = [&session, executor, portfolioBox, css = parts.autochartistCss,
                        thumbnails = parts.videoThumbnailHost](const std::shared_ptr<DataCache>& setupCache) {
            SessionStores stores = makeSessionStores(session, setupCache, executor);
            stores.portfolioBox = portfolioBox;
            if (const auto links = std::dynamic_pointer_cast<ExternalLinkBox>(stores.externalLinkBox)) {
                links->setAutochartistCss(css);
                links->setVideoThumbnailHost(thumbnails);
            }
            return stores;
        };
    }
    session.setStoresFactory(std::move(parts.stores));
    return executor;
}

SessionStores makeSessionStores(Session& session, const std::shared_ptr<DataCache>& setupCache,
                                const std::shared_ptr<MarketOperationExecutor>& executor) {
    SessionStores stores = makeBasicSessionStores(setupCache, session.storeContext());
    const auto link = std::make_shared<const StoreSetLink>(session);
    // The account store writes the session's event log (a stopped account).
    stores.accountBox = std::make_shared<AccountBox>(
        setupCache, [context = session.storeContext()] { return context->finishLoading(); },
        [] { return BrandingSettings::shared().values().accountRules; },
        [link]() -> std::shared_ptr<IEventLogBox> { return link->session().eventLogBox(); },
        session.notifications());

    OrderBox::Dependencies deps;
    deps.notifications = session.notifications();
    deps.setupCache = setupCache;
    deps.trading = session.tradingContext();
    deps.dataCache = [link] { return link->session().dataCache(); };
    deps.server = [link] { return link->session().requests(); };
    deps.eventLog = std::make_shared<SessionOrderEventLog>(link);
    deps.quoteListeners = std::make_shared<SessionOrderQuoteListeners>(link);
    deps.finishLoading = [link] { return link->session().finishLoading(); };
    deps.reportError = [link](const std::string& text) { link->session().reportError(text); };
    auto orderBox = std::make_shared<OrderBox>(std::move(deps));

    PositionBox::Dependencies positionDeps;
    positionDeps.notifications = session.notifications();
    positionDeps.setupCache = setupCache;
    positionDeps.trading = session.tradingContext();
    positionDeps.dataCache = [link] { return link->session().dataCache(); };
    positionDeps.server = [link] { return link->session().requests(); };
    positionDeps.eventLog = [link]() -> std::shared_ptr<IEventLogBox> {
        return link->session().eventLogBox();
    };
    positionDeps.orderBox = [box = std::weak_ptr<OrderBox>(orderBox)] { return box.lock(); };
    // Positions follow quotes through registers of their own: position ids
    // and order ids are separate series.
    positionDeps.quoteListeners = std::make_shared<SessionOrderQuoteListeners>(link);
    positionDeps.underlierQuoteListeners = std::make_shared<SessionOrderQuoteListeners>(link);
    positionDeps.reportError = [link](const std::string& text) { link->session().reportError(text); };
    auto positionBox = std::make_shared<PositionBox>(std::move(positionDeps));

    if (executor) {
        pointExecutorAt(*executor, link, orderBox, positionBox);
    }
    stores.valuation.positions = std::make_shared<PositionValuationSource>(setupCache, positionBox);
    stores.positionBox = std::move(positionBox);
    stores.valuation.accounts = std::make_shared<AccountValuationSource>(setupCache, orderBox);
    stores.valuation.trades = std::make_shared<TradeValuationSource>(setupCache);
    // Fee plans go to the setup cache; instrument groups are read from the
    // session's current cache.
    auto commissionBox = std::make_shared<CommissionBox>(
        setupCache, [link]() -> std::shared_ptr<const DataCache> { return link->session().dataCache(); });
    // The quote store is the session's; the set only borrows it.
    stores.valuation.rates = std::make_shared<ValuationRatesSource>(
        [weakLink = std::weak_ptr<const StoreSetLink>(link)]() -> const QuoteBox* {
            const auto alive = weakLink.lock();
            return alive ? &alive->session().quoteBox() : nullptr;
        },
        commissionBox);
    stores.commissionBox = std::move(commissionBox);
    AlortBox::Dependencies alortDeps;
    alortDeps.notifications = session.notifications();
    alortDeps.setupCache = setupCache;
    alortDeps.server = [link] { return link->session().requests(); };
    alortDeps.eventLog = [link]() -> std::shared_ptr<IEventLogBox> { return link->session().eventLogBox(); };
    stores.alortBox = std::make_shared<AlortBox>(std::move(alortDeps));
    stores.orderBox = std::move(orderBox);

    // The session's symbols find their risk entries and spread levels in the
    // newest set's plan stores, held weakly like the executor's targets.
    auto riskPlanBox = std::make_shared<RiskPlanBox>(setupCache, session.notifications());
    session.symbolEnvironment()->setRiskPlans(RiskPlanBox::sourceOver(riskPlanBox));
    stores.riskPlanBox = std::move(riskPlanBox);
    auto spreadPlanBox = std::make_shared<SpreadPlanBox>(setupCache);
    session.symbolEnvironment()->setSpreadLevels(SpreadPlanBox::sourceOver(spreadPlanBox));
    stores.spreadPlanBox = std::move(spreadPlanBox);

    ProductBox::Dependencies productDeps;
    productDeps.context = session.storeContext();
    productDeps.resendQuoteSubscriptions = [link](std::function<bool(const SymbolInfo&)> applies) {
        link->session().quoteBox().sendSubscriptionsAsync(std::move(applies));
    };
    productDeps.reportError = [link](const std::string& text) { link->session().reportError(text); };
    auto productBox = std::make_shared<ProductBox>(std::move(productDeps));
    stores.algorithmBox = makeAlgorithmBox(session.storeContext(), productBox);
    stores.productBox = std::move(productBox);
    stores.notificationBox = std::make_shared<NotificationBox>(session.storeContext());
    stores.externalLinkBox = std::make_shared<ExternalLinkBox>(session.storeContext());
    stores.tradingIdeasBox = std::make_shared<TradingIdeasBox>(session.storeContext());
    return stores;
}

SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache,
                                     const std::shared_ptr<const StoreContext>& context) {
    auto dropping = std::make_shared<DroppingStores>();
    SessionStores stores;
    auto symbolBox = std::make_shared<SymbolBox>(setupCache, context);
    stores.symbolBox = symbolBox;
    stores.quoteSubscriptions = dropping;
    stores.accountBox = std::make_shared<AccountBox>(
        setupCache, [context] { return context->finishLoading(); },
        [] { return BrandingSettings::shared().values().accountRules; }, AccountBox::EventLogSource{},
        context->notifications());
    stores.positionBox = dropping;
    stores.orderBox = dropping;
    stores.alortBox = dropping;
    stores.tradeSessionBox = std::make_shared<TradeSessionStore>(setupCache, context->notifications());
    stores.snapshotBox = std::make_shared<SnapshotStore>(setupCache, context);
    stores.symbolListBox = std::make_shared<SymbolListStore>(symbolBox);
    stores.accountRuleBox = std::make_shared<AccountRuleStore>(setupCache);
    stores.algorithmBox = makeAlgorithmBox(context, nullptr);
    stores.reportBox = std::make_shared<ReportBox>(context);
    stores.fundamentalBox = std::make_shared<FundamentalBox>(context);
    stores.fileBox = std::make_shared<FileBox>(context);
    stores.tradingIdeasBox = std::make_shared<TradingIdeasBox>(context);
    return stores;
}

} // namespace quantelo
