#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <string>

namespace quantelo {

// A name the user may give, falling back to a localised default: an empty
// value means the default applies. A name left at its default is stored empty,
// so that it keeps following the language of the interface.
class NameDynProperty : public DynProperty {
public:
    explicit NameDynProperty(DynProperty::Init init, std::string value = {},
                             std::function<void(const std::string&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(NameDynProperty)

    const std::string& value() const { return value_; }
    // Stores the text, shows it in the field and tells the callback.
    void setValue(std::string value);

    void applyTextChange(const std::string& text) override;
    void copyValue(const DynProperty& other) override;
    // A value equal to the localised default name is cleared first (the field
    // and the callback follow), then "value" and the base keys are written.
    void encode(nlohmann::json& out) const override;

    // "value" (a string) and the base keys, all required; identifier stays empty.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    // The localisation key of the default name; not stored.
    std::string identifier;
    std::function<void(const std::string&)> closure;

private:
    void applyTextValue();

    std::string value_;
};

} // namespace quantelo
