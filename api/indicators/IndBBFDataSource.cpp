#include "indicators/IndBBFDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

std::shared_ptr<IndBBFDataSource> IndBBFDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period, EPriceType priceType,
                                                         EMovingAverageType movingAverageType,
                                                         double deviation) {
    std::shared_ptr<IndBBFDataSource> bands(
        new IndBBFDataSource(series, period, priceType, movingAverageType, deviation));
    bands->startOnQueue([&] {
        bands->registerWithCashItem();
        bands->build();
    });
    return bands;
}

void IndBBFDataSource::createInnerCalculators(EMovingAverageType type) {
    const auto series = cashItem();
    if (!series)
        return;
    sdSource_.set(IndSDDataSource::make(series, period(), priceType(), type, false));
    average_.set(makeMovingAverage(type, series, period(), priceType()));
}

void IndBBFDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createInnerCalculators(type);
}

void IndBBFDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    // The closes for the distance and the price of the inner calculators,
    // in one walk over the bars.
    const auto type = priceType();
    std::vector<std::vector<double>> read;
    if (type == EPriceType::close) {
        read.push_back(readIndPrices(series->nonEmptyCashArray(), EPriceType::close));
    } else {
        const EPriceType types[] = {EPriceType::close, type};
        read = readIndPriceSet(series->nonEmptyCashArray(), types);
    }
    const std::vector<double>& closes = read.front();
    const std::vector<double>& prices = read.back();
    // Every build starts from inner calculators of the current settings,
    // built over these prices as they are made.
    const auto kind = movingAverageType();
    sdSource_.set(IndSDDataSource::makeOver(series, period(), type, kind, prices));
    average_.set(makeMovingAverage(kind, series, period(), type, prices));
    const auto average = average_.get();
    const auto sd = sdSource_.get();
    const IndBuiltPrices c(closes);
    const auto p = period();
    const double deviation = deviation_.load();
    IndBuiltOutputs out(3, static_cast<std::int64_t>(closes.size()));
    readIndOutput(average ? average->output() : nullptr, [&](std::span<const double> means) {
        readIndOutput(sd ? sd->dataSet(IndSDDataSource::sdLineIndex) : nullptr,
                      [&](std::span<const double> deviations) {
                          const IndMAVectorReader m{means};
                          const IndMAVectorReader s{deviations};
                          for (auto i = std::max<std::int64_t>(p - 1, 0);
                               i < static_cast<std::int64_t>(closes.size()); ++i) {
                              const auto bands =
                                  value(sd ? s[i] : 0.0, average ? m[i] : 0.0, c[i], i, p, deviation);
                              out.put(upperBandIndex, i, bands.upper);
                              out.put(lowerBandIndex, i, bands.lower);
                              out.put(distanceLineIndex, i, bands.distance);
                          }
                      });
    });
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndBBFDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    const auto p = period();
    if (!series || !out.complete(3) || index < p - 1)
        return;
    const auto average = average_.get();
    const auto sd = sdSource_.get();
    if (average)
        average->calculate(index);
    if (sd)
        sd->calculate(index);
    const double s = sd ? (*sd->dataSet(IndSDDataSource::sdLineIndex))[index] : 0.0;
    const double m = average ? (*average->output())[index] : 0.0;
    const auto bands =
        value(s, m, series->nonEmptyCashArray().price(index, EPriceType::close), index, p, deviation_.load());
    out.put(upperBandIndex, index, bands.upper);
    out.put(lowerBandIndex, index, bands.lower);
    out.put(distanceLineIndex, index, bands.distance);
}

void IndBBFDataSource::addNewBar() {
    if (!finishBuild())
        return;
    if (const auto average = average_.get())
        average->addNewBar();
    if (const auto sd = sdSource_.get())
        sd->addNewBar();
    IndDataSource::addNewBar();
}

void IndBBFDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    rebuild();
}

} // namespace quantelo
