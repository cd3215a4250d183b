/*
 * Sets a bar's session kind and its main session flag together: null clears the flag, the listed
 * auction, continuous and clearing kinds make it true, and the remaining kinds make it false.
 */
#include "chart/core/ChartCashItemSeriesCacheScreenData.h"

namespace quantelo {

void ChartCashItemSeriesCacheScreenData::setSessionPeriodType(TradeSessionPeriodType type) {
    sessionPeriodType = type;
    switch (type) {
    case TradeSessionPeriodType::null: isMainSession.reset(); break;
    case TradeSessionPeriodType::openAuction:
    case TradeSessionPeriodType::mainContinuous1:
    case TradeSessionPeriodType::inBetweenClearing:
    case TradeSessionPeriodType::mainContinuous2:
    case TradeSessionPeriodType::mainCloseAuction:
    case TradeSessionPeriodType::mainClearing: isMainSession = true; break;
    default: isMainSession = false; break;
    }
}

} // namespace quantelo
