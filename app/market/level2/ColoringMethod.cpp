#include "market/level2/ColoringMethod.h"

namespace quantelo {

std::optional<ColoringMethod> coloringMethodFromRaw(long long raw) {
    if (raw < 0 || raw > static_cast<long long>(ColoringMethod::bySourceAndVolume)) {
        return std::nullopt;
    }
    return static_cast<ColoringMethod>(raw);
}

} // namespace quantelo
