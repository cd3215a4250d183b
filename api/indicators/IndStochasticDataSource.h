#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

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
        for (std::int64_t j = 0; j < n; ++j)
            take(price(0, i - j), price(1, i - j));
        return fastKOf(price(2, i), hh, ll);
    }
    // Where the close c lies between the window's lowest low and highest high.
    static double fastKOf(double c, double hh, double ll) {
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

    // The same outputs a line at a time: the raw %K's windows each in three
    // comparisons a bar whatever the period, then the two means.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        const auto k = kPeriod();
        const auto d = dPeriod();
        if (p < 1)
            return;
        const double* close = prices.data(2);
        double* fast = out.values()[fastKIndex].data();
        indWindowExtremes(
            prices.data(0), prices.data(1), p, p - 1, count, [](double v, double kept) { return kept <= v; },
            [](double v, double kept) { return v < kept; },
            [&](std::int64_t i, double hh, double ll) { fast[i] = fastKOf(close[i], hh, ll); });
        if (k < 1)
            return;
        double* slow = out.values()[slowKIndex].data();
        for (auto i = p + k - 2; i < count; ++i)
            slow[i] = windowMean(fast, i, k);
        if (d < 1)
            return;
        double* line = out.values()[dLineIndex].data();
        for (auto i = p + k + d - 3; i < count; ++i)
            line[i] = windowMean(slow, i, d);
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

    // meanOf over a built line, for a window inside it.
    static double windowMean(const double* values, std::int64_t i, std::int64_t n) {
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            const double v = values[i - j];
            if (!std::isnan(v))
                sum += v;
        }
        return sum / static_cast<double>(n);
    }

    std::atomic<std::int64_t> kPeriod_;
    std::atomic<std::int64_t> dPeriod_;
};

} // namespace quantelo
