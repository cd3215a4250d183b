#include "indicators/IndCCIDataSource.h"

#include "history/series/CashItem.h"

namespace quantelo {

std::shared_ptr<IndCCIDataSource> IndCCIDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period,
                                                         EMovingAverageType movingAverageType) {
    std::shared_ptr<IndCCIDataSource> cci(new IndCCIDataSource(series, period, movingAverageType));
    cci->startOnQueue([&] {
        cci->registerWithCashItem();
        // Empty until the build installs it.
        cci->addDataSet(0);
        cci->build();
    });
    return cci;
}

namespace {

// A build's prices for the window of value(): from i - p + 1 to i, which
// builtLine's indexes (from p - 1, below the count) keep inside the bars, so
// they are read without a bounds check.
struct CCIWindowPrices {
    const double* values;
    double operator[](std::int64_t index) const { return values[index]; }
};

} // namespace

void IndCCIDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    // Each build starts from a fresh average of the current settings, which
    // builds itself as it is made.
    const auto prices = keptPrices(*series);
    const auto means = builtMeans(true, prices);
    const CCIWindowPrices window{prices.data()};
    installDataSets(
        {builtLine(prices, means, [&window](const auto&, double m, std::int64_t i, std::int64_t p) {
            return value(window, m, i, p);
        })});
    setFinishBuild(true);
}

void IndCCIDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto out = dataSet(cciLineIndex);
    const auto p = period();
    if (!series || !out || index < p - 1)
        return;
    const double mean = liveMean(index);
    out->set(index, value(IndLivePrices(series->nonEmptyCashArray(), priceType()), mean, index, p));
}

void IndCCIDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    createMovingAverage();
}

} // namespace quantelo
