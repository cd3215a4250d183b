#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace quantelo {

// A whole number within [minimum, maximum]. Setting the value (also a stored
// value copied in) tells the change callback; a value outside the bounds is
// refused.
class IntDynProperty : public DynProperty, public ChangesLoggingDynPropertyProtocol {
public:
    IntDynProperty(std::int64_t value, DynProperty::Init init,
                   std::function<void(std::int64_t)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(IntDynProperty)

    std::int64_t value() const { return value_; }
    // Stores the value, shows it in the editor and tells the change callback.
    // Answers false (and changes nothing) for a value outside the bounds.
    bool setValue(std::int64_t value);

    // The editor reports a number: its fraction is cut off toward zero, the
    // field is rewritten as a whole number when needRoundResult is set, the
    // callback is told and the change log hears of the user's edit.
    void valueChanged(double number);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    // Handed to the editor; stored values keep the whole range, so that a stored
    // negative offset still loads.
    std::int64_t minValue = std::numeric_limits<std::int64_t>::min();
    std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();
    bool needRoundResult = false;
    std::function<void(std::int64_t)> closure;

private:
    std::int64_t value_ = 0;
};

} // namespace quantelo
