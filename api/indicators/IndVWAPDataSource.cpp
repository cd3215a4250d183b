#include "indicators/IndVWAPDataSource.h"

#include "foundation/dates/DateUtils.h"
#include "history/Periods.h"
#include "history/series/CashItem.h"

namespace quantelo {

namespace {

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
    prevCalculatedIndex_ = -1;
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
            currentRanges_.push_back({base, base + to});
            currentRanges_.push_back({base + from, base + millisecondsPerDay});
        }
    }
}

bool IndVWAPDataSource::isInCurrentRanges(std::int64_t time, std::int64_t seriesPeriod) const {
    if (seriesPeriod >= Periods::day && !isVWAPSecondsPeriod(seriesPeriod))
        return true;
    for (const auto& range : currentRanges_) {
        if (range.holds(time))
            return true;
    }
    return false;
}

void IndVWAPDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    updateStartOfBuilding(*series);
    diapazonWidth_ = days() * millisecondsPerDay;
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
        for (auto i = std::max<std::int64_t>(period() - 1, 0); i < bars.count(); ++i)
            step(kept, seriesPeriod, out, i);
    }
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndVWAPDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    if (!series || !out.complete(2) || !calculates(*series))
        return;
    step(LiveBars{series->nonEmptyCashArray()}, series->period(), out, index);
}

void IndVWAPDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    if (!series)
        return;
    series->perform([&] {
        updateStartOfBuilding(*series);
        installDataSets(std::vector<std::shared_ptr<ArrayMath>>{
            std::make_shared<ArrayMath>(series->count()), std::make_shared<ArrayMath>(series->count())});
    });
}

} // namespace quantelo
