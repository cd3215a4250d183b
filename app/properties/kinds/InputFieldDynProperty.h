#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A free text of several lines (the alert's message), edited in a multi-line
// box that can limit the number of characters and trim the blanks of the
// text it reports. 80 high, no caption of its own. Codes as "value" and the
// base keys; its class is in no class table (the owner keeps the text).
class InputFieldDynProperty : public DynProperty {
public:
    // With `showsLabel` clear the label is empty. The callback is not called here.
    InputFieldDynProperty(std::string key, bool showsLabel, const std::string& descriptionKey,
                          std::string value, std::optional<std::string> tooltip, EPropertyGroupID groupID,
                          EPropertySubGroupID subGroupId, std::optional<int> maxSymbols = std::nullopt,
                          bool shouldTrim = false, std::function<void(const std::string&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(InputFieldDynProperty)

    const std::string& value() const { return value_; }

    // The editor accepted a text: it becomes the value; the callback hears it.
    void inputFieldDidChange(const std::string& text);

    // Takes another input field's text and tells the callback; an editor
    // built already keeps the text it shows.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a text) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::optional<int> maxSymbols;
    bool shouldTrim = false;
    std::function<void(const std::string&)> closure;

private:
    std::string value_;
};

} // namespace quantelo
