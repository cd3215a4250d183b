/*
 * Draws a band of two lines around price, each bar's values taken from a window that ends at that
 * bar and includes it. step scans the window afresh for a single bar, while buildSteps hands the
 * whole arrays to indWindowExtremes. Both have to agree bar for bar, so a change to the
 * comparisons or to the first index belongs in both.
 */
#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace quantelo {

// The price channel: the highest high and the lowest low of the last p bars,
// from index p on.
class IndPriceChannelDataSource final : public IndBarFormulaOf<IndPriceChannelDataSource> {
public:
    static constexpr std::size_t highestHighIndex = 0;
    static constexpr std::size_t lowestLowIndex = 1;
    static constexpr std::size_t outputCount = 2;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndPriceChannelDataSource> make(const std::shared_ptr<CashItem>& series,
                                                           std::int64_t period) {
        return started(new IndPriceChannelDataSource(series, period));
    }

    // The order here fixes the numbering of the readers: input 0 is the highs and input 1 the
    // lows, in step and in buildSteps alike.
    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low}; }
    // With p = 3 the window is first full at bar 2, but values start at bar 3; step's test i < p
    // keeps to the same start.
    std::int64_t firstIndex() const { return period(); }
    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1 || i < p)
            return;
        // A window without a number keeps these.
        double up = -std::numeric_limits<double>::max();
        double dn = std::numeric_limits<double>::max();
        for (std::int64_t j = 0; j < p; ++j) {
            const double h = price(0, i - j);
            const double l = price(1, i - j);
            // Highs and lows are tested apart, so a bar that lacks one still counts with the
            // other: highs 5, NaN, 7 give 7.
            if (!std::isnan(h) && h > up)
                up = h;
            if (!std::isnan(l) && l < dn)
                dn = l;
        }
        out.put(highestHighIndex, i, up);
        out.put(lowestLowIndex, i, dn);
    }
    // The same windows, each bar's in three comparisons whatever the period.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        double* highest = out.values()[highestHighIndex].data();
        double* lowest = out.values()[lowestLowIndex].data();
        indWindowExtremes(
            prices.data(0), prices.data(1), p, p, count, [](double v, double kept) { return v > kept; },
            [](double v, double kept) { return v < kept; },
            [&](std::int64_t i, double up, double dn) {
                highest[i] = up;
                lowest[i] = dn;
            });
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
