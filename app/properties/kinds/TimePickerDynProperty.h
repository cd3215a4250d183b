#pragma once

#include "properties/model/DynProperty.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A span of the day (a start and an end, each hours and minutes), edited on a
// two-thumb bar. Each of the four numbers has its own callback. Stored as
// "value1" … "value4", each only when present. 34 points high.
class TimePickerDynProperty : public DynProperty {
public:
    using Closure = std::function<void(std::optional<int>)>;

    // The four values and callbacks are stored without a callback call.
    TimePickerDynProperty(int startHour, int startMinute, int endHour, int endMinute, std::string key,
                          const std::string& descriptionKey, std::optional<std::string> tooltip,
                          EPropertyGroupID groupID, EPropertySubGroupID subGroupId, Closure closure1 = {},
                          Closure closure2 = {}, Closure closure3 = {}, Closure closure4 = {});
    QUANTELO_DYN_PROPERTY_CLASS(TimePickerDynProperty)

    // Start hour, start minute, end hour, end minute.
    std::array<std::optional<int>, 4> values;
    std::array<Closure, 4> closures;

    // The editor's report of a span: each value in turn is stored and its
    // callback told, changed or not.
    void setTimes(int startHour, int startMinute, int endHour, int endMinute);

    // Another time property's four values (absent ones too), each with its
    // callback in order; the editor is not updated.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // The base keys (required) and the four values where present.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

private:
    void take(std::size_t index, std::optional<int> value);
};

} // namespace quantelo
