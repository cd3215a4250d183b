#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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

    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low}; }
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
            if (!std::isnan(h) && h > up)
                up = h;
            if (!std::isnan(l) && l < dn)
                dn = l;
        }
        out.put(highestHighIndex, i, up);
        out.put(lowestLowIndex, i, dn);
    }
    // The same windows in three comparisons a bar, whatever the period: the
    // bars in blocks of p, each window the end of one block (kept from its
    // newest bar back) and the start of the next (run from its first bar).
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1 || p >= count)
            return;
        constexpr double most = std::numeric_limits<double>::max();
        windowExtremes(prices.data(0), out.values()[highestHighIndex].data(), p, count, -most,
                       [](double a, double b) { return a > b; });
        windowExtremes(prices.data(1), out.values()[lowestLowIndex].data(), p, count, most,
                       [](double a, double b) { return a < b; });
    }

private:
    // out[i] for p <= i < count: what the step's scan of x[i - p + 1 .. i]
    // from the newest value keeps, `beyond` the way it moves from `bound`:
    // the value beyond every other (the newest of equal ones; NaN and
    // values short of the bound counting as the bound).
    template <typename Beyond>
    static void windowExtremes(const double* x, double* out, std::int64_t p, std::int64_t count, double bound,
                               Beyond beyond) {
        const auto bounded = [&](double v) { return beyond(v, bound) ? v : bound; };
        const auto kept = [&](double newer, double older) { return beyond(older, newer) ? older : newer; };
        // tail[t]: the block before's values from its t-th on (a window
        // starts past its first), tail[p] none.
        std::vector<double> tail(static_cast<std::size_t>(p) + 1, bound);
        for (std::int64_t start = 0; start < count; start += p) {
            const std::int64_t end = std::min(start + p, count);
            if (start > 0) {
                double head = bound;
                for (std::int64_t i = start; i < end; ++i) {
                    head = kept(bounded(x[i]), head);
                    out[i] = kept(head, tail[static_cast<std::size_t>(i - start + 1)]);
                }
            }
            if (end - start == p) {
                double from = bound;
                for (std::int64_t t = p - 1; t >= 1; --t) {
                    from = kept(from, bounded(x[start + t]));
                    tail[static_cast<std::size_t>(t)] = from;
                }
            }
        }
    }

    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
