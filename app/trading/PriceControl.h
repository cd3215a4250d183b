#pragma once

#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "properties/kinds/PriceControlType.h"

#include <memory>

namespace quantelo {

class SymbolInfo;

// The price input of the order forms, in its least form: a numeric edit
// without buttons whose step, lower bound and decimals follow the instrument
// and what the number means (a price, ticks or points). Main thread only.
class PriceControl : public LeftRightButtonNumericControl {
    Q_OBJECT
public:
    explicit PriceControl(QWidget* parent = nullptr);

    PriceControlType priceControlType = PriceControlType::price;
    std::shared_ptr<const SymbolInfo> symbol;

    // Ticks: step 1 and at least 1. A price or points: step and minimum the
    // instrument's tick, with its decimals. A negative number is allowed (no
    // lower bound) for ticks or points with allowNegativeTicks, and for a
    // price or points with allowNegativePrice. The typed text is checked
    // again under the new limits.
    void configure(std::shared_ptr<const SymbolInfo> instrument, bool allowNegativeTicks,
                   bool allowNegativePrice);

    // One step; a step past a limit is refused.
    void increment() override;
    void decrement() override;

private:
    void stepTo(const Decimal& next, bool beyondLimit);
};

} // namespace quantelo
