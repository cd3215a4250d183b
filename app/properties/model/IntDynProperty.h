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
    // Answers false (and changes nothing) for a value outside the bounds.
    bool setValue(std::int64_t value);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t maximum = std::numeric_limits<std::int64_t>::max();
    std::function<void(std::int64_t)> closure;

private:
    std::int64_t value_ = 0;
};

} // namespace quantelo
