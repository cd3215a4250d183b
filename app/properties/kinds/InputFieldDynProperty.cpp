/*
 * Holds the text of an input field and reports changes to the owner's callback. Typed text and
 * copied text both pass through inputFieldDidChange, so the callback hears of either, even when
 * the text is the same as before. Construction and decoding set the text silently.
 */
#include "properties/kinds/InputFieldDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

DynProperty::Init inputFieldInit(std::string key, bool showsLabel, const std::string& descriptionKey,
                                 std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                 EPropertySubGroupID subGroupId) {
    DynProperty::Init init;
    // The label must be made before the next line moves key away. With showsLabel off the label is
    // empty, yet the key is still kept for storage.
    init.label = showsLabel ? localized(key) : std::string{};
    init.key = std::move(key);
    init.descrip = localized(descriptionKey);
    init.descrip2 = std::string{};
    init.enableTooltip = std::move(tooltip);
    init.groupID = groupID;
    init.subGroupId = subGroupId;
    return init;
}

} // namespace

InputFieldDynProperty::InputFieldDynProperty(std::string key, bool showsLabel,
                                             const std::string& descriptionKey, std::string value,
                                             std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                             EPropertySubGroupID subGroupId, std::optional<int> maxSymbols,
                                             bool shouldTrim, std::function<void(const std::string&)> closure)
    : DynProperty(inputFieldInit(std::move(key), showsLabel, descriptionKey, std::move(tooltip), groupID,
                                 subGroupId)),
      maxSymbols(maxSymbols), shouldTrim(shouldTrim), closure(std::move(closure)), value_(std::move(value)) {
    // Replaces the row height set by the base class, for decoded properties too, since decode uses
    // this constructor.
    height = 80;
}

void InputFieldDynProperty::inputFieldDidChange(const std::string& text) {
    // The text is stored exactly as received: maxSymbols and shouldTrim are not applied at this
    // point. The callback is given the stored copy, so it and the property agree.
    value_ = text;
    if (closure) {
        closure(value_);
    }
}

void InputFieldDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const InputFieldDynProperty*>(&other)) {
        inputFieldDidChange(source->value_);
    }
}

void InputFieldDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> InputFieldDynProperty::decode(const nlohmann::json& in) {
    // The order of the tests matters: reading a missing key from a const JSON object with [] is
    // undefined, so contains has to come first. A number under "value" is refused, not converted.
    if (!in.is_object() || !in.contains("value") || !in["value"].is_string()) {
        return nullptr;
    }
    auto property =
        std::make_shared<InputFieldDynProperty>("", false, "", in["value"].get<std::string>(), std::nullopt,
                                                EPropertyGroupID::general, EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
