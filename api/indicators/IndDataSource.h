#pragma once

#include "foundation/concurrency/Mutex.h"
#include "history/series/SeriesIndicator.h"
#include "indicators/ArrayMath.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class CashItem;

// The base of every indicator calculator: it reads the bars of one series
// (held weakly; the series holds its calculators) and writes its outputs,
// index-aligned with the bars. The series drives it on its own queue: build
// after each load, then addNewBar and calculate for every bar that opens.
// A setting is applied through a setter followed by rebuild(), which builds
// on the series' queue so that it never races the live calculation.
//
// The outputs are handed out as shared series (ArrayMath locks each access),
// so the chart may read them on the main thread while the series writes.
class IndDataSource : public std::enable_shared_from_this<IndDataSource>, public SeriesIndicator {
public:
    ~IndDataSource() override = default;
    IndDataSource(const IndDataSource&) = delete;
    IndDataSource& operator=(const IndDataSource&) = delete;

    std::int64_t period() const { return period_.load(std::memory_order_relaxed); }
    virtual void setPeriod(std::int64_t period) { period_.store(period, std::memory_order_relaxed); }
    // Complete after a build; false while one runs.
    bool finishBuild() const { return finishBuild_.load(std::memory_order_acquire); }
    std::shared_ptr<CashItem> cashItem() const EXCLUDES(mutex_);

    // Output i (nullptr when there is none) and how many there are.
    std::shared_ptr<ArrayMath> dataSet(std::size_t index) const EXCLUDES(mutex_);
    std::vector<std::shared_ptr<ArrayMath>> dataSets() const EXCLUDES(mutex_);

    // Every output over the whole series (on the series' queue).
    void build() override;
    // build() on the series' queue, waiting for it; at once without a series.
    void rebuild();
    // Moves to another series: leaves the old one's list and joins the new one's.
    virtual void changeCashItem(const std::shared_ptr<CashItem>& series);
    // Leaves the series' list.
    void detachFromCashItem();
    // Every output at one bar index.
    void calculate(std::int64_t index) override { (void)index; }
    // A hook before each bar of a build and after each added bar.
    virtual void onNextBar() {}
    // One NaN more on every output once a build has completed.
    void addNewBar() override;
    bool readyForNewBars() const override { return cashItem() != nullptr && finishBuild(); }

protected:
    IndDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period);
    // The rest of a factory's work once the calculator is shared: the task
    // (joining the series, inner calculators, the first build) on the
    // series' queue, waiting for it; at once without a series.
    void startOnQueue(const std::function<void()>& task);
    // Joins the series' list (the calculator must be owned by a shared_ptr).
    void registerWithCashItem();
    void setCashItem(const std::shared_ptr<CashItem>& series) EXCLUDES(mutex_);
    void setFinishBuild(bool finished) { finishBuild_.store(finished, std::memory_order_release); }
    // Adds an output of `count` NaN values.
    void addDataSet(std::int64_t count) EXCLUDES(mutex_);
    // Replaces every output by `count` NaN values.
    void resetDataSets(std::int64_t count) EXCLUDES(mutex_);
    void replaceDataSet(std::size_t index, std::shared_ptr<ArrayMath> values) EXCLUDES(mutex_);
    // Puts whole outputs in place of all the current ones, at once.
    void installDataSets(std::vector<std::shared_ptr<ArrayMath>> outputs) EXCLUDES(mutex_);
    void installDataSets(std::vector<std::vector<double>> outputs) EXCLUDES(mutex_);

private:
    std::atomic<std::int64_t> period_{1};
    std::atomic<bool> finishBuild_{false};
    mutable Mutex mutex_;
    std::vector<std::shared_ptr<ArrayMath>> dataSets_ GUARDED_BY(mutex_);
    std::weak_ptr<CashItem> cashItem_ GUARDED_BY(mutex_);
};

} // namespace quantelo
