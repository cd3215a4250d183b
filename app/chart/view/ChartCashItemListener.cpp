/*
 * Carries a bar series' callbacks over to a chart. The end of a load lowers the loading flag and
 * goes through the main queue, while bar changes run at once on the chart series held weakly here.
 */
#include "chart/view/ChartCashItemListener.h"

#include "chart/renderers/ChartCashItemSeries.h"
#include "history/series/CashItem.h"
#include "platform/MainQueue.h"

namespace quantelo {

ChartCashItemListener::ChartCashItemListener(Loaded loaded) : loaded_(std::move(loaded)) {}

void ChartCashItemListener::setSeries(std::weak_ptr<ChartCashItemSeries> series) {
    MutexLock lock(mutex_);
    series_ = std::move(series);
}

std::shared_ptr<ChartCashItemSeries> ChartCashItemListener::series() const {
    MutexLock lock(mutex_);
    return series_.lock();
}

void ChartCashItemListener::historyDidLoad(CashItem& series, bool failed) {
    loading_.store(false);
    if (!loaded_) {
        return;
    }
    // The posted task holds the series weakly and its own copy of the callback, so it needs
    // neither this listener nor a living series.
    std::weak_ptr<CashItem> source = series.weak_from_this();
    MainQueue::async([loaded = loaded_, source = std::move(source), failed] { loaded(source, failed); });
}

void ChartCashItemListener::barsDidUpdate() {
    // The mutex is released before the call; the strong pointer keeps the series alive meanwhile.
    if (const std::shared_ptr<ChartCashItemSeries> shown = series()) {
        shown->barsUpdated();
    }
}

void ChartCashItemListener::barDidOpen() {
    if (const std::shared_ptr<ChartCashItemSeries> shown = series()) {
        shown->markNewBar();
        shown->barsUpdated();
    }
}

} // namespace quantelo
