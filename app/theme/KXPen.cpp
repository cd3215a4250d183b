/*
 * Reads and writes a pen whose three fields may each be absent, so a missing key stays missing
 * through fromJson and toJson and no default takes its place.
 */
#include "theme/KXPen.h"

#include "theme/ColorWrapper.h"

namespace quantelo {

KXPen KXPen::fromJson(const nlohmann::json& in) {
    KXPen out;
    if (!in.is_object()) {
        return out;
    }
    if (const auto style = in.find("dashStyle"); style != in.end() && style->is_string()) {
        out.dashStyle = style->get<std::string>();
    }
    // ColorWrapper::decode judges the value itself, so no kind is checked here; one it rejects
    // leaves the colour absent.
    if (const auto color = in.find("color"); color != in.end()) {
        if (const std::optional<ColorWrapper> wrapper = ColorWrapper::decode(*color)) {
            out.color = wrapper->color();
        }
    }
    if (const auto width = in.find("lineWidth"); width != in.end() && width->is_number()) {
        out.lineWidth = width->get<double>();
    }
    return out;
}

nlohmann::json KXPen::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    if (dashStyle) {
        out["dashStyle"] = *dashStyle;
    }
    if (color) {
        out["color"] = nlohmann::json(ColorWrapper::rgbaComponents(*color).encode());
    }
    if (lineWidth) {
        out["lineWidth"] = *lineWidth;
    }
    return out;
}

} // namespace quantelo
