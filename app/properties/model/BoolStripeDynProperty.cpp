#include "properties/model/BoolStripeDynProperty.h"

#include <iostream>
#include <limits>

namespace quantelo {

BoolStripeDynProperty::BoolStripeDynProperty(bool checked, std::int64_t number, std::int64_t minimum,
                                             DynProperty::Init init,
                                             std::function<void(bool, std::int64_t)> closure)
    : DynProperty(std::move(init)), minimum(minimum), closure(std::move(closure)), checked_(checked),
      number_(number) {}

bool BoolStripeDynProperty::setValue(bool checked, std::int64_t number) {
    if (number < minimum) {
        return false;
    }
    checked_ = checked;
    number_ = number;
    if (closure) {
        closure(checked_, number_);
    }
    return true;
}

void BoolStripeDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const BoolStripeDynProperty*>(&other);
    if (source && !setValue(source->checked_, source->number_)) {
        std::cout << "Stored number " << source->number_ << " of " << key.value_or("") << " is out of range"
                  << std::endl;
    }
}

void BoolStripeDynProperty::encode(nlohmann::json& out) const {
    out["value"] = checked_;
    out["number"] = number_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> BoolStripeDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    const auto number = in.find("number");
    if (value == in.end() || !value->is_boolean() || number == in.end() || !number->is_number_integer()) {
        return nullptr;
    }
    auto property = std::make_shared<BoolStripeDynProperty>(value->get<bool>(), number->get<std::int64_t>(),
                                                            std::numeric_limits<std::int64_t>::min(),
                                                            DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
