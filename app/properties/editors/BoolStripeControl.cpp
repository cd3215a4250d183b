#include "properties/editors/BoolStripeControl.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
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
    stripeControl = new QDoubleSpinBox(this);
    stripeControl->setObjectName("stripe");
    stripeControl->setDecimals(0);
    stripeControl->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    stripeControl->setRange(
        static_cast<double>(lowerBound.value_or(0)),
        static_cast<double>(upperBound.value_or(std::numeric_limits<std::int64_t>::max())));
    stripeControl->setFixedWidth(qMax(40, stripeControl->minimumSizeHint().width()));
    stripeControl->setEnabled(state);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boolControl, 1);
    layout->addWidget(stripeControl);

    QObject::connect(boolControl, &QCheckBox::clicked, this, [this](bool on) { boolControlDidChange(on); });
    QObject::connect(stripeControl, &QDoubleSpinBox::valueChanged, this,
                     [this](double value) { stripeValueDidChange(value); });
}

void BoolStripeControl::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    if (boolControl) {
        boolControl->setEnabled(enabled);
    }
    if (stripeControl) {
        stripeControl->setEnabled(enabled);
    }
}

bool BoolStripeControl::state() const { return boolControl && boolControl->isChecked(); }

std::int64_t BoolStripeControl::number() const {
    return stripeControl ? static_cast<std::int64_t>(std::trunc(stripeControl->value())) : 0;
}

void BoolStripeControl::showPair(bool state, std::int64_t number) {
    if (boolControl) {
        const QSignalBlocker blocker(boolControl);
        boolControl->setChecked(state);
    }
    if (stripeControl) {
        const QSignalBlocker blocker(stripeControl);
        stripeControl->setValue(static_cast<double>(number));
    }
}

void BoolStripeControl::boolControlDidChange(bool state) {
    if (stripeControl) {
        stripeControl->setEnabled(state);
    }
    if (delegate) {
        delegate->boolStripeValueDidChange(state, number());
    }
}

void BoolStripeControl::stripeValueDidChange(double value) {
    if (delegate) {
        delegate->boolStripeValueDidChange(state(), static_cast<std::int64_t>(std::trunc(value)));
    }
}

} // namespace quantelo
