#pragma once

#include "chart/trading/ClosingOrderToolView.h"
#include "foundation/numbers/Decimal.h"

#include <memory>

namespace quantelo {

class SLLToolView;
class SymbolInfo;

// The stop-loss line of an order or a position, with its trailing switch;
// the limit line of a stop-loss limit hangs on it. Main thread.
class SLToolView : public ClosingOrderToolView {
public:
    using ClosingOrderToolView::ClosingOrderToolView;
    ~SLToolView() override;

    std::shared_ptr<SLLToolView> sllToolView;

    // The own order's type; else trailing, stop-limit or stop by what the
    // parent order carries; a placeholder is a stop-limit while stop losses
    // are stop-limit orders, else a stop.
    OrderType orderType() const override;
    // "SL", or "SL Lmt" for a triggered stop-loss limit.
    std::optional<QString> titleText() const override;
    // The account may trail and the instrument offers trailing stops.
    bool isTrailingAllowed() const override;
    // Sends the parent with its stop loss switched between fixed and
    // trailing.
    void toggleTrailing() override;
    void beginMoving() override;
    bool updateHover(QPointF point) override;
    void resetHover() override;
    bool findMinMax(double& min, double& max) override;

protected:
    std::optional<double> parentProtectivePrice() const override;
    bool parentCarriesPrice() const override;
    bool isStopLoss() const override { return true; }

private:
    // The limit of a fixed stop loss at `stop`, limitOffsetTicks away on the
    // losing side of the parent's.
    std::optional<Decimal> stopLimitPrice(const SymbolInfo& symbol, const Decimal& stop) const;
};

} // namespace quantelo
