/*
 * Keeps the names of the watermark modes in one table, from which the settings' localization keys
 * are built.
 */
#include "theme/branding/WatermarkMode.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// Renaming an entry also changes its localization key: "logo" becomes "chart.watermark.mode.logo".
constexpr EnumCase<WatermarkMode> kWatermarkModeCases[] = {
    {WatermarkMode::none, "none"},
    {WatermarkMode::symbol, "symbol"},
    {WatermarkMode::description, "description"},
    {WatermarkMode::symbol_description, "symbol_description"},
    {WatermarkMode::logo, "logo"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(WatermarkMode, kWatermarkModeCases)

std::string watermarkModeText(WatermarkMode mode) {
    for (const auto& entry : kWatermarkModeCases) {
        if (entry.value == mode) {
            return std::string("chart.watermark.mode.") + std::string(entry.name);
        }
    }
    // Reached by a value outside the table, such as 7, which is then shown as no watermark.
    return "chart.watermark.mode.none";
}

const std::vector<WatermarkMode>& allWatermarkModes() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::vector<WatermarkMode> modes = {WatermarkMode::none, WatermarkMode::symbol,
                                                     WatermarkMode::description,
                                                     WatermarkMode::symbol_description, WatermarkMode::logo};
    return modes;
}

} // namespace quantelo
