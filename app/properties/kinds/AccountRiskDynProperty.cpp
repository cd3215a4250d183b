/*
 * Keeps the account risk number and passes the editor's events on to the callbacks given at
 * construction. Values, validation messages and unit switches arrive through separate methods, and
 * a callback that is not set is skipped.
 */
#include "properties/kinds/AccountRiskDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

// The one key is passed twice to localizedInit. The title is taken from label() in the body, once
// the base class is ready.
AccountRiskDynProperty::AccountRiskDynProperty(
    std::optional<Decimal> value, AccountRiskType accountRiskType, AssetAccount assetAccount,
    const std::string& key, const std::optional<std::string>& tooltipKey, std::optional<QColor> labelColor,
    PropertyType row, std::function<void()> typeToggleClosure, std::function<void(const Decimal&)> closure,
    std::function<void(const std::optional<std::string>&)> errorClosure)
    : DynProperty(DynProperty::localizedInit(key, key, tooltipKey, labelColor)), PropertyTypeOwner(row),
      closure(std::move(closure)), errorClosure(std::move(errorClosure)),
      typeToggleClosure(std::move(typeToggleClosure)), accountRiskType(accountRiskType),
      assetAccount(std::move(assetAccount)), value_(value) {
    allowResizeContentWidth = true;
    title = label();
}

void AccountRiskDynProperty::valueChanged(const Decimal& number) {
    // Stored before the callback runs, so a closure that reads value() already sees the new
    // number.
    value_ = number;
    if (closure) {
        closure(number);
    }
}

void AccountRiskDynProperty::errorChanged(const std::optional<std::string>& text) {
    if (errorClosure) {
        errorClosure(text);
    }
}

void AccountRiskDynProperty::toggleRiskType() {
    if (editorUnitSwitch) {
        editorUnitSwitch();
    }
    if (typeToggleClosure) {
        typeToggleClosure();
    }
}

} // namespace quantelo
