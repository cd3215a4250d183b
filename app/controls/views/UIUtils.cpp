#include "controls/views/UIUtils.h"

#include "instruments/CountryExchange.h"

namespace quantelo {

QString UIUtils::countryCode(std::optional<std::int32_t> countryID) {
    if (!countryID) {
        return {};
    }
    const CountryExchange* country = CountryExchange::find(*countryID);
    return country == nullptr ? QString() : QString::fromStdString(country->alpha2);
}

} // namespace quantelo
