#pragma once

#include <nlohmann/json.hpp>

#include <QColor>

#include <optional>
#include <string>

namespace quantelo {

// A pen as older stored settings hold it: style text, colour and width, each
// possibly absent. Objects come only from decoding; the JSON shape is that of
// Pen ("dashStyle", "color", "lineWidth"), each key written only when set.
class KXPen {
public:
    // Never fails: a key that is missing or of another kind leaves its field
    // absent ("dashStyle" a text, "color" a colour object, "lineWidth" a number).
    static KXPen fromJson(const nlohmann::json& in);
    nlohmann::json toJson() const;

    std::optional<std::string> dashStyle;
    std::optional<QColor> color;
    std::optional<double> lineWidth;

private:
    KXPen() = default;
};

} // namespace quantelo
