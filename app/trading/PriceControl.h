#pragma once

#include "trading/LeftRightButtonPriceControl.h"

namespace quantelo {

// The price input of the order forms (limit and stop prices): a price control
// without side buttons whose edit is enabled from the start. Main thread only.
class PriceControl : public LeftRightButtonPriceControl {
    Q_OBJECT
public:
    explicit PriceControl(QWidget* parent = nullptr);

private:
    void setupView();
};

} // namespace quantelo
