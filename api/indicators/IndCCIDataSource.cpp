#include "indicators/IndCCIDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

std::shared_ptr<IndCCIDataSource> IndCCIDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period,
                                                         EMovingAverageType movingAverageType) {
    std::shared_ptr<IndCCIDataSource> cci(new IndCCIDataSource(series, period, movingAverageType));
    cci->startOnQueue([&] {
        cci->registerWithCashItem();
        cci->addDataSet(series ? series->count() : 0);
        cci->build();
    });
    return cci;
}

void IndCCIDataSource::createMovingAverage(EMovingAverageType type) {
    if (const auto series = cashItem())
        average_.set(makeMovingAverage(type, series, period(), priceType()));
}

void IndCCIDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createMovingAverage(type);
}

void IndCCIDataSource::setPeriod(std::int64_t period) {
    IndDataSource::setPeriod(period);
    if (const auto average = average_.get())
        average->setPeriod(period);
}

void IndCCIDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    // Each build starts from a fresh average of the current settings, which
    // builds itself as it is made.
    createMovingAverage(movingAverageType());
    const auto average = average_.get();
    const auto means = average ? average->output()->values() : std::vector<double>{};
    const auto prices = readIndPrices(series->nonEmptyCashArray(), priceType());
    const IndBuiltPrices x(prices);
    const IndMAVectorReader m{means};
    const auto p = period();
    std::vector<double> out(prices.size(), kNaN);
    for (auto i = std::max<std::int64_t>(p - 1, 0); i < static_cast<std::int64_t>(out.size()); ++i)
        out[static_cast<std::size_t>(i)] = value(x, average ? m[i] : 0.0, i, p);
    installDataSets({std::move(out)});
    setFinishBuild(true);
}

void IndCCIDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto out = dataSet(cciLineIndex);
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

void IndCCIDataSource::addNewBar() {
    const auto average = average_.get();
    if (!finishBuild() || !average)
        return;
    for (const auto& output : average->dataSets())
        output->append(kNaN);
    IndDataSource::addNewBar();
}

void IndCCIDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    createMovingAverage(movingAverageType());
}

} // namespace quantelo
