/*
 * Turns the shared position view into a short one by saying which edge is the stop and which the
 * profit.
 */
#pragma once

#include "chart/tools/library/BasePositionToolView.h"

namespace quantelo {

// The short position: the stop level on top, the profit below; a sell.
class ShortPositionToolView : public BasePositionToolView {
public:
    using BasePositionToolView::BasePositionToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    QColor upperZoneColor() const override;
    QColor lowerZoneColor() const override;
    MarketOperationType side() const override { return MarketOperationType::sell; }
    // These four must agree with the zone colours: the top is the stop both as a price and on
    // screen, the bottom the profit.
    double stopPrice() const override { return modelPrice(indexTop); }
    double profitPrice() const override { return modelPrice(indexBottom); }
    double stopScreenY() const override { return screenY(indexTop); }
    double profitScreenY() const override { return screenY(indexBottom); }
};

} // namespace quantelo
