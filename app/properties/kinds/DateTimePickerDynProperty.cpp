/*
 * Holds a date with its time for a row, and uses DatePickerDynProperty's conversions so that both
 * kinds write the same number for the same instant. After construction the value changes only in
 * copyValue; what the user proposes goes to closure and is not kept here. An owner that wants the
 * proposed date must take it from closure.
 */
#include "properties/kinds/DateTimePickerDynProperty.h"

#include "properties/kinds/DatePickerDynProperty.h"

#include <cmath>

namespace quantelo {

// The help text goes to infoTooltip and is not passed to localizedInit. The starting date is set
// directly, so closure does not hear of it.
DateTimePickerDynProperty::DateTimePickerDynProperty(std::optional<QDateTime> value, bool needMinDate,
                                                     std::string key, const std::string& descriptionKey,
                                                     std::optional<std::string> infoTooltip,
                                                     std::function<void(const QDateTime&)> closure)
    : DynProperty(localizedInit(std::move(key), descriptionKey)), infoTooltip(std::move(infoTooltip)),
      closure(std::move(closure)), needMinDate(needMinDate),
      value_(value ? *value : QDateTime::currentDateTimeUtc()) {
    allowResizeContentWidth = true;
    title = label();
}

void DateTimePickerDynProperty::validateProposedDate(const QDateTime& proposed) {
    if (closure) {
        closure(proposed);
    }
}

// The editor is told first, so closure runs after the new date has been announced.
void DateTimePickerDynProperty::applyValue() {
    announceValueToBuiltEditor();
    if (closure) {
        closure(value_);
    }
}

void DateTimePickerDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const DatePickerDynProperty*>(&other)) {
        value_ = source->value();
        applyValue();
    }
}

void DateTimePickerDynProperty::encode(nlohmann::json& out) const {
    out["value"] = DatePickerDynProperty::secondsSince2001(value_);
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> DateTimePickerDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto value = in.find("value");
    // A text, a null or a non-finite number refuses the whole record.
    if (value == in.end() || !value->is_number() || !std::isfinite(value->get<double>())) {
        return nullptr;
    }
    auto property = std::make_shared<DateTimePickerDynProperty>(
        DatePickerDynProperty::fromSecondsSince2001(value->get<double>()), false, "", "", std::nullopt);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
