#include "session/Session.h"

#include "cache/AlgorithmBox.h"
#include "cache/CommissionRates.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "cache/SubscribeHelper.h"
#include "foundation/concurrency/Mutex.h"
#include "instruments/SymbolEnvironment.h"
#include "platform/NetworkMonitor.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "services/ExternalLinkBox.h"
#include "services/FileBox.h"
#include "services/FundamentalBox.h"
#include "services/LogBox.h"
#include "services/NewsBox.h"
#include "services/NotificationBox.h"
#include "services/ReportBox.h"
#include "services/TradingIdeasBox.h"
#include "session/Scheduler.h"
#include "session/SessionComposition.h"
#include "session/TransferBuffer.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionServer.h"
#include "session/internal/ClusterSessionServer.h"
#include "session/requests/ServerRequests.h"
#include "session/settings/PlugSettings.h"
#include "stores/AccountBox.h"
#include "stores/AlortBox.h"
#include "stores/CommissionBox.h"
#include "stores/ProductBox.h"
#include "stores/SpreadPlanBox.h"

#include <iostream>
#include <utility>

namespace quantelo {

namespace {

// The platform gives no reachability service here: the network counts as
// reachable, and connection failures do the rest.
class AlwaysReachable final : public NetworkReachability {
public:
    bool isReachable() const override { return true; }
};

// The platform's monitor of the kernel's routes.
class MonitoredReachability final : public NetworkReachability {
public:
    explicit MonitoredReachability(std::shared_ptr<NetworkMonitor> monitor) : monitor_(std::move(monitor)) {}
    bool isReachable() const override { return monitor_->isReachable(); }
    void setChangeHandler(std::function<void()> changed) const override {
        if (changed) {
            monitor_->setChangeHandler([changed = std::move(changed)](bool) { changed(); });
        } else {
            monitor_->setChangeHandler({});
        }
    }

private:
    const std::shared_ptr<NetworkMonitor> monitor_;
};

// Keeps event-log entries until the event log store is installed.
class DroppingEventLog final : public IEventLogBox {
public:
    void addEvent(const SessionEvent&, bool) override {}
    void addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>&) override {}
    void handleBusinessReject(const std::shared_ptr<const RejectMessage>&) override {}
};

Session::ServerFactory clusterServerFactory() {
    return [](const ServerInfo& serverInfo, const UserParams& userParams, Session& session) {
        return std::static_pointer_cast<SessionServer>(
            ClusterSessionServer::create(serverInfo, userParams, session));
    };
}

} // namespace

Session::Session() : Session(SessionQueues::create()) {}

Session::Session(std::shared_ptr<const SessionQueues> queues,
                 std::shared_ptr<NotificationCenter> notifications)
    : queues_(std::move(queues)),
      notifications_(notifications ? std::move(notifications) : std::make_shared<NotificationCenter>()),
      tradeQueueChecker_(queues_->tradeQueue()), connectionObservers_(makeConnectionObservers(*this)),
      requestContext_(makeRequestContext(*this)), tradingRequestContext_(makeTradingRequestContext(*this)),
      localizationSettings_(makeLocalizationSettings(*this)), settings_(std::make_shared<PlugSettings>()),
      symbolEnvironment_(makeSymbolEnvironment(*this)), storeContext_(makeStoreContext(*this)),
      newsBox_(std::make_shared<NewsBox>(storeContext_)),
      subscribeHelper_(std::make_unique<SubscribeHelper>([this] { return algorithmBox(); })),
      quoteBox_(
          std::make_unique<QuoteBox>(quoteEnvironment(*this), queues_->tradeQueue().shared_from_this())),
      commissionConversion_(std::make_shared<CommissionRates>(
          [this] { return std::shared_ptr<const DataCache>(dataCache()); }, *quoteBox_)) {
    {
        MutexLock lock(stateMutex_);
        dataCache_ = std::make_shared<DataCache>();
        setupDataCache_ = std::make_shared<DataCache>();
        storesFactory_ = basicStoresFactory();
        serverFactory_ = clusterServerFactory();
        stores_ = storesFactory_(setupDataCache_);
        transfer_ = makeTransferBuffer(stores_, setupDataCache_);
        messageSink_->install(messageHandlers(stores_, transfer_));
        eventLogBox_ = std::make_shared<DroppingEventLog>();
        reachability_ = std::make_shared<AlwaysReachable>();
        startReconnecting_ = std::chrono::steady_clock::now();
        lastMessageTime_ = startReconnecting_;
    }
    scheduler_ = Scheduler::create(
        [this, alive = std::weak_ptr<int>(lifeToken_)] {
            return alive.lock() ? stores().valuation : ValuationSources{};
        },
        queues_->tradeQueue().shared_from_this(),
        [center = notifications_] { postNotification(center, SessionNotification::profitsUpdated()); });
    LogBox::Environment logEnvironment;
    logEnvironment.tradeQueue = queues_->tradeQueue().shared_from_this();
    logEnvironment.requests = [this, alive = std::weak_ptr<int>(lifeToken_)] {
        return alive.lock() ? requests() : nullptr;
    };
    logEnvironment.reportError = [this, alive = std::weak_ptr<int>(lifeToken_)](const std::string& text) {
        if (alive.lock()) {
            reportError(text);
        }
    };
    logBox_ = std::make_shared<LogBox>(std::move(logEnvironment));
}

Session::~Session() {
    // Work on threads it does not wait for holds a use of its life: none is
    // under way, and none begins, past this point.
    life_->end();
    scheduler_->stop();
    logBox_->stopSendLogTimer();
    // Queued work and timer ticks check the token on "trade_queue"; once the
    // queue has passed this point none of them touches the session.
    lifeToken_.reset();
    quoteBox_->stop();
    auto& queue = queues_->tradeQueue();
    if (!queue.isCurrent()) {
        queue.sync([] {});
    }
}

void Session::onTradeQueue(std::function<void()> task) {
    queues_->tradeQueue().async([alive = std::weak_ptr<int>(lifeToken_), task = std::move(task)] {
        if (alive.lock()) {
            task();
        }
    });
}

ServerProtocol Session::serverProtocol() const {
    const std::uint64_t packed = serverProtocol_.load(std::memory_order_acquire);
    return ServerProtocol(static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32)),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(packed)));
}

void Session::setServerProtocol(ServerProtocol protocol) {
    serverProtocol_.store((std::uint64_t{static_cast<std::uint32_t>(protocol.major())} << 32) |
                              static_cast<std::uint32_t>(protocol.minor()),
                          std::memory_order_release);
}

std::optional<std::string> Session::verificationType() const {
    MutexLock guard(connectionStateMutex_);
    return verificationType_;
}

void Session::setVerificationType(std::optional<std::string> type) {
    MutexLock guard(connectionStateMutex_);
    verificationType_ = std::move(type);
}

std::optional<std::string> Session::verificationDescription() const {
    MutexLock guard(connectionStateMutex_);
    return verificationDescription_;
}

void Session::setVerificationDescription(std::optional<std::string> description) {
    MutexLock guard(connectionStateMutex_);
    verificationDescription_ = std::move(description);
}

std::shared_ptr<AlgorithmBox> Session::algorithmBox() const {
    return std::dynamic_pointer_cast<AlgorithmBox>(stores().algorithmBox);
}

std::shared_ptr<SnapshotBox> Session::snapshotBox() const {
    const std::shared_ptr<ISnapshotBox> store = stores().snapshotBox;
    return store ? store->box() : nullptr;
}

std::shared_ptr<AccountBox> Session::accountBox() const {
    return std::dynamic_pointer_cast<AccountBox>(stores().accountBox);
}

std::shared_ptr<ReportBox> Session::reportBox() const {
    return std::dynamic_pointer_cast<ReportBox>(stores().reportBox);
}

std::shared_ptr<FundamentalBox> Session::fundamentalBox() const {
    return std::dynamic_pointer_cast<FundamentalBox>(stores().fundamentalBox);
}

std::shared_ptr<TradingIdeasBox> Session::tradingIdeasBox() const {
    return std::dynamic_pointer_cast<TradingIdeasBox>(stores().tradingIdeasBox);
}

std::shared_ptr<FileBox> Session::fileBox() const {
    return std::dynamic_pointer_cast<FileBox>(stores().fileBox);
}

SubscribeHelper& Session::subscribeHelper() const { return *subscribeHelper_; }

QuoteBox& Session::quoteBox() const { return *quoteBox_; }

std::shared_ptr<const CommissionConversion> Session::commissionConversion() const {
    return commissionConversion_;
}

std::shared_ptr<DataCache> Session::dataCache() const {
    MutexLock lock(stateMutex_);
    return dataCache_;
}

std::shared_ptr<DataCache> Session::setupDataCache() const {
    MutexLock lock(stateMutex_);
    return setupDataCache_;
}

std::shared_ptr<const ICommonSettings> Session::settings() const {
    MutexLock guard(settingsMutex_);
    return settings_;
}

void Session::setSettings(std::shared_ptr<const ICommonSettings> settings) {
    if (!settings) {
        settings = std::make_shared<PlugSettings>();
    }
    {
        MutexLock guard(settingsMutex_);
        settings_.swap(settings);
    }
    // `settings` holds the replaced settings, released outside the lock.
}

SettingsRules Session::settingsRules() const {
    MutexLock guard(settingsMutex_);
    return settingsRules_;
}

void Session::setSettingsRules(SettingsRules rules) {
    MutexLock guard(settingsMutex_);
    settingsRules_ = rules;
}

void Session::setSessionStatus(SessionStatus status) {
    const SessionStatus previous = sessionStatus_.exchange(status, std::memory_order_acq_rel);
    if (previous != status) {
        postNotificationWithObject(notifications_, SessionNotification::connectionStatusDidChanged(), status);
    }
}

bool Session::hasServer() const {
    MutexLock lock(stateMutex_);
    return server_ != nullptr;
}

std::shared_ptr<SessionServer> Session::server() const {
    MutexLock lock(stateMutex_);
    return server_;
}

std::shared_ptr<SessionServer> Session::quoteServerByRouteID(std::int32_t routeID) const {
    MutexLock lock(stateMutex_);
    auto found = quoteServerByRouteID_.find(routeID);
    return found == quoteServerByRouteID_.end() ? nullptr : found->second;
}

std::shared_ptr<ServerRequests> Session::requests() const {
    MutexLock lock(stateMutex_);
    return requests_;
}

std::optional<UserParams> Session::userParams() const {
    MutexLock lock(stateMutex_);
    return userParams_;
}

std::string Session::connectionAlias() const {
    MutexLock lock(stateMutex_);
    return connectionAlias_;
}

std::vector<std::int32_t> Session::initialInstrumentIDs() const {
    MutexLock lock(stateMutex_);
    return initialInstrumentIDs_;
}

void Session::setInitialInstrumentIDs(std::vector<std::int32_t> ids) {
    MutexLock lock(stateMutex_);
    initialInstrumentIDs_ = std::move(ids);
}

std::vector<std::string> Session::initialInstrumentNames() const {
    MutexLock lock(stateMutex_);
    return initialInstrumentNames_;
}

void Session::setInitialInstrumentNames(std::vector<std::string> names) {
    MutexLock lock(stateMutex_);
    initialInstrumentNames_ = std::move(names);
}

SessionStores Session::stores() const {
    MutexLock lock(stateMutex_);
    return stores_;
}

std::shared_ptr<ISymbolBox> Session::symbolBox() const {
    MutexLock lock(stateMutex_);
    return stores_.symbolBox;
}

std::shared_ptr<const CommissionBox> Session::commissionBox() const {
    MutexLock lock(stateMutex_);
    return std::dynamic_pointer_cast<const CommissionBox>(stores_.commissionBox);
}

std::shared_ptr<const SpreadPlanBox> Session::spreadPlanBox() const {
    MutexLock lock(stateMutex_);
    return std::dynamic_pointer_cast<const SpreadPlanBox>(stores_.spreadPlanBox);
}

std::shared_ptr<TransferBuffer> Session::makeTransferBuffer(const SessionStores& stores,
                                                            const std::shared_ptr<DataCache>& setupCache) {
    return std::make_shared<TransferBuffer>(stores, setupCache, [this] { return eventLogBox(); });
}

std::shared_ptr<IEventLogBox> Session::eventLogBox() const {
    MutexLock lock(stateMutex_);
    return eventLogBox_;
}

// The setters below swap the new value in under the lock; the replaced one is
// left in the parameter and released after the lock, so nothing it holds dies
// while the session's state is locked.
void Session::setEventLogBox(std::shared_ptr<IEventLogBox> eventLogBox) {
    if (!eventLogBox) {
        eventLogBox = std::make_shared<DroppingEventLog>();
    }
    MutexLock lock(stateMutex_);
    eventLogBox_.swap(eventLogBox);
}

void Session::setServerFactory(ServerFactory factory) {
    if (!factory) {
        factory = clusterServerFactory();
    }
    MutexLock lock(stateMutex_);
    serverFactory_.swap(factory);
}

void Session::setHistoryLoaderFactory(HistoryLoaderFactory factory) {
    MutexLock lock(stateMutex_);
    historyLoaderFactory_.swap(factory);
}

HistoryLoaderFactory Session::historyLoaderFactory() const {
    MutexLock lock(stateMutex_);
    return historyLoaderFactory_;
}

void Session::setStoresFactory(SessionStoresFactory factory) {
    MutexLock lock(stateMutex_);
    storesFactory_ = factory ? std::move(factory) : basicStoresFactory();
}

SessionTimings Session::timings() const {
    MutexLock lock(stateMutex_);
    return timings_;
}

void Session::setTimings(SessionTimings timings) {
    MutexLock lock(stateMutex_);
    timings_ = timings;
}

void Session::setReachability(std::shared_ptr<const NetworkReachability> reachability) {
    if (reachability) {
        reachability->setChangeHandler([this, alive = std::weak_ptr<int>(lifeToken_)] {
            queues_->tradeQueue().async([this, alive] {
                if (alive.lock()) {
                    networkChanged();
                }
            });
        });
    }
    std::shared_ptr<const NetworkReachability> previous;
    bool replaced = false;
    {
        MutexLock lock(stateMutex_);
        replaced = reachability_ != reachability;
        previous = std::exchange(reachability_, std::move(reachability));
    }
    if (previous && replaced) {
        previous->setChangeHandler({});
    }
}

void Session::startReachability() {
    auto monitor = NetworkMonitor::start();
    setReachability(monitor ? std::make_shared<MonitoredReachability>(std::move(monitor)) : nullptr);
}

bool Session::networkReachableNow() const {
    std::shared_ptr<const NetworkReachability> reachability;
    {
        MutexLock lock(stateMutex_);
        reachability = reachability_;
    }
    return reachability && reachability->isReachable();
}

bool Session::isNetworkReachable() const { return isTesting() || networkReachableNow(); }

std::chrono::steady_clock::time_point Session::lastMessageTime() const {
    MutexLock lock(stateMutex_);
    return lastMessageTime_;
}

void Session::reportError(const std::string& text) {
    std::cerr << "error report: " << text << std::endl;
    MutexLock lock(stateMutex_);
    lastErrorReport_ = text;
}

std::shared_ptr<NotificationBox> Session::notificationBox() const {
    return std::dynamic_pointer_cast<NotificationBox>(stores().notificationBox);
}

std::shared_ptr<ExternalLinkBox> Session::externalLinkBox() const {
    return std::dynamic_pointer_cast<ExternalLinkBox>(stores().externalLinkBox);
}

std::shared_ptr<ProductBox> Session::productBox() const {
    return std::dynamic_pointer_cast<ProductBox>(stores().productBox);
}

std::shared_ptr<AlortBox> Session::alortBox() const {
    return std::dynamic_pointer_cast<AlortBox>(stores().alortBox);
}

std::optional<std::string> Session::lastErrorReport() const {
    MutexLock lock(stateMutex_);
    return lastErrorReport_;
}

void Session::addEvent(std::int8_t type, const std::string& title, const std::string& information) {
    SessionEvent event;
    event.eventType = type;
    event.title = title;
    event.information = information;
    event.date = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    eventLogBox()->addEvent(event, true);
}

} // namespace quantelo
