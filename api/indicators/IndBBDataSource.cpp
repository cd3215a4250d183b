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
        for (int k = 0; k < 3; ++k)
            bands->addDataSet(series ? series->count() : 0);
        bands->createMovingAverage(movingAverageType);
        bands->build();
    });
    return bands;
}

void IndBBDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    const auto means = builtMeans(false);
    const auto prices = readIndPrices(series->nonEmptyCashArray(), priceType());
    const IndBuiltPrices x(prices);
    const IndMAVectorReader m{means ? std::span<const double>(*means) : std::span<const double>()};
    const auto p = period();
    const double deviation = deviation_.load();
    IndBuiltOutputs out(3, static_cast<std::int64_t>(prices.size()));
    for (auto i = std::max<std::int64_t>(p - 1, 0); i < static_cast<std::int64_t>(prices.size()); ++i) {
        const auto bands = value(x, means ? m[i] : 0.0, i, p, deviation);
        out.put(upperBandIndex, i, bands.upper);
        out.put(middleLineIndex, i, bands.middle);
        out.put(lowerBandIndex, i, bands.lower);
    }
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
