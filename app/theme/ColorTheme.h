#pragma once

#include <functional>
#include <optional>

namespace quantelo {

// The colour theme the terminal draws in; the raw values are those stored in
// the settings.
enum class ColorTheme : int {
    light = 0,
    dark = 1,
};

int rawValue(ColorTheme theme) noexcept;

// 0 is light, 1 dark; any other value is no theme.
std::optional<ColorTheme> colorThemeFromRaw(int raw) noexcept;

// Reads the theme in force at the moment of the call. The settings own that
// value (their defaultColorTheme) and sit above the theme in the layers, so
// they install a reader here when they are made; without one the theme in
// force is dark, the settings' initial value. Main thread only, like the
// palette.
using ColorThemeReader = std::function<ColorTheme()>;
void installColorThemeReader(ColorThemeReader reader);

// The theme in force: the installed reader's answer, or dark without one.
ColorTheme currentColorTheme();

} // namespace quantelo
