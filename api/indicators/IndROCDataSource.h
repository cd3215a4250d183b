#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cstdint>
#include <memory>

namespace quantelo {

// The rate of change of the close over p bars in percent, from index p on;
// a zero close p bars back gives an infinite or NaN value.
class IndROCDataSource final : public IndBarFormulaOf<IndROCDataSource> {
public:
    static constexpr std::size_t rocLineIndex = 0;
    static constexpr std::size_t outputCount = 1;
    static constexpr bool readsVolume = false;

    static std::shared_ptr<IndROCDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period) {
        return started(new IndROCDataSource(series, period));
    }

    std::vector<EPriceType> inputs() const { return {EPriceType::close}; }
    std::int64_t firstIndex() const { return period(); }
    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1 || i < p)
            return;
        const double c = price(0, i);
        const double c0 = price(0, i - p);
        out.put(rocLineIndex, i, (c - c0) * 100 / c0);
    }
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        const auto p = period();
        if (p < 1)
            return;
        const double* x = prices.data(0);
        double* line = out.values()[rocLineIndex].data();
        for (auto i = p; i < count; ++i)
            line[i] = (x[i] - x[i - p]) * 100 / x[i - p];
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
