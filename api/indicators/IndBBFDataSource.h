#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"
#include "indicators/IndMADataSource.h"
#include "indicators/IndSDDataSource.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace quantelo {

// The flat Bollinger bands: plus and minus `deviation` sample deviations
// around zero, and the close's distance from the moving average.
class IndBBFDataSource final : public IndDataSource {
public:
    static constexpr std::size_t upperBandIndex = 0;
    static constexpr std::size_t lowerBandIndex = 1;
    static constexpr std::size_t distanceLineIndex = 2;

    static std::shared_ptr<IndBBFDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EPriceType priceType,
                                                  EMovingAverageType movingAverageType, double deviation);

    EPriceType priceType() const { return priceType_.load(); }
    void setPriceType(EPriceType priceType) { priceType_.store(priceType); }
    double deviation() const { return deviation_.load(); }
    void setDeviation(double deviation) { deviation_.store(deviation); }
    EMovingAverageType movingAverageType() const { return movingAverageType_.load(); }
    // Makes the inner calculators anew at once; the values follow at the
    // next build (which makes them anew again, from the current settings).
    void setMovingAverageType(EMovingAverageType type);
    std::shared_ptr<IndMADataSource> movingAverageDataSource() const { return average_.get(); }
    std::shared_ptr<IndSDDataSource> sdDataSource() const { return sdSource_.get(); }

    void build() override;
    void calculate(std::int64_t index) override;
    void addNewBar() override;
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

    struct Bands {
        double upper;
        double lower;
        double distance;
    };
    // From the deviation s, the average m and the close c at one bar.
    static Bands value(double s, double m, double c, std::int64_t i, std::int64_t p, double deviation) {
        if (p < 1 || i < p - 1)
            return {kNaN, kNaN, kNaN};
        return {s * deviation, deviation * (-s), c - m};
    }

private:
    IndBBFDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                     EMovingAverageType type, double deviation)
        : IndDataSource(series, period), priceType_(priceType), movingAverageType_(type),
          deviation_(deviation) {}
    void createInnerCalculators(EMovingAverageType type);

    std::atomic<EPriceType> priceType_;
    std::atomic<EMovingAverageType> movingAverageType_;
    std::atomic<double> deviation_;
    IndInnerCalculator<IndMADataSource> average_;
    IndInnerCalculator<IndSDDataSource> sdSource_;
};

} // namespace quantelo
