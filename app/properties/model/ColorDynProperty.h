#pragma once

#include "properties/model/DynProperty.h"
#include "theme/KXColor.h"

#include <functional>
#include <optional>

namespace quantelo {

// One themed colour: the property holds and stores the whole light and dark
// pair, while the user edits only the half of the theme in force. This form
// keeps the value, its callback and its stored form; the editor comes with the
// settings table.
class ColorDynProperty : public DynProperty {
public:
    using Closure = std::function<void(const std::optional<KXColor>&)>;

    // The value is not announced to the callback here. Without a value the
    // pair is two transparent colours.
    ColorDynProperty(std::optional<KXColor> value, DynProperty::Init init, Closure closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColorDynProperty)

    const KXColor& value() const { return value_; }
    // Stores the pair and tells the callback.
    void setValue(const KXColor& value);
    // The user picked a colour: it replaces the half of the theme in force.
    void pickColor(const QColor& color);

    void copyValue(const DynProperty& other) override;
    // "value_light" and "value_dark", each {"red", "green", "blue", "alpha"}.
    void encode(nlohmann::json& out) const override;
    // Both colour keys and the base keys are required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    Closure closure;

private:
    KXColor value_;
};

// Two themed colours (a back and a text colour, say); each pair is edited and
// stored like ColorDynProperty's, and either may be absent.
class ColorDoubleDynProperty : public DynProperty {
public:
    using Closure = ColorDynProperty::Closure;

    ColorDoubleDynProperty(std::optional<KXColor> value1, std::optional<KXColor> value2,
                           DynProperty::Init init, Closure closure1 = {}, Closure closure2 = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColorDoubleDynProperty)

    const std::optional<KXColor>& value1() const { return value1_; }
    const std::optional<KXColor>& value2() const { return value2_; }
    // Store the pair and tell its callback.
    void setValue1(std::optional<KXColor> value);
    void setValue2(std::optional<KXColor> value);
    // The user picked a colour in the first (true) or second well.
    void pickColor(bool first, const QColor& color);

    void copyValue(const DynProperty& other) override;
    // "value1_light", "value1_dark", "value2_light", "value2_dark"; an absent
    // pair leaves its two keys out.
    void encode(nlohmann::json& out) const override;
    // All four colour keys and the base keys are required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    Closure closure1;
    Closure closure2;

private:
    std::optional<KXColor> value1_;
    std::optional<KXColor> value2_;
};

} // namespace quantelo
