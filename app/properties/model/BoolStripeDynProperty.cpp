/*
 * Holds a flag and a number as a pair and reports them together to one callback. setValue replaces
 * both and tells once, while an editor report and a copied record change one half after the other
 * and tell after each. The optional bounds are checked in setValue and copyValue before anything
 * is stored, so a refused pair leaves the old one whole.
 */
#include "properties/model/BoolStripeDynProperty.h"

#include <iostream>
#include <limits>

namespace quantelo {

BoolStripeDynProperty::BoolStripeDynProperty(bool boolValue, std::int64_t intValue,
                                             std::optional<std::int64_t> minValue, DynProperty::Init init,
                                             std::function<void(bool, std::int64_t)> closure)
    : DynProperty(std::move(init)), minValue(minValue), closure(std::move(closure)), boolValue_(boolValue),
      intValue_(intValue) {
    title = std::string{};
    allowResizeContentWidth = true;
}

BoolStripeDynProperty::~BoolStripeDynProperty() = default;

void BoolStripeDynProperty::tell() {
    if (closure) {
        closure(boolValue_, intValue_);
    }
}

void BoolStripeDynProperty::applyBoolValue() {
    tell();
    announceValue();
}

bool BoolStripeDynProperty::setValue(bool checked, std::int64_t number) {
    // Both bounds are inclusive and an absent one does not limit: with 1 and 10 set, 0 and 11 are
    // refused, 1 and 10 pass.
    if ((minValue && number < *minValue) || (maxValue && number > *maxValue)) {
        return false;
    }
    boolValue_ = checked;
    intValue_ = number;
    announceValue();
    tell();
    return true;
}

void BoolStripeDynProperty::boolStripeValueDidChange(bool state, std::int64_t number) {
    boolValue_ = state;
    // The callback first gets the new flag with the old number: from off and 5 to on and 8 it
    // hears on and 5, then on and 8.
    applyBoolValue();
    intValue_ = number;
    tell();
}

void BoolStripeDynProperty::copyValue(const DynProperty& other) {
    const auto* source = dynamic_cast<const BoolStripeDynProperty*>(&other);
    if (source == nullptr) {
        return;
    }
    if ((minValue && source->intValue_ < *minValue) || (maxValue && source->intValue_ > *maxValue)) {
        std::cout << "Stored number " << source->intValue_ << " of " << key.value_or("") << " is out of range"
                  << std::endl;
        return;
    }
    // Here the number goes first, so the same change is heard as off and 8, then on and 8.
    intValue_ = source->intValue_;
    tell();
    boolValue_ = source->boolValue_;
    applyBoolValue();
}

void BoolStripeDynProperty::encode(nlohmann::json& out) const {
    out["intValue"] = intValue_;
    out["boolValue"] = boolValue_;
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> BoolStripeDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    // The earlier names count only when both current ones are missing. A record with intValue
    // alone is read by the current names, finds no boolValue and is rejected.
    const bool earlierKeys = !in.contains("intValue") && !in.contains("boolValue");
    const auto number = in.find(earlierKeys ? "number" : "intValue");
    const auto flag = in.find(earlierKeys ? "value" : "boolValue");
    const std::optional<std::int64_t> stored =
        number == in.end() ? std::nullopt
                           : storedInteger(*number, std::numeric_limits<std::int64_t>::min(),
                                           std::numeric_limits<std::int64_t>::max());
    if (flag == in.end() || !flag->is_boolean() || !stored) {
        return nullptr;
    }
    auto property = std::make_shared<BoolStripeDynProperty>(flag->get<bool>(), *stored, std::nullopt,
                                                            DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
