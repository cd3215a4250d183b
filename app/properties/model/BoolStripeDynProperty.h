#pragma once

#include "properties/model/BoolStripeControlDelegate.h"
#include "properties/model/DynProperty.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace quantelo {

// A check box with a whole number beside it (the number field usable while the
// box is on). The change callback always gets the current pair; an edit in the
// editor and a stored pair copied in each tell it twice, the last call with the
// final pair.
class BoolStripeDynProperty : public DynProperty, public BoolStripeControlDelegate {
public:
    BoolStripeDynProperty(bool boolValue, std::int64_t intValue, std::optional<std::int64_t> minValue,
                          DynProperty::Init init, std::function<void(bool, std::int64_t)> closure = {});
    ~BoolStripeDynProperty() override;
    QUANTELO_DYN_PROPERTY_CLASS(BoolStripeDynProperty)

    bool boolValue() const { return boolValue_; }
    std::int64_t intValue() const { return intValue_; }
    bool checked() const { return boolValue_; }
    std::int64_t number() const { return intValue_; }

    // Sets both in code: a number outside the bounds is refused (answers false,
    // nothing changes); otherwise the editor follows and the callback is told
    // once.
    bool setValue(bool checked, std::int64_t number);

    // The editor reports the pair after a click on the box or a new number.
    void boolStripeValueDidChange(bool state, std::int64_t number) override;

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "intValue" (an integer), "boolValue" (a boolean) and the base keys, all
    // required; a record written with the earlier "number" and "value" keys
    // reads as well.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::optional<std::int64_t> minValue;
    std::optional<std::int64_t> maxValue;
    std::function<void(bool, std::int64_t)> closure;

private:
    void applyBoolValue();
    void tell();

    bool boolValue_;
    std::int64_t intValue_;
};

} // namespace quantelo
