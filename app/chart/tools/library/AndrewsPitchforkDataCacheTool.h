#pragma once

#include "chart/tools/DataCacheTool.h"

namespace quantelo {

// An Andrews pitchfork: the handle (point 0), and points 1 and 2 whose
// middle the median line aims at. Every line continues as a dotted ray; the
// construction lines from the handle are dotted too.
class AndrewsPitchforkDataCacheTool : public DataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(AndrewsPitchforkDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);

    int pointsCount() const override { return 3; }
    int minPointsCount() const override { return 3; }
    // The base defaults, then rays on and the ray and construction pens
    // dotted (each pattern at its own width). Also run by decoding, so a
    // read pitchfork has its rays whatever was stored.
    void updatePens() override;

protected:
    friend class DataCacheTool;
    AndrewsPitchforkDataCacheTool() = default;
};

} // namespace quantelo
