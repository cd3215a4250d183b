#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/kinds/NumericTradingRow.h"
#include "properties/kinds/PriceControlType.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyTypeOwner.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class SymbolInfo;

// The take-profit row of the order forms: a price or offset edit with a check
// button on its left that switches the take profit on and off. It holds no
// setting: base keys only, nothing copied in. Its editor (installed by the
// trading forms) is built only with an instrument and shows 1 while the row
// is on with no value and nothing while it is off; unlike the stop loss it reports nothing while being built.
// Main thread only.
class TPDynProperty : public DynProperty,
                      public PropertyTypeOwner,
                      public DynFocusProtocol,
                      public NumericTradingRow {
public:
    TPDynProperty(std::optional<Decimal> value, std::shared_ptr<const SymbolInfo> symbol,
                  bool tpControlEnabled, PriceControlType priceControlType, const std::string& key,
                  const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                  bool allowNegativePrice, std::function<void(const Decimal&)> closure = {},
                  std::function<void(bool)> enabledControlClosure = {},
                  std::function<void(const std::optional<std::string>&)> errorClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(TPDynProperty)

    // Base keys only.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    const std::optional<Decimal>& value() const { return value_; }

    void valueChanged(const Decimal& number) override;
    // The on/off check button: enabledControlClosure with its new state.
    void leftButtonPressed(bool checked) override;
    void errorChanged(const std::optional<std::string>& text) override;

    std::function<void(const Decimal&)> closure;
    std::function<void(const std::optional<std::string>&)> errorClosure;
    std::function<void(bool)> enabledControlClosure;
    std::shared_ptr<const SymbolInfo> symbol;
    bool tpControlEnabled = false;
    PriceControlType priceControlType = PriceControlType::price;
    bool allowNegativePrice = false;

private:
    std::optional<Decimal> value_;
};

} // namespace quantelo
