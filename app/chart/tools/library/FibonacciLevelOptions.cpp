#include "chart/tools/library/FibonacciLevelOptions.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

namespace quantelo {

// The face at 10 pixels is the chart text's, made once: a drawing read back
// makes its levels three times over (its kind's, the class defaults', its
// own), and a font made for each was 4 % of a big chart's restore.
FibonacciLevelOptions::FibonacciLevelOptions(double value)
    : level(value), lineColor(Colors::shared().color(ColorEntry::chart_drawingsLineColor)),
      color(Colors::shared().color(ColorEntry::chart_drawingsTextColor)), font(Font::chartText()) {}

std::shared_ptr<FibonacciLevelOptions> FibonacciLevelOptions::copy() const {
    auto copied = std::make_shared<FibonacciLevelOptions>(0);
    copied->useCustom = useCustom;
    copied->screenPoints = Point(screenPoints.point);
    copied->level = level;
    return copied;
}

nlohmann::json FibonacciLevelOptions::toJson() const {
    // Written in this order where the form keeps it ("screenPoints", "level").
    nlohmann::json out = nlohmann::json::object();
    out["screenPoints"] = screenPoints.toJson();
    out["level"] = level;
    return out;
}

void FibonacciLevelOptions::writeText(JsonTextWriter& out) const {
    // A plain object's members come sorted: "level" first.
    out.beginObject();
    out.key("level");
    out.value(level);
    out.key("screenPoints");
    screenPoints.writeText(out);
    out.endObject();
}

std::shared_ptr<FibonacciLevelOptions> FibonacciLevelOptions::fromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        throw nlohmann::json::type_error::create(302, "a Fibonacci level is not an object", &in);
    }
    const auto stored = in.find("screenPoints");
    const auto value = in.find("level");
    if (stored == in.end() || value == in.end() || !value->is_number()) {
        throw nlohmann::json::type_error::create(
            302, "a Fibonacci level needs \"screenPoints\" and a number \"level\"", &in);
    }
    auto read = std::make_shared<FibonacciLevelOptions>(value->get<double>());
    read->screenPoints = Point(Point::fromJson(*stored)->point);
    return read;
}

} // namespace quantelo
