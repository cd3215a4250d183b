/*
 * Turns colour texts into palette colours. applyTheme loads two XML tables from the bundle, lays
 * one over the other, picks each entry's text for the theme, parses it and writes it to the shared
 * palette, then lets the application's widget palette follow. A table that fails to load is
 * reported on the console and counts as empty, so the other one still applies. The parser first
 * scans a number, then lets the length of the text choose one of four layouts; hexString goes the
 * other way.
 */
#include "theme/ColorManager.h"

#include "platform/BundleResources.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/WidgetPalette.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace quantelo {

namespace {

// One console line about a colour table that gave no rows.
void printColorTableFailure(std::string_view name, const std::string& why) {
    // A string_view need not end in a zero, so its length is passed as the precision.
    std::printf("### Colour table %.*s.xml: %s\n", static_cast<int>(name.size()), name.data(), why.c_str());
    std::fflush(stdout);
}

// Keeps an absent attribute apart from an empty one: an absent text lets the merge and the theme
// choice look elsewhere, while an empty one counts as a text and ends as the clear colour.
std::optional<QString> colorTableAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView key) {
    if (!attributes.hasAttribute(key)) {
        return std::nullopt;
    }
    return attributes.value(key).toString();
}

// The "color" children of the top element "resources", in document order.
// Why the document gave no table, or nothing when it was read.
std::optional<std::string> readColorRows(QXmlStreamReader& reader, ColorManager::ColorTable& table) {
    // A reader error is not reported here: both loops below end at once on it, and the last check
    // reports it with its line number.
    if (!reader.readNextStartElement() && !reader.hasError()) {
        return "has no top element";
    }
    if (!reader.hasError() && reader.name() != QLatin1StringView("resources")) {
        return "has no top element \"resources\"";
    }
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1StringView("color")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            std::optional<QString> name = colorTableAttribute(attributes, QLatin1StringView("name"));
            if (name) {
                table[*name] = ColorManager::ColorContainer{
                    colorTableAttribute(attributes, QLatin1StringView("light")),
                    colorTableAttribute(attributes, QLatin1StringView("dark")),
                };
            }
        }
        // Consumes the element up to its end tag. Otherwise the next readNextStartElement would
        // meet that end tag, return false and end the loop after the first row.
        reader.skipCurrentElement();
    }
    // Whatever follows the top element must still be well-formed.
    while (!reader.atEnd()) {
        reader.readNext();
    }
    if (reader.hasError()) {
        return "is not well-formed XML (line " + std::to_string(reader.lineNumber()) + ": " +
               reader.errorString().toStdString() + ")";
    }
    return std::nullopt;
}

bool isColourHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Expects a character that passed isColourHexDigit. Setting bit 0x20 turns upper case into lower
// case, so both "F" and "f" give 15.
unsigned colourHexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u <= u'9') {
        return u - u'0';
    }
    return (u | 0x20) - u'a' + 10;
}

// Reads an unsigned 32-bit hexadecimal number from the start of `text` as the
// system's text scanner does: leading white space skipped, an optional 0x or
// 0X, digits up to the first non-digit; a number too large reads as the
// largest one. Nothing when no digit is found.
constexpr std::uint64_t kAboveHexRange = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;

std::optional<std::uint32_t> scanHexNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    // The prefix is skipped only when a digit follows it: "0x1F" reads as 31, while "0xg" reads as
    // the single digit 0 and stops at the x.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        isColourHexDigit(text[i + 2])) {
        i += 2;
    }
    // Held in 64 bits: the value is at most 2^32 before a step, so times 16 plus 15 cannot
    // overflow.
    std::uint64_t value = 0;
    bool any = false;
    for (; i < text.size() && isColourHexDigit(text[i]); ++i) {
        any = true;
        // Saturates: past 32 bits the value stays above the largest one.
        value = std::min<std::uint64_t>(value * 16 + colourHexDigitValue(text[i]), kAboveHexRange);
    }
    if (!any) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// The characters of the text as a reader counts them: one per code point.
qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (QChar c : text) {
        // A surrogate pair is two QChars; leaving out its low half counts the pair once.
        if (!c.isLowSurrogate()) {
            ++count;
        }
    }
    return count;
}

// An 8-bit component v is held as v * 257 in 16 bits and comes back exactly: 32896 gives 128.
// Values in between are cut, not rounded: 32767 gives 127.
int hexComponent(std::uint16_t value16) { return static_cast<int>(std::uint32_t{value16} * 255 / 65535); }

} // namespace

ColorManager::ColorTable ColorManager::loadColorTable(std::string_view name) {
    ColorTable table;
    const std::string path = bundleResourcePath(name, "xml");
    if (path.empty()) {
        printColorTableFailure(name, "not found in the bundle");
        return table;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        printColorTableFailure(name, "cannot be read (" + file.errorString().toStdString() + ")");
        return table;
    }
    const QByteArray data = file.readAll();
    if (data.isEmpty()) {
        printColorTableFailure(name, "is empty");
        return table;
    }
    QXmlStreamReader reader(data);
    if (const std::optional<std::string> failure = readColorRows(reader, table)) {
        printColorTableFailure(name, *failure);
        // Rows read before the failure are dropped with the table, so a malformed file never
        // applies in part.
        return {};
    }
    return table;
}

ColorManager::ColorTable ColorManager::mergeColorTables(ColorTable base, const ColorTable& overrides) {
    for (const auto& [name, row] : overrides) {
        // operator[] adds an empty row for a name the base lacks, so the overrides can bring in
        // new names. A base of light A, dark B with an override of dark C gives light A, dark C.
        ColorContainer& merged = base[name];
        if (row.light) {
            merged.light = row.light;
        }
        if (row.dark) {
            merged.dark = row.dark;
        }
    }
    return base;
}

void ColorManager::applyTheme(ColorTheme theme) {
#if QUANTELO_QUEUE_CHECKS
    // The palette has no lock: views read it on the main thread.
    if (const QCoreApplication* app = QCoreApplication::instance();
        app != nullptr && QThread::currentThread() != app->thread()) {
        queueAffinityViolated("main thread", __FILE__, __LINE__);
    }
#endif
    const ColorTable table = mergeColorTables(loadColorTable("DefaultColors"), loadColorTable("Colors"));
    // With no rows at all, both the palette and the widget palette stay as they were.
    if (table.empty()) {
        return;
    }
    Colors& palette = Colors::shared();
    for (ColorEntry entry : allColorEntries()) {
        const std::string_view name = colorEntryName(entry);
        const auto row = table.find(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        if (row == table.end()) {
            continue;
        }
        const std::optional<QString>& first =
            theme == ColorTheme::dark ? row->second.dark : row->second.light;
        const std::optional<QString>& second =
            theme == ColorTheme::dark ? row->second.light : row->second.dark;
        // Falls back to the other theme only when the text is absent; a text that is present but
        // does not parse is still chosen and writes the clear colour.
        const std::optional<QString>& text = first ? first : second;
        if (!text) {
            continue;
        }
        const HexColorResult parsed = fromHexString(*text);
        const QColor* color = std::get_if<QColor>(&parsed);
        palette.setValue(color != nullptr ? *color : QColor(Qt::transparent), name);
    }
    // Standard widgets draw with the same theme as the views that read the entries.
    WidgetPalette::applyToApplication();
}

HexColorResult ColorManager::fromHexString(QStringView text) {
    if (!text.startsWith(u'#')) {
        return NSColorInputError::missingHashMarkAsPrefix;
    }
    const QStringView rest = text.mid(1);
    const std::optional<std::uint32_t> value = scanHexNumber(rest);
    if (!value) {
        return NSColorInputError::unableToScanHexValue;
    }
    // Counts all characters after "#", not just the digits scanned: "#12345" scans well, but its 5
    // characters match no layout and give mismatchedHexStringLength.
    switch (characterCount(rest)) {
    // Three or four characters hold at most 0xFFFF, so the narrowing casts lose nothing.
    case 3: return fromHex3(static_cast<std::uint16_t>(*value), 1.0);
    case 4: return fromHex4(static_cast<std::uint16_t>(*value));
    case 6: return fromHex6(*value, 1.0);
    case 8: return fromHex8(*value);
    default: return NSColorInputError::mismatchedHexStringLength;
    }
}

QColor ColorManager::fromHexStringOrDefault(QStringView text, const QColor& fallback) {
    const HexColorResult parsed = fromHexString(text);
    if (const QColor* color = std::get_if<QColor>(&parsed)) {
        return *color;
    }
    return fallback;
}

QColor ColorManager::fromHex3(std::uint16_t value, double alpha) {
    return QColor::fromRgbF(static_cast<float>(((value >> 8) & 0xF) / 15.0),
                            static_cast<float>(((value >> 4) & 0xF) / 15.0),
                            static_cast<float>((value & 0xF) / 15.0), static_cast<float>(alpha));
}

QColor ColorManager::fromHex4(std::uint16_t value) {
    return QColor::fromRgbF(
        static_cast<float>(((value >> 12) & 0xF) / 15.0), static_cast<float>(((value >> 8) & 0xF) / 15.0),
        static_cast<float>(((value >> 4) & 0xF) / 15.0), static_cast<float>((value & 0xF) / 15.0));
}

QColor ColorManager::fromHex6(std::uint32_t value, double alpha) {
    QColor color(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                 static_cast<int>(value & 0xFF));
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Alpha is the lowest byte, whereas Qt's own eight-digit text puts it first: 0x11223380 gives red
// 17, green 34, blue 51 and alpha 128.
QColor ColorManager::fromHex8(std::uint32_t value) {
    return QColor(static_cast<int>((value >> 24) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
                  static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
}

QString ColorManager::hexString(const QColor& color, bool includeAlpha) {
    // toRgb comes first because a QColor may be held in another model, such as HSV; an invalid
    // colour takes zeros for alpha as well.
    const QRgba64 rgba = color.isValid() ? color.toRgb().rgba64() : QRgba64::fromRgba64(0, 0, 0, 0);
    const int red = hexComponent(rgba.red());
    const int green = hexComponent(rgba.green());
    const int blue = hexComponent(rgba.blue());
    if (includeAlpha) {
        return QString::asprintf("#%02X%02X%02X%02X", red, green, blue, hexComponent(rgba.alpha()));
    }
    return QString::asprintf("#%02X%02X%02X", red, green, blue);
}

} // namespace quantelo
