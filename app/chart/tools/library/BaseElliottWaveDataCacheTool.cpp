#include "chart/tools/library/BaseElliottWaveDataCacheTool.h"

#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "theme/Colors.h"

namespace quantelo {

const std::array<ElliottWaveKind, 5>& elliottWaveKinds() {
    using Kind = DataCacheToolToolType;
    static const std::array<ElliottWaveKind, 5> table = {{
        {Kind::elliottImpulseWave,
         6,
         {"0", "1", "2", "3", "4", "5"},
         ColorEntry::drawingsElliottImpulseWaveColor},
        {Kind::elliottCorrectionWave,
         4,
         {"0", "A", "B", "C", "", ""},
         ColorEntry::drawingsElliottCorrectionWaveColor},
        {Kind::elliottTriangleWave,
         6,
         {"0", "A", "B", "C", "D", "E"},
         ColorEntry::drawingsElliottTriangleWaveColor},
        {Kind::elliottTripleComboWave,
         6,
         {"0", "W", "X", "Y", "X", "Z"},
         ColorEntry::drawingsElliottTripleComboWaveColor},
        {Kind::elliottDoubleComboWave,
         4,
         {"0", "W", "X", "Y", "", ""},
         ColorEntry::drawingsElliottDoubleComboWaveColor},
    }};
    return table;
}

const ElliottWaveKind& elliottWaveKind(DataCacheToolToolType type) {
    for (const ElliottWaveKind& row : elliottWaveKinds()) {
        if (row.type == type) {
            return row;
        }
    }
    return elliottWaveKinds().front();
}

QColor BaseElliottWaveDataCacheTool::defaultColor() const { return Colors::shared().color(kind().color); }

DynPropertyList BaseElliottWaveDataCacheTool::properties() {
    DynPropertyList list;
    if (lineProperty) {
        list.push_back(lineProperty);
    }
    if (textBackColorProperty) {
        list.push_back(textBackColorProperty);
    }
    DynPropertyList table = pointsProperties();
    list.insert(list.end(), table.begin(), table.end());
    return list;
}

std::shared_ptr<DataCacheTool> ElliottImpulseWaveDataCacheTool::make(const Environment& environment) {
    return made<ElliottImpulseWaveDataCacheTool>(
        DataCacheToolToolType::elliottImpulseWave,
        elliottWaveKind(DataCacheToolToolType::elliottImpulseWave).points, environment);
}

const ElliottWaveKind& ElliottImpulseWaveDataCacheTool::kind() const {
    return elliottWaveKind(DataCacheToolToolType::elliottImpulseWave);
}

std::shared_ptr<DataCacheTool> ElliottCorrectionWaveDataCacheTool::make(const Environment& environment) {
    return made<ElliottCorrectionWaveDataCacheTool>(
        DataCacheToolToolType::elliottCorrectionWave,
        elliottWaveKind(DataCacheToolToolType::elliottCorrectionWave).points, environment);
}

const ElliottWaveKind& ElliottCorrectionWaveDataCacheTool::kind() const {
    return elliottWaveKind(DataCacheToolToolType::elliottCorrectionWave);
}

std::shared_ptr<DataCacheTool> ElliottTriangleWaveDataCacheTool::make(const Environment& environment) {
    return made<ElliottTriangleWaveDataCacheTool>(
        DataCacheToolToolType::elliottTriangleWave,
        elliottWaveKind(DataCacheToolToolType::elliottTriangleWave).points, environment);
}

const ElliottWaveKind& ElliottTriangleWaveDataCacheTool::kind() const {
    return elliottWaveKind(DataCacheToolToolType::elliottTriangleWave);
}

std::shared_ptr<DataCacheTool> ElliottTripleComboWaveDataCacheTool::make(const Environment& environment) {
    return made<ElliottTripleComboWaveDataCacheTool>(
        DataCacheToolToolType::elliottTripleComboWave,
        elliottWaveKind(DataCacheToolToolType::elliottTripleComboWave).points, environment);
}

const ElliottWaveKind& ElliottTripleComboWaveDataCacheTool::kind() const {
    return elliottWaveKind(DataCacheToolToolType::elliottTripleComboWave);
}

std::shared_ptr<DataCacheTool> ElliottDoubleComboWaveDataCacheTool::make(const Environment& environment) {
    return made<ElliottDoubleComboWaveDataCacheTool>(
        DataCacheToolToolType::elliottDoubleComboWave,
        elliottWaveKind(DataCacheToolToolType::elliottDoubleComboWave).points, environment);
}

const ElliottWaveKind& ElliottDoubleComboWaveDataCacheTool::kind() const {
    return elliottWaveKind(DataCacheToolToolType::elliottDoubleComboWave);
}

} // namespace quantelo
