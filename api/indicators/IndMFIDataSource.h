#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// The money flow index: output 0 each bar's raw money flow (typical price ×
// volume), output 1 the index from the rising and falling flows of the last
// p pairs of bars. A build computes from bar p - 1, so the first windows
// hold pairs without a flow, which count for neither side.
class IndMFIDataSource final : public IndBarFormulaOf<IndMFIDataSource> {
public:
    static constexpr std::size_t rawMoneyFlowIndex = 0;
    static constexpr std::size_t mfiLineIndex = 1;
    static constexpr std::size_t outputCount = 2;
    static constexpr bool readsVolume = true;

    static std::shared_ptr<IndMFIDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period) {
        return started(new IndMFIDataSource(series, period));
    }

    std::vector<EPriceType> inputs() const { return {EPriceType::typical}; }
    std::int64_t firstIndex() const { return period() - 1; }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        const auto p = period();
        if (p < 1)
            return;
        out.put(rawMoneyFlowIndex, i, price(0, i) * price.volume(i));
        if (i < p)
            return;
        double positive = 0;
        double negative = 0;
        for (std::int64_t k = 0; k < p; ++k) {
            const double current = out.get(rawMoneyFlowIndex, i - k);
            const double previous = out.get(rawMoneyFlowIndex, i - k - 1);
            if (previous < current)
                positive += current;
            else if (current < previous)
                negative += current;
        }
        out.put(mfiLineIndex, i, negative == 0 ? 100 : 100 - 100 / (positive / negative + 1));
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
