/*
 * Keeps one text and sends each change down one path: typed and copied texts both go to setValue,
 * which stores the text, announces it and then calls closure. The constructor and decode fill
 * value_ directly, so neither tells anyone.
 */
#include "properties/kinds/StringDynProperty.h"

namespace quantelo {

StringDynProperty::StringDynProperty(std::string value, DynProperty::Init init,
                                     std::function<void(const std::string&)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), value_(std::move(value)) {
    allowResizeContentWidth = true;
    title = label();
}

void StringDynProperty::applyTextValue() {
    // Runs after value_ is set and before the callback, so the new text is announced even when
    // closure is empty.
    announceValue();
    if (closure) {
        closure(value_);
    }
}

void StringDynProperty::setValue(std::string value) {
    value_ = std::move(value);
    applyTextValue();
}

void StringDynProperty::applyTextChange(const std::string& text) { setValue(text); }

void StringDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const StringDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void StringDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> StringDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // The type is checked here because get would throw on a number or null; such input gives a
    // null pointer instead.
    if (value == in.end() || !value->is_string()) {
        return nullptr;
    }
    auto property = std::make_shared<StringDynProperty>(value->get<std::string>(), DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
