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

// The stop-loss row of the order forms: a price or offset edit with a check
// button on its left that switches the stop loss on and off, and a trailing
// toggle on its right. It holds no setting: base keys only, nothing copied
// in. Its editor (installed by the trading forms) is built only with an
// instrument; it shows 1 while the row is on with no value and nothing while
// the row is off, and reports the current validation state to errorClosure
// as it is built (none while off). Main thread only.
class SLDynProperty : public DynProperty,
                      public PropertyTypeOwner,
                      public DynFocusProtocol,
                      public NumericTradingRow {
public:
    SLDynProperty(std::optional<Decimal> value, std::shared_ptr<const SymbolInfo> symbol,
                  bool slControlEnabled, bool slTrEnabled, bool showLeftButton,
                  PriceControlType priceControlType, const std::string& key,
                  const std::string& descriptionKey, const std::optional<std::string>& tooltipKey,
                  std::optional<QColor> labelColor, bool allowNegativePrice,
                  std::function<void(const Decimal&)> closure = {},
                  std::function<void(bool)> enabledControlClosure = {},
                  std::function<void(bool)> slTrOffsetClosure = {},
                  std::function<void(const std::optional<std::string>&)> errorClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(SLDynProperty)

    // Base keys only.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    const std::optional<Decimal>& value() const { return value_; }

    void valueChanged(const Decimal& number) override;
    // The trailing toggle: slTrOffsetClosure with its new state.
    void rightButtonPressed(bool checked) override;
    // The on/off check button: enabledControlClosure with its new state.
    void leftButtonPressed(bool checked) override;
    void errorChanged(const std::optional<std::string>& text) override;

    std::function<void(const std::optional<std::string>&)> errorClosure;
    std::function<void(const Decimal&)> closure;
    std::function<void(bool)> enabledControlClosure;
    std::function<void(bool)> slTrOffsetClosure;
    std::shared_ptr<const SymbolInfo> symbol;
    PriceControlType priceControlType = PriceControlType::price;
    bool slTrEnabled = false;
    bool slControlEnabled = false;
    bool allowNegativePrice = false;
    bool showLeftButton = true;

private:
    std::optional<Decimal> value_;
};

} // namespace quantelo
