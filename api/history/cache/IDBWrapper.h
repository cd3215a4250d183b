#pragma once

#include "history/bars/BaseInterval.h"
#include "history/cache/HistoryRequestedInterval.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

// The disk cache of one series, as the history loader sees it.
class IDBWrapper {
public:
    using Bars = std::vector<std::shared_ptr<BaseInterval>>;

    virtual ~IDBWrapper() = default;
    // Removes every stored file of the series and resets its index.
    virtual void clearAll() = 0;
    // The stored intervals, sorted by start.
    virtual std::vector<HistoryRequestedInterval> cachedIntervals() const = 0;
    // The bars stored for [from, to], which lies inside one stored interval.
    virtual Bars readBars(std::int64_t from, std::int64_t to) = 0;
    // Stores bars that cover [interval.from, interval.to].
    virtual void save(const Bars& bars, HistoryRequestedInterval interval) = 0;
    virtual void setLastHistoryChangeSequenceNumber(std::int64_t number) = 0;
    virtual std::int64_t lastHistoryChangeSequenceNumber() const = 0;
};

} // namespace quantelo
