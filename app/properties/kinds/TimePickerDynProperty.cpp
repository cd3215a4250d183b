/*
 * Keeps four optional numbers in fixed slots and changes them one at a time, each followed by its
 * own callback. An edit and a copy both go through take, while the constructor and decode fill the
 * slots directly and stay silent. The slot index also selects the callback and the storage key, so
 * the three arrays must keep the same order.
 */
#include "properties/kinds/TimePickerDynProperty.h"

#include <limits>

namespace quantelo {

namespace {

constexpr const char* kValueKeys[4] = {"value1", "value2", "value3", "value4"};

} // namespace

TimePickerDynProperty::TimePickerDynProperty(int startHour, int startMinute, int endHour, int endMinute,
                                             std::string key, const std::string& descriptionKey,
                                             std::optional<std::string> tooltip, EPropertyGroupID groupID,
                                             EPropertySubGroupID subGroupId, Closure closure1,
                                             Closure closure2, Closure closure3, Closure closure4)
    : DynProperty(localizedInit(std::move(key), descriptionKey, std::move(tooltip), groupID, subGroupId)),
      values{startHour, startMinute, endHour, endMinute}, closures{std::move(closure1), std::move(closure2),
                                                                   std::move(closure3), std::move(closure4)} {
    title = label();
    height = 34;
}

// Stores before telling, so a callback that reads values finds its own slot up to date, but later
// slots may still hold old numbers. Going from 9:30-17:00 to 10:15-18:45, the second callback sees
// 10:15-17:00.
void TimePickerDynProperty::take(std::size_t index, std::optional<int> value) {
    values[index] = value;
    if (closures[index]) {
        closures[index](value);
    }
}

void TimePickerDynProperty::setTimes(int startHour, int startMinute, int endHour, int endMinute) {
    take(0, startHour);
    take(1, startMinute);
    take(2, endHour);
    take(3, endMinute);
}

void TimePickerDynProperty::copyValue(const DynProperty& other) {
    if (const auto* source = dynamic_cast<const TimePickerDynProperty*>(&other)) {
        // The loop works on its own copy, so a callback that alters the source cannot change what
        // is still to be taken.
        const auto from = source->values;
        for (std::size_t index = 0; index < from.size(); ++index) {
            take(index, from[index]);
        }
    }
}

void TimePickerDynProperty::encode(nlohmann::json& out) const {
    for (std::size_t index = 0; index < values.size(); ++index) {
        // This tests presence, not the number: a stored 0 is written, and only an absent value
        // leaves its key out.
        if (values[index]) {
            out[kValueKeys[index]] = *values[index];
        }
    }
    DynProperty::encode(out);
}

std::shared_ptr<DynProperty> TimePickerDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    auto property =
        std::make_shared<TimePickerDynProperty>(0, 0, 0, 0, std::string(), std::string(), std::nullopt,
                                                EPropertyGroupID::general, EPropertySubGroupID::general);
    for (std::size_t index = 0; index < property->values.size(); ++index) {
        // The constructor filled the slot with 0; clearing it keeps a missing key absent instead
        // of turning it into a zero.
        property->values[index] = std::nullopt;
        if (const auto it = in.find(kValueKeys[index]); it != in.end()) {
            const auto number =
                storedInteger(*it, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            // One unusable number rejects the whole record, whereas a missing one is accepted.
            if (!number) {
                return nullptr;
            }
            property->values[index] = static_cast<int>(*number);
        }
    }
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
