#pragma once

#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// The parabolic SAR: output 0 the trend of each bar (+1 up, -1 down),
// output 1 the stop-and-reverse value. A live calculation recomputes every
// bar after the last reversal; the seeded start counts as one (bar 1, its
// extreme), so the bars before the first real reversal are recomputed from
// the same state a full build had.
class IndSARDataSource final : public IndDataSource {
public:
    static constexpr std::size_t trendIndex = 0;
    static constexpr std::size_t sarIndex = 1;

    static std::shared_ptr<IndSARDataSource> make(const std::shared_ptr<CashItem>& series, double stepPeriod,
                                                  double maxStepPeriod);

    double stepPeriod() const { return stepPeriod_.load(); }
    void setStepPeriod(double step) { stepPeriod_.store(step); }
    double maxStepPeriod() const { return maxStepPeriod_.load(); }
    void setMaxStepPeriod(double step) { maxStepPeriod_.store(step); }

    void build() override;
    // Recomputes from the bar after the last reversal, whatever the index.
    void calculate(std::int64_t index) override;
    // The outputs grow as a calculation reaches the new bars.
    void addNewBar() override {}

private:
    // The bars' prices of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptPrices_;
    IndSARDataSource(const std::shared_ptr<CashItem>& series, double step, double maxStep)
        : IndDataSource(series, 0), stepPeriod_(step), maxStepPeriod_(maxStep) {}

    template <typename Prices, typename Out>
    void compute(const Prices& price, Out& out, std::int64_t n, std::int64_t start) {
        if (n < 3)
            return;
        const double step = stepPeriod();
        const double maxStep = maxStepPeriod();
        double ep = 0;
        if (start == 0) {
            if (price(1, 0) <= price(2, 1)) {
                out.put(trendIndex, 0, 1.0);
                out.put(trendIndex, 1, 1.0);
                const double sar = std::min(price(1, 0), price(1, 1));
                out.put(sarIndex, 0, sar);
                out.put(sarIndex, 1, sar);
                ep = std::max(price(0, 0), price(0, 1));
            } else {
                out.put(trendIndex, 0, -1.0);
                out.put(trendIndex, 1, -1.0);
                const double sar = std::max(price(0, 0), price(0, 1));
                out.put(sarIndex, 0, sar);
                out.put(sarIndex, 1, sar);
                ep = std::min(price(1, 0), price(1, 1));
            }
            lastChange_ = 1;
            lastEP_ = ep;
            start = 2;
        } else {
            ep = lastEP_;
            if (start >= n)
                return;
        }
        double af = step;
        for (auto i = start; i < n; ++i) {
            const double prevSar = out.get(sarIndex, i - 1);
            const double high = price(0, i);
            const double low = price(1, i);
            double nextEP = ep;
            double nextAF = af;
            if (out.get(trendIndex, i - 1) == 1.0) {
                if (high > ep) {
                    nextEP = high;
                    nextAF = std::min(af + step, maxStep);
                }
                const double sar = prevSar + af * (ep - prevSar);
                if (low <= sar || std::isnan(sar)) {
                    reverse(out, i, nextEP, -1.0, low, ep, af, step);
                } else {
                    out.put(sarIndex, i, sar);
                    out.put(trendIndex, i, 1.0);
                    ep = nextEP;
                    af = nextAF;
                }
            } else {
                if (low < ep) {
                    nextEP = low;
                    nextAF = std::min(af + step, maxStep);
                }
                const double sar = prevSar - af * (prevSar - ep);
                if (high < sar && !std::isnan(sar)) {
                    out.put(sarIndex, i, sar);
                    out.put(trendIndex, i, -1.0);
                    ep = nextEP;
                    af = nextAF;
                } else {
                    reverse(out, i, nextEP, 1.0, high, ep, af, step);
                }
            }
        }
    }
    template <typename Out>
    void reverse(Out& out, std::int64_t i, double oldExtreme, double trend, double newExtreme, double& ep,
                 double& af, double step) {
        out.put(sarIndex, i, oldExtreme);
        out.put(trendIndex, i, trend);
        af = step;
        ep = newExtreme;
        lastChange_ = i;
        lastEP_ = newExtreme;
    }

    std::atomic<double> stepPeriod_;
    std::atomic<double> maxStepPeriod_;
    // Belong to the series' queue (builds and calculations run there). Until
    // a seed, lastChange_ 0 restarts from bar 0.
    std::int64_t lastChange_ = 0;
    double lastEP_ = kNaN;
};

} // namespace quantelo
