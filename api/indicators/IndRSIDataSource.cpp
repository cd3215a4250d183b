/*
 * Splits each change of the close into an upward and a downward move, runs one inner moving
 * average over each, and turns the two averages into the index. build does this for the whole
 * series and installs all three outputs together; calculate repeats it for one bar, and addNewBar
 * lengthens the averages' outputs as bars arrive. The averages have their own period and outputs,
 * which must stay in step with this object's.
 */
#include "indicators/IndRSIDataSource.h"

#include "history/series/CashItem.h"
#include "indicators/MovingAverageSelection.h"

namespace quantelo {

std::shared_ptr<IndRSIDataSource> IndRSIDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period,
                                                         EMovingAverageType movingAverageType) {
    std::shared_ptr<IndRSIDataSource> rsi(new IndRSIDataSource(series, period, movingAverageType));
    rsi->startOnQueue([&] {
        rsi->registerWithCashItem();
        // Empty until the build installs them (the averages over the empty
        // moves meanwhile): outputs of NaN made here would only be dropped.
        for (int k = 0; k < 3; ++k)
            rsi->addDataSet(0);
        // The averages are made over data sets 0 and 1, so the data sets have to be added before
        // this call, and the averages have to exist before the build that fills them.
        rsi->createMovingAverages(movingAverageType);
        rsi->build();
    });
    return rsi;
}

void IndRSIDataSource::createMovingAverages(EMovingAverageType type) {
    up_.set(makeMovingAverage(type, dataSet(0), period()));
    down_.set(makeMovingAverage(type, dataSet(1), period()));
}

void IndRSIDataSource::setMovingAverageType(EMovingAverageType type) {
    movingAverageType_.store(type);
    createMovingAverages(type);
}

void IndRSIDataSource::setPeriod(std::int64_t period) {
    IndDataSource::setPeriod(period);
    // Each average holds a period of its own; left at the old one, it would no longer match the p
    // from which build and calculate take their first index.
    for (const auto& average : {up_.get(), down_.get()}) {
        if (average)
            average->setPeriod(period);
    }
}

void IndRSIDataSource::build() {
    setFinishBuild(false);
    const auto series = cashItem();
    if (series) {
        // The closes as the series' calculators share them: a rebuild reads
        // again only the bars that may have changed.
        keptCloses_.renew(*series, {EPriceType::close}, false);
        const std::span<const double> closes = keptCloses_.values(0);
        const double* c = closes.data();
        const auto n = static_cast<std::int64_t>(closes.size());
        // Both vectors start as zeros, which already is the move of bar 0, so the loop can begin
        // at 1. Closes 10, 12, 11 give ups 0, 2, 0 and downs 0, 0, 1.
        std::vector<double> ups(closes.size());
        std::vector<double> downs(closes.size());
        for (std::int64_t i = 1; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            std::tie(ups[k], downs[k]) = moves(c, i);
        }
        auto upMoves = std::make_shared<ArrayMath>(std::move(ups));
        auto downMoves = std::make_shared<ArrayMath>(std::move(downs));
        const auto up = up_.get();
        const auto down = down_.get();
        // The same averages, over the new moves; their outputs read in place.
        if (up) {
            up->setDataSource(upMoves);
            up->build();
        }
        if (down) {
            down->setDataSource(downMoves);
            down->build();
        }
        std::vector<double> index(closes.size(), kNaN);
        const auto p = period();
        readIndOutput(up ? up->output() : nullptr, [&](std::span<const double> upAverage) {
            readIndOutput(down ? down->output() : nullptr, [&](std::span<const double> downAverage) {
                const IndMAVectorReader u{upAverage};
                const IndMAVectorReader d{downAverage};
                // With p = 14 the first value lands on bar 13 and the bars before it stay NaN; a
                // period below 1 leaves the whole line NaN. Averages of 1.5 up and 0.5 down give x
                // = 4 and an index of 100 - 100 / 4 = 75.
                for (auto i = std::max<std::int64_t>(p - 1, 0); i < n && p >= 1; ++i)
                    index[static_cast<std::size_t>(i)] = value(up ? u[i] : 0.0, d[i], down != nullptr);
            });
        });
        installDataSets(std::vector<std::shared_ptr<ArrayMath>>{
            std::move(upMoves), std::move(downMoves), std::make_shared<ArrayMath>(std::move(index))});
    }
    setFinishBuild(true);
}

void IndRSIDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    IndLiveOutputs out(dataSets());
    if (!series || !out.complete(3))
        return;
    const auto [upMove, downMove] =
        moves(IndLivePrices(series->nonEmptyCashArray(), EPriceType::close), index);
    // The moves go in before the averages are calculated, since those run over them. Bars below p
    // - 1 still get their moves, which later windows need, but no index.
    out.put(0, index, upMove);
    out.put(1, index, downMove);
    const auto p = period();
    if (p < 1 || index < p - 1)
        return;
    const auto up = up_.get();
    const auto down = down_.get();
    double u = 0;
    double d = kNaN;
    if (up) {
        up->calculate(index);
        u = (*up->output())[index];
    }
    if (down) {
        down->calculate(index);
        d = (*down->output())[index];
    }
    out.put(rsiLineIndex, index, value(u, d, down != nullptr));
}

void IndRSIDataSource::addNewBar() {
    const auto up = up_.get();
    const auto down = down_.get();
    // During a build, or without both averages, nothing grows at all, so the averages' outputs are
    // not lengthened apart from this object's own.
    if (!finishBuild() || !up || !down)
        return;
    for (const auto& output : up->dataSets())
        output->append(kNaN);
    for (const auto& output : down->dataSets())
        output->append(kNaN);
    IndDataSource::addNewBar();
}

} // namespace quantelo
