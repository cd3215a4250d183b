/*
 * Measures how far the last p prices spread around a moving average that an inner calculator
 * supplies. The factories and build all go through buildFrom, which gets the prices, then the
 * means over them, and then the line from both; calculate does the same for one live bar. The
 * spread is taken around the average of the chosen type, which need not be the plain mean of the
 * window.
 */
#include "indicators/IndSDDataSource.h"

#include "history/series/CashItem.h"

namespace quantelo {

std::shared_ptr<IndSDDataSource> IndSDDataSource::make(const std::shared_ptr<CashItem>& series,
                                                       std::int64_t period, EPriceType priceType,
                                                       EMovingAverageType movingAverageType,
                                                       bool registerWithSeries) {
    std::shared_ptr<IndSDDataSource> sd(new IndSDDataSource(series, period, priceType, movingAverageType));
    sd->startOnQueue([&] {
        if (registerWithSeries)
            sd->registerWithCashItem();
        // Empty until the build installs it, over a fresh average.
        sd->addDataSet(0);
        sd->buildFrom(true, std::nullopt);
    });
    return sd;
}

std::shared_ptr<IndSDDataSource> IndSDDataSource::makeOver(const std::shared_ptr<CashItem>& series,
                                                           std::int64_t period, EPriceType priceType,
                                                           EMovingAverageType movingAverageType,
                                                           std::span<const double> prices) {
    std::shared_ptr<IndSDDataSource> sd(new IndSDDataSource(series, period, priceType, movingAverageType));
    sd->startOnQueue([&] {
        sd->addDataSet(0);
        // The span only views the caller's prices, so their storage has to stay alive while this
        // build reads it.
        sd->buildFrom(true, prices);
    });
    return sd;
}

namespace {

// A build's prices for the window of value(): from i - p + 1 to i, which
// builtLine's indexes (from p - 1, below the count) keep inside the bars, so
// they are read without a bounds check.
struct SDWindowPrices {
    const double* values;
    double operator[](std::int64_t index) const { return values[index]; }
};

} // namespace

// A rebuild keeps the average already in place; the factories are the ones that ask for a fresh
// one.
void IndSDDataSource::build() { buildFrom(false, std::nullopt); }

void IndSDDataSource::buildFrom(bool freshAverage, std::optional<std::span<const double>> given) {
    setFinishBuild(false);
    if (const auto series = cashItem()) {
        // Only a build without given prices reads them from the series. Either way the means and
        // the window below use the same span, so their indexes match.
        if (!given)
            given = keptPrices(*series);
        const std::span<const double> prices = *given;
        const auto means = builtMeans(freshAverage, prices);
        const SDWindowPrices window{prices.data()};
        installDataSets(
            {builtLine(prices, means, [&window](const auto&, double m, std::int64_t i, std::int64_t p) {
                // For p = 3, prices 2, 4, 6 and a mean of 4, the squares add up to 8, and the root
                // of 8 / 2 is 2.
                return value(window, m, i, p);
            })});
    }
    setFinishBuild(true);
}

void IndSDDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto out = dataSet(sdLineIndex);
    const auto p = period();
    // With p = 14 the first bar written is 13; earlier ones are left as they are.
    if (!series || !out || index < p - 1)
        return;
    const double mean = liveMean(index);
    out->set(index, value(IndLivePrices(series->nonEmptyCashArray(), priceType()), mean, index, p));
}

void IndSDDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    // The outputs are replaced by a single one as long as the new series, or empty without a
    // series, before the average is made anew.
    installDataSets(
        std::vector<std::shared_ptr<ArrayMath>>{std::make_shared<ArrayMath>(series ? series->count() : 0)});
    createMovingAverage();
}

} // namespace quantelo
