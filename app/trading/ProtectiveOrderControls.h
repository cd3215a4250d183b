#pragma once

#include "trading/LeftRightButtonPriceControl.h"

namespace quantelo {

// The stop-loss input of the order forms: a price control with an on/off
// check button titled with the stop loss's short name on its left, and the
// trailing toggle on its right ("hook" off, "hookActive" on, "hookNotActive"
// while the stop loss is off). It starts off; checking the left button
// switches the edit on. Main thread only.
class SLControl : public LeftRightButtonPriceControl {
    Q_OBJECT
public:
    explicit SLControl(QWidget* parent = nullptr);

private:
    void setupView();
};

// The take-profit input: a price control with an on/off check button titled
// with the take profit's short name on its left and no right button; it
// starts off. Main thread only.
class TPControl : public LeftRightButtonPriceControl {
    Q_OBJECT
public:
    explicit TPControl(QWidget* parent = nullptr);

private:
    void setupView();
};

} // namespace quantelo
