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

// The ZigZag: straight legs between turning points, output 0 the up legs
// and output 1 the down legs. A reversal needs a move of `deviation` ticks
// against the leg's extreme and more than `depth` bars since it; a leg is
// drawn anew, whole, each time it extends.
class IndZZDataSource final : public IndDataSource {
public:
    static constexpr std::size_t upLegIndex = 0;
    static constexpr std::size_t downLegIndex = 1;
    // Without an instrument (or its default tick group).
    static constexpr double fallbackTick = 0.00001;

    static std::shared_ptr<IndZZDataSource> make(const std::shared_ptr<CashItem>& series, std::int64_t depth,
                                                 double deviation);

    double deviation() const { return deviation_.load(); }
    void setDeviation(double deviation) { deviation_.store(deviation); }
    std::int64_t depth() const { return depth_.load(); }
    void setDepth(std::int64_t depth) { depth_.store(depth); }

    void build() override;
    void calculate(std::int64_t index) override;
    void onNextBar() override {
        ++trendLineLength_;
        ++retracementLength_;
    }
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

private:
    // The bars' prices of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptPrices_;
    IndZZDataSource(const std::shared_ptr<CashItem>& series, std::int64_t depth, double deviation)
        : IndDataSource(series, 1), deviation_(deviation), depth_(depth) {}
    void resetState() {
        trendLineLength_ = -1;
        retracementLength_ = -1;
        direction_ = 0;
        lastTurnPoint_ = 0;
    }
    double tick(CashItem& series) const;

    // price(0, k) the high, price(1, k) the low of bar k.
    template <typename Prices>
    static double highestHigh(const Prices& price, std::int64_t back, std::int64_t end) {
        double best = kNaN;
        for (auto k = end - back; k <= end; ++k) {
            const double v = price(0, k);
            if (!std::isnan(v) && (std::isnan(best) || v > best))
                best = v;
        }
        return best;
    }
    template <typename Prices>
    static double lowestLow(const Prices& price, std::int64_t back, std::int64_t end) {
        double best = kNaN;
        for (auto k = end - back; k <= end; ++k) {
            const double v = price(1, k);
            if (!std::isnan(v) && (std::isnan(best) || v < best))
                best = v;
        }
        return best;
    }
    template <typename Prices, typename Out>
    static void drawLeg(const Prices& price, Out& out, std::size_t output, std::int64_t n, std::int64_t e,
                        std::int64_t count) {
        if (e - n > count - 1)
            return;
        const auto s = std::max<std::int64_t>(e - n + 1, 0);
        // An up leg runs from a low to a high, a down leg the other way.
        const double to = output == upLegIndex ? price(0, e) : price(1, e);
        const double from = output == upLegIndex ? price(1, s) : price(0, s);
        // Bar e - k, for k from 0 while k < n and e - k >= 0: the leg's bars
        // from s to e, written at once.
        out.fill(output, s, e, [&](std::int64_t index) {
            const std::int64_t k = e - index;
            return to - (to - from) * static_cast<double>(k) / static_cast<double>(n - 1);
        });
    }

    template <typename Prices, typename Out>
    void step(const Prices& price, Out& out, std::int64_t i, std::int64_t count, double tick) {
        const double h = price(0, i);
        const double l = price(1, i);
        const auto d = depth();
        const double move = tick * deviation();
        if (direction_ == 0) {
            const double hh = highestHigh(price, std::max<std::int64_t>(d, 0), d);
            const double ll = lowestLow(price, std::max<std::int64_t>(d, 0), d);
            if (hh < h) {
                lastTurnPoint_ = price(1, 0);
                direction_ = 1;
            }
            if (l < ll) {
                lastTurnPoint_ = price(0, 0);
                direction_ = -1;
            }
            return;
        }
        if (i < d)
            return;
        if (direction_ == 1) {
            if (lastTurnPoint_ <= h) {
                lastTurnPoint_ = h;
                retracementLength_ = 0;
                drawLeg(price, out, upLegIndex, trendLineLength_ + 1, i, count);
            } else if (l <= lastTurnPoint_ - move && retracementLength_ > d) {
                const auto r = retracementLength_;
                lastTurnPoint_ = l;
                trendLineLength_ = r;
                retracementLength_ = 0;
                direction_ = -1;
                drawLeg(price, out, downLegIndex, r + 1, i, count);
            }
        } else {
            if (l <= lastTurnPoint_) {
                lastTurnPoint_ = l;
                retracementLength_ = 0;
                drawLeg(price, out, downLegIndex, trendLineLength_ + 1, i, count);
            } else if (h >= lastTurnPoint_ + move && retracementLength_ > d) {
                const auto r = retracementLength_;
                lastTurnPoint_ = h;
                trendLineLength_ = r;
                retracementLength_ = 0;
                direction_ = 1;
                drawLeg(price, out, upLegIndex, r + 1, i, count);
            }
        }
    }

    std::atomic<double> deviation_;
    std::atomic<std::int64_t> depth_;
    // Belong to the series' queue.
    std::int64_t trendLineLength_ = -1;
    std::int64_t retracementLength_ = -1;
    int direction_ = 0;
    double lastTurnPoint_ = 0;
};

} // namespace quantelo
