#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <string>

namespace quantelo {

// A free text edited in a text field. Every keystroke stores the whole text
// and tells the change callback.
class StringDynProperty : public DynProperty {
public:
    // descrip (the localised description key) is the field's placeholder.
    StringDynProperty(std::string value, DynProperty::Init init,
                      std::function<void(const std::string&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(StringDynProperty)

    const std::string& value() const { return value_; }
    // Stores the text, shows it in the field and tells the callback.
    void setValue(std::string value);

    void applyTextChange(const std::string& text) override;
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a string) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::string&)> closure;
    // A figure to read (and copy), not to type: its field is enabled, read only.
    bool readOnly = false;

protected:
    void applyTextValue();

    std::string value_;
};

} // namespace quantelo
