#pragma once

#include "history/bars/BarRecords.h"
#include "history/cache/HistoryRequestedInterval.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quantelo {

// The disk cache of one series, as the history loader sees it.
class IDBWrapper {
public:
    virtual ~IDBWrapper() = default;
    // Removes every stored file of the series and resets its index.
    virtual void clearAll() = 0;
    // The stored intervals, sorted by start.
    virtual std::vector<HistoryRequestedInterval> cachedIntervals() const = 0;
    // The bars stored for [from, to], which lies inside one stored interval.
    virtual BarRecords readBars(std::int64_t from, std::int64_t to) = 0;
    // Stores the first `count` bars of `bars`, which cover [interval.from, interval.to].
    virtual void save(const BarRecords& bars, std::size_t count, HistoryRequestedInterval interval) = 0;
    void save(const BarRecords& bars, HistoryRequestedInterval interval) {
        save(bars, bars.size(), interval);
    }
    virtual void setLastHistoryChangeSequenceNumber(std::int64_t number) = 0;
    virtual std::int64_t lastHistoryChangeSequenceNumber() const = 0;
};

} // namespace quantelo
