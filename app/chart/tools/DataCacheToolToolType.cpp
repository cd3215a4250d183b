/*
 * Turns stored numbers into tool kinds after a range check, and looks up the localization key of a
 * kind's name. The name table has one row per enumerator and is indexed by raw value, so its rows
 * must keep the enum's order. Both functions read only constant data and keep no state, so they
 * can be called in any order.
 */
#include "chart/tools/DataCacheToolToolType.h"

#include <array>

namespace quantelo {

namespace {

// By raw value.
constexpr std::array<std::string_view, kDataCacheToolToolTypeCount> kNameKeys = {
    "",                                   // none
    "",                                   // tradingTool
    "chart.tools.horizontal",             // horizontalLine
    "chart.tools.vertical",               // verticalLine
    "chart.tools.Line",                   // line
    "chart.tools.Rectangle",              // rectangle
    "chart.tools.Triangle",               // triangle
    "chart.tools.Polygon",                // polygon
    "chart.tools.Circle",                 // circle
    "chart.tools.Elipse",                 // ellipse
    "chart.tools.andrewPitchfork",        // andrewsPitchFork
    "chart.tools.priceChannel",           // priceChanel
    "chart.tools.Fibretr",                // fibonacciRetracement
    "chart.tools.FibExp",                 // fibonacciExpansion
    "",                                   // fibonacciArc
    "",                                   // fibonacciSpiral
    "",                                   // fibonacciEllipse
    "chart.tools.FibFan",                 // fibonacciFans
    "chart.tools.FibPhiChannel",          // fibonacciPhiChannel
    "chart.tools.FibTga",                 // fibonacciTimeGoal
    "",                                   // fibonacciTimeZone
    "chart.tools.GannLine",               // gannLine
    "chart.tools.GannFan",                // gannFan
    "chart.tools.GannGrid",               // gannGrid
    "",                                   // infoLine
    "",                                   // symbol
    "",                                   // arrow
    "",                                   // label
    "",                                   // lineByAngle
    "",                                   // regressionChanel
    "",                                   // abcPatern
    "",                                   // ppz
    "",                                   // topBottomPatern
    "",                                   // butterflyGartley
    "",                                   // customVolumeProfile
    "chart.tools.shortPosition",          // shortPosition
    "chart.tools.longPosition",           // longPosition
    "chart.tools.elliottImpulseWave",     // elliottImpulseWave
    "chart.tools.elliottCorrectionWave",  // elliottCorrectionWave
    "chart.tools.elliottTriangleWave",    // elliottTriangleWave
    "chart.tools.elliottTripleComboWave", // elliottTripleComboWave
    "chart.tools.elliottDoubleComboWave", // elliottDoubleComboWave
};

// Ties the count to the last enumerator: 41 + 1 == 42. A kind inserted before it stops the build
// until the count is raised. The order of the rows is not checked, and a row left out would shift
// the later names and leave an empty one at the end.
static_assert(rawValue(DataCacheToolToolType::elliottDoubleComboWave) + 1 == kDataCacheToolToolTypeCount);

} // namespace

std::optional<DataCacheToolToolType> dataCacheToolToolTypeFromRaw(std::int64_t raw) {
    // Compared in 64 bits before the cast: 4294967298 is refused here, while narrowing it to 32
    // bits first would give 2, horizontalLine. 41 passes, 42 and -1 do not, and 0 gives the kind
    // none, not an empty optional.
    if (raw < 0 || raw >= static_cast<std::int64_t>(kDataCacheToolToolTypeCount)) {
        return std::nullopt;
    }
    return static_cast<DataCacheToolToolType>(raw);
}

std::string_view dataCacheToolToolTypeNameKey(DataCacheToolToolType type) {
    // A negative value wraps to a huge index, so the single comparison below covers both ends. The
    // returned view points at a string literal and stays valid for the whole run.
    const auto index = static_cast<std::size_t>(type);
    return index < kNameKeys.size() ? kNameKeys[index] : std::string_view{};
}

} // namespace quantelo
