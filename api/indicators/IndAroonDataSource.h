#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// Aroon: how recent the highest high (up) and the lowest low (down) of the
// last p bars are, in percent, from index p on. Of equal extremes the most
// recent counts; a NaN price never becomes the extreme.
class IndAroonDataSource final : public IndBarFormulaOf<IndAroonDataSource> {
public:
    static constexpr std::size_t downLineIndex = 0;
    static constexpr std::size_t upLineIndex = 1;
    static constexpr std::size_t outputCount = 2;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndAroonDataSource> make(const std::shared_ptr<CashItem>& series,
                                                    std::int64_t period) {
        return started(new IndAroonDataSource(series, period));
    }

    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low}; }
    std::int64_t firstIndex() const { return period(); }
    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1 || i < p)
            return;
        double maxHigh = price(0, i);
        double minLow = price(1, i);
        std::int64_t maxAge = 0;
        std::int64_t minAge = 0;
        for (std::int64_t j = 1; j < p; ++j) {
            const double h = price(0, i - j);
            const double l = price(1, i - j);
            if (h > maxHigh) {
                maxHigh = h;
                maxAge = j;
            }
            if (l < minLow) {
                minLow = l;
                minAge = j;
            }
        }
        const double n = static_cast<double>(p);
        out.put(upLineIndex, i, (1 - static_cast<double>(maxAge) / n) * 100);
        out.put(downLineIndex, i, (1 - static_cast<double>(minAge) / n) * 100);
    }
    // The same windows, each bar's extremes in three comparisons whatever
    // the period, where the step rescans p bars.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1)
            return;
        double* up = out.values()[upLineIndex].data();
        double* down = out.values()[downLineIndex].data();
        const double n = static_cast<double>(p);
        indWindowExtremeAges(prices.data(0), prices.data(1), p, p, count,
                             [&](std::int64_t i, std::int64_t maxAge, std::int64_t minAge) {
                                 up[i] = (1 - static_cast<double>(maxAge) / n) * 100;
                                 down[i] = (1 - static_cast<double>(minAge) / n) * 100;
                             });
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
