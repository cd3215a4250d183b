#pragma once

#include "chart/trading/ClosingOrderToolView.h"

#include <memory>

namespace quantelo {

class SLLToolView;

// The stop-loss line of an order or a position; the limit line of a
// stop-loss limit hangs on it. Main thread.
class SLToolView : public ClosingOrderToolView {
public:
    using ClosingOrderToolView::ClosingOrderToolView;
    ~SLToolView() override;

    std::shared_ptr<SLLToolView> sllToolView;

    // The own order's type; else trailing, stop-limit or stop by what the
    // parent order carries; a placeholder is a stop-limit while stop losses
    // are stop-limit orders, else a stop.
    OrderType orderType() const override;

protected:
    std::optional<double> parentProtectivePrice() const override;
    bool parentCarriesPrice() const override;
};

} // namespace quantelo
