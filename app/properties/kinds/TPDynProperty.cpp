/*
 * Holds the take-profit number and passes the editor's events to the owner. A number that passes
 * refuseNotANumber is stored and told to closure, while the check button and error texts are
 * passed on without changing the row. An empty callback is skipped.
 */
#include "properties/kinds/TPDynProperty.h"

#include "instruments/SymbolInfo.h"

namespace quantelo {

TPDynProperty::TPDynProperty(std::optional<Decimal> value, std::shared_ptr<const SymbolInfo> symbol,
                             bool tpControlEnabled, PriceControlType priceControlType, const std::string& key,
                             const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                             bool allowNegativePrice, std::function<void(const Decimal&)> closure,
                             std::function<void(bool)> enabledControlClosure,
                             std::function<void(const std::optional<std::string>&)> errorClosure)
    : DynProperty(DynProperty::localizedInit(key, descriptionKey, tooltipKey)),
      PropertyTypeOwner(PropertyType::tpPrice), closure(std::move(closure)),
      errorClosure(std::move(errorClosure)), enabledControlClosure(std::move(enabledControlClosure)),
      symbol(std::move(symbol)), tpControlEnabled(tpControlEnabled), priceControlType(priceControlType),
      allowNegativePrice(allowNegativePrice), value_(std::move(value)) {
    allowResizeContentWidth = true;
    title = label();
}

// The arguments are placeholders for a row that is off, with no number or instrument. Only the
// base keys are read from the input, so the owner has to supply the rest, callbacks included.
std::shared_ptr<DynProperty> TPDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<TPDynProperty>(std::nullopt, nullptr, false, PriceControlType::price, "",
                                                    "", std::nullopt, false);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

void TPDynProperty::valueChanged(const Decimal& number) {
    // On refusal both value_ and the owner keep the previous number.
    if (refuseNotANumber(number)) {
        return;
    }
    // Set before the call, so value() and the argument agree inside the callback.
    value_ = number;
    if (closure) {
        closure(number);
    }
}

// tpControlEnabled is not changed here; the handler sets it if the press is accepted.
void TPDynProperty::leftButtonPressed(bool checked) {
    if (enabledControlClosure) {
        enabledControlClosure(checked);
    }
}

void TPDynProperty::errorChanged(const std::optional<std::string>& text) {
    if (errorClosure) {
        errorClosure(text);
    }
}

} // namespace quantelo
