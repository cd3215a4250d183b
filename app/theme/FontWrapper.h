#pragma once

#include <nlohmann/json.hpp>

#include <QFont>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The stored form of one font in settings and workspace files: {"name", a
// string; "size", a number}. The name is the family followed by " Bold",
// " Italic" or " Bold Italic" for those traits; the size is in points,
// fractions kept (a font sized in pixels is stored at the point size that
// draws it as large).
struct FontWrapper {
    std::string name;
    double size = 0;

    static FontWrapper fromFont(const QFont& font);
    // The stored font at its size and traits; when no installed family has the
    // stored name, `fallback`'s family takes its place.
    QFont font(const QFont& fallback) const;

    nlohmann::ordered_json encode() const;
    // None, with the reason in `error` when given, for a value that is not an
    // object, lacks a member or has one of the wrong type.
    static std::optional<FontWrapper> decode(const nlohmann::json& in, std::string* error = nullptr);
    // The decoded font, or `fallback` with one system-log line naming the
    // setting when the stored value cannot be read.
    static QFont decodeOr(const nlohmann::json& in, const QFont& fallback, std::string_view setting);

    bool operator==(const FontWrapper&) const = default;
};

} // namespace quantelo
