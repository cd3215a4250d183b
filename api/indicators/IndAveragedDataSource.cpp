#include "indicators/IndAveragedDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/CashItemArrayMath.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

void IndAveragedDataSource::createMovingAverage(EMovingAverageType type) {
    if (const auto series = cashItem())
        average_.set(makeMovingAverage(type, series, period(), priceType()));
}

void IndAveragedDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createMovingAverage(type);
}

void IndAveragedDataSource::setPeriod(std::int64_t period) {
    IndDataSource::setPeriod(period);
    if (const auto average = average_.get())
        average->setPeriod(period);
}

std::span<const double> IndAveragedDataSource::keptPrices(CashItem& series) {
    keptPrices_.renew(series, {priceType()}, false);
    return keptPrices_.values(0);
}

std::shared_ptr<ArrayMath> IndAveragedDataSource::builtMeans(bool freshAverage,
                                                             std::span<const double> prices) {
    const auto series = cashItem();
    if (freshAverage && series)
        average_.set(makeMovingAverage(movingAverageType(), series, period(), priceType(), prices));
    const auto average = average_.get();
    if (!average)
        return nullptr;
    if (!freshAverage) {
        // The prices are the average's own input only while it reads this
        // price of these bars (a price type set since reaches it at a new
        // average, not here).
        if (series && average->cashItem() == series && average->priceType() == priceType() &&
            dynamic_cast<const CashItemArrayMath*>(average->dataSource().get()))
            average->buildOver(prices);
        else
            average->build();
    }
    return average->output();
}

double IndAveragedDataSource::liveMean(std::int64_t index) {
    const auto average = average_.get();
    if (!average)
        return 0;
    average->calculate(index);
    return (*average->output())[index];
}

void IndAveragedDataSource::addNewBar() {
    const auto average = average_.get();
    if (!finishBuild() || !average)
        return;
    for (const auto& output : average->dataSets())
        output->append(kNaN);
    IndDataSource::addNewBar();
}

} // namespace quantelo
