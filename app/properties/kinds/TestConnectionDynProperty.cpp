/*
 * Holds one text and sends both a typed text and a copied one through setValue, which stores it,
 * announces it and then calls the callback, so the callback finds the new text in place. The
 * property's key decides how the text is stored: under the branding key encode writes an empty
 * string, and copyValue ignores an empty source. decode builds its property without a callback, so
 * reading a record tells nobody.
 */
#include "properties/kinds/TestConnectionDynProperty.h"

namespace quantelo {

TestConnectionDynProperty::TestConnectionDynProperty(std::string text, std::string key,
                                                     const std::string& placeholderKey,
                                                     std::optional<std::string> tooltip,
                                                     EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                                                     std::function<void(const std::string&)> closure)
    : DynProperty(localizedInit(std::move(key), placeholderKey, std::move(tooltip), groupID, subGroupId)),
      closure(std::move(closure)), value_(std::move(text)) {
    allowResizeContentWidth = true;
    title = label();
}

// A property without a key compares unequal here and counts as plain text.
bool TestConnectionDynProperty::isSecret() const { return key == brandingKeyKey; }

void TestConnectionDynProperty::setValue(std::string text) {
    value_ = std::move(text);
    announceValue();
    if (closure) {
        closure(value_);
    }
}

void TestConnectionDynProperty::applyTextChange(const std::string& text) { setValue(text); }

void TestConnectionDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const TestConnectionDynProperty*>(&other);
    // The secret is stored empty: an empty stored one carries nothing to take
    // and must not wipe the key the user holds.
    if (source == nullptr || (isSecret() && source->value_.empty())) {
        return;
    }
    setValue(source->value_);
}

void TestConnectionDynProperty::encode(nlohmann::json& out) const {
    // The branding key never reaches a settings file in clear.
    out["value"] = isSecret() ? std::string() : value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> TestConnectionDynProperty::decode(const nlohmann::json& in) {
    // The const lookup by name needs the entry to exist, so contains has to be tested before the
    // type is.
    if (!in.is_object() || !in.contains("value") || !in["value"].is_string()) {
        return nullptr;
    }
    auto property = std::make_shared<TestConnectionDynProperty>(
        in["value"].get<std::string>(), std::string(), std::string(), std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::general);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
