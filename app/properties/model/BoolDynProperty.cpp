/*
 * Holds one flag and lets code, a user's tap and a copied record change it, mostly by way of
 * setValue, which calls the callback before announcing the value. A click arrives in
 * boolControlDidChange and goes on to tap, where a tap callback can take over entirely.
 */
#include "properties/model/BoolDynProperty.h"

#include "platform/JsonTextWriter.h"
#include "properties/model/LoggingManager.h"

#include <map>
#include <string>

namespace quantelo {

BoolDynProperty::BoolDynProperty(bool value, DynProperty::Init init, std::function<void(bool)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), value_(value) {
    title = std::string{};
    // The parameter of the same name has been moved from, so the member must be named through
    // this.
    if (this->closure) {
        this->closure(value_);
    }
}

void BoolDynProperty::setValue(bool value) {
    value_ = value;
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void BoolDynProperty::tap(bool value) {
    // With a tap callback set, nothing is stored, announced or logged here; the flag changes only
    // if that callback sees to it.
    if (tapClosure) {
        tapClosure(value);
        return;
    }
    setValue(value);
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

void BoolDynProperty::boolControlDidChange(BoolControl*, bool state) { tap(state); }

void BoolDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const BoolDynProperty*>(&other);
    if (!source) {
        return;
    }
    setValue(source->value_);
    // This callback comes on top of the change callback, which setValue has already called.
    if (copyValueClosure) {
        copyValueClosure(value_);
    }
}

void BoolDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

void BoolDynProperty::writeEncodedText(JsonTextWriter& out) const {
    out.beginObject();
    writeBaseKeys(out);
    out.key("value");
    out.value(value_);
    out.endObject();
}

std::shared_ptr<DynProperty> BoolDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    if (value == in.end() || !value->is_boolean()) {
        return nullptr;
    }
    auto property = std::make_shared<BoolDynProperty>(value->get<bool>(), DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ChangeRecord BoolDynProperty::changeRecord() const {
    return LoggingManager::shared().makeRecord(*this, value_ ? "true" : "false");
}

} // namespace quantelo
