#pragma once

#include "chart/tools/DataCacheTool.h"
#include "theme/Colors.h"

#include <array>
#include <string_view>

namespace quantelo {

// One Elliott wave kind: its points (as many clicks, no fewer), the label of
// each point (point 0 first) and its theme colour.
struct ElliottWaveKind {
    DataCacheToolToolType type;
    int points;
    std::array<std::string_view, 6> labels;
    ColorEntry color;
};

// The five kinds: impulse, correction, triangle, triple combo, double combo.
const std::array<ElliottWaveKind, 5>& elliottWaveKinds();
// The row of a kind; the impulse wave's for a kind that is no wave.
const ElliottWaveKind& elliottWaveKind(DataCacheToolToolType type);

// The model base of the five Elliott waves: an open polyline through their
// points with a label at each. No stored keys of their own. The settings
// are the line, the label colours and the points (no ray style).
class BaseElliottWaveDataCacheTool : public DataCacheTool {
public:
    QColor defaultColor() const override;
    int pointsCount() const override { return kind().points; }
    int minPointsCount() const override { return kind().points; }
    DynPropertyList properties() override;

    virtual const ElliottWaveKind& kind() const = 0;

protected:
    BaseElliottWaveDataCacheTool() = default;
};

// The impulse wave: six points labelled 0 to 5.
class ElliottImpulseWaveDataCacheTool : public BaseElliottWaveDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ElliottImpulseWaveDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);
    const ElliottWaveKind& kind() const override;

protected:
    friend class DataCacheTool;
    ElliottImpulseWaveDataCacheTool() = default;
};

// The correction wave: four points labelled 0, A, B, C.
class ElliottCorrectionWaveDataCacheTool : public BaseElliottWaveDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ElliottCorrectionWaveDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);
    const ElliottWaveKind& kind() const override;

protected:
    friend class DataCacheTool;
    ElliottCorrectionWaveDataCacheTool() = default;
};

// The triangle wave: six points labelled 0, A to E.
class ElliottTriangleWaveDataCacheTool : public BaseElliottWaveDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ElliottTriangleWaveDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);
    const ElliottWaveKind& kind() const override;

protected:
    friend class DataCacheTool;
    ElliottTriangleWaveDataCacheTool() = default;
};

// The triple combo wave: six points labelled 0, W, X, Y, X, Z.
class ElliottTripleComboWaveDataCacheTool : public BaseElliottWaveDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ElliottTripleComboWaveDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);
    const ElliottWaveKind& kind() const override;

protected:
    friend class DataCacheTool;
    ElliottTripleComboWaveDataCacheTool() = default;
};

// The double combo wave: four points labelled 0, W, X, Y.
class ElliottDoubleComboWaveDataCacheTool : public BaseElliottWaveDataCacheTool {
public:
    QUANTELO_PROPERTY_HOLDER(ElliottDoubleComboWaveDataCacheTool)

    static std::shared_ptr<DataCacheTool> make(const Environment& environment);
    const ElliottWaveKind& kind() const override;

protected:
    friend class DataCacheTool;
    ElliottDoubleComboWaveDataCacheTool() = default;
};

} // namespace quantelo
