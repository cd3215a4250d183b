/*
 * Builds, strokes and stores the pen of a chart line. make derives the dash lengths from style and
 * width, and qPen turns them into Qt's units. toJson and writeText put out the same members by two
 * routes, so a change to one needs the same change in the other. fromJson rejects a wrong shape
 * but repairs numbers that cannot be stroked.
 */
#include "theme/Pen.h"

#include "platform/JsonTextWriter.h"
#include "theme/ColorWrapper.h"

#include <cmath>

namespace quantelo {

namespace {

bool fail(std::string* error, const char* reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

// Zero passes; NaN and the infinities do not.
bool usableLength(double value) { return std::isfinite(value) && value >= 0; }

} // namespace

Pen Pen::make(const QColor& color, double lineWidth, DashStyle style) {
    return Pen{color, lineWidth, style, dashPattern(style, lineWidth)};
}

QPen Pen::qPen() const {
    QPen pen(color);
    pen.setWidthF(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    double total = 0;
    for (const double length : linePattern) {
        // An unusable length counts as 0 here and in the pattern below, so the sum judges the same
        // lengths that Qt gets.
        total += usableLength(length) ? length : 0;
    }
    if (linePattern.empty() || !(total > 0)) {
        pen.setStyle(Qt::SolidLine);
        return pen;
    }
    // Qt measures dashes in widths; a cosmetic (zero) width counts as 1.
    const double unitWidth = lineWidth > 0 ? lineWidth : 1;
    QList<qreal> pattern;
    // Qt expects an even number of entries: {2, 4, 6} at width 2 becomes {1, 2, 3, 1, 2, 3}.
    const int repeats = linePattern.size() % 2 == 1 ? 2 : 1;
    for (int pass = 0; pass < repeats; ++pass) {
        for (const double length : linePattern) {
            pattern.append((usableLength(length) ? length : 0) / unitWidth);
        }
    }
    pen.setDashPattern(pattern);
    pen.setDashOffset(0);
    return pen;
}

nlohmann::json Pen::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    out["color"] = nlohmann::json(ColorWrapper::rgbaComponents(color).encode());
    out["lineWidth"] = lineWidth;
    out["dashStyle"] = std::string(dashStyleRawValue(dashStyle));
    out["linePattern"] = linePattern;
    return out;
}

// The keys are written by hand in alphabetical order, the order in which nlohmann::json keeps an
// object's keys; a new key has to go in at its sorted place.
void Pen::writeText(JsonTextWriter& out) const {
    const ColorWrapper components = ColorWrapper::rgbaComponents(color);
    out.beginObject();
    out.key("color");
    out.beginObject();
    out.key("alpha");
    out.value(components.alpha);
    out.key("blue");
    out.value(components.blue);
    out.key("green");
    out.value(components.green);
    out.key("red");
    out.value(components.red);
    out.endObject();
    out.key("dashStyle");
    out.value(dashStyleRawValue(dashStyle));
    out.key("linePattern");
    out.beginArray();
    for (const double length : linePattern) {
        out.value(length);
    }
    out.endArray();
    out.key("lineWidth");
    out.value(lineWidth);
    out.endObject();
}

std::optional<Pen> Pen::fromJson(const nlohmann::json& in, std::string* error) {
    if (!in.is_object()) {
        fail(error, "a pen is not an object");
        return std::nullopt;
    }
    const auto color = in.find("color");
    const auto width = in.find("lineWidth");
    const auto style = in.find("dashStyle");
    const auto pattern = in.find("linePattern");
    if (color == in.end() || width == in.end() || style == in.end() || pattern == in.end()) {
        fail(error, "a pen needs \"color\", \"lineWidth\", \"dashStyle\" and \"linePattern\"");
        return std::nullopt;
    }
    // The decoder gets the same error slot, so its own reason reaches the caller.
    const std::optional<ColorWrapper> wrapper = ColorWrapper::decode(*color, error);
    if (!wrapper) {
        return std::nullopt;
    }
    if (!width->is_number() || !style->is_string() || !pattern->is_array()) {
        fail(error, "a pen's width, style or pattern has the wrong kind");
        return std::nullopt;
    }
    Pen out;
    out.color = wrapper->color();
    out.lineWidth = width->get<double>();
    out.dashStyle = dashStyleFromRawValue(style->get<std::string>()).value_or(DashStyle::solid);
    bool usable = usableLength(out.lineWidth);
    // The loop goes on after an unusable length, so a later entry that is not a number still
    // rejects the whole pen.
    for (const nlohmann::json& length : *pattern) {
        if (!length.is_number()) {
            fail(error, "a pen's pattern holds something other than numbers");
            return std::nullopt;
        }
        out.linePattern.push_back(length.get<double>());
        usable = usable && usableLength(out.linePattern.back());
    }
    // One bad number replaces the width and the whole list, which keeps the two in step: width -2
    // with style "dot" gives width 1 and {1, 1}.
    if (!usable) {
        out.lineWidth = 1;
        out.linePattern = dashPattern(out.dashStyle, 1);
    }
    return out;
}

} // namespace quantelo
