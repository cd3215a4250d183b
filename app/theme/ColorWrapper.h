#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The stored form of one colour in settings and workspace files:
// {"red", "green", "blue", "alpha"}, each a number, read back as written
// (neither clamped nor checked).
struct ColorWrapper {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // The colour's RGB components; all 0 for a colour that has none.
    static ColorWrapper rgbaComponents(const QColor& color);

    QColor color() const;

    nlohmann::ordered_json encode() const;
    // None, with the reason in `error` when given, for a value that is not an
    // object or lacks a member or has one that is not a number.
    static std::optional<ColorWrapper> decode(const nlohmann::json& in, std::string* error = nullptr);
    // The decoded colour, or `fallback` with one system-log line naming the
    // setting when the stored value cannot be read.
    static QColor decodeOr(const nlohmann::json& in, const QColor& fallback, std::string_view setting);

    bool operator==(const ColorWrapper&) const = default;
};

} // namespace quantelo
