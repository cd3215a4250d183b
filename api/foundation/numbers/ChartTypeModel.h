#pragma once

#include <optional>
#include <string>

namespace quantelo {

// The chart types of the option chain; raw values 0 to 5.
enum class ChartTypeModel : int {
    PL = 0,
    delta = 1,
    gamma = 2,
    vega = 3,
    theta = 4,
    rho = 5,
};

std::optional<ChartTypeModel> chartTypeModelFromRaw(int raw);
const char* chartTypeModelLocalizationKey(ChartTypeModel type);
// The localized text of the chart type.
std::string chartTypeModelDescription(ChartTypeModel type);

} // namespace quantelo
