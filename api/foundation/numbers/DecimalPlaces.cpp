#include "foundation/numbers/DecimalPlaces.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace quantelo::Utils {

int decimalPlaces(double value) {
    if (!std::isfinite(value) || value == 0)
        return 0;
    // Nine decimals, correctly rounded, hide the binary error of values such
    // as 0.1; the decimals are what is left after the trailing zeros.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 9);
    if (result.ec != std::errc())
        return 0;
    const std::string_view printed(text, static_cast<size_t>(result.ptr - text));
    const size_t point = printed.find('.');
    if (point == std::string_view::npos)
        return 0;
    int places = static_cast<int>(printed.size() - point - 1);
    while (places > 0 && printed[point + static_cast<size_t>(places)] == '0')
        --places;
    return places;
}

int decimalPlacesOfStep(double step) {
    const double magnitude = std::fabs(step);
    if (magnitude == 0 || !std::isfinite(magnitude))
        return 0;
    if (magnitude >= 1e9)
        return 0;
    auto units = static_cast<long long>(std::llround(magnitude * 1e9));
    if (units == 0)
        return 9; // finer than 1e-9
    int places = 9;
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    return places;
}

} // namespace quantelo::Utils
