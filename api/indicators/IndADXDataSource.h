#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <algorithm>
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

    // The steps' loop over the read prices: the smoothed lines carried from
    // bar to bar, the period read once, no check per access. Every value is
    // the steps' to the bit: the seeds and the ADX's window add the same
    // terms in the same order (a NaN term adds +0, which leaves a sum that
    // starts at +0 as it is).
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1 || count < 2)
            return;
        const double* high = prices.data(0);
        const double* low = prices.data(1);
        const double* close = prices.data(2);
        auto& values = out.values();
        double* tr = values[trIndex].data();
        double* plusDM = values[plusDMIndex].data();
        double* minusDM = values[minusDMIndex].data();
        double* smoothedTR = values[smoothedTRIndex].data();
        double* smoothedPlus = values[smoothedPlusDMIndex].data();
        double* smoothedMinus = values[smoothedMinusDMIndex].data();
        double* plusDI = values[plusDIIndex].data();
        double* minusDI = values[minusDIIndex].data();
        double* adxLine = values[adxIndex].data();
        double* dxLine = values[dxIndex].data();
        const auto term = [](double v) { return std::isnan(v) ? 0.0 : v; };
        // The sum of a series' last p values up to i (those before bar 1,
        // where nothing is written, NaN).
        const auto windowSum = [&](const double* series, std::int64_t i) {
            double sum = 0;
            for (std::int64_t j = 0; j < p && i - j >= 1; ++j)
                sum += term(series[i - j]);
            return sum;
        };
        const double n = static_cast<double>(p);
        // The smoothed values of the bar before: none at bar 0.
        double sTR = kNaN;
        double sPlus = kNaN;
        double sMinus = kNaN;
        for (std::int64_t i = 1; i < count; ++i) {
            const double h = high[i], l = low[i];
            const double hp = high[i - 1], lp = low[i - 1], cp = close[i - 1];
            const double range = indLarger(indLarger(h - l, std::fabs(h - cp)), std::fabs(cp - l));
            const double up = h - hp;
            const double down = lp - l;
            const double plus = down < up && up > 0 ? up : 0.0;
            const double minus = up < down && down > 0 ? down : 0.0;
            tr[i] = range;
            plusDM[i] = plus;
            minusDM[i] = minus;
            if (i < p - 1) {
                sTR = sPlus = sMinus = kNaN;
            } else if (i == p - 1) {
                sTR = windowSum(tr, i) / n;
                sPlus = windowSum(plusDM, i) / n;
                sMinus = windowSum(minusDM, i) / n;
            } else {
                sTR = sTR - sTR / n + range;
                sPlus = sPlus - sPlus / n + plus;
                sMinus = sMinus - sMinus / n + minus;
            }
            smoothedTR[i] = sTR;
            smoothedPlus[i] = sPlus;
            smoothedMinus[i] = sMinus;
            const double pdi = sPlus / sTR * 100;
            const double mdi = sMinus / sTR * 100;
            plusDI[i] = pdi;
            minusDI[i] = mdi;
            double sum = pdi + mdi;
            if (sum == 0)
                sum = 1;
            dxLine[i] = std::fabs(pdi - mdi) / sum;
        }
        // The ADX from bar 1 and p - 1 on, over the DX just written (NaN at
        // bar 0).
        indWindowSums(dxLine, p, std::max<std::int64_t>(p - 1, 1), count,
                      [&](std::int64_t i, double total) { adxLine[i] = total / n * 100; });
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
