#pragma once

#include "indicators/EMovingAverageType.h"
#include "indicators/IndBarFormulaOf.h"
#include "indicators/IndDataSource.h"
#include "indicators/IndFormulaInputs.h"
#include "indicators/IndInnerCalculator.h"
#include "indicators/IndMADataSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace quantelo {

// The relative strength index of the close: output 0 each bar's upward
// move, output 1 its downward move, output 2 the index from the averages of
// both. Without an average loss 101 stands in for 1 + RS, so the index then
// reads 100 - 100 / 101.
class IndRSIDataSource final : public IndDataSource {
public:
    static constexpr std::size_t rsiLineIndex = 2;

    static std::shared_ptr<IndRSIDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EMovingAverageType movingAverageType);

    EMovingAverageType movingAverageType() const { return movingAverageType_.load(); }
    // Makes both averages anew at once; the index follows at the next build.
    void setMovingAverageType(EMovingAverageType type);
    void setPeriod(std::int64_t period) override;
    std::shared_ptr<IndMADataSource> upMovingAverageDataSource() const { return up_.get(); }
    std::shared_ptr<IndMADataSource> downMovingAverageDataSource() const { return down_.get(); }

    void build() override;
    void calculate(std::int64_t index) override;
    void addNewBar() override;

    // (up, down) move of bar i: the rise, or the fall, from the close
    // before; none without both closes. The difference's sign is the
    // comparison's and its negation the fall exactly, so the choice needs
    // no branch (closes move at random: a branch would miss half the time).
    template <typename Prices>
    static std::pair<double, double> moves(const Prices& close, std::int64_t i) {
        if (i == 0)
            return {0, 0};
        const double change = close[i] - close[i - 1];
        return {change > 0 ? change : 0.0, change < 0 ? -change : 0.0};
    }
    static double value(double up, double down, bool hasDown) {
        const double x = hasDown && down != 0 ? up / down + 1 : 101;
        return 100 - 100 / x;
    }

private:
    IndRSIDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EMovingAverageType type)
        : IndDataSource(series, period), movingAverageType_(type) {}
    void createMovingAverages(EMovingAverageType type);

    std::atomic<EMovingAverageType> movingAverageType_;
    IndInnerCalculator<IndMADataSource> up_;
    IndInnerCalculator<IndMADataSource> down_;
    // The closes of the last build (builds run on the series' queue).
    IndBuiltPriceSet keptCloses_;
};

} // namespace quantelo
