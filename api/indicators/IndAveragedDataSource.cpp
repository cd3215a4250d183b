#include "indicators/IndAveragedDataSource.h"

#include "history/series/CashItem.h"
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

std::optional<std::vector<double>> IndAveragedDataSource::builtMeans(bool freshAverage) {
    if (freshAverage)
        createMovingAverage();
    const auto average = average_.get();
    if (!average)
        return std::nullopt;
    if (!freshAverage)
        average->build();
    return average->output()->values();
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
