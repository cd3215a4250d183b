#include "indicators/IndSDDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

std::shared_ptr<IndSDDataSource> IndSDDataSource::make(const std::shared_ptr<CashItem>& series,
                                                       std::int64_t period, EPriceType priceType,
                                                       EMovingAverageType movingAverageType,
                                                       bool registerWithSeries) {
    std::shared_ptr<IndSDDataSource> sd(new IndSDDataSource(series, period, priceType, movingAverageType));
    sd->startOnQueue([&] {
        if (registerWithSeries)
            sd->registerWithCashItem();
        sd->addDataSet(series ? series->count() : 0);
        sd->createMovingAverage(movingAverageType);
        sd->build();
    });
    return sd;
}

void IndSDDataSource::createMovingAverage(EMovingAverageType type) {
    if (const auto series = cashItem())
        average_.set(makeMovingAverage(type, series, period(), priceType()));
}

void IndSDDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createMovingAverage(type);
}

void IndSDDataSource::setPeriod(std::int64_t period) {
    IndDataSource::setPeriod(period);
    if (const auto average = average_.get())
        average->setPeriod(period);
}

void IndSDDataSource::build() {
    setFinishBuild(false);
    const auto series = cashItem();
    if (series) {
        const auto average = average_.get();
        std::vector<double> means;
        if (average) {
            average->build();
            means = average->output()->values();
        }
        const auto& bars = series->nonEmptyCashArray();
        const auto prices = readIndPrices(bars, priceType());
        const IndBuiltPrices x(prices);
        const IndMAVectorReader m{means};
        const auto p = period();
        std::vector<double> out(prices.size(), kNaN);
        for (auto i = std::max<std::int64_t>(p - 1, 0); i < static_cast<std::int64_t>(out.size()); ++i)
            out[static_cast<std::size_t>(i)] = value(x, average ? m[i] : 0.0, i, p);
        installDataSets({std::move(out)});
    }
    setFinishBuild(true);
}

void IndSDDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto out = dataSet(sdLineIndex);
    const auto p = period();
    if (!series || !out || index < p - 1)
        return;
    double mean = 0;
    if (const auto average = average_.get()) {
        average->calculate(index);
        mean = (*average->output())[index];
    }
    out->set(index, value(IndLivePrices(series->nonEmptyCashArray(), priceType()), mean, index, p));
}

void IndSDDataSource::addNewBar() {
    const auto average = average_.get();
    if (!finishBuild() || !average)
        return;
    for (const auto& output : average->dataSets())
        output->append(kNaN);
    IndDataSource::addNewBar();
}

void IndSDDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    installDataSets(
        std::vector<std::shared_ptr<ArrayMath>>{std::make_shared<ArrayMath>(series ? series->count() : 0)});
    createMovingAverage(movingAverageType());
}

} // namespace quantelo
