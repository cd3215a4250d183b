#pragma once

#include "chart/trading/ClosingOrderToolView.h"

namespace quantelo {

// The take-profit line of an order or a position: a limit order. Main
// thread.
class TPToolView : public ClosingOrderToolView {
public:
    using ClosingOrderToolView::ClosingOrderToolView;
    ~TPToolView() override;

    OrderType orderType() const override { return OrderType::limit; }
};

} // namespace quantelo
