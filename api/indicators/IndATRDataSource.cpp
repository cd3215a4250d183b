/*
 * Computes the true range of each bar and hands that series to an inner moving average, whose
 * output becomes the ATR line. A build redoes both from the bars' prices and installs them
 * together; between builds, calculate refreshes a single bar and addNewBar lengthens the outputs.
 * Period and average type are kept both here and in the inner average, so the setters have to
 * reach both.
 */
#include "indicators/IndATRDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

std::shared_ptr<IndATRDataSource> IndATRDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period,
                                                         EMovingAverageType movingAverageType) {
    std::shared_ptr<IndATRDataSource> atr(new IndATRDataSource(series, period, movingAverageType));
    atr->startOnQueue([&] {
        atr->registerWithCashItem();
        // Empty until the build installs them (the average over the empty
        // ranges meanwhile): outputs of NaN made here would only be dropped.
        atr->addDataSet(0);
        atr->addDataSet(0);
        // Has to follow the first addDataSet, because the average is made over data set 0.
        atr->createMovingAverage(movingAverageType);
        atr->build();
    });
    return atr;
}

void IndATRDataSource::createMovingAverage(EMovingAverageType type) {
    average_.set(makeMovingAverage(type, dataSet(0), period()));
}

void IndATRDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createMovingAverage(type);
}

void IndATRDataSource::setPeriod(std::int64_t period) {
    IndDataSource::setPeriod(period);
    if (const auto average = average_.get())
        average->setPeriod(period);
}

void IndATRDataSource::build() {
    // While this is false, calculate leaves the average alone and addNewBar does nothing.
    setFinishBuild(false);
    const auto series = cashItem();
    if (series) {
        const auto& bars = series->nonEmptyCashArray();
        static const std::vector<EPriceType> kInputs{EPriceType::open, EPriceType::high, EPriceType::low,
                                                     EPriceType::close};
        // The order of kInputs fixes the indexes used below: data(0) is open, data(3) close.
        keptPrices_.renew(*series, kInputs, false);
        const auto n = static_cast<std::size_t>(bars.count());
        const IndBuiltPrices o({keptPrices_.data(0), n}), h({keptPrices_.data(1), n}),
            l({keptPrices_.data(2), n}), c({keptPrices_.data(3), n});
        std::vector<double> ranges(n);
        // A bar with high 12 and low 10 after a close of 9 has the range max(2, 3, 1) = 3.
        for (std::size_t i = 0; i < ranges.size(); ++i)
            ranges[i] = trueRange(o, h, l, c, static_cast<std::int64_t>(i));
        auto rangeOutput = std::make_shared<ArrayMath>(std::move(ranges));
        std::shared_ptr<ArrayMath> atrOutput;
        if (const auto average = average_.get()) {
            // The average must get the new ranges before it builds, and its output is fetched only
            // afterwards, so that data set 1 is the object it goes on updating in calculate.
            average->setDataSource(rangeOutput);
            average->build();
            atrOutput = average->output();
        } else {
            atrOutput = std::make_shared<ArrayMath>(rangeOutput->count());
        }
        installDataSets({std::move(rangeOutput), std::move(atrOutput)});
    }
    setFinishBuild(true);
}

void IndATRDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto ranges = dataSet(0);
    if (!series || !ranges)
        return;
    const IndLivePrices o(series->nonEmptyCashArray(), EPriceType::open);
    const IndLivePrices h(series->nonEmptyCashArray(), EPriceType::high);
    const IndLivePrices l(series->nonEmptyCashArray(), EPriceType::low);
    const IndLivePrices c(series->nonEmptyCashArray(), EPriceType::close);
    ranges->set(index, trueRange(o, h, l, c, index));
    const auto average = average_.get();
    // The range above is stored for any bar, but the average needs a full window: with period 14
    // it starts at index 13.
    if (index >= period() - 1 && finishBuild() && average)
        average->calculate(index);
}

void IndATRDataSource::addNewBar() {
    const auto average = average_.get();
    if (!finishBuild() || !average)
        return;
    IndDataSource::addNewBar();
    // The average's outputs not shared with this calculator grow too.
    const auto own = dataSets();
    for (const auto& output : average->dataSets()) {
        // The shared ATR output is skipped because the base call has already lengthened it; a
        // second append would put it one ahead of the bars.
        if (std::find(own.begin(), own.end(), output) == own.end())
            output->append(kNaN);
    }
}

} // namespace quantelo
