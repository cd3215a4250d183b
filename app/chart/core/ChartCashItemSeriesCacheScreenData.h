#pragma once

#include "chart/core/ChartCashItemSeriesCacheScreenDataDateChangeType.h"
#include "chart/core/TimeHolder.h"
#include "protocol/TradingSessionEnums.h"

#include <cstdint>
#include <optional>

namespace quantelo {

// One bar position on screen as the series lays its bars out: the bar's
// prices and volume, or a hole (an empty slot of the time axis), its session
// kind and the calendar boundary it starts. Renderers read these instead of
// the bar history.
class ChartCashItemSeriesCacheScreenData : public TimeHolder {
public:
    using TimeHolder::TimeHolder;

    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    // Signed when the series shows delta volumes.
    double volume = 0;
    bool hole = false;
    // None while the session kind is unknown.
    std::optional<bool> isMainSession;
    TradeSessionPeriodType sessionPeriodType = TradeSessionPeriodType::null;
    bool separator = false;
    ChartCashItemSeriesCacheScreenDataDateChangeType dateChangeType =
        ChartCashItemSeriesCacheScreenDataDateChangeType::none;
    // The bar's index in the series' bar list; -1 for a hole.
    std::int64_t baseIntervalIndex = 0;

    // Sets the kind and whether it belongs to the main session (inline: a
    // screen record sets it for every position it makes).
    void setSessionPeriodType(TradeSessionPeriodType type) {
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
};

} // namespace quantelo
