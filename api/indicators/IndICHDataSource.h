#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace quantelo {

// Ichimoku: the conversion and base lines, the two leading spans and the
// lagging span, all unshifted (the chart displaces them). Every line starts
// at the largest period minus 1.
class IndICHDataSource final : public IndBarFormulaOf<IndICHDataSource> {
public:
    static constexpr std::size_t tenkanIndex = 0;
    static constexpr std::size_t kijunIndex = 1;
    static constexpr std::size_t senkouSpanAIndex = 2;
    static constexpr std::size_t senkouSpanBIndex = 3;
    static constexpr std::size_t chikouIndex = 4;
    static constexpr std::size_t outputCount = 5;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndICHDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t tenkanPeriod, std::int64_t kijunPeriod,
                                                  std::int64_t senkouSpanBPeriod) {
        return started(new IndICHDataSource(series, tenkanPeriod, kijunPeriod, senkouSpanBPeriod));
    }

    std::int64_t tenkanPeriod() const { return tenkanPeriod_.load(); }
    void setTenkanPeriod(std::int64_t period) { tenkanPeriod_.store(period); }
    std::int64_t kijunPeriod() const { return kijunPeriod_.load(); }
    void setKijunPeriod(std::int64_t period) { kijunPeriod_.store(period); }
    std::int64_t senkouSpanBPeriod() const { return senkouSpanBPeriod_.load(); }
    void setSenkouSpanBPeriod(std::int64_t period) { senkouSpanBPeriod_.store(period); }

    std::vector<EPriceType> inputs() const { return {EPriceType::high, EPriceType::low, EPriceType::close}; }
    std::int64_t firstIndex() const { return 0; }

    // The middle of the highest high and the lowest low of the n bars
    // ending at i (bar i alone for n below 1).
    template <typename Prices>
    static double midpoint(const Prices& price, std::int64_t n, std::int64_t i) {
        if constexpr (std::is_same_v<Prices, IndBuiltPriceSet>) {
            // A build's window lies inside the bars: the prices read in place.
            if (n >= 1 && i - n + 1 >= 0) {
                const double* high = price.data(0) + (i - n + 1);
                const double* low = price.data(1) + (i - n + 1);
                double hh = high[n - 1];
                double ll = low[n - 1];
                for (std::int64_t j = 0; j < n; ++j) {
                    hh = std::max(hh, high[j]);
                    ll = std::min(ll, low[j]);
                }
                return (ll + hh) * 0.5;
            }
        }
        double hh = price(0, i);
        double ll = price(1, i);
        for (std::int64_t j = 0; j < n; ++j) {
            if (price(0, i - j) > hh)
                hh = price(0, i - j);
            if (price(1, i - j) < ll)
                ll = price(1, i - j);
        }
        return (ll + hh) * 0.5;
    }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto tenkan = tenkanPeriod(), kijun = kijunPeriod(), spanB = senkouSpanBPeriod();
        if (i < std::max({tenkan, kijun, spanB}) - 1)
            return;
        const double t = midpoint(price, tenkan, i);
        const double k = midpoint(price, kijun, i);
        out.put(tenkanIndex, i, t);
        out.put(kijunIndex, i, k);
        out.put(senkouSpanAIndex, i, (t + k) * 0.5);
        out.put(senkouSpanBIndex, i, midpoint(price, spanB, i));
        out.put(chikouIndex, i, price(2, i));
    }

private:
    IndICHDataSource(const std::shared_ptr<CashItem>& series, std::int64_t tenkan, std::int64_t kijun,
                     std::int64_t spanB)
        : IndBarFormulaOf(series, 0), tenkanPeriod_(tenkan), kijunPeriod_(kijun), senkouSpanBPeriod_(spanB) {}

    std::atomic<std::int64_t> tenkanPeriod_;
    std::atomic<std::int64_t> kijunPeriod_;
    std::atomic<std::int64_t> senkouSpanBPeriod_;
};

} // namespace quantelo
