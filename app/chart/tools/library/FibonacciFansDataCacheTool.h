#pragma once

#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

namespace quantelo {

// A Fibonacci fan: rays from the first anchor through level points on the
// vertical of the second. Its ray and format settings are hidden.
class FibonacciFansDataCacheTool : public BaseFibonacciDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(FibonacciFansDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 2; }
    int minPointsCount() const override { return 2; }
    std::vector<double> defaultLevels() const override { return {38.2, 50, 61.8}; }
    void adjustProperties() override;

protected:
    friend class DataCacheTool;
    friend class BaseFibonacciDataCacheTool;
    FibonacciFansDataCacheTool() = default;
};

} // namespace quantelo
