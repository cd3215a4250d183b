/*
 * Keeps running sums of volume and of price times volume over periods of whole days, and writes
 * their quotient to one output and the period's sign to the other. A build resets the period,
 * replays the kept bars through buildSteps and installs the result; calculate then runs the
 * header's step for a single bar. Both paths work on the same sums, period bounds and windows,
 * which startDiapazon renews whenever a bar's time falls outside the current period, so their
 * rules have to stay alike.
 */
#include "indicators/IndVWAPDataSource.h"

#include "foundation/dates/DateUtils.h"
#include "history/Periods.h"
#include "history/series/CashItem.h"

#include <cmath>

namespace quantelo {

namespace {

// A series whose period passes this test is refused by calculates, so build installs its outputs
// without running any step.
bool isVWAPSecondsPeriod(std::int64_t period) { return period > 0 && period % Periods::second == 0; }

} // namespace

std::shared_ptr<IndVWAPDataSource> IndVWAPDataSource::make(const std::shared_ptr<CashItem>& series,
                                                           bool registerWithSeries, std::int64_t period,
                                                           std::int64_t daysNumber, std::int64_t startTime,
                                                           std::int64_t endTime,
                                                           std::int64_t aggregationTypeRaw) {
    std::shared_ptr<IndVWAPDataSource> vwap(
        new IndVWAPDataSource(series, period, daysNumber, startTime, endTime, aggregationTypeRaw));
    vwap->startOnQueue([&] {
        if (registerWithSeries)
            vwap->registerWithCashItem();
        // Empty until the build installs them.
        vwap->addDataSet(0);
        vwap->addDataSet(0);
        vwap->build();
    });
    return vwap;
}

void IndVWAPDataSource::updateStartOfBuilding(const CashItem& series) {
    // Periods are counted from the start of the first bar's day; a series with no first bar leaves
    // the earlier anchor in place.
    if (const auto first = series.firstBarTime())
        startOfBuildingIndicator_ =
            startOfDayPlusDaysMilliseconds(0, Date(std::chrono::milliseconds(*first)));
}

bool IndVWAPDataSource::calculates(const CashItem& series) const {
    const auto period = series.period();
    return period > 0 && aggregationType() != AggregationType::renko && !isVWAPSecondsPeriod(period);
}

void IndVWAPDataSource::startDiapazon(std::int64_t time) {
    lineSide_ = -lineSide_;
    prevPriceToSizeSum_ = currentPriceToSizeSum_ = prevSizeSum_ = currentSizeSum_ = 0;
    // -1 means no bar of this period has been counted yet, which also stops a gap from being
    // filled with the previous period's value.
    prevCalculatedIndex_ = -1;
    // The division drops the remainder, so for a time after the anchor this is the last whole
    // period boundary. With a width of two days, a bar five days after the anchor gives 5 / 2 = 2
    // and a period covering days 4 and 5.
    startOfDiapazon_ =
        startOfBuildingIndicator_ + ((time - startOfBuildingIndicator_) / diapazonWidth_) * diapazonWidth_;
    endOfDiapazon_ = startOfDiapazon_ + diapazonWidth_;
    currentRanges_.clear();
    const auto from = startTime();
    const auto to = endTime();
    for (std::int64_t d = 0; d < days(); ++d) {
        const auto base = startOfDiapazon_ + d * millisecondsPerDay;
        if (from < to) {
            currentRanges_.push_back({base + from, base + to});
        } else {
            // A wrapping window is cut in two inside the same day: from 22:00 to 06:00 becomes
            // 00:00 to 06:00 and 22:00 to 24:00. With equal bounds the two pieces meet and cover
            // the day.
            currentRanges_.push_back({base, base + to});
            currentRanges_.push_back({base + from, base + millisecondsPerDay});
        }
    }
}

bool IndVWAPDataSource::isInCurrentRanges(std::int64_t time, std::int64_t seriesPeriod) const {
    // Bars of a day or longer count whatever the daily window says. The everyBar flag in
    // buildSteps repeats this test and must change with it.
    if (seriesPeriod >= Periods::day && !isVWAPSecondsPeriod(seriesPeriod))
        return true;
    for (const auto& range : currentRanges_) {
        if (range.holds(time))
            return true;
    }
    return false;
}

void IndVWAPDataSource::buildSteps(const BuiltBars& bars, std::int64_t seriesPeriod, IndBuiltOutputs& out,
                                   std::int64_t first) {
    double* const line = out.values()[vwapLineIndex].data();
    double* const side = out.values()[lineSideIndex].data();
    const std::int64_t* const times = bars.times;
    const double* const prices = bars.prices;
    const double* const volumes = bars.volumes;
    const std::int64_t count = bars.n;
    const bool everyBar = seriesPeriod >= Periods::day && !isVWAPSecondsPeriod(seriesPeriod);
    // The members the step keeps, as locals: the outputs' writes cannot
    // reach them, so they stay in registers from bar to bar.
    double prevSize = 0, size = 0, prevSum = 0, sum = 0, lineSide = 0;
    std::int64_t calculated = -1, start = 0, end = 0;
    const VWAPRange* ranges = nullptr;
    std::size_t rangeCount = 0;
    const auto load = [&] {
        prevSize = prevSizeSum_;
        size = currentSizeSum_;
        prevSum = prevPriceToSizeSum_;
        sum = currentPriceToSizeSum_;
        lineSide = lineSide_;
        calculated = prevCalculatedIndex_;
        start = startOfDiapazon_;
        end = endOfDiapazon_;
        ranges = currentRanges_.data();
        rangeCount = currentRanges_.size();
    };
    // The side, bounds and windows are not written back because only startDiapazon changes them.
    const auto store = [&] {
        prevSizeSum_ = prevSize;
        currentSizeSum_ = size;
        prevPriceToSizeSum_ = prevSum;
        currentPriceToSizeSum_ = sum;
        prevCalculatedIndex_ = calculated;
    };
    load();
    for (std::int64_t i = first; i < count; ++i) {
        const auto t = times[i];
        if (t < start || t >= end) {
            // Storing comes first, since doing it after startDiapazon would put the old sums back
            // over its zeros. The load afterwards is needed too, as refilling the window vector
            // can move its storage.
            store();
            startDiapazon(t);
            load();
        }
        bool counted = everyBar;
        for (std::size_t r = 0; r < rangeCount && !counted; ++r)
            counted = ranges[r].holds(t);
        if (counted) {
            if (calculated != i) {
                // Bars skipped between two counted ones take the earlier one's value. If bars 4
                // and 7 count, 5 and 6 receive line[4] once 7 is reached; a gap at the end of a
                // period stays unfilled.
                if (calculated != -1 && i - calculated >= 2) {
                    const double carried = line[calculated];
                    for (auto k = calculated + 1; k < i; ++k) {
                        if (std::isnan(line[k]))
                            line[k] = carried;
                    }
                }
                prevSize = size;
                prevSum = sum;
            }
            const double volume = volumes[i];
            // Prices 10 and 13 with volumes 2 and 1 give 33 / 3 = 11. While the total volume is
            // zero, the quotient for finite prices is 0 / 0, a NaN.
            size = prevSize + volume;
            sum = prevSum + prices[i] * volume;
            calculated = i;
            line[i] = sum / size;
        }
        side[i] = lineSide;
    }
    // Leaves the members as the last bar left them, so calculate can redo that bar or go on to the
    // next.
    store();
}

void IndVWAPDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    updateStartOfBuilding(*series);
    diapazonWidth_ = days() * millisecondsPerDay;
    // Equal bounds make an empty period, so whichever bar comes first opens a new one and clears
    // the old sums. That opening also flips the side, so the first period carries -1.
    startOfDiapazon_ = -1;
    endOfDiapazon_ = -1;
    // The first period's side is the same on every build: a rebuild starts
    // where a calculator made afresh starts, not where the last build ended.
    lineSide_ = 1.0;
    const auto& bars = series->nonEmptyCashArray();
    IndBuiltOutputs out(2, bars.count());
    if (calculates(*series)) {
        keptBars_.renew(*series, {priceType()}, true, true);
        const BuiltBars kept{keptBars_.times(), keptBars_.data(0), keptBars_.volumes(), bars.count()};
        const auto seriesPeriod = series->period();
        // A period of 14 starts at bar 13; a period below 1 is clamped to bar 0.
        buildSteps(kept, seriesPeriod, out, std::max<std::int64_t>(period() - 1, 0));
    }
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndVWAPDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    // Leaves the state untouched unless both outputs are there to write to.
    if (!series || !out.complete(2) || !calculates(*series))
        return;
    step(LiveBars{series->nonEmptyCashArray()}, series->period(), out, index);
}

void IndVWAPDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    if (!series)
        return;
    // Only the anchor and the two output arrays are renewed here; the period bounds and side are
    // reset by build.
    series->perform([&] {
        updateStartOfBuilding(*series);
        installDataSets(std::vector<std::shared_ptr<ArrayMath>>{
            std::make_shared<ArrayMath>(series->count()), std::make_shared<ArrayMath>(series->count())});
    });
}

} // namespace quantelo
