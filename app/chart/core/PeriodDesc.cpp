#include "chart/core/PeriodDesc.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

std::string PeriodDesc::title() const {
    std::string key;
    switch (period) {
    case 1: key = "chart.periods.min"; break;
    case 60: key = "chart.periods.hour"; break;
    case 1440: key = "chart.periods.day"; break;
    case 10080: key = "chart.periods.week"; break;
    case 43200: key = "chart.periods.month"; break;
    case 525960: key = "chart.periods.year"; break;
    default: return "NOT AVAILABLE";
    }
    if (koef >= 2) {
        key += "s";
    }
    // The resource text's one placeholder takes the count; the text itself
    // never goes through a C format.
    std::string text = localized(key);
    for (const char* placeholder : {"%lld", "%ld", "%d", "%@"}) {
        if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
            text.replace(at, std::char_traits<char>::length(placeholder), std::to_string(koef));
            break;
        }
    }
    return text;
}

} // namespace quantelo
