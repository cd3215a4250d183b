#pragma once

#include "indicators/IndAveragedDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// Bollinger bands: a moving average of a price, and bands `deviation`
// population deviations (around that average) above and below it.
class IndBBDataSource final : public IndAveragedDataSource {
public:
    static constexpr std::size_t upperBandIndex = 0;
    static constexpr std::size_t middleLineIndex = 1;
    static constexpr std::size_t lowerBandIndex = 2;

    static std::shared_ptr<IndBBDataSource> make(const std::shared_ptr<CashItem>& series, std::int64_t period,
                                                 EPriceType priceType, EMovingAverageType movingAverageType,
                                                 double deviation);

    // The deviation reads it at the next build, the middle line once the
    // average is made anew.
    using IndAveragedDataSource::setPriceType;
    double deviation() const { return deviation_.load(); }
    void setDeviation(double deviation) { deviation_.store(deviation); }

    void build() override;
    void calculate(std::int64_t index) override;
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

    struct Bands {
        double upper;
        double middle;
        double lower;
    };
    // The bands at i around the middle line m.
    template <typename Prices>
    static Bands value(const Prices& x, double m, std::int64_t i, std::int64_t p, double deviation) {
        if (p < 1 || i < p - 1)
            return {kNaN, kNaN, kNaN};
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            const double d = x[i - j] - m;
            sum += d * d;
        }
        const double s = std::sqrt(sum / static_cast<double>(p));
        return {m + s * deviation, m, m - s * deviation};
    }

private:
    // A build around a fresh average of the current settings or the kept one.
    void buildBands(bool freshAverage);

    IndBBDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                    EMovingAverageType type, double deviation)
        : IndAveragedDataSource(series, period, priceType, type), deviation_(deviation) {}

    std::atomic<double> deviation_;
};

} // namespace quantelo
