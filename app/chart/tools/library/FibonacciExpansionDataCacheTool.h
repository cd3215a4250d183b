#pragma once

#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

namespace quantelo {

// A Fibonacci expansion: A and B span a move, C is where it is projected from;
// one horizontal level per ratio of the move above C.
class FibonacciExpansionDataCacheTool : public BaseFibonacciDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(FibonacciExpansionDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 3; }
    int minPointsCount() const override { return 3; }
    std::vector<double> defaultLevels() const override { return {61.8, 100, 161.8}; }

protected:
    friend class DataCacheTool;
    friend class BaseFibonacciDataCacheTool;
    FibonacciExpansionDataCacheTool() = default;
};

} // namespace quantelo
