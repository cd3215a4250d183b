#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/kinds/NumericTradingRow.h"
#include "properties/kinds/PriceControlType.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/PropertyTypeOwner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// A price or price offset of the order being edited. It holds no setting:
// only the base keys are stored and nothing is copied in. Its editor (the
// trading forms' price control, installed by them) takes the instrument's
// tick and limits and reports every committed value and every validation
// message, which the property hands to its callbacks. No editor is built
// without an instrument. Main thread only.
class PriceDynProperty : public DynProperty,
                         public PropertyTypeOwner,
                         public DynFocusProtocol,
                         public NumericTradingRow {
public:
    PriceDynProperty(Decimal value, std::shared_ptr<const SymbolInfo> symbol,
                     PriceControlType priceControlType, const std::string& key,
                     const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                     std::optional<QColor> labelColor, PropertyType row, bool allowNegativeTicks,
                     bool allowNegativePrice, std::function<void(const Decimal&)> closure = {},
                     std::function<void(const std::optional<std::string>&)> errorClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(PriceDynProperty)

    const Decimal& value() const { return value_; }

    // The editor committed a value: stored and told to closure; a value that
    // is not a number keeps the last one and reports the empty-value message.
    void valueChanged(const Decimal& number) override;
    // The editor's validation message, none when it clears: told to errorClosure.
    void errorChanged(const std::optional<std::string>& text) override;

    std::function<void(const std::optional<std::string>&)> errorClosure;
    std::function<void(const Decimal&)> closure;
    std::shared_ptr<const SymbolInfo> symbol;
    PriceControlType priceControlType = PriceControlType::price;
    bool allowNegativeTicks = false;
    bool allowNegativePrice = false;

private:
    Decimal value_;
};

} // namespace quantelo
