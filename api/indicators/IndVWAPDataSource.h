#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/AggregationType.h"
#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/VWAPRange.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo {

// The volume-weighted average price, restarted every `daysNumber` days
// counted from the day of the series' first bar, counting within each day
// only the bars inside the daily window [startTime, endTime) (ms after the
// day's start; a window across midnight, or equal bounds, wraps). Output 1
// holds a sign that flips at every new period.
//
// The last counted bar can be calculated again (a forming bar): its sums
// are recomputed from those of the bars before it, so it counts once.
class IndVWAPDataSource final : public IndDataSource {
public:
    static constexpr std::size_t vwapLineIndex = 0;
    static constexpr std::size_t lineSideIndex = 1;
    static constexpr std::int64_t millisecondsPerDay = 86'400'000;

    static std::shared_ptr<IndVWAPDataSource> make(const std::shared_ptr<CashItem>& series,
                                                   bool registerWithSeries, std::int64_t period,
                                                   std::int64_t daysNumber, std::int64_t startTime,
                                                   std::int64_t endTime, std::int64_t aggregationTypeRaw);

    EPriceType priceType() const { return EPriceType::typical; }
    // Days per period: the windows change when the next period opens, the
    // period's length at the next build. Below 1 counts as 1.
    std::int64_t daysNumber() const { return daysNumber_.load(); }
    void setDaysNumber(std::int64_t days) { daysNumber_.store(days); }
    std::int64_t startTime() const { return startTime_.load(); }
    void setStartTime(std::int64_t time) { startTime_.store(time); }
    std::int64_t endTime() const { return endTime_.load(); }
    void setEndTime(std::int64_t time) { endTime_.store(time); }
    std::int64_t aggregationTypeRaw() const { return aggregationTypeRaw_.load(); }
    void setAggregationTypeRaw(std::int64_t raw) { aggregationTypeRaw_.store(raw); }
    AggregationType aggregationType() const { return vwapAggregationOf(aggregationTypeRaw()); }

    void build() override;
    void calculate(std::int64_t index) override;
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

private:
    IndVWAPDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, std::int64_t daysNumber,
                      std::int64_t startTime, std::int64_t endTime, std::int64_t aggregationTypeRaw)
        : IndDataSource(series, period), daysNumber_(daysNumber), startTime_(startTime), endTime_(endTime),
          aggregationTypeRaw_(aggregationTypeRaw) {}
    std::int64_t days() const { return std::max<std::int64_t>(daysNumber(), 1); }
    void updateStartOfBuilding(const CashItem& series);
    void startDiapazon(std::int64_t time);
    bool isInCurrentRanges(std::int64_t time, std::int64_t seriesPeriod) const;
    bool calculates(const CashItem& series) const;

    // The bars as the step reads them: in place for the live step, or the
    // times, typical prices and volumes a build keeps between builds.
    struct LiveBars {
        const BaseIntervalHolder& bars;
        std::int64_t count() const { return bars.count(); }
        std::int64_t time(std::int64_t i) const { return bars.bar(i).leftTimeTicks; }
        double price(std::int64_t i) const { return bars.price(i, EPriceType::typical); }
        double volume(std::int64_t i) const { return bars.bar(i).volume; }
    };
    struct BuiltBars {
        const std::int64_t* times;
        const double* prices;
        const double* volumes;
        std::int64_t n;
        std::int64_t count() const { return n; }
        std::int64_t time(std::int64_t i) const { return times[i]; }
        double price(std::int64_t i) const { return prices[i]; }
        double volume(std::int64_t i) const { return volumes[i]; }
    };

    template <typename Bars, typename Out>
    void step(const Bars& bars, std::int64_t seriesPeriod, Out& out, std::int64_t i) {
        if (i < 0 || i >= bars.count())
            return;
        const auto t = bars.time(i);
        if (t < startOfDiapazon_ || t >= endOfDiapazon_)
            startDiapazon(t);
        if (isInCurrentRanges(t, seriesPeriod)) {
            if (prevCalculatedIndex_ != i) {
                if (prevCalculatedIndex_ != -1 && i - prevCalculatedIndex_ >= 2) {
                    const double carried = out.get(vwapLineIndex, prevCalculatedIndex_);
                    for (auto k = prevCalculatedIndex_ + 1; k < i; ++k) {
                        if (std::isnan(out.get(vwapLineIndex, k)))
                            out.put(vwapLineIndex, k, carried);
                    }
                }
                prevSizeSum_ = currentSizeSum_;
                prevPriceToSizeSum_ = currentPriceToSizeSum_;
            }
            const double price = bars.price(i);
            const double volume = bars.volume(i);
            currentSizeSum_ = prevSizeSum_ + volume;
            currentPriceToSizeSum_ = prevPriceToSizeSum_ + price * volume;
            prevCalculatedIndex_ = i;
            out.put(vwapLineIndex, i, currentPriceToSizeSum_ / currentSizeSum_);
        }
        out.put(lineSideIndex, i, lineSide_);
    }

    // The steps of a build from bar `first` on, the state in locals within
    // each period (written back at its end): the step's values to the bit.
    void buildSteps(const BuiltBars& bars, std::int64_t seriesPeriod, IndBuiltOutputs& out,
                    std::int64_t first);

    std::atomic<std::int64_t> daysNumber_;
    std::atomic<std::int64_t> startTime_;
    std::atomic<std::int64_t> endTime_;
    std::atomic<std::int64_t> aggregationTypeRaw_;
    // The rest belongs to the series' queue.
    std::int64_t startOfBuildingIndicator_ = 0;
    std::int64_t diapazonWidth_ = millisecondsPerDay;
    std::int64_t startOfDiapazon_ = -1;
    std::int64_t endOfDiapazon_ = -1;
    double lineSide_ = 1.0;
    double prevPriceToSizeSum_ = 0;
    double currentPriceToSizeSum_ = 0;
    double prevSizeSum_ = 0;
    double currentSizeSum_ = 0;
    std::vector<VWAPRange> currentRanges_;
    std::int64_t prevCalculatedIndex_ = -1;
    // The bars' times, typical prices and volumes of the last build.
    IndBuiltPriceSet keptBars_;
};

} // namespace quantelo
