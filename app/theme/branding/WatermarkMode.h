#pragma once

#include "protocol/EnumForm.h"

#include <cstdint>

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

} // namespace quantelo
