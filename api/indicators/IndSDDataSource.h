#pragma once

#include "indicators/IndAveragedDataSource.h"
#include "indicators/IndFormulaInputs.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace quantelo {

// The standard deviation of a price around its moving average of a chosen
// type, in the sample form (divisor p - 1).
class IndSDDataSource final : public IndAveragedDataSource {
public:
    static constexpr std::size_t sdLineIndex = 0;

    // registerWithSeries false: an inner calculator its owner drives.
    static std::shared_ptr<IndSDDataSource> make(const std::shared_ptr<CashItem>& series, std::int64_t period,
                                                 EPriceType priceType, EMovingAverageType movingAverageType,
                                                 bool registerWithSeries = true);
    // An inner one (not in the series' list) built over `prices`, which the
    // caller read from the series' bars (that price type).
    static std::shared_ptr<IndSDDataSource> makeOver(const std::shared_ptr<CashItem>& series,
                                                     std::int64_t period, EPriceType priceType,
                                                     EMovingAverageType movingAverageType,
                                                     std::span<const double> prices);

    using IndAveragedDataSource::setPriceType;

    void build() override;
    void calculate(std::int64_t index) override;
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

    // The deviation at i of the p prices ending there around the mean m.
    template <typename Prices>
    static double value(const Prices& x, double mean, std::int64_t i, std::int64_t p) {
        if (p < 1 || i < p - 1)
            return kNaN;
        double sum = 0;
        for (std::int64_t k = 0; k < p; ++k) {
            const double d = x[i - k] - mean;
            sum += d * d;
        }
        return std::sqrt(sum / static_cast<double>(p - 1));
    }

private:
    // A build over `prices` when given (else the bars' prices, as kept),
    // around a fresh average of the current settings or the kept one.
    void buildFrom(bool freshAverage, std::optional<std::span<const double>> prices);

    IndSDDataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType,
                    EMovingAverageType type)
        : IndAveragedDataSource(series, period, priceType, type) {}
};

} // namespace quantelo
