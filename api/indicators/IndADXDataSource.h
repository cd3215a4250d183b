#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// The average directional index with its directional lines; every inner
// series is an output of its own. The smoothing is recursive, so bars are
// computed in order from bar 1 on.
class IndADXDataSource final : public IndBarFormulaOf<IndADXDataSource> {
public:
    static constexpr std::size_t trIndex = 0;
    static constexpr std::size_t plusDMIndex = 1;
    static constexpr std::size_t minusDMIndex = 2;
    static constexpr std::size_t smoothedTRIndex = 3;
    static constexpr std::size_t smoothedPlusDMIndex = 4;
    static constexpr std::size_t smoothedMinusDMIndex = 5;
    static constexpr std::size_t plusDIIndex = 6;
    static constexpr std::size_t minusDIIndex = 7;
    static constexpr std::size_t adxIndex = 8;
    // A fraction from 0 to 1.
    static constexpr std::size_t dxIndex = 9;
    static constexpr std::size_t outputCount = 10;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndADXDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period) {
        return started(new IndADXDataSource(series, period));
    }

    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low, EPriceType::close}; }
    // Every bar: the true range and the moves do not wait for the period.
    std::int64_t firstIndex() const { return 0; }

    // The seed at n - 1 is the plain mean of the window (NaN terms adding
    // nothing); later values are previous - previous / n + value.
    template <typename Out>
    static double smooth(std::int64_t n, std::int64_t i, double previous, const Out& out,
                         std::size_t series) {
        if (i < n - 1)
            return kNaN;
        if (i == n - 1) {
            double sum = 0;
            for (std::int64_t j = 0; j < n; ++j) {
                const double v = out.get(series, i - j);
                if (!std::isnan(v))
                    sum += v;
            }
            return sum / static_cast<double>(n);
        }
        return previous - previous / static_cast<double>(n) + out.get(series, i);
    }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1 || i == 0)
            return;
        const double h = price(0, i), l = price(1, i);
        const double hp = price(0, i - 1), lp = price(1, i - 1), cp = price(2, i - 1);
        out.put(trIndex, i, indLarger(indLarger(h - l, std::fabs(h - cp)), std::fabs(cp - l)));
        const double sTR = smooth(p, i, out.get(smoothedTRIndex, i - 1), out, trIndex);
        out.put(smoothedTRIndex, i, sTR);
        const double up = h - hp;
        const double down = lp - l;
        out.put(plusDMIndex, i, down < up && up > 0 ? up : 0.0);
        const double sPlus = smooth(p, i, out.get(smoothedPlusDMIndex, i - 1), out, plusDMIndex);
        out.put(smoothedPlusDMIndex, i, sPlus);
        out.put(minusDMIndex, i, up < down && down > 0 ? down : 0.0);
        const double sMinus = smooth(p, i, out.get(smoothedMinusDMIndex, i - 1), out, minusDMIndex);
        out.put(smoothedMinusDMIndex, i, sMinus);
        const double plusDI = sPlus / sTR * 100;
        const double minusDI = sMinus / sTR * 100;
        out.put(plusDIIndex, i, plusDI);
        out.put(minusDIIndex, i, minusDI);
        double sum = plusDI + minusDI;
        if (sum == 0)
            sum = 1;
        out.put(dxIndex, i, std::fabs(plusDI - minusDI) / sum);
        double adx = kNaN;
        if (i >= p - 1) {
            double total = 0;
            for (std::int64_t j = 0; j < p; ++j) {
                const double v = out.get(dxIndex, i - j);
                if (!std::isnan(v))
                    total += v;
            }
            adx = total / static_cast<double>(p) * 100;
        }
        out.put(adxIndex, i, adx);
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
