#pragma once

#include "properties/model/BoolControlDelegate.h"
#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <functional>

namespace quantelo {

// A check box. Setting the value (also a stored value copied in) tells the
// change callback; the callback is also told once on construction with the
// initial value. A property may route the user's tap and the copy of a stored
// value to callbacks of their own instead.
class BoolDynProperty : public DynProperty,
                        public ChangesLoggingDynPropertyProtocol,
                        public BoolControlDelegate {
public:
    BoolDynProperty(bool value, DynProperty::Init init, std::function<void(bool)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(BoolDynProperty)

    bool value() const { return value_; }
    // Stores the value and applies it: the callback is told, then the check box
    // (built when it may be) shows it.
    void setValue(bool value);
    // The user tapped the box: the tap callback when set, else setValue and
    // then the logging callback with the change record.
    void tap(bool value);
    // Stores the value without telling anyone.
    void setValueSilently(bool value) { value_ = value; }

    // The user's click in the editor: tap, then the change log hears of it
    // with the value held after the tap.
    void boolControlDidChange(BoolControl* control, bool state) override;

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    void writeEncodedText(JsonTextWriter& out) const override;
    ChangeRecord changeRecord() const override;

    // "value" (a boolean) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::function<void(bool)> closure;
    std::function<void(bool)> tapClosure;
    std::function<void(bool)> copyValueClosure;

private:
    bool value_ = false;
};

} // namespace quantelo
