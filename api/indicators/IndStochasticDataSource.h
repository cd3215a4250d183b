#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

namespace quantelo {

// The stochastic oscillator: the raw %K over p bars from index p - 1, the
// slow %K (its mean over k) from p + k - 2 and the %D (the slow %K's mean
// over d) from p + k + d - 3. A NaN term adds nothing to a mean but still
// counts in its divisor.
class IndStochasticDataSource final : public IndBarFormulaOf<IndStochasticDataSource> {
public:
    static constexpr std::size_t fastKIndex = 0;
    static constexpr std::size_t slowKIndex = 1;
    static constexpr std::size_t dLineIndex = 2;
    static constexpr std::size_t outputCount = 3;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndStochasticDataSource> make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period, std::int64_t kPeriod,
                                                         std::int64_t dPeriod) {
        return started(new IndStochasticDataSource(series, period, kPeriod, dPeriod));
    }

    std::int64_t kPeriod() const { return kPeriod_.load(); }
    void setKPeriod(std::int64_t kPeriod) { kPeriod_.store(kPeriod); }
    std::int64_t dPeriod() const { return dPeriod_.load(); }
    void setDPeriod(std::int64_t dPeriod) { dPeriod_.store(dPeriod); }

    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low, EPriceType::close}; }
    std::int64_t firstIndex() const { return period() - 1; }

    // Where the close lies in the range of the n bars ending at i, in percent.
    template <typename Prices>
    static double fastK(const Prices& price, std::int64_t i, std::int64_t n) {
        double hh = -std::numeric_limits<double>::max();
        double ll = std::numeric_limits<double>::max();
        const auto take = [&](double h, double l) {
            if (!std::isnan(h) && hh <= h)
                hh = h;
            if (!std::isnan(l) && l < ll)
                ll = l;
        };
        bool scanned = false;
        if constexpr (std::is_same_v<Prices, IndBuiltPriceSet>) {
            // A build's window lies inside the bars: the prices read in place,
            // in the same order.
            if (n >= 1 && i - n + 1 >= 0) {
                const double* high = price.data(0);
                const double* low = price.data(1);
                for (std::int64_t j = 0; j < n; ++j)
                    take(high[i - j], low[i - j]);
                scanned = true;
            }
        }
        if (!scanned) {
            for (std::int64_t j = 0; j < n; ++j)
                take(price(0, i - j), price(1, i - j));
        }
        const double c = price(2, i);
        if (std::isnan(c) || ll == std::numeric_limits<double>::max() ||
            hh == -std::numeric_limits<double>::max())
            return kNaN;
        if (std::fabs(hh - ll) < 1e-9)
            return 0;
        return (c - ll) * 100 / (hh - ll);
    }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        const auto k = kPeriod();
        const auto d = dPeriod();
        if (p < 1 || i < p - 1)
            return;
        out.put(fastKIndex, i, fastK(price, i, p));
        if (k < 1 || i < p + k - 2)
            return;
        out.put(slowKIndex, i, i >= k - 1 ? meanOf(out, fastKIndex, i, k) : kNaN);
        if (d < 1 || i < p + k + d - 3)
            return;
        out.put(dLineIndex, i, i >= d - 1 ? meanOf(out, slowKIndex, i, d) : kNaN);
    }

private:
    IndStochasticDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period,
                            std::int64_t kPeriod, std::int64_t dPeriod)
        : IndBarFormulaOf(series, period), kPeriod_(kPeriod), dPeriod_(dPeriod) {}

    template <typename Out>
    static double meanOf(const Out& out, std::size_t output, std::int64_t i, std::int64_t n) {
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            const double v = out.get(output, i - j);
            if (!std::isnan(v))
                sum += v;
        }
        return sum / static_cast<double>(n);
    }

    std::atomic<std::int64_t> kPeriod_;
    std::atomic<std::int64_t> dPeriod_;
};

} // namespace quantelo
