/*
 * Turns a QFont into a name with trait suffixes and a point size, and back, with JSON as the form
 * in between. fromFont and font mirror each other, so a change to the suffixes or their order has
 * to be made in both. decodeOr chains decode and font for one setting.
 */
#include "theme/FontWrapper.h"

#include "platform/SystemLog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace quantelo {

namespace {

constexpr std::string_view boldSuffix = " Bold";
constexpr std::string_view italicSuffix = " Italic";

// The name must be longer than the suffix, so a name that is nothing but " Bold" stays whole and
// no empty family comes out.
bool takeSuffix(std::string& name, std::string_view suffix) {
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
        name.resize(name.size() - suffix.size());
        return true;
    }
    return false;
}

// A font sized in pixels (the terminal's own faces) at the point size that
// draws it as large on the screen, as Qt converts the two: stored as points
// and read back in points, it keeps its height.
double pointSizeOf(const QFont& font) {
    // Qt reports -1 here for a font sized in pixels.
    if (font.pointSizeF() > 0) {
        return font.pointSizeF();
    }
    if (font.pixelSize() <= 0) {
        return 0;
    }
    const QScreen* screen =
        QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    // Without a usable screen 96 dots per inch stand in: 16 pixels become 16 * 72 / 96 = 12
    // points.
    const double dpi =
        screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96;
    return font.pixelSize() * 72.0 / dpi;
}

} // namespace

FontWrapper FontWrapper::fromFont(const QFont& font) {
    std::string name = font.family().toStdString();
    if (font.bold()) {
        name += boldSuffix;
    }
    if (font.italic()) {
        name += italicSuffix;
    }
    return {std::move(name), pointSizeOf(font)};
}

QFont FontWrapper::font(const QFont& fallback) const {
    std::string family = name;
    // Italic comes off first because it is written last: "Arial Bold Italic" becomes "Arial Bold",
    // then "Arial". In the other order " Bold" would not be at the end and would stay in the
    // family.
    const bool italic = takeSuffix(family, italicSuffix);
    const bool bold = takeSuffix(family, boldSuffix);
    const QString wanted = QString::fromStdString(family);
    QFont out = QFontDatabase::hasFamily(wanted) ? QFont(wanted) : fallback;
    if (size > 0) {
        out.setPointSizeF(size);
    }
    // Set even when false, so a bold fallback turns regular for a name without the suffix.
    out.setBold(bold);
    out.setItalic(italic);
    return out;
}

nlohmann::ordered_json FontWrapper::encode() const { return {{"name", name}, {"size", size}}; }

std::optional<FontWrapper> FontWrapper::decode(const nlohmann::json& in, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<FontWrapper> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (!in.is_object()) {
        return fail("a font is not an object");
    }
    const auto name = in.find("name");
    if (name == in.end() || !name->is_string()) {
        return fail("a font's \"name\" is missing or not a string");
    }
    const auto size = in.find("size");
    if (size == in.end() || !size->is_number()) {
        return fail("a font's \"size\" is missing or not a number");
    }
    return FontWrapper{name->get<std::string>(), size->get<double>()};
}

QFont FontWrapper::decodeOr(const nlohmann::json& in, const QFont& fallback, std::string_view setting) {
    std::string error;
    if (const auto decoded = decode(in, &error)) {
        return decoded->font(fallback);
    }
    writeToSystemLog(std::string("The setting \"") + std::string(setting) + "\" keeps its default: " + error);
    return fallback;
}

} // namespace quantelo
