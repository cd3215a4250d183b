/*
 * Carries what the quantity editor reports to the owner's callbacks. A typed number passes
 * refuseNotANumber, is stored and is then handed to closure, while button presses and error texts
 * are passed on without being stored. An empty callback is skipped. A row made by decode has
 * neither value nor callbacks, so edits reach nobody until the owner sets them.
 */
#include "properties/kinds/QtyDynProperty.h"

namespace quantelo {

QtyDynProperty::QtyDynProperty(std::optional<Decimal> value, const std::string& key,
                               const std::string& descriptionKey,
                               const std::optional<std::string>& tooltipKey, std::optional<QColor> labelColor,
                               bool isCheckedLeftBtn, bool isEnabledLeftBtn, PropertyType row,
                               std::function<void()> calculatorPressedClosure,
                               std::function<void(const Decimal&)> closure,
                               std::function<void(const std::optional<std::string>&)> errorClosure)
    : DynProperty(DynProperty::localizedInit(key, descriptionKey, tooltipKey, labelColor)),
      PropertyTypeOwner(row), closure(std::move(closure)), errorClosure(std::move(errorClosure)),
      calculatorPressedClosure(std::move(calculatorPressedClosure)), isCheckedLeftBtn(isCheckedLeftBtn),
      isEnabledLeftBtn(isEnabledLeftBtn), value_(std::move(value)) {
    allowResizeContentWidth = true;
    // Read from the base, which is complete by now. In this body the callback names mean the
    // moved-from parameters, not the members.
    title = label();
}

std::shared_ptr<DynProperty> QtyDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<QtyDynProperty>(std::nullopt, "", "", std::nullopt, std::nullopt, false,
                                                     true, PropertyType::withoutType);
    // Drops what the constructor made of its placeholder arguments, so that these fields come from
    // decodeBaseKeys alone.
    property->key.reset();
    property->setLabel(std::nullopt);
    property->title.reset();
    property->descrip.reset();
    return property->decodeBaseKeys(in) ? property : nullptr;
}

void QtyDynProperty::valueChanged(const Decimal& number) {
    if (refuseNotANumber(number)) {
        return;
    }
    // Stored before the call, so a callback that reads value() sees the new number.
    value_ = number;
    if (closure) {
        closure(number);
    }
}

void QtyDynProperty::leftButtonPressed(bool) {
    if (calculatorPressedClosure) {
        calculatorPressedClosure();
    }
}

void QtyDynProperty::errorChanged(const std::optional<std::string>& text) {
    if (errorClosure) {
        errorClosure(text);
    }
}

} // namespace quantelo
