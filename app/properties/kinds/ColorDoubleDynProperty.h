#pragma once

#include "properties/model/DynProperty.h"
#include "theme/KXColor.h"

#include <QColor>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// Two colour pairs edited side by side (a back colour and a text colour, say),
// each well showing the half of the theme in force. Either pair may be absent:
// it is then written without its two keys and reads back absent.
class ColorDoubleDynProperty : public DynProperty {
public:
    ColorDoubleDynProperty(std::optional<KXColor> value1, std::optional<KXColor> value2, std::string key,
                           const std::string& descriptionKey1, const std::string& descriptionKey2,
                           std::optional<std::string> tooltip, EPropertyGroupID groupID,
                           EPropertySubGroupID subGroupId,
                           std::function<void(const std::optional<KXColor>&)> closure1 = {},
                           std::function<void(const std::optional<KXColor>&)> closure2 = {});
    QUANTELO_DYN_PROPERTY_CLASS(ColorDoubleDynProperty)

    const std::optional<KXColor>& value1() const { return value1_; }
    const std::optional<KXColor>& value2() const { return value2_; }
    // Store one pair and apply it: its callback is told, its well follows.
    void setValue1(std::optional<KXColor> value);
    void setValue2(std::optional<KXColor> value);

    // The user picked `color` in the first (index 0) or second well.
    void colorWellDidChange(int well, const QColor& color);

    void setHidden(bool hidden) override;
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    void writeEncodedText(JsonTextWriter& out) const override;

    // "value1_light", "value1_dark", "value2_light", "value2_dark" and the base
    // keys; a pair whose two keys are both missing reads as absent.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::optional<KXColor>&)> closure1;
    std::function<void(const std::optional<KXColor>&)> closure2;

private:
    void applyValue(int well);

    std::optional<KXColor> value1_;
    std::optional<KXColor> value2_;
};

} // namespace quantelo
