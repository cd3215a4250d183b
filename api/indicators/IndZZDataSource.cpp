/*
 * Draws zigzag legs by stepping through bars in order, keeping the direction, the last turning
 * price and two bar counters between calls. A build clears that state and replays the whole
 * series, and calculate carries on from it for one index. The counters must advance once per bar
 * before its step: build does so itself, onNextBar does it for live bars.
 */
#include "indicators/IndZZDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/IndBarFormulaOf.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

namespace {

// The order is fixed: step reads slot 0 as the high and slot 1 as the low.
const std::vector<EPriceType> kZigZagPrices{EPriceType::high, EPriceType::low};

} // namespace

std::shared_ptr<IndZZDataSource> IndZZDataSource::make(const std::shared_ptr<CashItem>& series,
                                                       std::int64_t depth, double deviation) {
    std::shared_ptr<IndZZDataSource> zz(new IndZZDataSource(series, depth, deviation));
    zz->startOnQueue([&] {
        zz->registerWithCashItem();
        // Empty until the build installs them.
        zz->addDataSet(0);
        zz->addDataSet(0);
        zz->build();
    });
    return zz;
}

double IndZZDataSource::tick(CashItem& series) const {
    const auto symbol = series.symbol();
    if (symbol && symbol->defaultTickGroup())
        return symbol->defaultTickGroup()->tickSize();
    return fallbackTick;
}

void IndZZDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    resetState();
    setFinishBuild(false);
    const auto& bars = series->nonEmptyCashArray();
    keptPrices_.renew(*series, kZigZagPrices, false);
    const IndBuiltPriceSet& prices = keptPrices_;
    const auto count = bars.count();
    const double size = tick(*series);
    IndBuiltOutputs out(2, count);
    for (std::int64_t i = 0; i < count; ++i) {
        // Both start at -1 and so equal 0 at bar 0. At bar 5, before any reversal, the trend
        // length is 5 and the leg drawn spans 6 bars.
        ++trendLineLength_;
        ++retracementLength_;
        step(prices, out, i, count, size);
    }
    installDataSets(std::move(out.values()));
    setFinishBuild(true);
}

void IndZZDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    if (!series || !out.complete(2))
        return;
    const auto& bars = series->nonEmptyCashArray();
    step(IndLivePriceSet(bars, kZigZagPrices), out, index, bars.count(), tick(*series));
}

void IndZZDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    // Clears the old series' turning point and direction before the switch.
    resetState();
    IndDataSource::changeCashItem(series);
}

} // namespace quantelo
