#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quantelo {

// What a chart's watermark shows. The raw value is the integer the branding
// gives for new charts ("watermark_mode"); one outside 0 to 4 names no mode.
enum class WatermarkMode : std::int64_t {
    none = 0,
    symbol = 1,
    description = 2,
    symbol_description = 3,
    logo = 4,
};
QUANTELO_PROTOCOL_ENUM_ALL_CASES(WatermarkMode)

// The localization key a mode is shown by in the settings:
// "chart.watermark.mode." followed by the case name.
std::string watermarkModeText(WatermarkMode mode);
// Every mode, in raw-value order.
const std::vector<WatermarkMode>& allWatermarkModes();

} // namespace quantelo
