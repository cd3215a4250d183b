#include "properties/kinds/NameDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

NameDynProperty::NameDynProperty(DynProperty::Init init, std::string value,
                                 std::function<void(const std::string&)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), value_(std::move(value)) {}

void NameDynProperty::applyTextValue() {
    announceValue();
    if (closure) {
        closure(value_);
    }
}

void NameDynProperty::setValue(std::string value) {
    value_ = std::move(value);
    applyTextValue();
}

void NameDynProperty::applyTextChange(const std::string& text) { setValue(text); }

void NameDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const NameDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void NameDynProperty::encode(nlohmann::json& out) const {
    // Properties live in shared, non-const lists; writing one that holds its
    // default name clears it as the user would see it.
    if (value_ == localized(identifier)) {
        const_cast<NameDynProperty*>(this)->setValue(std::string{});
    }
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> NameDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    if (value == in.end() || !value->is_string()) {
        return nullptr;
    }
    auto property = std::make_shared<NameDynProperty>(DynProperty::Init{}, value->get<std::string>());
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
