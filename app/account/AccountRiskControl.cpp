/*
 * Sets up a numeric input for a risk given as a percentage or an amount, and steps its value
 * within limits. configure derives maximum, step and decimals from the current kind; stepUp and
 * stepDown work out a candidate, which applyStep stores or refuses. A stored step is passed on to
 * the value delegate, while showValue alone tells nobody.
 */
#include "account/AccountRiskControl.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "foundation/numbers/NumberFormatting.h"

#include <QAbstractButton>

namespace quantelo {

namespace {

const Decimal& accountRiskCent() {
    static const Decimal cent = Decimal::fromString("0.01");
    return cent;
}

} // namespace

AccountRiskControl::AccountRiskControl(QWidget* parent) : LeftRightButtonNumericControl(parent) {
    configureButtons();
}

void AccountRiskControl::configureButtons() {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = false;
    edit.leftBtn->hide();
    edit.layoutButtons();
    edit.useRightButton = true;
    edit.rightBtn->show();
    edit.layoutButtons();
    edit.rightButtonWidth = 25;
    edit.rightButtonStyle = ButtonTextEditStyle::none;
    edit.updateLayout();
}

void AccountRiskControl::configure(const AssetAccount* assetAccount) {
    setMinValue(Decimal::zero());
    int digits = 2;
    if (accountRiskType == AccountRiskType::percentage) {
        maxValue = Decimal::fromSigned(100);
        step = accountRiskCent();
    } else if (assetAccount != nullptr) {
        maxValue = roundedDecimal(assetAccount->availableFunds);
        const AssetType* type = assetAccount->assetType.get();
        step = type != nullptr ? type->minChangeDN : accountRiskCent();
        digits = type != nullptr ? type->precision : 2;
    } else {
        maxValue = Decimal::fromSigned(9223372036854775807LL);
        step = accountRiskCent();
    }
    numberFormatter.minimumFractionDigits = digits;
    numberFormatter.maximumFractionDigits = digits;
    // Has to come last, because it checks the text against the limits and decimals set above.
    validateValue(true);
}

// The number is stored without a limit check, so callers have to test it first.
void AccountRiskControl::showValue(const Decimal& number) {
    leftRightButtonTextEdit->textEdit->setText(formattedValue(number));
    value = number;
}

void AccountRiskControl::stepUp() {
    const Decimal next = value + step;
    // The test is strict, so the limit itself can be reached: with maximum 100 and step 0.01,
    // 99.99 goes to 100, and from there 100.01 is refused.
    applyStep(next, maxValue < next);
}

void AccountRiskControl::stepDown() {
    const Decimal next = value - step;
    applyStep(next, next < minValue());
}

void AccountRiskControl::applyStep(const Decimal& next, bool beyondLimit) {
    if (beyondLimit) {
        // A refused candidate is not clamped to the limit, and the delegate hears nothing.
        leftRightButtonTextEdit->textEdit->setText(formattedValue(value));
    } else {
        showValue(next);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

} // namespace quantelo
