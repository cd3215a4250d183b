#include "theme/branding/WatermarkMode.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<WatermarkMode> kWatermarkModeCases[] = {
    {WatermarkMode::none, "none"},
    {WatermarkMode::symbol, "symbol"},
    {WatermarkMode::description, "description"},
    {WatermarkMode::symbol_description, "symbol_description"},
    {WatermarkMode::logo, "logo"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(WatermarkMode, kWatermarkModeCases)

} // namespace quantelo
