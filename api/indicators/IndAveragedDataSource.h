#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"
#include "indicators/IndMADataSource.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quantelo {

// An indicator measured around a moving average of one of its prices, of a
// type the user picks: the average is an inner calculator this source makes,
// keeps at its own period and drives bar by bar.
class IndAveragedDataSource : public IndDataSource {
public:
    EPriceType priceType() const { return priceType_.load(); }
    EMovingAverageType movingAverageType() const { return movingAverageType_.load(); }
    // Makes the new average at once; the values follow at the next build.
    void setMovingAverageType(EMovingAverageType type);
    void setPeriod(std::int64_t period) override;
    std::shared_ptr<IndMADataSource> movingAverageDataSource() const { return average_.get(); }

    // A new bar gets a place in the average's lines too (once built).
    void addNewBar() override;

protected:
    IndAveragedDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                          EMovingAverageType type)
        : IndDataSource(series, period), priceType_(priceType), movingAverageType_(type) {}

    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }
    // An average of the current settings over the current series.
    void createMovingAverage(EMovingAverageType type);
    void createMovingAverage() { createMovingAverage(movingAverageType()); }

    // This calculator's price of every bar, kept between builds: only the
    // bars that may have changed since the last build are read again. Valid
    // until the next call (on the series' queue).
    std::span<const double> keptPrices(CashItem& series);
    // The average's output over the whole series; none without an average.
    // `prices` are this calculator's price of the series' bars, just read:
    // a fresh average is made over them; a kept one builds over them when it
    // reads that price of these bars (else it reads its own input).
    std::shared_ptr<ArrayMath> builtMeans(bool freshAverage, std::span<const double> prices);
    // The average at index, calculated first; 0 without an average.
    double liveMean(std::int64_t index);

    // One line of value(prices, mean, i, period) over the bars' prices, NaN
    // before the first full period; the mean 0 without an average.
    template <typename Value>
    std::vector<double> builtLine(std::span<const double> prices, const std::shared_ptr<ArrayMath>& means,
                                  Value&& value) const {
        const IndBuiltPrices x(prices);
        const auto p = period();
        std::vector<double> out(prices.size(), kNaN);
        readIndOutput(means, [&](std::span<const double> meanValues) {
            const IndMAVectorReader m{meanValues};
            for (auto i = std::max<std::int64_t>(p - 1, 0); i < static_cast<std::int64_t>(out.size()); ++i)
                out[static_cast<std::size_t>(i)] = value(x, means ? m[i] : 0.0, i, p);
        });
        return out;
    }

private:
    std::atomic<EPriceType> priceType_;
    std::atomic<EMovingAverageType> movingAverageType_;
    IndInnerCalculator<IndMADataSource> average_;
    IndBuiltPriceSet keptPrices_;
};

} // namespace quantelo
