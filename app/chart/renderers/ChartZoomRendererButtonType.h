#pragma once

#include <optional>

namespace quantelo {

// The zoom buttons of a chart; `all` names every button at once.
enum class ChartZoomRendererButtonType : int {
    none = 0,
    toBegin = 1,
    zoomIn = 2,
    zoomOut = 4,
    scalingByRectangle = 8,
    all = 15,
};

// The button of a raw value; none for a value that names no case.
inline std::optional<ChartZoomRendererButtonType> chartZoomRendererButtonTypeFromRaw(int raw) {
    switch (raw) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 15: return static_cast<ChartZoomRendererButtonType>(raw);
    default: return std::nullopt;
    }
}

} // namespace quantelo
