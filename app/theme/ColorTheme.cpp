/*
 * Keeps one process-wide reader function that currentColorTheme calls afresh each time, so no
 * answer is cached, and converts themes to and from their raw numbers.
 */
#include "theme/ColorTheme.h"

#include <utility>

namespace quantelo {

namespace {

ColorThemeReader& installedColorThemeReader() {
    static ColorThemeReader reader;
    return reader;
}

} // namespace

int rawValue(ColorTheme theme) noexcept { return static_cast<int>(theme); }

std::optional<ColorTheme> colorThemeFromRaw(int raw) noexcept {
    switch (raw) {
    case 0: return ColorTheme::light;
    case 1: return ColorTheme::dark;
    default: return std::nullopt;
    }
}

void installColorThemeReader(ColorThemeReader reader) { installedColorThemeReader() = std::move(reader); }

ColorTheme currentColorTheme() {
    const ColorThemeReader& reader = installedColorThemeReader();
    // Calling an empty std::function throws, so it is tested first.
    return reader ? reader() : ColorTheme::dark;
}

} // namespace quantelo
