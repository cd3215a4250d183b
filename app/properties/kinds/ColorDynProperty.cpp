/*
 * Converts single colours to and from their stored red, green, blue and alpha form, and builds on
 * that a property holding a light and dark pair. A pick in the well replaces the half of the
 * current theme and passes the whole pair to setValue, which stores it, runs the callback and
 * announces. The helpers for halves and stored colours are free functions that
 * ColorDoubleDynProperty uses as well.
 */
#include "properties/kinds/ColorDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonTextWriter.h"
#include "theme/ColorTheme.h"

#include <algorithm>

namespace quantelo {

namespace {

DynProperty::Init colorInit(std::string key, const std::string& descriptionKey,
                            std::optional<std::string> tooltip, EPropertyGroupID groupID,
                            EPropertySubGroupID subGroupId) {
    return DynProperty::localizedInit(std::move(key), descriptionKey, std::move(tooltip), groupID,
                                      subGroupId);
}

} // namespace

const QColor& themedHalf(const KXColor& color) { return color.currentColor(); }

KXColor withThemedHalf(const KXColor& color, const QColor& half) {
    // Works on a copy, so the caller's pair is unchanged. Any theme other than dark counts as
    // light here.
    KXColor out = color;
    (currentColorTheme() == ColorTheme::dark ? out.dark : out.light) = half;
    return out;
}

nlohmann::json colorWrapperJson(const QColor& color) {
    // An invalid colour is stored as clear black. toRgb comes first because a QColor may be held
    // in another model such as HSV.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(0, 0, 0, 0);
    return {{"red", rgb.redF()}, {"green", rgb.greenF()}, {"blue", rgb.blueF()}, {"alpha", rgb.alphaF()}};
}

void writeColorWrapperText(const QColor& color, JsonTextWriter& out) {
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(0, 0, 0, 0);
    // The members sorted, as a plain object writes them.
    out.beginObject();
    out.key("alpha");
    // nlohmann's json widens a float to double when it stores it, and the cast does the same, so
    // both forms print the same digits: a float 0.2 gives 0.20000000298023224.
    out.value(static_cast<double>(rgb.alphaF()));
    out.key("blue");
    out.value(static_cast<double>(rgb.blueF()));
    out.key("green");
    out.value(static_cast<double>(rgb.greenF()));
    out.key("red");
    out.value(static_cast<double>(rgb.redF()));
    out.endObject();
}

std::optional<QColor> colorFromWrapperJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    float parts[4] = {};
    const char* names[4] = {"red", "green", "blue", "alpha"};
    for (int i = 0; i < 4; ++i) {
        const auto it = in.find(names[i]);
        if (it == in.end() || !it->is_number()) {
            return std::nullopt;
        }
        // Integers pass the test above as well, so 1 reads as 1.0. A number outside the range is
        // pulled in instead of refused: 1.2 becomes 1.
        parts[i] = std::clamp(it->get<float>(), 0.0f, 1.0f);
    }
    return QColor::fromRgbF(parts[0], parts[1], parts[2], parts[3]);
}

ColorDynProperty::ColorDynProperty(std::optional<KXColor> value, std::string key,
                                   const std::string& descriptionKey, std::optional<std::string> tooltip,
                                   EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                                   std::function<void(const KXColor&)> closure)
    : DynProperty(colorInit(std::move(key), descriptionKey, std::move(tooltip), groupID, subGroupId)),
      closure(std::move(closure)), value_(value ? *value : KXColor(QColor(0, 0, 0, 0))) {
    title = label();
}

void ColorDynProperty::setValue(const KXColor& value) {
    value_ = value;
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void ColorDynProperty::colorWellDidChange(const QColor& color) { setValue(withThemedHalf(value_, color)); }

void ColorDynProperty::setHidden(bool hidden) {
    // Becoming visible ensures the editor; a shown entry told again that it
    // is shown builds none (renderers re-state every entry's visibility
    // whenever they make their settings).
    const bool becomesVisible = DynProperty::hidden() && !hidden;
    // The old state has to be read before this call; afterwards the change from hidden to shown
    // could no longer be seen.
    DynProperty::setHidden(hidden);
    if (becomesVisible) {
        presentationView();
    }
}

void ColorDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ColorDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void ColorDynProperty::encode(nlohmann::json& out) const {
    out["value_light"] = colorWrapperJson(value_.light);
    out["value_dark"] = colorWrapperJson(value_.dark);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> ColorDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    // A missing key gives the null default, which is no object and so fails to read. value()
    // throws on anything but an object, hence the test above.
    const std::optional<QColor> light = colorFromWrapperJson(in.value("value_light", nlohmann::json()));
    const std::optional<QColor> dark = colorFromWrapperJson(in.value("value_dark", nlohmann::json()));
    if (!light || !dark) {
        return nullptr;
    }
    KXColor pair(*light);
    pair.dark = *dark;
    auto property = std::make_shared<ColorDynProperty>(pair, "", "", std::nullopt, EPropertyGroupID::general,
                                                       EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
