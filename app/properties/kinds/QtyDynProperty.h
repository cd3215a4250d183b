#pragma once

#include "foundation/numbers/Decimal.h"
#include "properties/kinds/NumericTradingRow.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyTypeOwner.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// The quantity of the order being edited, with the position-sizing
// calculator on the edit's left button. It holds no setting: base keys only,
// nothing copied in. Its editor (the trading forms' quantity control,
// installed by them) is built only with a value. While the calculator is open
// (isCheckedLeftBtn) the button shows checked and the text cannot be edited.
// Main thread only.
class QtyDynProperty : public DynProperty,
                       public PropertyTypeOwner,
                       public DynFocusProtocol,
                       public NumericTradingRow {
public:
    QtyDynProperty(std::optional<Decimal> value, const std::string& key, const std::string& descriptionKey,
                   const std::optional<std::string>& tooltipKey, std::optional<QColor> labelColor,
                   bool isCheckedLeftBtn, bool isEnabledLeftBtn, PropertyType row,
                   std::function<void()> calculatorPressedClosure = {},
                   std::function<void(const Decimal&)> closure = {},
                   std::function<void(const std::optional<std::string>&)> errorClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(QtyDynProperty)

    // Base keys only: no value is restored.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    const std::optional<Decimal>& value() const { return value_; }

    // Stored and told to closure (a value that is not a number is refused).
    void valueChanged(const Decimal& number) override;
    // The calculator button: calculatorPressedClosure, without the state.
    void leftButtonPressed(bool checked) override;
    void errorChanged(const std::optional<std::string>& text) override;

    std::function<void(const Decimal&)> closure;
    std::function<void(const std::optional<std::string>&)> errorClosure;
    // The calculator button; without it the edit has no left button.
    std::function<void()> calculatorPressedClosure;
    bool isCheckedLeftBtn = false;
    bool isEnabledLeftBtn = true;

private:
    std::optional<Decimal> value_;
};

} // namespace quantelo
