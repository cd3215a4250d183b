#include "properties/model/IntDynProperty.h"

#include "properties/model/LoggingManager.h"

#include <iostream>

namespace quantelo {

IntDynProperty::IntDynProperty(std::int64_t value, DynProperty::Init init,
                               std::function<void(std::int64_t)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), value_(value) {}

bool IntDynProperty::setValue(std::int64_t value) {
    if (value < minimum || value > maximum) {
        return false;
    }
    value_ = value;
    if (closure) {
        closure(value_);
    }
    return true;
}

void IntDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const IntDynProperty*>(&other);
        source && !setValue(source->value_)) {
        std::cout << "Stored value " << source->value_ << " of " << key.value_or("") << " is out of range"
                  << std::endl;
    }
}

void IntDynProperty::encode(nlohmann::json& out) const {
    out["value"] = value_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> IntDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    if (value == in.end() || !value->is_number_integer()) {
        return nullptr;
    }
    auto property = std::make_shared<IntDynProperty>(value->get<std::int64_t>(), DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ChangeRecord IntDynProperty::changeRecord() const {
    return LoggingManager::shared().makeRecord(*this, std::to_string(value_));
}

} // namespace quantelo
