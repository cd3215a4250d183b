#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "protocol/SymbolID.h"
#include "tables/engine/model/RowItem.h"

#include <atomic>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quantelo {

// Where a watchlist panel's quote calls meet its update timer: the symbols
// whose quote or instrument changed since the last tick and the panel's rows
// by symbol, under one mutex held only for the short note, look-up, rebuild
// and drain steps. The quote calls and the timer run on "trade_queue", the
// rows are replaced on the main thread; nobody waits for another thread's
// work. Shared by the panel and its timer, so a last tick never outlives it.
class WatchListQuoteFeed {
public:
    using Clock = std::chrono::steady_clock;

    // What one tick hands the table.
    struct Tick {
        // Every row refreshes (the funding countdown moves without quotes).
        bool allRows = false;
        // The rows of the noted symbols, each once.
        std::vector<RowItemPtr> rows;
        bool empty() const { return !allRows && rows.empty(); }
    };

    explicit WatchListQuoteFeed(Clock::time_point now = Clock::now());

    // The interval of the full refresh while the funding column shows.
    std::chrono::duration<double> fullUpdateTime{1.0};
    // Whether the next-funding column shows; set on the main thread.
    std::atomic<bool> fundingColumnShown{false};

    void note(const SymbolID& symbolID);
    // Replaces the rows by symbol (the rows of a reloaded list).
    void setRows(std::unordered_map<SymbolID, RowItemPtr> rows);
    void addRow(const SymbolID& symbolID, RowItemPtr row);
    // One tick: a full refresh at most once per fullUpdateTime while the
    // funding column shows (the noted symbols then wait for the next tick),
    // else the rows of the noted symbols, which are forgotten (symbols
    // without a row are dropped).
    Tick tick(Clock::time_point now);

    std::unordered_set<SymbolID> pending() const;
    std::size_t rowCount() const;

private:
    mutable Mutex mutex_;
    std::unordered_set<SymbolID> updateSymbols_ GUARDED_BY(mutex_);
    std::unordered_map<SymbolID, RowItemPtr> rows_ GUARDED_BY(mutex_);
    Clock::time_point lastUpdate_ GUARDED_BY(mutex_);
};

} // namespace quantelo
