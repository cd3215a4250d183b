#include "trading/PriceControl.h"

#include "instruments/SymbolInfo.h"

#include <QAbstractButton>

#include <cstdint>
#include <limits>

namespace quantelo {

PriceControl::PriceControl(QWidget* parent) : LeftRightButtonNumericControl(parent) {
    leftRightButtonTextEdit->useLeftButton = false;
    leftRightButtonTextEdit->useRightButton = false;
    leftRightButtonTextEdit->updateLayout();
}

void PriceControl::configure(std::shared_ptr<const SymbolInfo> instrument, bool allowNegativeTicks,
                             bool allowNegativePrice) {
    symbol = std::move(instrument);
    const Decimal unbounded = Decimal::fromSigned(std::numeric_limits<std::int64_t>::min());
    int digits = 0;
    if (priceControlType == PriceControlType::offset) {
        step = Decimal::one();
        setMinValue(allowNegativeTicks ? unbounded : Decimal::one());
    } else {
        const auto& group = symbol ? symbol->defaultTickGroup() : std::nullopt;
        const Decimal tick = group ? group->tickSizeDN() : Decimal::one();
        digits = group ? group->precision() : 0;
        const bool negative = allowNegativePrice ||
                              (priceControlType == PriceControlType::offsetInPoints && allowNegativeTicks);
        step = tick;
        setMinValue(negative ? unbounded : tick);
    }
    numberFormatter.minimumFractionDigits = digits;
    numberFormatter.maximumFractionDigits = digits;
    checkText(leftRightButtonTextEdit->textEdit->text());
}

void PriceControl::increment() {
    const Decimal next = value + step;
    stepTo(next, maxValue < next);
}

void PriceControl::decrement() {
    const Decimal next = value - step;
    stepTo(next, next < minValue());
}

void PriceControl::stepTo(const Decimal& next, bool beyondLimit) {
    if (!beyondLimit) {
        setValue(next);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

} // namespace quantelo
