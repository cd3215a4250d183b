#include "properties/kinds/PriceDynProperty.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

PriceDynProperty::PriceDynProperty(Decimal value, std::shared_ptr<const SymbolInfo> symbol,
                                   PriceControlType priceControlType, const std::string& key,
                                   const std::string& descriptionKey,
                                   const std::optional<std::string>& tooltipKey,
                                   std::optional<QColor> labelColor, PropertyType row,
                                   bool allowNegativeTicks, bool allowNegativePrice,
                                   std::function<void(const Decimal&)> closure,
                                   std::function<void(const std::optional<std::string>&)> errorClosure)
    : DynProperty(DynProperty::localizedInit(key, descriptionKey, tooltipKey, labelColor)),
      PropertyTypeOwner(row), errorClosure(std::move(errorClosure)), closure(std::move(closure)),
      symbol(std::move(symbol)), priceControlType(priceControlType), allowNegativeTicks(allowNegativeTicks),
      allowNegativePrice(allowNegativePrice), value_(value) {
    allowResizeContentWidth = true;
    title = label();
}

void PriceDynProperty::valueChanged(const Decimal& number) {
    if (refuseNotANumber(number)) {
        return;
    }
    value_ = number;
    if (closure) {
        closure(value_);
    }
}

void PriceDynProperty::errorChanged(const std::optional<std::string>& text) {
    if (errorClosure) {
        errorClosure(text);
    }
}

} // namespace quantelo
