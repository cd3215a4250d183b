#include "foundation/numbers/PlaceRounding.h"

#include <cmath>

namespace quantelo::Utils {

double truncated(double value, int places) {
    const double nudged = value >= 0 ? value + 1e-10 : value - 1e-10;
    const double scale = std::pow(10.0, places);
    return std::trunc(nudged * scale) / scale;
}

double rounded(double value, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

} // namespace quantelo::Utils
