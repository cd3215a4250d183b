/*
 * Keeps a decimal for a number field and passes each change to the editor and then to closure.
 * Typing, setValue, copying and a replacement after editing all end in applyValue. The bounds and
 * the step are only held: nothing here compares the value with them, so value() gives back the
 * number as it was stored.
 */
#include "properties/kinds/DecimalNumberDynProperty.h"

namespace quantelo {

DecimalNumberDynProperty::DecimalNumberDynProperty(Decimal value, DynProperty::Init init,
                                                   std::optional<Decimal> minValue,
                                                   std::optional<Decimal> maxValue,
                                                   std::optional<Decimal> step,
                                                   std::function<void(const Decimal&)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), minValue(minValue), maxValue(maxValue),
      step(step), value_(value) {
    title = label();
    allowResizeContentWidth = true;
}

// The value must be in place before this runs, so that a closure reading value() sees the new
// number. A closure that always calls setValue would run itself again without end.
void DecimalNumberDynProperty::applyValue() {
    announceValue();
    if (closure) {
        closure(value_);
    }
}

void DecimalNumberDynProperty::valueChanged(const Decimal& number) {
    value_ = number;
    applyValue();
}

void DecimalNumberDynProperty::setValue(const Decimal& value) {
    value_ = value;
    applyValue();
}

void DecimalNumberDynProperty::editingEnded() {
    if (!updateAfterResignClosure) {
        return;
    }
    // Without a replacement nothing is announced, since valueChanged has already reported each
    // number the editor gave.
    if (std::optional<Decimal> replacement = updateAfterResignClosure(value_)) {
        value_ = *replacement;
        applyValue();
    }
}

void DecimalNumberDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const DecimalNumberDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void DecimalNumberDynProperty::encode(nlohmann::json& out) const {
    // Written as text, since a JSON number read as a double would turn a decimal such as 0.1 into
    // a nearby binary value.
    out["value"] = value_.stringValue();
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> DecimalNumberDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // A bare JSON number is refused too: the value has to be a text such as "1.5".
    if (value == in.end() || !value->is_string()) {
        return nullptr;
    }
    // A text that is no number would copy not-a-number into the live setting:
    // the record is refused instead, so the setting keeps its value.
    const Decimal number = Decimal::fromString(value->get_ref<const std::string&>());
    if (number.isNaN()) {
        return nullptr;
    }
    auto property = std::make_shared<DecimalNumberDynProperty>(number, DynProperty::Init{}, std::nullopt,
                                                               std::nullopt, std::nullopt);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
