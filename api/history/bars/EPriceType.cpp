/*
 * Checks raw numbers before they become price types and maps each type to localization keys, which
 * the two localized functions turn into text.
 */
#include "history/bars/EPriceType.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::optional<EPriceType> priceTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 6) {
        return std::nullopt;
    }
    // The enumerators fill 0 to 6 without a gap, so after the check the cast gives a named one: 4
    // becomes median, while 7 was refused above.
    return static_cast<EPriceType>(raw);
}

const char* localizationKey(EPriceType type) {
    switch (type) {
    case EPriceType::open: return "indicators.properties.open";
    case EPriceType::close: return "indicators.properties.close";
    case EPriceType::high: return "indicators.properties.high";
    case EPriceType::low: return "indicators.properties.low";
    case EPriceType::median: return "indicators.properties.median";
    case EPriceType::typical: return "indicators.properties.typical";
    case EPriceType::weight: return "indicators.properties.weighted";
    }
    return "";
}

const char* descriptionKey(EPriceType type) {
    switch (type) {
    case EPriceType::median: return "property.indicator.median.descr";
    case EPriceType::typical: return "property.indicator.typical.descr";
    case EPriceType::weight: return "property.indicator.weighted.descr";
    // The four plain prices have no description key of their own and reuse the name's key, so both
    // texts match.
    case EPriceType::open:
    case EPriceType::close:
    case EPriceType::high:
    case EPriceType::low: return localizationKey(type);
    }
    return "";
}

std::string localizedName(EPriceType type) { return localized(localizationKey(type)); }

std::string localizedDescription(EPriceType type) { return localized(descriptionKey(type)); }

} // namespace quantelo
