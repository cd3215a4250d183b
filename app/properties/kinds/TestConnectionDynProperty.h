#pragma once

#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// One line of a connection's settings (the server address, the branding
// address, the branding key), edited in a text field. It holds and shows the
// text and hands every change to its owner; it opens nothing. The branding
// key is a secret: its field echoes as a password and it is stored empty.
class TestConnectionDynProperty : public DynProperty {
public:
    // The key whose text is a secret.
    static constexpr const char* brandingKeyKey = "property.brandingKey";

    // The placeholder is the localised placeholder key; the text and the
    // callback are stored without being applied.
    TestConnectionDynProperty(std::string text, std::string key, const std::string& placeholderKey,
                              std::optional<std::string> tooltip, EPropertyGroupID groupID,
                              EPropertySubGroupID subGroupId,
                              std::function<void(const std::string&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(TestConnectionDynProperty)

    const std::string& value() const { return value_; }
    // Stores the text, shows it in the field (built when it may be), then
    // tells the callback.
    void setValue(std::string text);
    // The field holds a secret.
    bool isSecret() const;

    void applyTextChange(const std::string& text) override;
    // Takes the other's text and applies it; an empty text is not taken
    // into the secret (it is what the secret is stored as).
    void copyValue(const DynProperty& other) override;
    // "value", the plain text ("" for the secret), and the base keys.
    void encode(nlohmann::json& out) const override;

    // "value" (a string) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(const std::string&)> closure;

private:
    std::string value_;
};

} // namespace quantelo
