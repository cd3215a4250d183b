/*
 * Checks stored numbers before they become moving average types, and finds the display text of a
 * type through its localization key.
 */
#include "indicators/EMovingAverageType.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::optional<EMovingAverageType> movingAverageTypeFromRaw(std::int64_t raw) {
    // The bounds match the enumerators 0 to 3; a new type numbered 4 would be turned away until
    // the 3 is raised.
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<EMovingAverageType>(raw);
}

const char* localizationKey(EMovingAverageType type) {
    switch (type) {
    case EMovingAverageType::simple: return "indicators.averageType.simple";
    case EMovingAverageType::exponential: return "indicators.averageType.exponential";
    case EMovingAverageType::modified: return "indicators.averageType.modified";
    case EMovingAverageType::linearWeighted: return "indicators.averageType.linearWeighted";
    }
    return "";
}

std::string localizedName(EMovingAverageType type) { return localized(localizationKey(type)); }

} // namespace quantelo
