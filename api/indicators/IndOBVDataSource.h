#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// On-balance volume: from bar 1 (the volume of bar 0) a running total that
// adds a bar's volume on a rising close and subtracts it on a falling one.
class IndOBVDataSource final : public IndBarFormulaOf<IndOBVDataSource> {
public:
    static constexpr std::size_t obvLineIndex = 0;
    static constexpr std::size_t outputCount = 1;
    static constexpr bool readsVolume = true;

    static std::shared_ptr<IndOBVDataSource> make(const std::shared_ptr<CashItem>& series) {
        return started(new IndOBVDataSource(series, 0));
    }

    std::vector<EPriceType> inputs() const { return {EPriceType::close}; }
    std::int64_t firstIndex() const { return 0; }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        if (i == 0)
            return;
        const double v = price.volume(i);
        const double vp = price.volume(i - 1);
        const double previous = out.get(obvLineIndex, i - 1);
        const double c = price(0, i);
        const double cp = price(0, i - 1);
        double value = previous;
        if (std::isnan(previous))
            value = vp;
        else if (std::isnan(v))
            value = previous;
        else if (cp < c)
            value = previous + v;
        else if (c < cp)
            value = previous - v;
        out.put(obvLineIndex, i, value);
    }
    // The steps' loop over the read prices, the total carried from one bar
    // to the next instead of read back.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        if (count < 2)
            return;
        const double* close = prices.data(0);
        const double* volume = prices.volumes();
        double* line = out.values()[obvLineIndex].data();
        double previous = line[0];
        for (std::int64_t i = 1; i < count; ++i) {
            const double v = volume[i];
            double value = previous;
            if (std::isnan(previous))
                value = volume[i - 1];
            else if (std::isnan(v))
                value = previous;
            else if (close[i - 1] < close[i])
                value = previous + v;
            else if (close[i] < close[i - 1])
                value = previous - v;
            line[i] = value;
            previous = value;
        }
    }

private:
    using IndBarFormulaOf::IndBarFormulaOf;
};

} // namespace quantelo
