#include "indicators/IndBBDataSource.h"

#include "history/series/CashItem.h"

namespace quantelo {

std::shared_ptr<IndBBDataSource> IndBBDataSource::make(const std::shared_ptr<CashItem>& series,
                                                       std::int64_t period, EPriceType priceType,
                                                       EMovingAverageType movingAverageType,
                                                       double deviation) {
    std::shared_ptr<IndBBDataSource> bands(
        new IndBBDataSource(series, period, priceType, movingAverageType, deviation));
    bands->startOnQueue([&] {
        bands->registerWithCashItem();
        // Empty until the build installs them, over a fresh average.
        for (int k = 0; k < 3; ++k)
            bands->addDataSet(0);
        bands->buildBands(true);
    });
    return bands;
}

namespace {

// A build's prices for the window of value(): from i - p + 1 to i, which the
// build's indexes (from p - 1, below the count) keep inside the bars, so
// they are read without a bounds check.
struct BandWindowPrices {
    const double* values;
    double operator[](std::int64_t index) const { return values[index]; }
};

} // namespace

void IndBBDataSource::build() { buildBands(false); }

void IndBBDataSource::buildBands(bool freshAverage) {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    const auto prices = keptPrices(*series);
    const auto means = builtMeans(freshAverage, prices);
    const BandWindowPrices x{prices.data()};
    const auto p = period();
    const double deviation = deviation_.load();
    IndBuiltOutputs out(3, static_cast<std::int64_t>(prices.size()));
    readIndOutput(means, [&](std::span<const double> meanValues) {
        const IndMAVectorReader m{meanValues};
        for (auto i = std::max<std::int64_t>(p - 1, 0); i < static_cast<std::int64_t>(prices.size()); ++i) {
            const auto bands = value(x, means ? m[i] : 0.0, i, p, deviation);
            out.put(upperBandIndex, i, bands.upper);
            out.put(middleLineIndex, i, bands.middle);
            out.put(lowerBandIndex, i, bands.lower);
        }
    });
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndBBDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    const auto p = period();
    if (!series || !out.complete(3) || index < p - 1)
        return;
    const double m = liveMean(index);
    const auto bands =
        value(IndLivePrices(series->nonEmptyCashArray(), priceType()), m, index, p, deviation_.load());
    out.put(upperBandIndex, index, bands.upper);
    out.put(middleLineIndex, index, bands.middle);
    out.put(lowerBandIndex, index, bands.lower);
}

void IndBBDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    createMovingAverage();
    rebuild();
}

} // namespace quantelo
