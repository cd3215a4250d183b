#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A choice between two named options (the order side, the chart's time
// scale): true chooses the left option. The titles are shown as given (the
// creator localizes them); without showLabel the row has no caption. Stored
// as "value" (a flag) with the base keys. Main thread only.
class DoubleRadioBoxProperty : public DynProperty {
public:
    DoubleRadioBoxProperty(std::optional<bool> value, const std::string& key, bool showLabel,
                           const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                           std::string leftButtonName, std::string rightButtonName,
                           EPropertyGroupID group = EPropertyGroupID::general,
                           EPropertySubGroupID subGroup = EPropertySubGroupID::view,
                           std::function<void(bool)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(DoubleRadioBoxProperty)

    bool value() const { return value_; }

    // A click in the editor (true: the left button): stored and told to
    // closure, also when unchanged.
    void sideClicked(bool left);

    // Takes the value of another two-option row and tells closure; the editor
    // is left as it is.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    // "value" (a flag) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(bool)> closure;
    std::string leftButtonName;
    std::string rightButtonName;

private:
    bool value_ = false;
};

} // namespace quantelo
