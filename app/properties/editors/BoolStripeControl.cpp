/*
 * Pairs a check box with a number field and reports both values together when the user changes
 * either one. A click on the box goes through boolControlDidChange, a new number through
 * stripeTextFieldValueChanged and stripeValueDidChange; both paths end in the delegate's
 * boolStripeValueDidChange, each reading the other half from the widgets.
 */
#include "properties/editors/BoolStripeControl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>
#include <limits>

namespace quantelo {

BoolStripeControl::BoolStripeControl(const QString& title, const QString& subtitle, bool state,
                                     std::optional<std::int64_t> lowerBound,
                                     std::optional<std::int64_t> upperBound, const QRect& frame) {
    setGeometry(frame);
    boolControl = new QCheckBox(title, this);
    boolControl->setObjectName("bool");
    boolControl->setChecked(state);
    if (!subtitle.isEmpty()) {
        boolControl->setToolTip(subtitle);
    }
    // The field's second argument follows the lower bound: -5 gives true, while an absent bound
    // counts as 0 and gives false.
    const std::int64_t lowest = lowerBound.value_or(0);
    stripeControl = new StripeTextField(KXColoringStyle::kxColoring, lowest < 0, QRect(0, 0, 60, 22), this);
    stripeControl->setObjectName("stripe");
    stripeControl->minValue = Decimal::fromSigned(lowest);
    stripeControl->maxValue =
        Decimal::fromSigned(upperBound.value_or(std::numeric_limits<std::int64_t>::max()));
    stripeControl->setFixedWidth(60);
    stripeControl->setIsEnabled(state);
    stripeControl->delegate = this;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boolControl, 1);
    layout->addWidget(stripeControl);

    QObject::connect(boolControl, &QCheckBox::clicked, this, [this](bool on) { boolControlDidChange(on); });
}

// The child widgets are destroyed by the QWidget base, after this class's own part is gone, so the
// field must lose its pointer to this object first.
BoolStripeControl::~BoolStripeControl() {
    if (stripeControl) {
        stripeControl->delegate = nullptr;
    }
}

void BoolStripeControl::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    if (boolControl) {
        boolControl->setEnabled(enabled);
    }
    if (stripeControl) {
        stripeControl->setIsEnabled(enabled);
    }
}

bool BoolStripeControl::state() const { return boolControl && boolControl->isChecked(); }

std::int64_t BoolStripeControl::number() const {
    // The cut is toward zero: 2.9 gives 2 and -2.9 gives -2. Without a field the number is 0.
    return stripeControl ? static_cast<std::int64_t>(std::trunc(stripeControl->value.doubleValue())) : 0;
}

void BoolStripeControl::showPair(bool state, std::int64_t number) {
    if (boolControl) {
        const QSignalBlocker blocker(boolControl);
        boolControl->setChecked(state);
    }
    if (stripeControl) {
        stripeControl->setValue(Decimal::fromSigned(number));
    }
}

// The field is switched before the report, so the delegate finds the row already in its new state.
void BoolStripeControl::boolControlDidChange(bool state) {
    if (stripeControl) {
        stripeControl->setIsEnabled(state);
    }
    if (delegate) {
        delegate->boolStripeValueDidChange(state, number());
    }
}

void BoolStripeControl::stripeTextFieldValueChanged(StripeTextField&, const Decimal& value) {
    stripeValueDidChange(value.doubleValue());
}

void BoolStripeControl::stripeValueDidChange(double value) {
    if (delegate) {
        delegate->boolStripeValueDidChange(state(), static_cast<std::int64_t>(std::trunc(value)));
    }
}

} // namespace quantelo
