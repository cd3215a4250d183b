#include "theme/Colors.h"

namespace quantelo {

Colors& Colors::shared() {
    // Never destroyed: views may read the palette while the process ends.
    static Colors* const palette = new Colors();
    return *palette;
}

std::optional<QColor> Colors::value(std::string_view name) const {
    const std::optional<ColorEntry> entry = colorEntryFromName(name);
    if (!entry) {
        return std::nullopt;
    }
    return color(*entry);
}

bool Colors::setValue(const QColor& color, std::string_view name) {
    const std::optional<ColorEntry> entry = colorEntryFromName(name);
    if (!entry) {
        return false;
    }
    setColor(*entry, color);
    return true;
}

} // namespace quantelo
