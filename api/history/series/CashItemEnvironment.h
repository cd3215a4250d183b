#pragma once

#include "history/ReloadHistoryParams.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class CashItem;
class PlanSpreadLevelSource;
class SerialQueue;
class SymbolInfo;

// What a bar series reads of its session: its instruments, its server's
// history loaders and its quote store. The session composes it; tests give
// their own. Every function may be called on the series' queue; each may be
// empty, and the series then goes without (no symbol, no server, no
// subscription).
struct CashItemEnvironment {
    // The instrument of a symbol id in the session's current cache.
    std::function<std::shared_ptr<const SymbolInfo>(const SymbolID&)> symbol;
    // Whether the session has a server now.
    std::function<bool()> hasServer;
    // Whether the history node builds bars of the period itself.
    std::function<bool(std::int64_t period)> supportsPeriod;
    // Starts a history load whose answer goes to the series' historyLoaded.
    // Answers what the series keeps while the load may answer (the loader
    // holds it weakly), or nullptr when no load could be started.
    std::function<std::shared_ptr<void>(const ReloadHistoryParams& params, std::weak_ptr<CashItem> series)>
        startHistoryLoad;
    // Subscribes the series to the trades and then the level 1 quotes and day
    // prices of its symbol. Answers the listener the series keeps; the quote
    // store holds it weakly, so the subscriptions end with the series.
    std::function<std::shared_ptr<void>(const SymbolID& symbolID, std::weak_ptr<CashItem> series)> subscribe;
    // Called when a series is released: the quote store and the server drop
    // what is gone (deferred).
    std::function<void()> released;
    // The delay in minutes of the symbol's market data: the first positive
    // delay among its level 1, 2 and 3 and day-price subscriptions; 0 when
    // empty or none is delayed.
    std::function<std::int64_t(const SymbolID& symbolID)> quoteDelayMinutes;
    // The present time in ms since 1970; the system clock when empty.
    std::function<std::int64_t()> now;
    // The levels of the session's named spread plans (a time frame that
    // names a plan shows its prices); none: no plan gives a level.
    std::shared_ptr<const PlanSpreadLevelSource> spreadPlans;
    // A queue of low priority on which a series lets go of what it no longer
    // needs, such as the previous load's million bars, so that its own queue
    // need not wait for that; none: they go on the series' queue.
    std::shared_ptr<SerialQueue> releaseQueue;
};

} // namespace quantelo
