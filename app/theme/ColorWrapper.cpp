#include "theme/ColorWrapper.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

double unit(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

} // namespace

ColorWrapper ColorWrapper::fromColor(const QColor& color) {
    if (!color.isValid()) {
        return {};
    }
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor ColorWrapper::color() const {
    return QColor::fromRgbF(static_cast<float>(unit(red)), static_cast<float>(unit(green)),
                            static_cast<float>(unit(blue)), static_cast<float>(unit(alpha)));
}

nlohmann::json ColorWrapper::toJson() const {
    return {{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

std::optional<ColorWrapper> ColorWrapper::fromJson(const nlohmann::json& in, std::string* error) {
    if (!in.is_object()) {
        if (error != nullptr) {
            *error = "a colour is not an object";
        }
        return std::nullopt;
    }
    ColorWrapper out;
    const std::pair<const char*, double*> parts[] = {
        {"red", &out.red}, {"green", &out.green}, {"blue", &out.blue}, {"alpha", &out.alpha}};
    for (const auto& [name, field] : parts) {
        const auto it = in.find(name);
        if (it == in.end() || !it->is_number()) {
            if (error != nullptr) {
                *error = std::string("a colour lacks the number \"") + name + "\"";
            }
            return std::nullopt;
        }
        *field = it->get<double>();
    }
    return out;
}

} // namespace quantelo
