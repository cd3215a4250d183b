#pragma once

#include "instruments/Quote.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace quantelo {

class SymbolInfo;

// The live level 1 quotes of one symbol: its own quote and the quote of its
// data source, each a whole immutable snapshot. One slot belongs to a symbol
// for its life in a data cache; a record republished from an earlier one
// (a copy of it) shares the earlier record's slot, so readers of either see
// the latest quote.
//
// Threads: the quote store writes on "trade_queue"; any thread reads, without
// a lock of its own: a read is one atomic load of a shared_ptr.
class LiveQuote {
public:
    // Starts with the symbol's build-time quotes.
    LiveQuote(QuoteSnapshot quote, QuoteSnapshot dataSource);
    LiveQuote(const LiveQuote&) = delete;
    LiveQuote& operator=(const LiveQuote&) = delete;

    QuoteSnapshot quote() const { return quote_.load(std::memory_order_acquire); }
    QuoteSnapshot dataSource() const { return dataSource_.load(std::memory_order_acquire); }
    // A market-data message has written the slot since it was made.
    bool isLive() const { return live_.load(std::memory_order_acquire); }

    // Replaces the quote (the data-source quote) with a newer snapshot and
    // answers the count of writes after it.
    std::uint64_t publish(QuoteSnapshot quote);
    std::uint64_t publishDataSource(QuoteSnapshot quote);

    // The snapshots stored in either slot so far (publishes and rebinds). A
    // writer that keeps the snapshot it published knows it is still the
    // slot's while this is the count its publish answered.
    std::uint64_t writes() const { return writes_.load(std::memory_order_acquire); }

    // Points the live snapshots at the record that now holds the slot, so a
    // quote read through a republished record still knows its symbol. The
    // build-time quotes are left as they are.
    void bind(const std::shared_ptr<const SymbolInfo>& record);

private:
    void rebind(std::atomic<QuoteSnapshot>& slot, const std::shared_ptr<const SymbolInfo>& record);

    std::atomic<QuoteSnapshot> quote_;
    std::atomic<QuoteSnapshot> dataSource_;
    std::atomic<bool> live_{false};
    std::atomic<std::uint64_t> writes_{0};
};

} // namespace quantelo
