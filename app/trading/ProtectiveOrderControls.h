#pragma once

#include "trading/PriceControl.h"

namespace quantelo {

// The stop-loss input of the order forms, in its least form: a price control
// with an on/off check button titled "SL" on its left and a trailing toggle
// on its right ("hook" off, "hookActive" on, "hookNotActive" while the stop
// loss is off). Main thread only.
class SLControl : public PriceControl {
    Q_OBJECT
public:
    explicit SLControl(QWidget* parent = nullptr);
};

// The take-profit input: a price control with an on/off check button titled
// "TP" on its left and no right button. Main thread only.
class TPControl : public PriceControl {
    Q_OBJECT
public:
    explicit TPControl(QWidget* parent = nullptr);
};

} // namespace quantelo
