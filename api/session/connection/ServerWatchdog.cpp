// The server's watchdog (does the logon still make progress?) and its history
// bookkeeping (the history node, its aggregations and the running loaders).
#include "session/connection/Server.h"

#include "foundation/locale/LanguageSwitch.h"
#include "history/TimeFrameInfo.h"
#include "platform/SerialQueue.h"
#include "session/connection/EntryPointApi.h"
#include "session/connection/ServerDelegate.h"

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

// Seconds on the server's clock between `since` and now.
double secondsSince(std::chrono::steady_clock::time_point since, const ServerTimings& timings) {
    // The length of a second comes from the timings. With second at 1000, 2500 ms count as 2.5;
    // with 10, 25 ms do.
    const std::chrono::duration<double, std::milli> elapsed = timings.api.now() - since;
    return elapsed.count() / static_cast<double>(timings.second.count());
}

} // namespace

// Looks only at connections whose transfer is unfinished; checkServerTimeouts covers the finished
// ones too. Exactly reaching the timeout still counts as alive.
bool Server::isConnectionAlive(double timeoutSeconds) const {
    const SessionStatus status = context_->sessionStatus();
    // In these two password states the logon is never judged by time.
    if (status == SessionStatus::verificationPassword || status == SessionStatus::activationPassword)
        return true;
    const auto apis = allApis();
    if (apis.empty()) {
        std::optional<std::chrono::steady_clock::time_point> started;
        {
            MutexLock lock(mutex_);
            started = startAutorizationTime_;
        }
        // Without a logon under way (never started, or reset) nothing makes
        // progress either.
        return started && secondsSince(*started, timings_) <= timeoutSeconds;
    }
    for (const auto& api : apis) {
        if (!api->isTransferFinished() && secondsSince(api->serverPingTime(), timings_) > timeoutSeconds)
            return false;
    }
    return true;
}

// Names the first silent group, trade before quote, or nothing.
std::optional<std::string> Server::silentNode(double timeoutSeconds) const {
    std::vector<std::shared_ptr<Api>> trades;
    std::vector<std::shared_ptr<Api>> quotes;
    {
        // The lock covers only the copying; the shared pointers keep the connections alive while
        // they are questioned without it.
        MutexLock lock(mutex_);
        trades = tradesCluster_.apis();
        quotes = infoCluster_.apis();
    }
    const auto silent = [&](const std::vector<std::shared_ptr<Api>>& apis) {
        return std::any_of(apis.begin(), apis.end(), [&](const std::shared_ptr<Api>& api) {
            return !api->isTransferFinished() &&
                   secondsSince(api->serverPingTime(), timings_) > timeoutSeconds;
        });
    };
    if (silent(trades))
        return std::string("trade");
    if (silent(quotes))
        return std::string("quote");
    // No node is named yet: the entry point took the connection (one not
    // made within its budget fails on its own) and has not answered the
    // logon in time.
    std::shared_ptr<EntryPointApi> entry;
    std::optional<std::chrono::steady_clock::time_point> started;
    {
        MutexLock lock(mutex_);
        entry = entryPointApi_;
        started = startAutorizationTime_;
    }
    // The entry point is considered only while both clusters are empty.
    if (trades.empty() && quotes.empty() && entry && entry->isConnected() && started &&
        secondsSince(*started, timings_) > timeoutSeconds)
        return std::string("entry");
    return std::nullopt;
}

// Ignores time altogether: a connection that is still receiving is named too.
std::optional<std::string> Server::unfinishedNode() const {
    std::vector<std::shared_ptr<Api>> trades;
    std::vector<std::shared_ptr<Api>> quotes;
    {
        MutexLock lock(mutex_);
        trades = tradesCluster_.apis();
        quotes = infoCluster_.apis();
    }
    const auto unfinished = [](const std::vector<std::shared_ptr<Api>>& apis) {
        return std::any_of(apis.begin(), apis.end(),
                           [](const std::shared_ptr<Api>& api) { return !api->isTransferFinished(); });
    };
    if (unfinished(trades))
        return std::string("trade");
    if (unfinished(quotes))
        return std::string("quote");
    return std::nullopt;
}

// Reports each connected but silent connection as a logout of type reconnect, through that
// connection's own delegate. It closes nothing itself.
void Server::checkServerTimeouts() {
    const double limit = context_->serverCheckDuration();
    for (const auto& api : allApis()) {
        if (!api->isConnected() || secondsSince(api->serverPingTime(), timings_) <= limit)
            continue;
        if (auto target = api->delegate())
            target->apiDidLogoutWithReason(*api, localized("SERVER_TIMEOUT"), false, LogoutType::reconnect,
                                           static_cast<std::int64_t>(ServerErrc::connectionError));
    }
}

// Without a history node only the fixed rule at the end applies: 1 and 1440 are supported, 5 is
// not.
bool Server::supportsHistoryAggregation(std::int64_t period) const {
    const TimePeriods unit = TimeFrameInfo::basePeriodType(period);
    const std::int64_t count = TimeFrameInfo::periodCount(unit, period);
    const auto history = historyServerInfo();
    // Guards the cast to 32 bits below; otherwise 4294967301 would turn into 5 and could match a
    // wrong aggregation.
    if (history && count >= std::numeric_limits<std::int32_t>::min() &&
        count <= std::numeric_limits<std::int32_t>::max()) {
        const ExtChartDataType type =
            unit == TimePeriods::tick ? ExtChartDataType::tick : ExtChartDataType::time;
        for (const auto& aggregation : history->supportedAggregations()) {
            if (aggregation.aggregationType == type && aggregation.period == unit &&
                aggregation.value == static_cast<std::int32_t>(count))
                return true;
        }
    }
    // Every history node serves ticks, seconds and days.
    return period < 2 || period == 1440;
}

// An empty factory is replaced, so loadHistory has something to call after this.
void Server::setHistoryLoaderFactory(HistoryLoaderFactory factory) {
    MutexLock lock(historyMutex_);
    historyLoaderFactory_ = factory ? std::move(factory) : NullHistoryLoader::factory();
}

// Returns the loader's id, or nothing when the symbol, an address or the loader is lacking.
// Success means the start is queued, not that data has arrived.
std::optional<std::int64_t> Server::loadHistory(const HistoryLoadRequest& request,
                                                std::weak_ptr<const void> delegate) {
    if (!request.symbol)
        return std::nullopt;
    std::optional<ServerInfo> address = historyServerInfo();
    if (!address) {
        // Only the route's own quote node; never an unrelated one.
        if (auto quote = quoteApiForSymbol(request.symbol->routeID()))
            address = quote->serverInfo();
    }
    if (!address)
        return std::nullopt;
    std::shared_ptr<HistoryLoader> loader;
    std::int64_t id = 0;
    {
        MutexLock lock(historyMutex_);
        // The number is used up even if the factory gives no loader, so ids may have gaps.
        id = uniqueCounter_++;
        // The loader gets only a weak reference to the Server that owns it, which avoids a cycle.
        // The factory runs with historyMutex_ held.
        loader = historyLoaderFactory_(id, *address, request, std::move(delegate),
                                       std::weak_ptr<HistoryLoaderFinisherDelegate>(shared_from_this()));
        if (!loader)
            return std::nullopt;
        historyLoaders_[id] = loader;
    }
    // Queued after the loader is registered, so a quick finish finds its entry. The captured
    // pointer keeps the loader alive until start returns, even if the cleanup drops it first.
    context_->historyQueue().async([loader] { loader->start(); });
    return id;
}

// An unknown id changes nothing. The map may hold the last reference, so the caller should not use
// loader afterwards.
void Server::removeHistoryLoader(const HistoryLoader& loader) {
    std::shared_ptr<HistoryLoader> removed;
    MutexLock lock(historyMutex_);
    if (const auto found = historyLoaders_.find(loader.uniqueID()); found != historyLoaders_.end()) {
        // Released after the lock, declared before it.
        removed = std::move(found->second);
        historyLoaders_.erase(found);
    }
}

void Server::historyLoaderDidFinish(const HistoryLoader& loader) { removeHistoryLoader(loader); }

void Server::scheduleHistoryLoaderCleanup() {
    // The weak reference lets the Server be destroyed while a cleanup is pending; the task then
    // does nothing.
    context_->historyQueue().after(timings_.historyCleanupDelay, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self)
            return;
        // The loaders dropped go after the lock.
        std::vector<std::shared_ptr<HistoryLoader>> dropped;
        // Declared last, so it is released first, then the dropped loaders, and self, which keeps
        // the mutex alive, at the end.
        MutexLock lock(self->historyMutex_);
        for (auto it = self->historyLoaders_.begin(); it != self->historyLoaders_.end();) {
            if (!it->second->hasDelegate()) {
                dropped.push_back(std::move(it->second));
                // erase returns the next entry, so the loop advances by hand only when nothing was
                // removed.
                it = self->historyLoaders_.erase(it);
            } else {
                ++it;
            }
        }
    });
}

// Counts loaders without a delegate too, until a cleanup removes them.
std::size_t Server::historyLoaderCount() const {
    MutexLock lock(historyMutex_);
    return historyLoaders_.size();
}

} // namespace quantelo
