/*
 * Gathers the symbols that changed and hands out their rows in batches: note fills a set, tick
 * looks its symbols up among the rows and empties it. One mutex guards both containers and the
 * time of the last full update.
 */
#include "market/watchlist/WatchListQuoteFeed.h"

#include <utility>

namespace quantelo {

WatchListQuoteFeed::WatchListQuoteFeed(Clock::time_point now) : lastUpdate_(now) {}

void WatchListQuoteFeed::note(const SymbolID& symbolID) {
    MutexLock lock(mutex_);
    updateSymbols_.insert(symbolID);
}

void WatchListQuoteFeed::setRows(std::unordered_map<SymbolID, RowItemPtr> rows) {
    {
        MutexLock lock(mutex_);
        rows_.swap(rows);
    }
    // `rows` holds the former rows now: they, and what their objects hold,
    // go here, after the lock.
    rows.clear();
}

void WatchListQuoteFeed::addRow(const SymbolID& symbolID, RowItemPtr row) {
    // The row replaced goes after the lock too.
    RowItemPtr former;
    {
        MutexLock lock(mutex_);
        // A symbol new to the map gets a null entry first, so former is null then.
        former = std::exchange(rows_[symbolID], std::move(row));
    }
}

WatchListQuoteFeed::Tick WatchListQuoteFeed::tick(Clock::time_point now) {
    Tick tick;
    MutexLock lock(mutex_);
    // A full update leaves the noted symbols for the next tick. While the funding column is hidden
    // lastUpdate_ stands still, so showing it later can bring a full update at once.
    if (fundingColumnShown.load() && now - lastUpdate_ >= fullUpdateTime) {
        lastUpdate_ = now;
        tick.allRows = true;
        return tick;
    }
    if (updateSymbols_.empty()) {
        return tick;
    }
    for (const SymbolID& symbolID : updateSymbols_) {
        const auto found = rows_.find(symbolID);
        if (found != rows_.end() && found->second) {
            tick.rows.push_back(found->second);
        }
    }
    // Symbols that had no row are dropped here too.
    updateSymbols_.clear();
    return tick;
}

std::unordered_set<SymbolID> WatchListQuoteFeed::pending() const {
    MutexLock lock(mutex_);
    return updateSymbols_;
}

std::size_t WatchListQuoteFeed::rowCount() const {
    MutexLock lock(mutex_);
    return rows_.size();
}

} // namespace quantelo
