/*
 * Holds the stop-loss number and passes the editor's events to the owner. A number goes through
 * refuseNotANumber, is stored in value_ and is then told to closure. Button presses and error
 * texts are only passed on: slControlEnabled and slTrEnabled stay as they are until someone sets
 * them. An empty callback is skipped.
 */
#include "properties/kinds/SLDynProperty.h"

#include "instruments/SymbolInfo.h"

namespace quantelo {

SLDynProperty::SLDynProperty(std::optional<Decimal> value, std::shared_ptr<const SymbolInfo> symbol,
                             bool slControlEnabled, bool slTrEnabled, bool showLeftButton,
                             PriceControlType priceControlType, const std::string& key,
                             const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                             std::optional<QColor> labelColor, bool allowNegativePrice,
                             std::function<void(const Decimal&)> closure,
                             std::function<void(bool)> enabledControlClosure,
                             std::function<void(bool)> slTrOffsetClosure,
                             std::function<void(const std::optional<std::string>&)> errorClosure)
    : DynProperty(DynProperty::localizedInit(key, descriptionKey, tooltipKey, labelColor)),
      PropertyTypeOwner(PropertyType::slPrice), errorClosure(std::move(errorClosure)),
      closure(std::move(closure)), enabledControlClosure(std::move(enabledControlClosure)),
      slTrOffsetClosure(std::move(slTrOffsetClosure)), symbol(std::move(symbol)),
      priceControlType(priceControlType), slTrEnabled(slTrEnabled), slControlEnabled(slControlEnabled),
      allowNegativePrice(allowNegativePrice), showLeftButton(showLeftButton), value_(std::move(value)) {
    allowResizeContentWidth = true;
    // The title starts as the label the base has just been given; a later change of the label does
    // not pass through here.
    title = label();
}

// The restored row is switched off and has no number, instrument or callbacks. The owner has to
// set the instrument before an editor can be built. Failing base keys give a null pointer.
std::shared_ptr<DynProperty> SLDynProperty::decode(const nlohmann::json& in) {
    auto property =
        std::make_shared<SLDynProperty>(std::nullopt, nullptr, false, false, true, PriceControlType::price,
                                        "", "", std::nullopt, std::nullopt, false);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

void SLDynProperty::valueChanged(const Decimal& number) {
    // A refused number leaves value_ as it was, and closure is not called.
    if (refuseNotANumber(number)) {
        return;
    }
    // Stored first, so the callback already finds the new number in value().
    value_ = number;
    if (closure) {
        closure(number);
    }
}

void SLDynProperty::rightButtonPressed(bool checked) {
    if (slTrOffsetClosure) {
        slTrOffsetClosure(checked);
    }
}

// Only reports the new state; the handler has to set slControlEnabled if the row is to follow the
// button.
void SLDynProperty::leftButtonPressed(bool checked) {
    if (enabledControlClosure) {
        enabledControlClosure(checked);
    }
}

void SLDynProperty::errorChanged(const std::optional<std::string>& text) {
    if (errorClosure) {
        errorClosure(text);
    }
}

} // namespace quantelo
