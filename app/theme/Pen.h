#pragma once

#include "theme/DashStyle.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QPen>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class JsonTextWriter;

// The style of a chart line: colour, width, named dash style and the dash
// lengths actually stroked. Whoever builds a pen sets `linePattern` from
// dashPattern(style, width) (Pen::make does); the pen never recomputes it, so
// a pen whose width changes keeps its lengths until its owner rebuilds it.
// A value, copied on assignment.
struct Pen {
    QColor color;
    double lineWidth = 1;
    DashStyle dashStyle = DashStyle::solid;
    // On and off lengths in points; empty for a solid line.
    std::vector<double> linePattern;

    // A pen with the style's lengths at the width.
    static Pen make(const QColor& color, double lineWidth, DashStyle style);

    // The Qt pen that strokes as this one: the colour, the width, flat caps
    // and the lengths as a custom dash pattern (Qt counts dash lengths in
    // line widths, so they are divided by the width; an odd list repeats
    // once, as on and off then alternate through it twice). A pattern without
    // a positive total length strokes solid.
    QPen qPen() const;

    // {"color": ColorWrapper, "lineWidth": n, "dashStyle": text,
    //  "linePattern": [n, …]}, all four keys in this order.
    nlohmann::json toJson() const;
    // Writes the text of toJson() as its dump() would (the keys sorted).
    void writeText(JsonTextWriter& out) const;
    // Needs all four keys with their kinds; none (with the reason in `error`
    // when given) otherwise. Dash-style text of no style reads as solid and
    // the stored lengths stay as they are; a negative or non-finite width or
    // length gives width 1 and the style's lengths at width 1.
    static std::optional<Pen> fromJson(const nlohmann::json& in, std::string* error = nullptr);

    friend bool operator==(const Pen&, const Pen&) = default;
};

} // namespace quantelo
