#pragma once

#include "chart/tools/library/BaseFibonacciDataCacheTool.h"

namespace quantelo {

// A phi channel: lines parallel to the base line through the first two
// anchors, spaced by the third anchor's distance from it (the levels are
// factors of that width). Its format offers none and percent.
class FibonacciPhiChannelDataCacheTool : public BaseFibonacciDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(FibonacciPhiChannelDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 3; }
    int minPointsCount() const override { return 3; }
    std::vector<double> defaultLevels() const override { return {0, 0.61, 1, 1.61, 2.61, 4.23, 6.85}; }
    void adjustProperties() override;

protected:
    friend class DataCacheTool;
    friend class BaseFibonacciDataCacheTool;
    FibonacciPhiChannelDataCacheTool() = default;
};

} // namespace quantelo
