#pragma once

#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

namespace quantelo {

// A Fibonacci time goal: vertical lines at ratios of the time span between
// its anchors, counted from the second. Its labels are percentages.
class FibonacciTimeGoalDataCacheTool : public BaseFibonacciDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(FibonacciTimeGoalDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 2; }
    int minPointsCount() const override { return 2; }
    std::vector<double> defaultLevels() const override { return {61.8, 100, 161.8, 261.8, 423.6, 685.4}; }
    void adjustProperties() override;

protected:
    friend class DataCacheTool;
    friend class BaseFibonacciDataCacheTool;
    FibonacciTimeGoalDataCacheTool() = default;
};

} // namespace quantelo
