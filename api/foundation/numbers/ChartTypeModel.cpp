/*
 * Maps the raw numbers of the chart types to enum cases, and the cases to localization keys whose
 * text comes from the language switch.
 */
#include "foundation/numbers/ChartTypeModel.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::optional<ChartTypeModel> chartTypeModelFromRaw(int raw) {
    // The cast is valid because the cases run from 0 to 5 without a gap. A case added to the enum
    // needs this bound and the key switch extended.
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return static_cast<ChartTypeModel>(raw);
}

const char* chartTypeModelLocalizationKey(ChartTypeModel type) {
    switch (type) {
    case ChartTypeModel::PL: return "optionchain.settings.chartType.pl";
    case ChartTypeModel::delta: return "optionchain.settings.chartType.delta";
    case ChartTypeModel::gamma: return "optionchain.settings.chartType.gamma";
    case ChartTypeModel::vega: return "optionchain.settings.chartType.vega";
    case ChartTypeModel::theta: return "optionchain.settings.chartType.theta";
    case ChartTypeModel::rho: return "optionchain.settings.chartType.rho";
    }
    return "";
}

std::string chartTypeModelDescription(ChartTypeModel type) {
    return localized(chartTypeModelLocalizationKey(type));
}

} // namespace quantelo
