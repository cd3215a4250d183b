#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace quantelo {

// Momentum: the price minus the price p bars back, from index p on.
class IndMomentumDataSource final : public IndBarFormulaOf<IndMomentumDataSource> {
public:
    static constexpr std::size_t momentumLineIndex = 0;
    static constexpr std::size_t outputCount = 1;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndMomentumDataSource> make(const std::shared_ptr<CashItem>& series,
                                                       std::int64_t period, EPriceType priceType) {
        return started(new IndMomentumDataSource(series, period, priceType));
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
        out.put(momentumLineIndex, i, price(0, i) - price(0, i - p));
    }
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1)
            return;
        const double* x = prices.data(0);
        double* line = out.values()[momentumLineIndex].data();
        for (auto i = p; i < count; ++i)
            line[i] = x[i] - x[i - p];
    }

private:
    IndMomentumDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType)
        : IndBarFormulaOf(series, period), priceType_(priceType) {}

    std::atomic<EPriceType> priceType_;
};

} // namespace quantelo
