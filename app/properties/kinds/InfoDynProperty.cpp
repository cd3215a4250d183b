/*
 * Carries two texts with optional colours for display and stores the texts alone. Encoding writes
 * both strings beside the base keys, and decoding requires both to return a property. Colours are
 * set by the public constructor and take no part in copying or storing.
 */
#include "properties/kinds/InfoDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

InfoDynProperty::InfoDynProperty(std::string value1, std::optional<QColor> color1, std::string value2,
                                 std::optional<QColor> color2, std::string key,
                                 const std::string& descriptionKey, std::optional<std::string> tooltip,
                                 std::optional<QColor> labelColor)
    : DynProperty(DynProperty::localizedInit(std::move(key), descriptionKey, std::move(tooltip), labelColor)),
      value1(std::move(value1)), value2(std::move(value2)), color1(color1), color2(color2) {
    allowResizeContentWidth = true;
    title = label();
}

void InfoDynProperty::copyValue(const DynProperty& other) {
    // Another kind of property fails the cast and leaves both texts as they were.
    if (const auto* source = dynamic_cast<const InfoDynProperty*>(&other)) {
        value1 = source->value1;
        value2 = source->value2;
    }
}

void InfoDynProperty::encode(nlohmann::json& out) const {
    out["value1"] = value1;
    out["value2"] = value2;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> InfoDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto first = in.find("value1");
    const auto second = in.find("value2");
    // Each type test comes after its own end test, because an end iterator must not be
    // dereferenced.
    if (first == in.end() || !first->is_string() || second == in.end() || !second->is_string()) {
        return nullptr;
    }
    // The default constructor is private, which std::make_shared cannot reach, hence the plain
    // new. Both colours stay unset.
    std::shared_ptr<InfoDynProperty> property(new InfoDynProperty());
    property->value1 = first->get<std::string>();
    property->value2 = second->get<std::string>();
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
