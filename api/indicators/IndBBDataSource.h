#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"
#include "indicators/IndMADataSource.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// Bollinger bands: a moving average of a price, and bands `deviation`
// population deviations (around that average) above and below it.
class IndBBDataSource final : public IndDataSource {
public:
    static constexpr std::size_t upperBandIndex = 0;
    static constexpr std::size_t middleLineIndex = 1;
    static constexpr std::size_t lowerBandIndex = 2;

    static std::shared_ptr<IndBBDataSource> make(const std::shared_ptr<CashItem>& series, std::int64_t period,
                                                 EPriceType priceType, EMovingAverageType movingAverageType,
                                                 double deviation);

    EPriceType priceType() const { return priceType_.load(); }
    // The deviation reads it at the next build, the middle line once the
    // average is made anew.
    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }
    double deviation() const { return deviation_.load(); }
    void setDeviation(double deviation) { deviation_.store(deviation); }
    EMovingAverageType movingAverageType() const { return movingAverageType_.load(); }
    // Makes the new average at once; the values follow at the next build.
    void setMovingAverageType(EMovingAverageType type);
    void setPeriod(std::int64_t period) override;
    std::shared_ptr<IndMADataSource> movingAverageDataSource() const { return average_.get(); }

    void build() override;
    void calculate(std::int64_t index) override;
    void addNewBar() override;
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
    IndBBDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                    EMovingAverageType type, double deviation)
        : IndDataSource(series, period), priceType_(priceType), movingAverageType_(type),
          deviation_(deviation) {}
    void createMovingAverage(EMovingAverageType type);

    std::atomic<EPriceType> priceType_;
    std::atomic<EMovingAverageType> movingAverageType_;
    std::atomic<double> deviation_;
    IndInnerCalculator<IndMADataSource> average_;
};

} // namespace quantelo
