#include "theme/ThemedColor.h"

#include "theme/ColorManager.h"

#include <QString>

#include <optional>
#include <string_view>
#include <variant>

namespace quantelo {

KXColor themedColor(ColorEntry entry) {
    KXColor pair(Colors::shared().color(entry));
    static const ColorManager::ColorTable table = ColorManager::mergeColorTables(
        ColorManager::loadColorTable("DefaultColors"), ColorManager::loadColorTable("Colors"));
    const std::string_view name = colorEntryName(entry);
    const auto row = table.find(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (row == table.end()) {
        return pair;
    }
    // Both halves from the tables, as the theme manager reads a row for each
    // theme (a side the row lacks takes the other side's text), whatever the
    // palette holds at this moment: a view made while the palette still holds
    // the other theme gets the same pair.
    const auto colour = [](const std::optional<QString>& own, const std::optional<QString>& other,
                           const QColor& fallback) {
        const std::optional<QString>& text = own ? own : other;
        if (!text) {
            return fallback;
        }
        const HexColorResult parsed = ColorManager::fromHexString(*text);
        const QColor* color = std::get_if<QColor>(&parsed);
        return color != nullptr ? *color : QColor(Qt::transparent);
    };
    pair.light = colour(row->second.light, row->second.dark, pair.light);
    pair.dark = colour(row->second.dark, row->second.light, pair.dark);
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
