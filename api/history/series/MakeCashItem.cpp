/*
 * Picks the class of a bar series from its time frame and returns what that class's own factory
 * builds.
 */
#include "history/series/MakeCashItem.h"

#include "history/series/RenkoCashItem.h"

#include <utility>

namespace quantelo {

std::shared_ptr<CashItem> makeCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                       bool showExtendedSession,
                                       std::shared_ptr<const CashItemEnvironment> environment) {
    // Both conditions must hold: a Renko chart type without an aggregation mode gets the plain
    // series.
    if (timeFrameInfo.aggregationMode && timeFrameInfo.chartDataType() == ChartDataType::renko)
        return RenkoCashItem::make(timeFrameInfo, symbolID, showExtendedSession, std::move(environment));
    return CashItem::make(timeFrameInfo, symbolID, showExtendedSession, std::move(environment));
}

} // namespace quantelo
