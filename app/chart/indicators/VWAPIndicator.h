#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "theme/branding/ChartAggregationType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

// The volume-weighted average price over the price: one line (the average
// on output 0, the window side series on output 1) over windows of
// `daysNumber` days, each day taking the bars between its start and end
// times. The range lives in the indicator and in its line; the line is the
// authority when a calculator is built. No calculator for a series of
// period 0, seconds, a Renko chart or an indicator without a line.
class VWAPIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(VWAPIndicator)

    std::int64_t daysNumber = 1;
    // Milliseconds after midnight.
    std::int64_t startTime = 0;
    std::int64_t endTime = 86'400'000;
    std::int64_t hours1 = 0;
    std::int64_t minutes1 = 0;
    std::int64_t hours2 = 24;
    std::int64_t minutes2 = 0;
    // The chart's aggregation when the calculator was last built.
    ChartAggregationType aggregationType = ChartAggregationType::tick;

    EIndicatorType group() const override { return EIndicatorType::volume; }
    std::string nameKey() const override { return "indicators.name.VWAP"; }
    std::string descriptionKey() const override { return "indicators.description.VWAP"; }
    std::string typeName() const override { return "VWAPIndicator"; }
    void createLines() override;
    // "VWAP(1)": the days, with or without a calculator.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The on-top and visibility switches and the line's own group (visible,
    // days 1 to 366, the daily window, line style, marker); nothing without
    // a line.
    DynPropertyList getProperties() override;
    // Copies the line's window into the indicator and its calculator.
    void lineTimeRangeChanged(const IndicatorLine& line) override;

private:
    friend class BaseIndicator;
    VWAPIndicator() = default;
};

} // namespace quantelo
