#pragma once

#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

namespace quantelo {

// A Fibonacci retracement: two anchors, the start and the end of a move, and
// one horizontal level per ratio, measured back from the end.
class FibonacciRetracementDataCacheTool : public BaseFibonacciDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(FibonacciRetracementDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 2; }
    int minPointsCount() const override { return 2; }
    std::vector<double> defaultLevels() const override {
        return {0, 23.6, 38.2, 50, 61.8, 76.4, 100, 138.2, 161.8, 261.8, 423.6};
    }

protected:
    friend class DataCacheTool;
    friend class BaseFibonacciDataCacheTool;
    FibonacciRetracementDataCacheTool() = default;
};

} // namespace quantelo
