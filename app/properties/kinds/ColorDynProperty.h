#pragma once

#include "properties/model/DynProperty.h"
#include "theme/KXColor.h"

#include <QColor>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// One colour per theme. The property holds and stores the whole pair; its
// colour well shows and changes only the half of the theme in force (read
// anew at every use), so an edit in the dark theme keeps the light colour.
class ColorDynProperty : public DynProperty {
public:
    // An absent value is a pair of two clear colours. The callback is not told
    // of the initial value.
    ColorDynProperty(std::optional<KXColor> value, std::string key, const std::string& descriptionKey,
                     std::optional<std::string> tooltip, EPropertyGroupID groupID,
                     EPropertySubGroupID subGroupId, std::function<void(const KXColor&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColorDynProperty)

    const KXColor& value() const { return value_; }
    // Stores the pair and applies it: the callback is told, the well shows the
    // themed half.
    void setValue(const KXColor& value);

    // The user picked `color` in the well: it replaces the themed half.
    void colorWellDidChange(const QColor& color);

    void setHidden(bool hidden) override;
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value_light", "value_dark" (each {"red","green","blue","alpha"}) and the
    // base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const KXColor&)> closure;

private:
    KXColor value_;
};

// The half of a pair that belongs to the theme in force.
const QColor& themedHalf(const KXColor& color);
// The pair with its themed half replaced by `color`, the other half kept.
KXColor withThemedHalf(const KXColor& color, const QColor& half);

// A colour as stored: red, green, blue and alpha from 0 to 1.
nlohmann::json colorWrapperJson(const QColor& color);
// Writes the text of colorWrapperJson(color) as its dump() would.
void writeColorWrapperText(const QColor& color, JsonTextWriter& out);
// Nothing when the object lacks one of the four numbers.
std::optional<QColor> colorFromWrapperJson(const nlohmann::json& in);

} // namespace quantelo
