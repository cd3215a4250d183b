/*
 * Holds a choice between two sides as one bool, true for the left. A click and a copy both store
 * the side first and then call closure, whether or not it differs from before. The record carries
 * the bool and the base keys; the button names come from the constructor, so decode does not
 * restore them.
 */
#include "properties/kinds/DoubleRadioBoxProperty.h"

namespace quantelo {

namespace {

DynProperty::Init twoOptionRowInit(const std::string& key, bool showLabel, const std::string& descriptionKey,
                                   const std::optional<std::string>& tooltipKey, EPropertyGroupID group,
                                   EPropertySubGroupID subGroup) {
    auto init = DynProperty::localizedInit(key, descriptionKey, tooltipKey, group, subGroup);
    // The label is replaced only after localizedInit has filled the init; key, tooltip and groups
    // stay as it set them.
    if (!showLabel) {
        init.label = std::string{};
    }
    return init;
}

} // namespace

// No value means false, the right side. closure is not called for the starting side.
DoubleRadioBoxProperty::DoubleRadioBoxProperty(std::optional<bool> value, const std::string& key,
                                               bool showLabel, const std::string& descriptionKey,
                                               const std::optional<std::string>& tooltipKey,
                                               std::string leftButtonName, std::string rightButtonName,
                                               EPropertyGroupID group, EPropertySubGroupID subGroup,
                                               std::function<void(bool)> closure)
    : DynProperty(twoOptionRowInit(key, showLabel, descriptionKey, tooltipKey, group, subGroup)),
      closure(std::move(closure)), leftButtonName(std::move(leftButtonName)),
      rightButtonName(std::move(rightButtonName)), value_(value.value_or(false)) {
    title = label();
}

void DoubleRadioBoxProperty::sideClicked(bool left) {
    value_ = left;
    if (closure) {
        closure(value_);
    }
}

void DoubleRadioBoxProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const DoubleRadioBoxProperty*>(&other)) {
        // Only the side is taken: this row keeps its own button names and closure.
        value_ = source->value_;
        if (closure) {
            closure(value_);
        }
    }
}

void DoubleRadioBoxProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> DoubleRadioBoxProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // Only a JSON true or false is accepted; 0, 1 or a text refuses the record.
    if (value == in.end() || !value->is_boolean()) {
        return nullptr;
    }
    auto property = std::make_shared<DoubleRadioBoxProperty>(value->get<bool>(), "", true, "", std::nullopt,
                                                             std::string{}, std::string{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
