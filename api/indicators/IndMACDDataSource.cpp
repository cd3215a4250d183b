#include "indicators/IndMACDDataSource.h"

#include "history/series/CashItem.h"

namespace quantelo {

std::shared_ptr<IndMACDDataSource> IndMACDDataSource::make(const std::shared_ptr<CashItem>& series,
                                                           std::int64_t signalPeriod, std::int64_t fastPeriod,
                                                           std::int64_t slowPeriod, EPriceType priceType) {
    std::shared_ptr<IndMACDDataSource> macd(
        new IndMACDDataSource(series, signalPeriod, fastPeriod, slowPeriod, priceType));
    macd->startOnQueue([&] {
        macd->registerWithCashItem();
        // Empty until the build installs them.
        for (int k = 0; k < 3; ++k)
            macd->addDataSet(0);
        macd->build();
    });
    return macd;
}

void IndMACDDataSource::build() {
    setFinishBuild(false);
    const auto series = cashItem();
    if (series) {
        // Fresh averages of the current settings, each built as it is made,
        // over the prices read once for both (as the series' calculators
        // share them: a rebuild reads again only the bars that may have
        // changed).
        const auto type = priceType();
        keptPrices_.renew(*series, {type}, false);
        const auto prices = keptPrices_.values(0);
        slow_.set(IndEMADataSource::makeOver(series, slowPeriod(), type, -1, prices));
        fast_.set(IndEMADataSource::makeOver(series, fastPeriod(), type, -1, prices));
        const auto count = series->count();
        const auto shape = periods();
        IndBuiltOutputs out(3, count);
        readIndOutput(slow_.get()->output(), [&](std::span<const double> slow) {
            readIndOutput(fast_.get()->output(), [&](std::span<const double> fast) {
                const IndMAVectorReader s{slow};
                const IndMAVectorReader f{fast};
                for (auto i = std::max<std::int64_t>(period() - 1, 0); i < count; ++i)
                    step(f[i], s[i], out, i, shape);
            });
        });
        installDataSets(std::move(out.values()));
    }
    setFinishBuild(true);
}

void IndMACDDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    const auto slow = slow_.get();
    const auto fast = fast_.get();
    if (!series || !out.complete(3) || !slow || !fast)
        return;
    slow->calculate(index);
    fast->calculate(index);
    step((*fast->output())[index], (*slow->output())[index], out, index, periods());
}

void IndMACDDataSource::addNewBar() {
    if (!finishBuild())
        return;
    for (const auto& average : {fast_.get(), slow_.get()}) {
        if (!average)
            continue;
        for (const auto& output : average->dataSets())
            output->append(kNaN);
    }
    IndDataSource::addNewBar();
}

} // namespace quantelo
