#include "theme/ThemedColor.h"

#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QString>

#include <optional>
#include <string_view>
#include <variant>

namespace quantelo {

KXColor themedColor(ColorEntry entry) {
    const ColorTheme theme = currentColorTheme();
    KXColor pair(Colors::shared().color(entry));
    static const ColorManager::ColorTable table = ColorManager::mergeColorTables(
        ColorManager::loadColorTable("DefaultColors"), ColorManager::loadColorTable("Colors"));
    const std::string_view name = colorEntryName(entry);
    const auto row = table.find(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (row == table.end()) {
        return pair;
    }
    // The other theme's text, else this theme's, as the theme manager reads a row.
    const bool dark = theme == ColorTheme::dark;
    const std::optional<QString>& other = dark ? row->second.light : row->second.dark;
    const std::optional<QString>& own = dark ? row->second.dark : row->second.light;
    const std::optional<QString>& text = other ? other : own;
    if (!text) {
        return pair;
    }
    const HexColorResult parsed = ColorManager::fromHexString(*text);
    const QColor* color = std::get_if<QColor>(&parsed);
    (dark ? pair.light : pair.dark) = color != nullptr ? *color : QColor(Qt::transparent);
    return pair;
}

KXColor followingPalette(const KXColor& stored, ColorEntry entry) {
    if (stored.light != stored.dark) {
        return stored;
    }
    const KXColor palette = themedColor(entry);
    return stored.light == palette.light || stored.light == palette.dark ? palette : stored;
}

} // namespace quantelo
