#pragma once

#include "theme/ColorTheme.h"

#include <QColor>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <variant>

namespace quantelo {

// Why a colour text could not be parsed; the order gives the codes 0, 1, 2.
enum class NSColorInputError : int {
    missingHashMarkAsPrefix = 0,  // the text does not begin with "#"
    unableToScanHexValue = 1,     // no hexadecimal number follows "#"
    mismatchedHexStringLength = 2 // a number was read but the rest is not 3, 4, 6 or 8 long
};

// A parsed colour or the reason there is none.
using HexColorResult = std::variant<QColor, NSColorInputError>;

// The theme manager: reads the application's colour tables ("DefaultColors.xml"
// with the base values, "Colors.xml" with values that replace them name by
// name), and writes the palette entries of a theme. Also the colour text
// format: "#" and 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB,
// RRGGBBAA). Main thread only.
class ColorManager {
public:
    ColorManager() = delete;

    // The colour texts of one named colour; absent when the table gives none.
    struct ColorContainer {
        std::optional<QString> light;
        std::optional<QString> dark;
        bool operator==(const ColorContainer&) const = default;
    };

    // Name (compared exactly) → texts.
    using ColorTable = std::map<QString, ColorContainer>;

    // Reads the bundle's colour table `name`.xml: the "color" children of the
    // top element "resources", keyed by their "name" attribute, a later row
    // replacing an earlier one whole. Never fails: a missing, unreadable or
    // malformed file gives an empty table and one console line naming it.
    static ColorTable loadColorTable(std::string_view name);

    // The override table's texts replace the base's name by name; a side the
    // override lacks keeps the base's text.
    static ColorTable mergeColorTables(ColorTable base, const ColorTable& overrides);

    // Merges the two bundle tables and writes into every palette entry that a
    // row names the colour of `theme` (the other theme's text when the row has
    // none for it); a text that is no colour writes the clear colour. Entries
    // no row names keep their values. The application's widget palette follows
    // (WidgetPalette). Posts nothing.
    static void applyTheme(ColorTheme theme);

    // Parses a colour text.
    static HexColorResult fromHexString(QStringView text);
    // The parsed colour, or `fallback` when the text is not a colour.
    static QColor fromHexStringOrDefault(QStringView text, const QColor& fallback);

    // The four layouts, from the low bits of `value`.
    static QColor fromHex3(std::uint16_t value, double alpha);
    static QColor fromHex4(std::uint16_t value);
    static QColor fromHex6(std::uint32_t value, double alpha);
    static QColor fromHex8(std::uint32_t value);

    // "#RRGGBBAA" (or "#RRGGBB"), each component × 255 truncated, upper-case
    // digits; an invalid colour formats as all zeros.
    static QString hexString(const QColor& color, bool includeAlpha);
};

} // namespace quantelo
