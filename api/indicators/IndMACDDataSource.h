#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndEMADataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// MACD: the fast exponential average minus the slow one, its signal line
// (an exponential average of the MACD line seeded with the mean of its first
// `signalPeriod` values) and the histogram between them. The calculator's
// period is the signal period it was made with.
class IndMACDDataSource final : public IndDataSource {
public:
    static constexpr std::size_t histogramIndex = 0;
    static constexpr std::size_t macdLineIndex = 1;
    static constexpr std::size_t signalLineIndex = 2;

    static std::shared_ptr<IndMACDDataSource> make(const std::shared_ptr<CashItem>& series,
                                                   std::int64_t signalPeriod, std::int64_t fastPeriod,
                                                   std::int64_t slowPeriod, EPriceType priceType);

    std::int64_t fastPeriod() const { return fastPeriod_.load(); }
    void setFastPeriod(std::int64_t period) { fastPeriod_.store(period); }
    std::int64_t slowPeriod() const { return slowPeriod_.load(); }
    void setSlowPeriod(std::int64_t period) { slowPeriod_.store(period); }
    // Only the signal line's own period: the calculation still starts at
    // the period the calculator was made with.
    std::int64_t signalPeriod() const { return signalPeriod_.load(); }
    void setSignalPeriod(std::int64_t period) { signalPeriod_.store(period); }
    EPriceType priceType() const { return priceType_.load(); }
    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }
    std::shared_ptr<IndEMADataSource> fastDataSource() const { return fast_.get(); }
    std::shared_ptr<IndEMADataSource> slowDataSource() const { return slow_.get(); }

    void build() override;
    void calculate(std::int64_t index) override;
    void addNewBar() override;

    struct Periods {
        std::int64_t fast;
        std::int64_t slow;
        std::int64_t signal;
    };
    // Index i of the three outputs from the averages f and s there.
    template <typename Out>
    static void step(double f, double s, Out& out, std::int64_t i, const Periods& periods) {
        double m = kNaN;
        if (!std::isnan(f) && !std::isnan(s)) {
            m = f - s;
            out.put(macdLineIndex, i, m);
        }
        const auto n = periods.signal;
        const auto start = std::max(periods.fast, periods.slow) + n - 1;
        if (n >= 1 && start <= i) {
            double signal = kNaN;
            if (i == start) {
                double sum = 0;
                for (std::int64_t j = 0; j < n; ++j)
                    sum += out.get(macdLineIndex, i - j);
                signal = sum / static_cast<double>(n);
            } else {
                const double previous = out.get(signalLineIndex, i - 1);
                signal =
                    previous + (2.0 / static_cast<double>(n + 1)) * (out.get(macdLineIndex, i) - previous);
            }
            out.put(signalLineIndex, i, signal);
        }
        const double signal = out.get(signalLineIndex, i);
        if (!std::isnan(m) && !std::isnan(signal))
            out.put(histogramIndex, i, m - signal);
    }

private:
    IndMACDDataSource(const std::shared_ptr<CashItem>& series, std::int64_t signalPeriod,
                      std::int64_t fastPeriod, std::int64_t slowPeriod, EPriceType priceType)
        : IndDataSource(series, signalPeriod), fastPeriod_(fastPeriod), slowPeriod_(slowPeriod),
          signalPeriod_(signalPeriod), priceType_(priceType) {}
    Periods periods() const { return {fastPeriod(), slowPeriod(), signalPeriod()}; }

    std::atomic<std::int64_t> fastPeriod_;
    std::atomic<std::int64_t> slowPeriod_;
    std::atomic<std::int64_t> signalPeriod_;
    std::atomic<EPriceType> priceType_;
    IndInnerCalculator<IndEMADataSource> fast_;
    IndInnerCalculator<IndEMADataSource> slow_;
    // The bars' prices of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptPrices_;
};

} // namespace quantelo
