#pragma once

#include "indicators/IndAveragedDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {

// The commodity channel index of the typical price: its distance from its
// moving average over 0.015 times the mean absolute deviation.
class IndCCIDataSource final : public IndAveragedDataSource {
public:
    static constexpr std::size_t cciLineIndex = 0;
    static constexpr double lambertConstant = 0.015;

    static std::shared_ptr<IndCCIDataSource> make(const std::shared_ptr<CashItem>& series,
                                                  std::int64_t period, EMovingAverageType movingAverageType);

    void build() override;
    void calculate(std::int64_t index) override;
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

    template <typename Prices>
    static double value(const Prices& x, double mean, std::int64_t i, std::int64_t p) {
        if (p < 1 || i < p - 1)
            return kNaN;
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j)
            sum += std::fabs(x[i - j] - mean);
        const double md = sum / static_cast<double>(p);
        return (x[i] - mean) / (md * lambertConstant);
    }

private:
    IndCCIDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EMovingAverageType type)
        : IndAveragedDataSource(series, period, EPriceType::typical, type) {}
};

} // namespace quantelo
