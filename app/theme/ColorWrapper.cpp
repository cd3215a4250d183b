/*
 * Converts a colour between QColor and the JSON object of four numbers kept in files. Reading goes
 * through decode and then color(): numbers outside 0..1 survive decoding and are clamped only when
 * the QColor is made. decodeOr joins the two steps and adds the fallback and the log line.
 */
#include "theme/ColorWrapper.h"

#include "platform/SystemLog.h"

#include <algorithm>

namespace quantelo {

ColorWrapper ColorWrapper::rgbaComponents(const QColor& color) {
    if (!color.isValid()) {
        return {};
    }
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor ColorWrapper::color() const {
    // Components outside 0..1 are kept in the file but cannot be drawn.
    const auto unit = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(alpha));
}

nlohmann::ordered_json ColorWrapper::encode() const {
    // The ordered type keeps the members in this order; plain nlohmann::json would sort them by
    // key.
    return {{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

std::optional<ColorWrapper> ColorWrapper::decode(const nlohmann::json& in, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<ColorWrapper> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (!in.is_object()) {
        return fail("a colour is not an object");
    }
    ColorWrapper out;
    // Pairs each key with the field it fills, so the four share the same checks; the first failure
    // ends the read and drops the partly filled result.
    for (const auto& [key, field] :
         {std::pair{"red", &ColorWrapper::red}, std::pair{"green", &ColorWrapper::green},
          std::pair{"blue", &ColorWrapper::blue}, std::pair{"alpha", &ColorWrapper::alpha}}) {
        const auto member = in.find(key);
        if (member == in.end()) {
            return fail(std::string("a colour lacks \"") + key + "\"");
        }
        // Integers pass as well, so a stored 1 reads as 1.0.
        if (!member->is_number()) {
            return fail(std::string("a colour's \"") + key + "\" is not a number");
        }
        out.*field = member->get<double>();
    }
    return out;
}

QColor ColorWrapper::decodeOr(const nlohmann::json& in, const QColor& fallback, std::string_view setting) {
    std::string error;
    if (const auto decoded = decode(in, &error)) {
        return decoded->color();
    }
    writeToSystemLog(std::string("The setting \"") + std::string(setting) + "\" keeps its default: " + error);
    return fallback;
}

} // namespace quantelo
