#pragma once

#include "properties/model/DynProperty.h"

#include <cstdint>
#include <functional>

namespace quantelo {

// A check box with a whole number beside it, at least `minimum`. Setting
// either (also stored values copied in) tells the change callback with both.
class BoolStripeDynProperty : public DynProperty {
public:
    BoolStripeDynProperty(bool checked, std::int64_t number, std::int64_t minimum, DynProperty::Init init,
                          std::function<void(bool, std::int64_t)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(BoolStripeDynProperty)

    bool checked() const { return checked_; }
    std::int64_t number() const { return number_; }
    // A number below the minimum is refused (answers false, nothing changes).
    bool setValue(bool checked, std::int64_t number);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a boolean), "number" (an integer) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::int64_t minimum;
    std::function<void(bool, std::int64_t)> closure;

private:
    bool checked_;
    std::int64_t number_;
};

} // namespace quantelo
