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

    // Sets the kind and whether it belongs to the main session.
    void setSessionPeriodType(TradeSessionPeriodType type);
    // Becomes an entry made afresh for another time, keeping its calendar
    // (a record made again renews the entries of an earlier one in place).
    void renew(std::int64_t t) {
        renewTime(t);
        open = 0;
        high = 0;
        low = 0;
        close = 0;
        volume = 0;
        hole = false;
        isMainSession.reset();
        sessionPeriodType = TradeSessionPeriodType::null;
        separator = false;
        dateChangeType = ChartCashItemSeriesCacheScreenDataDateChangeType::none;
        baseIntervalIndex = 0;
    }
};

} // namespace quantelo
