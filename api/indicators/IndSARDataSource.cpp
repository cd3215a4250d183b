/*
 * Runs the recursive trend and stop computation either over the whole series into fresh outputs,
 * or live over the tail that follows the last reversal. Both paths share compute, which leaves the
 * bar and extreme of the last reversal in lastChange_ and lastEP_ for the next live run to resume
 * from.
 */
#include "indicators/IndSARDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/IndBarFormulaOf.h"

namespace quantelo {

namespace {

// compute addresses prices by position in this list: 0 high, 1 low, 2 close.
const std::vector<EPriceType> kSarPrices{EPriceType::high, EPriceType::low, EPriceType::close};

} // namespace

std::shared_ptr<IndSARDataSource> IndSARDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         double stepPeriod, double maxStepPeriod) {
    std::shared_ptr<IndSARDataSource> sar(new IndSARDataSource(series, stepPeriod, maxStepPeriod));
    sar->startOnQueue([&] {
        sar->registerWithCashItem();
        sar->addDataSet(0);
        sar->addDataSet(0);
        sar->build();
    });
    return sar;
}

void IndSARDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    // Zero makes the next run seed from bar 0. With fewer than three bars compute returns before
    // seeding, so it stays zero and calculate starts over too.
    lastChange_ = 0;
    lastEP_ = kNaN;
    const auto& bars = series->nonEmptyCashArray();
    keptPrices_.renew(*series, kSarPrices, false);
    const IndBuiltPriceSet& prices = keptPrices_;
    IndBuiltOutputs out(2, bars.count());
    compute(prices, out, bars.count(), 0);
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndSARDataSource::calculate(std::int64_t) {
    const auto series = cashItem();
    auto outputs = dataSets();
    if (!series || outputs.size() < 2)
        return;
    const auto& bars = series->nonEmptyCashArray();
    for (const auto& output : outputs) {
        while (output->count() < bars.count())
            output->append(kNaN);
    }
    // The step rewrites every bar after the last reversal and reads the bar
    // before the first it writes.
    const std::int64_t start = lastChange_ == 0 ? 0 : lastChange_ + 1;
    IndTailOutputs out(std::move(outputs), start - 1);
    compute(IndLivePriceSet(bars, kSarPrices), out, bars.count(), start);
    out.commit();
}

} // namespace quantelo
