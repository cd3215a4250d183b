#pragma once

#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "properties/kinds/PriceControlType.h"

#include <memory>

namespace quantelo {

class SymbolInfo;

// The common base of the price inputs of the order forms. Its number is a
// price, an offset in ticks or an offset in points (priceControlType, set
// before configure()). Prices step over the instrument's tick table, one tick
// at a time, so a step changes size where the tick groups change; the typed
// price is checked against the tick of the group it lies in. A new control is
// disabled (its edit off); the subclasses switch it on. Main thread only.
class LeftRightButtonPriceControl : public LeftRightButtonNumericControl {
    Q_OBJECT
public:
    explicit LeftRightButtonPriceControl(QWidget* parent = nullptr);

    std::shared_ptr<const SymbolInfo> symbol;
    PriceControlType priceControlType = PriceControlType::price;

    // Ticks: step 1 and at least 1 (no lower bound with allowNegativeTicks).
    // A price or points: step and minimum the tick of the instrument's default
    // group (no lower bound with allowNegativePrice, or for points with
    // allowNegativeTicks); without a default group both stay. The typed text
    // is then checked again.
    void configure(std::shared_ptr<const SymbolInfo> instrument, bool allowNegativeTicks,
                   bool allowNegativePrice);

    // With the decimals of the value's tick group (none for ticks or without
    // an instrument).
    void setValue(const Decimal& value) override;
    // The step is the tick of the group the typed price lies in.
    void checkText(const QString& text) override;
    // One tick (or one step of ticks) up or down while the edit is enabled;
    // never past a limit: the value is shown again unchanged. A price stepped
    // below its minimum stays at the default tick.
    void increment() override;
    void decrement() override;

private:
    bool stepsPrices() const;
    void stepTo(const Decimal& candidate, bool beyondLimit);
};

} // namespace quantelo
