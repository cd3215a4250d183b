#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <optional>

namespace quantelo {

// A decimal number with bounds and a step, edited in a number field with a
// stepper that shows as many places as the step has. Stored as its plain text
// with "." as separator, whatever the user's locale. Every store of the value
// shows it in the editor and tells the change callback.
class DecimalNumberDynProperty : public DynProperty {
public:
    DecimalNumberDynProperty(Decimal value, DynProperty::Init init, std::optional<Decimal> minValue,
                             std::optional<Decimal> maxValue, std::optional<Decimal> step,
                             std::function<void(const Decimal&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(DecimalNumberDynProperty)

    const Decimal& value() const { return value_; }

    // The editor reports a number (while the user types or steps).
    void valueChanged(const Decimal& number);
    // The editor lost focus: a number returned by updateAfterResignClosure
    // replaces the value and is shown.
    void editingEnded();
    // Stores the value and applies it.
    void setValue(const Decimal& value);

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a string of a number) and the base keys, all required; a string
    // that is no number fails.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<std::optional<Decimal>(const Decimal&)> updateAfterResignClosure;
    std::function<void(const Decimal&)> closure;
    std::optional<Decimal> minValue;
    std::optional<Decimal> maxValue;
    std::optional<Decimal> step;

private:
    void applyValue();

    Decimal value_;
};

} // namespace quantelo
