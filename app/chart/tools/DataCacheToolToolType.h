#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quantelo {

// The kinds of drawing tools. The raw values 0 to 41 are stored in records
// and named by the toolbar, the creation and the tool factory.
enum class DataCacheToolToolType {
    none,
    tradingTool,
    horizontalLine,
    verticalLine,
    line,
    rectangle,
    triangle,
    polygon,
    circle,
    ellipse,
    andrewsPitchFork,
    priceChanel,
    fibonacciRetracement,
    fibonacciExpansion,
    fibonacciArc,
    fibonacciSpiral,
    fibonacciEllipse,
    fibonacciFans,
    fibonacciPhiChannel,
    fibonacciTimeGoal,
    fibonacciTimeZone,
    gannLine,
    gannFan,
    gannGrid,
    infoLine,
    symbol,
    arrow,
    label,
    lineByAngle,
    regressionChanel,
    abcPatern,
    ppz,
    topBottomPatern,
    butterflyGartley,
    customVolumeProfile,
    shortPosition,
    longPosition,
    elliottImpulseWave,
    elliottCorrectionWave,
    elliottTriangleWave,
    elliottTripleComboWave,
    elliottDoubleComboWave,
};

inline constexpr std::size_t kDataCacheToolToolTypeCount = 42;

constexpr int rawValue(DataCacheToolToolType type) { return static_cast<int>(type); }

// The kind stored as this number; none for a number that names no kind.
std::optional<DataCacheToolToolType> dataCacheToolToolTypeFromRaw(std::int64_t raw);

// The localization key of the kind's name ("chart.tools.Line" …); empty for
// the kinds that have no name of their own.
std::string_view dataCacheToolToolTypeNameKey(DataCacheToolToolType type);

} // namespace quantelo
