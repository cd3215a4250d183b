#pragma once

#include "chart/trading/ClosingOrderToolView.h"

namespace quantelo {

// The take-profit line of an order or a position: a limit order, with no
// trailing switch. Main thread.
class TPToolView : public ClosingOrderToolView {
public:
    using ClosingOrderToolView::ClosingOrderToolView;
    ~TPToolView() override;

    OrderType orderType() const override { return OrderType::limit; }
    // "TP".
    std::optional<QString> titleText() const override;
};

} // namespace quantelo
