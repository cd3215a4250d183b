/*
 * Fixes the orientation of the shared position view for a buy by mapping profit to the top index
 * and stop to the bottom one.
 */
#pragma once

#include "chart/tools/library/BasePositionToolView.h"

namespace quantelo {

// The long position: the profit level on top, the stop below; a buy.
class LongPositionToolView : public BasePositionToolView {
public:
    using BasePositionToolView::BasePositionToolView;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    QColor upperZoneColor() const override;
    QColor lowerZoneColor() const override;
    MarketOperationType side() const override { return MarketOperationType::buy; }
    // A level's price and screen y must use the same index; changing one alone would separate the
    // level from its price.
    double stopPrice() const override { return modelPrice(indexBottom); }
    double profitPrice() const override { return modelPrice(indexTop); }
    double stopScreenY() const override { return screenY(indexBottom); }
    double profitScreenY() const override { return screenY(indexTop); }
};

} // namespace quantelo
