#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "history/TFAggregationMode.h"

namespace quantelo {

// How Renko bricks are formed and drawn; raw values 0 to 3.
enum class RenkoStyle : std::int64_t {
    classic = 0,
    highLow = 1,
    advancedClassic = 2,
    advancedHighLow = 3,
};

// The Renko mode: its settings travel in its key, seven fields joined by "$":
// size, style, extension, inversion, wicks, current bar, box on break, e.g.
// the defaults 10.0$0$100.0$100.0$false$false$false.
class TFAggregationModeRenko final : public TFAggregationMode {
public:
    double size = 10.0;
    RenkoStyle style = RenkoStyle::classic;
    // Percentages; 100 unless the style is one of the advanced ones.
    double rExtension = 100.0;
    double rInversion = 100.0;
    bool showWicks = false;
    bool buildCurrentBar = false;
    bool newBoxOnBreak = false;

    TFAggregationModeRenko() = default;
    // The settings of a key: an empty key, a missing field or one that does not
    // read keeps the default; a style outside 0 to 3 is classic.
    explicit TFAggregationModeRenko(std::string_view key);

    ChartDataType chartDataType() const override { return ChartDataType::renko; }
    std::string additionalKey() const override { return makeKey(); }

    std::string makeKey() const;
    // "CL", "HL", "ADV" or "ADVHL", the brick size, then "&W" with wicks: CL10&W.
    static std::string shortLabel(std::int64_t brickSize, RenkoStyle style, bool showWicks);
};

} // namespace quantelo
