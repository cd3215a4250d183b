#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

#include <optional>
#include <string>

namespace quantelo {

// A colour as stored in settings and workspace files: an object with the keys
// "red", "green", "blue" and "alpha", each a number from 0 to 1.
struct ColorWrapper {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // The colour's RGB components; all four 0 for a colour that has none (an
    // invalid QColor).
    static ColorWrapper fromColor(const QColor& color);
    // The RGB colour of the four components, each held to 0…1.
    QColor color() const;

    nlohmann::json toJson() const;
    // None, with the reason in `error` when given, unless the value is an
    // object with the four keys holding numbers.
    static std::optional<ColorWrapper> fromJson(const nlohmann::json& in, std::string* error = nullptr);

    friend bool operator==(const ColorWrapper&, const ColorWrapper&) = default;
};

} // namespace quantelo
