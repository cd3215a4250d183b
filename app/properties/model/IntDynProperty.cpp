/*
 * Holds a whole number that changes by two routes. Code and stored values go through setValue,
 * which checks the bounds; the editor goes through valueChanged, which also reports to the change
 * log. Both store the number before telling anyone, so callbacks and log records see the new
 * value.
 */
#include "properties/model/IntDynProperty.h"

#include "properties/model/LoggingManager.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <string>

namespace quantelo {

IntDynProperty::IntDynProperty(std::int64_t value, DynProperty::Init init,
                               std::function<void(std::int64_t)> closure)
    : DynProperty(std::move(init)), closure(std::move(closure)), value_(value) {
    title = label();
    allowResizeContentWidth = true;
}

bool IntDynProperty::setValue(std::int64_t value) {
    if (value < minValue || value > maxValue) {
        return false;
    }
    value_ = value;
    announceValue();
    if (closure) {
        closure(value_);
    }
    return true;
}

void IntDynProperty::valueChanged(double number) {
    // Cut toward zero; numbers beyond the 64-bit range stop at its ends.
    const double whole = std::trunc(number);
    // Not a number has no integer to convert to: the old value stays and nobody is told.
    if (std::isnan(whole)) {
        return;
    }
    // As a double this literal rounds up to 2^63, one past the largest 64-bit integer, so the
    // comparison must include equality to keep the cast below in range. A plain -2.7 reaches that
    // cast as -2.
    if (whole >= 9223372036854775807.0) {
        value_ = std::numeric_limits<std::int64_t>::max();
    } else if (whole <= -9223372036854775808.0) {
        value_ = std::numeric_limits<std::int64_t>::min();
    } else {
        value_ = static_cast<std::int64_t>(whole);
    }
    // The field may still show the fraction, such as 3.7 for a stored 3; announcing the value
    // rewrites it.
    if (needRoundResult) {
        announceValue();
    }
    if (closure) {
        closure(value_);
    }
    if (loggingClosure) {
        loggingClosure(changeRecord());
    }
}

// The bounds checked are this property's, not the source's. A refused value leaves the current one
// in place, and a source of another class is ignored.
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
    const std::optional<std::int64_t> number =
        value == in.end() ? std::nullopt
                          : storedInteger(*value, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max());
    if (!number) {
        return nullptr;
    }
    auto property = std::make_shared<IntDynProperty>(*number, DynProperty::Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

ChangeRecord IntDynProperty::changeRecord() const {
    return LoggingManager::shared().makeRecord(*this, std::to_string(value_));
}

} // namespace quantelo
