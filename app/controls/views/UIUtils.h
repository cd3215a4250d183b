#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quantelo {

// Small lookups the views share.
class UIUtils {
public:
    UIUtils() = delete;

    // The two-letter code of the country with this number in the library's
    // country table (CountryExchange): the image name of its flag. Empty when
    // the number is absent or no country carries it.
    static QString countryCode(std::optional<std::int32_t> countryID);
};

} // namespace quantelo
