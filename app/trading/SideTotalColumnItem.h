#pragma once

#include "tables/engine/model/TotalDecimalColumnItem.h"

namespace quantelo {

// The buy/sell column of the trading tables: its value is the side code (buy
// 0, sell 1, none -1); buy cells take the increase colour and sell cells the
// decrease colour, whatever their last change. Main thread only.
class SideTotalColumnItem : public TotalDecimalColumnItem {
public:
    using TotalDecimalColumnItem::TotalDecimalColumnItem;
    std::optional<QColor> textColorForCell(const DecimalCellItem& cell) const override;
};

} // namespace quantelo
