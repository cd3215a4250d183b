#pragma once

#include "foundation/concurrency/Mutex.h"
#include "history/series/CashItemDelegate.h"

#include <atomic>
#include <functional>
#include <memory>

namespace quantelo {

class ChartCashItemSeries;

// What a chart hears from the bar series it loads: a small listener the
// chart owns (the series holds it weakly), made anew with every series. It
// keeps whether the series loads, raised when the chart starts a load and
// lowered when the load ends, so the main thread never asks the series'
// queue. Thread-safe.
//
// On the series' queue: the end of a load is posted to the main thread
// (`loaded`, built by the chart over a weak hold of itself, with the series
// it came from); bar changes go to the chart's main series, a new bar marked
// first. The queue never waits for the main thread.
class ChartCashItemListener final : public CashItemDelegate {
public:
    // Runs on the main thread with the series whose load ended and whether
    // it failed.
    using Loaded = std::function<void(const std::weak_ptr<CashItem>& series, bool failed)>;

    explicit ChartCashItemListener(Loaded loaded);

    // Main thread: the chart starts a load, or drops one that sends nothing.
    void setLoading(bool loading) { loading_.store(loading); }
    bool loading() const { return loading_.load(); }
    // Main thread: the series that live changes go to; none at first.
    void setSeries(std::weak_ptr<ChartCashItemSeries> series) EXCLUDES(mutex_);

    void historyDidLoad(CashItem& series, bool failed) override;
    void barsDidUpdate() override;
    void barDidOpen() override;

private:
    std::shared_ptr<ChartCashItemSeries> series() const EXCLUDES(mutex_);

    const Loaded loaded_;
    std::atomic<bool> loading_{false};
    mutable Mutex mutex_;
    std::weak_ptr<ChartCashItemSeries> series_ GUARDED_BY(mutex_);
};

} // namespace quantelo
