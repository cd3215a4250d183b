/*
 * Fits a numeric input with step buttons to an instrument's tick table. configure() sets the step
 * and the lower bound and has the text checked again. After that typed text goes through
 * checkText(), which picks the step before the base class does its check, and the buttons go
 * through increment() or decrement(), which work out a candidate and hand it to stepTo(). All of
 * them branch on priceControlType and symbol, so both have to be in place before a step means
 * anything.
 */
#include "trading/LeftRightButtonPriceControl.h"

#include "controls/inputs/NumericTextValidation.h"
#include "instruments/SymbolInfo.h"

#include <cstdint>
#include <limits>

namespace quantelo {

namespace {

Decimal unlimitedMinimum() { return Decimal::fromSigned(std::numeric_limits<std::int64_t>::min()); }

} // namespace

LeftRightButtonPriceControl::LeftRightButtonPriceControl(QWidget* parent)
    : LeftRightButtonNumericControl(parent) {
    setTextEditDisabled(true);
}

// True for offsets in points as well as for prices. Callers use symbol without a further null
// check once this holds.
bool LeftRightButtonPriceControl::stepsPrices() const {
    return symbol && priceControlType != PriceControlType::offset;
}

void LeftRightButtonPriceControl::configure(std::shared_ptr<const SymbolInfo> instrument,
                                            bool allowNegativeTicks, bool allowNegativePrice) {
    symbol = std::move(instrument);
    if (priceControlType == PriceControlType::offset) {
        step = Decimal::one();
        setMinValue(allowNegativeTicks ? unlimitedMinimum() : Decimal::one());
    } else if (symbol && symbol->defaultTickGroup()) {
        const Decimal tick = symbol->defaultTickGroup()->tickSizeDN();
        const bool negative = allowNegativePrice ||
                              (priceControlType == PriceControlType::offsetInPoints && allowNegativeTicks);
        // With a tick of 0.25 and no negatives allowed the minimum is 0.25, not zero.
        setMinValue(negative ? unlimitedMinimum() : tick);
        step = tick;
    }
    validateValue(false);
}

void LeftRightButtonPriceControl::setValue(const Decimal& number) {
    // NaN is kept away from the precision lookup and gets no decimals. Equal minimum and maximum
    // digits keep trailing zeros: with a precision of 2, 1.5 reads 1.50.
    const int digits = stepsPrices() && !number.isNaN() ? symbol->pricePrecision(number.doubleValue()) : 0;
    numberFormatter.minimumFractionDigits = digits;
    numberFormatter.maximumFractionDigits = digits;
    LeftRightButtonNumericControl::setValue(number);
}

void LeftRightButtonPriceControl::checkText(const QString& text) {
    if (stepsPrices()) {
        // Empty text counts as zero here, so it takes the step of the group zero lies in. When no
        // group is found the earlier step stays.
        Decimal typed = text.trimmed().isEmpty() ? Decimal::zero() : numericTextValue(text);
        if (const VariableTickGroup* group = symbol->tickGroupForDecimalPrice(typed)) {
            step = group->tickSizeDN();
        }
    }
    LeftRightButtonNumericControl::checkText(text);
}

void LeftRightButtonPriceControl::increment() {
    if (leftRightButtonTextEdit == nullptr || !leftRightButtonTextEdit->textEdit->isEnabled()) {
        return;
    }
    Decimal candidate = value;
    if (priceControlType == PriceControlType::offset) {
        candidate = value + step;
    } else if (symbol) {
        // Counting in ticks instead of adding step keeps the result on the table across a group
        // change. With ticks of 0.01 below 1 and 0.05 from 1 on, 1.00 goes up to 1.05 and down to
        // 0.99.
        candidate = symbol->decimalPriceForTicks(symbol->ticksForDecimalPrice(value) + Decimal::one());
    }
    stepTo(candidate, maxValue < candidate);
}

void LeftRightButtonPriceControl::decrement() {
    if (leftRightButtonTextEdit == nullptr || !leftRightButtonTextEdit->textEdit->isEnabled()) {
        return;
    }
    Decimal candidate = value;
    if (priceControlType == PriceControlType::offset) {
        candidate = value - step;
    } else if (symbol) {
        candidate = symbol->decimalPriceForTicks(symbol->ticksForDecimalPrice(value) - Decimal::one());
        // With minimum and default tick both 0.25, stepping down from 0.25 gives 0, which is
        // replaced by 0.25. That passes the limit test below, so the delegate is told although the
        // number is the same.
        if (candidate < minValue() && symbol->defaultTickGroup()) {
            candidate = symbol->defaultTickGroup()->tickSizeDN();
        }
    }
    stepTo(candidate, candidate < minValue());
}

void LeftRightButtonPriceControl::stepTo(const Decimal& candidate, bool beyondLimit) {
    if (beyondLimit || candidate.isNaN()) {
        // A refused step only shows the present value again; the delegate hears nothing.
        setValue(value);
    } else {
        setValue(candidate);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

} // namespace quantelo
