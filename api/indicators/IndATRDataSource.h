#pragma once

#include "indicators/EMovingAverageType.h"
#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"
#include "indicators/IndMADataSource.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// The average true range: output 0 the true range of each bar, output 1 its
// moving average of the chosen type. After a build output 1 is the
// average's own output object, shared by both.
class IndATRDataSource final : public IndDataSource {
public:
    static constexpr std::size_t atrLineIndex = 1;

    static std::shared_ptr<IndATRDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EMovingAverageType movingAverageType);

    EMovingAverageType movingAverageType() const { return movingAverageType_.load(); }
    // Makes the new average at once; the ATR line follows at the next build.
    void setMovingAverageType(EMovingAverageType type);
    // Reaches the average too; the values follow at the next build.
    void setPeriod(std::int64_t period) override;
    std::shared_ptr<IndMADataSource> movingAverageDataSource() const { return average_.get(); }

    void build() override;
    void calculate(std::int64_t index) override;
    void addNewBar() override;

    // The true range of bar i: the largest of |H - L|, |H - Cp| and |L - Cp|,
    // Cp the previous close (bar 0: its own open).
    template <typename Prices>
    static double trueRange(const Prices& open, const Prices& high, const Prices& low, const Prices& close,
                            std::int64_t i) {
        const double h = high[i];
        const double l = low[i];
        const double previous = i >= 1 ? close[i - 1] : open[0];
        return indLarger(indLarger(std::fabs(h - l), std::fabs(h - previous)), std::fabs(l - previous));
    }

private:
    // The bars' prices of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptPrices_;
    IndATRDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EMovingAverageType type)
        : IndDataSource(series, period), movingAverageType_(type) {}
    void createMovingAverage(EMovingAverageType type);

    std::atomic<EMovingAverageType> movingAverageType_;
    IndInnerCalculator<IndMADataSource> average_;
};

} // namespace quantelo
