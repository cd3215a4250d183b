#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace quantelo {

// The Chande momentum oscillator: (ups - downs) / (ups + downs) × 100 over
// the last p price changes, from index p on.
class IndCMODataSource final : public IndBarFormulaOf<IndCMODataSource> {
public:
    static constexpr std::size_t cmoLineIndex = 0;
    static constexpr std::size_t outputCount = 1;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndCMODataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EPriceType priceType) {
        return started(new IndCMODataSource(series, period, priceType));
    }

    EPriceType priceType() const { return priceType_.load(); }
    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }

    std::vector<EPriceType> inputs() const { return {priceType()}; }
    std::int64_t firstIndex() const { return period(); }
    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1 || i < p)
            return;
        double up = 0;
        double down = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            const double d = price(0, i - j) - price(0, i - j - 1);
            up += std::max(d, 0.0);
            down += std::max(-d, 0.0);
        }
        out.put(cmoLineIndex, i, (up - down) / (down + up) * 100);
    }
    // The steps' loop over the read prices, without a check per access.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1)
            return;
        const double* x = prices.data(0);
        double* line = out.values()[cmoLineIndex].data();
        for (auto i = p; i < count; ++i) {
            double up = 0;
            double down = 0;
            for (std::int64_t j = 0; j < p; ++j) {
                const double d = x[i - j] - x[i - j - 1];
                up += std::max(d, 0.0);
                down += std::max(-d, 0.0);
            }
            line[i] = (up - down) / (down + up) * 100;
        }
    }

private:
    IndCMODataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType)
        : IndBarFormulaOf(series, period), priceType_(priceType) {}

    std::atomic<EPriceType> priceType_;
};

} // namespace quantelo
