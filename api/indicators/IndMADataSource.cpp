#include "indicators/IndMADataSource.h"

#include "history/series/CashItem.h"
#include "indicators/CashItemArrayMath.h"

#include <utility>

namespace quantelo {

IndMADataSource::IndMADataSource(const std::shared_ptr<CashItem>& series, std::int64_t period,
                                 EPriceType priceType)
    : IndDataSource(series, period), dataSource_(std::make_shared<CashItemArrayMath>(series, priceType)),
      priceType_(priceType) {}

IndMADataSource::IndMADataSource(std::shared_ptr<IArrayMath> input, std::int64_t period)
    : IndDataSource(nullptr, period), dataSource_(std::move(input)) {}

void IndMADataSource::start(bool registerWithSeries, std::int64_t startIndex,
                            std::optional<std::span<const double>> builtFrom) {
    startIndex_ = startIndex == -1 ? period() - 1 : startIndex;
    const auto make = [&] {
        if (registerWithSeries)
            registerWithCashItem();
        // The build that follows makes the output at its full size: an
        // output of NaN made here first would only be written and dropped
        // (a second array of the series' length each time).
        addDataSet(0);
        if (builtFrom)
            buildOver(*builtFrom);
        else
            build();
    };
    if (const auto series = cashItem())
        series->perform(make);
    else
        make();
}

EPriceType IndMADataSource::priceType() const {
    MutexLock lock(inputMutex_);
    return priceType_;
}

// A data source replaced (and the series it may hold last) goes after the lock.
void IndMADataSource::setPriceType(EPriceType priceType) {
    const auto series = cashItem();
    std::shared_ptr<IArrayMath> replaced =
        series ? std::make_shared<CashItemArrayMath>(series, priceType) : nullptr;
    MutexLock lock(inputMutex_);
    priceType_ = priceType;
    if (replaced)
        dataSource_.swap(replaced);
}

std::shared_ptr<IArrayMath> IndMADataSource::dataSource() const {
    MutexLock lock(inputMutex_);
    return dataSource_;
}

void IndMADataSource::setDataSource(std::shared_ptr<IArrayMath> input) {
    MutexLock lock(inputMutex_);
    dataSource_.swap(input);
}

void IndMADataSource::build() {
    setFinishBuild(false);
    const auto input = dataSource();
    std::vector<double> out;
    const auto p = period();
    // The input is read in place (a series of numbers stays locked for
    // reading meanwhile, the bars are read on the series' queue): a long
    // series is not copied for every build.
    const auto compute = [&](const auto& values) {
        out.assign(values.size(), kNaN);
        if (p >= 1 && p - 1 < static_cast<std::int64_t>(values.size()))
            computeRange(values, out, p - 1);
    };
    const auto* prices = dynamic_cast<const CashItemArrayMath*>(input.get());
    if (prices && readsBarsInPlace())
        prices->readPrices([&](const BarPrices& values) { compute(values); });
    else if (input)
        input->readValues([&](std::span<const double> values) { compute(values); });
    resetDataSets(0);
    replaceDataSet(dataKey(), std::make_shared<ArrayMath>(std::move(out)));
    setFinishBuild(true);
}

void IndMADataSource::buildOver(std::span<const double> values) {
    setFinishBuild(false);
    std::vector<double> out(values.size(), kNaN);
    const auto p = period();
    if (p >= 1 && p - 1 < static_cast<std::int64_t>(values.size()))
        computeRange(values, out, p - 1);
    resetDataSets(0);
    replaceDataSet(dataKey(), std::make_shared<ArrayMath>(std::move(out)));
    setFinishBuild(true);
}

void IndMADataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    std::shared_ptr<IArrayMath> replaced;
    MutexLock lock(inputMutex_);
    replaced = std::exchange(dataSource_, std::make_shared<CashItemArrayMath>(series, priceType_));
}

} // namespace quantelo
