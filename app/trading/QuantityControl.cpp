/*
 * Keeps an order quantity within limits taken from the account and the instrument's risk plan, and
 * steps it up and down. updateLimits sets minimum, maximum, step and decimals in one common
 * measure, lots or units, and then validates the text against them. increment and decrement only
 * work out a candidate; stepTo accepts it or shows the old value again. Accepted steps and
 * calculator clicks go on to the value delegate, if there is one.
 */
#include "trading/QuantityControl.h"

#include "accounts/Account.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/DecimalPlaces.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QAbstractButton>

#include <algorithm>

namespace quantelo {

QuantityControl::QuantityControl(QWidget* parent) : LeftRightButtonNumericControl(parent) { setupView(); }

void QuantityControl::setupView() {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = false;
    edit.layoutButtons();
    const QImage calculator = namedImage(QStringLiteral("calculator"));
    edit.leftActiveImage = calculator;
    edit.leftNoActiveImage = calculator;
    edit.leftImage = calculator;
    edit.leftDisabledImage =
        calculator.isNull() ? calculator : tintedImage(calculator, Colors::shared().disabledButtonText());
    edit.updateLeftButtonImage();
    setButtonToolTip(*edit.leftBtn,
                     QString::fromStdString(localized("screen.positionSizing.calculatorTooltip")));
    edit.leftButtonStyle = ButtonTextEditStyle::checked;
    edit.activeColor = Colors::shared().oeHighlightedQtyColor();
    edit.useRightButton = false;
    edit.layoutButtons();
    edit.textEditDisabled = false;
    edit.textEdit->setEnabled(true);
    edit.updateLayout();
}

void QuantityControl::updateLimits(const SymbolInfo* symbol, const Account* account,
                                   bool showQuantityInLots) {
    if (symbol != nullptr && account != nullptr && symbol->lotSize() && symbol->lotStep()) {
        const Decimal lotSize = *symbol->lotSize();
        const Decimal lotStep = *symbol->lotStep();
        // maxOrderAmount counts units, so it is turned into lots to compare with the entry's
        // maximum: 1,000,000 units at a lot size of 100,000 are 10 lots.
        const Decimal maxAmountLots = Decimal::fromSigned(account->maxOrderAmount) / lotSize;
        const RiskPlanEntries entries = symbol->riskPlanEntries(account->accountID);
        if (!entries.empty() && entries.begin()->second) {
            const IRiskPlanEntry& entry = *entries.begin()->second;
            const Decimal entryMin = entry.minimalLotBDForSymbol(*symbol);
            const Decimal entryMax = entry.maxLotBDForSymbol(*symbol);
            // An entry without a maximum (NaN) sets no limit of its own.
            const bool accountCaps =
                Decimal::zero() < maxAmountLots && (entryMax.isNaN() || maxAmountLots < entryMax);
            // The entry's limits and the lot step are in lots, and this factor brings them to the
            // measure shown. With a lot size of 100,000 and a lot step of 0.01, the step is 0.01
            // in lots and 1,000 in units.
            const Decimal units = showQuantityInLots ? Decimal::one() : lotSize;
            if (!entryMin.isNaN()) {
                setMinValue(entryMin * units);
            }
            step = lotStep * units;
            if (accountCaps) {
                // In units the account's amount is used as it is; going through lots and back
                // could bring in a rounding from the division.
                maxValue = showQuantityInLots ? maxAmountLots : Decimal::fromSigned(account->maxOrderAmount);
            } else if (!entryMax.isNaN()) {
                maxValue = entryMax * units;
            }
            // Minimum and maximum digits are set alike, so the number of decimals shown is fixed:
            // a step of 0.01 gives 2, a step of 1,000 gives 0.
            const int digits = std::clamp(Utils::decimalPlaces(step.doubleValue()), 0, 9);
            numberFormatter.minimumFractionDigits = digits;
            numberFormatter.maximumFractionDigits = digits;
        }
    }
    validateValue(true);
}

void QuantityControl::increment() {
    const Decimal candidate = value + step;
    // The comparison is strict, so landing exactly on the limit is accepted: with a maximum of 10
    // and a step of 1, 9 goes to 10, but 10 stays.
    stepTo(candidate, maxValue < candidate);
}

void QuantityControl::decrement() {
    const Decimal candidate = value - step;
    stepTo(candidate, candidate < minValue());
}

void QuantityControl::stepTo(const Decimal& candidate, bool beyondLimit) {
    if (beyondLimit) {
        setValue(value);
    } else {
        setValue(candidate);
        if (LeftRightButtonNumericControlDelegate* owner = valueDelegate()) {
            // Reports the control's own value as it stands after setValue, not the candidate.
            owner->numericControlValueChanged(*this, value);
        }
    }
    clearError();
}

void QuantityControl::leftButtonClicked() {
    if (auto* owner = valueDelegate()) {
        owner->numericControlLeftButtonToggled(leftRightButtonTextEdit->leftButtonIsChecked);
    }
}

} // namespace quantelo
