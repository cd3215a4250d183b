/*
 * Edits and stores colours as pairs, one half for the light theme and one for the dark, in a
 * property with one pair and in one with two optional pairs. A picked colour replaces only the
 * half of the theme in force, and a pick that changes nothing stops before the setter. The setters
 * store first and then call the callback. In a record each half is an object of four fractions,
 * and a pair is read only when both its halves are readable.
 */
#include "properties/model/ColorDynProperty.h"

#include "theme/ColorTheme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quantelo {

namespace {

nlohmann::json colorWrapper(const QColor& color) {
    // A colour without an RGB form is stored as four zeros.
    const QRgba64 rgb = color.isValid() ? color.toRgb().rgba64() : QRgba64::fromRgba64(0, 0, 0, 0);
    constexpr double kFull = 65535.0;
    // Each 16-bit channel becomes a fraction from 0 to 1: 65535 is stored as 1.0 and 13107 as 0.2.
    return {{"red", rgb.red() / kFull},
            {"green", rgb.green() / kFull},
            {"blue", rgb.blue() / kFull},
            {"alpha", rgb.alpha() / kFull}};
}

std::optional<QColor> colorFromWrapper(const nlohmann::json& in, const char* key) {
    const auto found = in.find(key);
    if (found == in.end() || !found->is_object()) {
        return std::nullopt;
    }
    double components[4] = {};
    const char* names[4] = {"red", "green", "blue", "alpha"};
    for (int index = 0; index < 4; ++index) {
        const auto component = found->find(names[index]);
        if (component == found->end() || !component->is_number()) {
            return std::nullopt;
        }
        // Out-of-range numbers are pulled to the nearest end instead of being rejected, so 1.2
        // counts as 1.0. This also keeps the product below within 16 bits.
        components[index] = std::clamp(component->get<double>(), 0.0, 1.0);
    }
    const auto channel = [&components](int index) {
        // Rounding matters because the stored fraction times 65535 can land just under the whole
        // number it came from; plain truncation would then lose a step on each save and load.
        return static_cast<quint16>(std::lround(components[index] * 65535.0));
    };
    return QColor::fromRgba64(channel(0), channel(1), channel(2), channel(3));
}

std::optional<KXColor> pairFromWrappers(const nlohmann::json& in, const char* lightKey, const char* darkKey) {
    const auto light = colorFromWrapper(in, lightKey);
    const auto dark = colorFromWrapper(in, darkKey);
    if (!light || !dark) {
        return std::nullopt;
    }
    KXColor pair(*light);
    pair.dark = *dark;
    return pair;
}

// The pair with its half of the theme in force replaced by the colour.
KXColor withThemedHalf(const std::optional<KXColor>& old, const QColor& color) {
    // Without an old pair the start is a transparent one, and only the half in force then gets the
    // picked colour.
    KXColor pair = old.value_or(KXColor(QColor(Qt::transparent)));
    (currentColorTheme() == ColorTheme::dark ? pair.dark : pair.light) = color;
    return pair;
}

// Compares the 16-bit channels, so the same colour held in another colour model, such as HSV,
// still counts as equal.
bool sameColor(const QColor& a, const QColor& b) { return a.rgba64() == b.rgba64(); }

bool samePair(const std::optional<KXColor>& a, const std::optional<KXColor>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // Both are present or both absent at this point, so testing one is enough, and two absent
    // pairs are equal.
    return !a || (sameColor(a->light, b->light) && sameColor(a->dark, b->dark));
}

} // namespace

// An absent pair becomes transparent here, so this property always has a pair to show and store.
// The callback is kept but not called.
ColorDynProperty::ColorDynProperty(std::optional<KXColor> value, DynProperty::Init init, Closure closure)
    : DynProperty(std::move(init)), closure(std::move(closure)),
      value_(value.value_or(KXColor(QColor(Qt::transparent)))) {
    title = label();
}

void ColorDynProperty::setValue(const KXColor& value) {
    value_ = value;
    if (closure) {
        closure(value_);
    }
}

void ColorDynProperty::pickColor(const QColor& color) {
    // In the dark theme, picking green for a pair of red and blue gives red and green; the light
    // half survives.
    const KXColor pair = withThemedHalf(value_, color);
    // Picking the colour already held ends here, so the callback hears only of real changes.
    if (samePair(pair, value_)) {
        return;
    }
    setValue(pair);
}

void ColorDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ColorDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void ColorDynProperty::encode(nlohmann::json& out) const {
    out["value_light"] = colorWrapper(value_.light);
    out["value_dark"] = colorWrapper(value_.dark);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> ColorDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = pairFromWrappers(in, "value_light", "value_dark");
    if (!value) {
        return nullptr;
    }
    auto property = std::make_shared<ColorDynProperty>(value, DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ColorDoubleDynProperty::ColorDoubleDynProperty(std::optional<KXColor> value1, std::optional<KXColor> value2,
                                               DynProperty::Init init, Closure closure1, Closure closure2)
    : DynProperty(std::move(init)), closure1(std::move(closure1)), closure2(std::move(closure2)),
      value1_(std::move(value1)), value2_(std::move(value2)) {
    title = label();
}

void ColorDoubleDynProperty::setValue1(std::optional<KXColor> value) {
    value1_ = std::move(value);
    if (closure1) {
        closure1(value1_);
    }
}

void ColorDoubleDynProperty::setValue2(std::optional<KXColor> value) {
    value2_ = std::move(value);
    if (closure2) {
        closure2(value2_);
    }
}

void ColorDoubleDynProperty::pickColor(bool first, const QColor& color) {
    const auto& old = first ? value1_ : value2_;
    // Only the half shown now is compared. An absent pair has nothing to compare with, so any pick
    // creates it.
    if (old && sameColor(old->currentColor(), color)) {
        return;
    }
    if (first) {
        // withThemedHalf returns a new pair, so the old one, held here by reference, is fully read
        // before the setter replaces it.
        setValue1(withThemedHalf(old, color));
    } else {
        setValue2(withThemedHalf(old, color));
    }
}

void ColorDoubleDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const ColorDoubleDynProperty*>(&other)) {
        // Absent pairs are copied as well: they clear the one held here, and the callback gets an
        // empty optional. The first callback runs while the second pair is still the old one.
        setValue1(source->value1_);
        setValue2(source->value2_);
    }
}

void ColorDoubleDynProperty::encode(nlohmann::json& out) const {
    // An absent pair leaves out both of its keys, which keeps it distinct from a transparent pair,
    // whose keys are written.
    if (value1_) {
        out["value1_light"] = colorWrapper(value1_->light);
        out["value1_dark"] = colorWrapper(value1_->dark);
    }
    if (value2_) {
        out["value2_light"] = colorWrapper(value2_->light);
        out["value2_dark"] = colorWrapper(value2_->dark);
    }
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> ColorDoubleDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    auto value1 = pairFromWrappers(in, "value1_light", "value1_dark");
    auto value2 = pairFromWrappers(in, "value2_light", "value2_dark");
    if (!value1 || !value2) {
        return nullptr;
    }
    auto property =
        std::make_shared<ColorDoubleDynProperty>(std::move(value1), std::move(value2), DynProperty::Init{});
    // The pairs are already in place, but the record still fails as a whole when its base keys
    // cannot be read.
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
