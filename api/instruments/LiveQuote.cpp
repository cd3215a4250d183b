/*
 * Swaps whole quote snapshots into two atomic slots and counts the stores. Publishing replaces a
 * slot outright, while binding swaps in a copy that names another record, and only if the slot
 * still holds the snapshot that was copied.
 */
#include "instruments/LiveQuote.h"

#include "instruments/SymbolInfo.h"

namespace quantelo {

LiveQuote::LiveQuote(QuoteSnapshot quote, QuoteSnapshot dataSource)
    : quote_(std::move(quote)), dataSource_(std::move(dataSource)) {}

std::uint64_t LiveQuote::publish(QuoteSnapshot quote) {
    quote_.store(std::move(quote), std::memory_order_release);
    // The flag is never cleared, so testing it first spares later publishes a write to shared
    // memory.
    if (!live_.load(std::memory_order_relaxed)) {
        live_.store(true, std::memory_order_release);
    }
    return writes_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::uint64_t LiveQuote::publishDataSource(QuoteSnapshot quote) {
    dataSource_.store(std::move(quote), std::memory_order_release);
    if (!live_.load(std::memory_order_relaxed)) {
        live_.store(true, std::memory_order_release);
    }
    return writes_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void LiveQuote::bind(const std::shared_ptr<const SymbolInfo>& record) {
    if (!record || !isLive()) {
        return;
    }
    rebind(quote_, record);
    rebind(dataSource_, record);
}

void LiveQuote::rebind(std::atomic<QuoteSnapshot>& slot, const std::shared_ptr<const SymbolInfo>& record) {
    QuoteSnapshot current = slot.load(std::memory_order_acquire);
    // A failed exchange reloads current, so the test runs again on the newer snapshot and a fresh
    // copy is made from that one.
    while (current && current->symbol() != record) {
        // Readers may share the current snapshot, so the symbol is set on a copy.
        auto bound = std::make_shared<Quote>(*current);
        bound->setSymbol(record);
        // A newer snapshot written meanwhile is kept: its writer bound it.
        if (slot.compare_exchange_weak(current, std::move(bound), std::memory_order_acq_rel)) {
            writes_.fetch_add(1, std::memory_order_acq_rel);
            return;
        }
    }
}

} // namespace quantelo
