#pragma once

#include "indicators/IndBarFormulaOf.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace quantelo {

// The positive volume index: from `startIndex` at bar 0 it moves with the
// price only on bars whose volume rose; its signal line is an exponential
// average over p seeded with the mean of its first p values.
class IndPVIDataSource final : public IndBarFormulaOf<IndPVIDataSource> {
public:
    static constexpr std::size_t pviLineIndex = 0;
    static constexpr std::size_t pviSignalIndex = 1;
    static constexpr std::size_t outputCount = 2;
    static constexpr bool readsVolume = true;

    static std::shared_ptr<IndPVIDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EPriceType priceType,
                                                  double startIndex) {
        return started(new IndPVIDataSource(series, period, priceType, startIndex));
    }

    EPriceType priceType() const { return priceType_.load(); }
    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }
    double startIndex() const { return startIndex_.load(); }
    void setStartIndex(double value) { startIndex_.store(value); }

    std::vector<EPriceType> inputs() const { return {priceType()}; }
    std::int64_t firstIndex() const { return 0; }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i) const {
        if (i == 0) {
            out.put(pviLineIndex, 0, startIndex());
            return;
        }
        const double previous = out.get(pviLineIndex, i - 1);
        const double v = price.volume(i);
        const double vp = price.volume(i - 1);
        double value = previous;
        if (v > vp)
            value = previous + previous * (price(0, i) - price(0, i - 1)) / price(0, i - 1);
        out.put(pviLineIndex, i, value);
        const auto p = period();
        if (p < 1)
            return;
        double signal = kNaN;
        if (i == p - 1) {
            double sum = 0;
            for (std::int64_t k = 0; k < p; ++k)
                sum += out.get(pviLineIndex, i - k);
            signal = sum / static_cast<double>(p);
        } else {
            const double s = out.get(pviSignalIndex, i - 1);
            signal = s + (2.0 / static_cast<double>(p + 1)) * (value - s);
        }
        out.put(pviSignalIndex, i, signal);
    }

    // The steps' loop over the read prices: the index and the signal carried
    // from bar to bar, the settings read once, no check per access.
    void buildSteps(const IndBuiltPriceSet& prices, IndBuiltOutputs& out, std::int64_t count) const {
        if (count < 1)
            return;
        const double* x = prices.data(0);
        const double* volume = prices.volumes();
        double* line = out.values()[pviLineIndex].data();
        double* signalLine = out.values()[pviSignalIndex].data();
        const auto p = period();
        const double weight = 2.0 / static_cast<double>(p + 1);
        double value = startIndex();
        line[0] = value;
        // The signal of the bar before: none at bar 0.
        double signal = kNaN;
        for (std::int64_t i = 1; i < count; ++i) {
            if (volume[i] > volume[i - 1])
                value = value + value * (x[i] - x[i - 1]) / x[i - 1];
            line[i] = value;
            if (p < 1)
                continue;
            if (i == p - 1) {
                double sum = 0;
                for (std::int64_t k = 0; k < p; ++k)
                    sum += line[i - k];
                signal = sum / static_cast<double>(p);
            } else {
                signal = signal + weight * (value - signal);
            }
            signalLine[i] = signal;
        }
    }

private:
    IndPVIDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                     double startIndex)
        : IndBarFormulaOf(series, period), priceType_(priceType), startIndex_(startIndex) {}

    std::atomic<EPriceType> priceType_;
    std::atomic<double> startIndex_;
};

} // namespace quantelo
