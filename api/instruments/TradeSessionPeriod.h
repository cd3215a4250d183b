#pragma once

#include "protocol/TradingSessionEnums.h"

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {

// The times of a session period on one day: milliseconds from the start of the
// calendar day. Day indexes: 0 Sunday … 6 Saturday, 7 the shortened day of a
// shorted holiday.
struct TradeSessionPeriodTime {
    int dayIndex = -1;
    std::int64_t beginInterval = -1;
    std::int64_t endInterval = -1;
};

// One period of a trading-session schedule (pre-open, main, post-close, their
// auctions and clearings) with its times per day and its trading status.
struct TradeSessionPeriod {
    // The day index of a shorted holiday's own times.
    static constexpr int kShortDayIndex = 7;

    std::string name;
    TradeSessionDayPeriodType sessionDayPeriod = TradeSessionDayPeriodType::preOpen;
    TradeSessionPeriodType sessionPeriodType = TradeSessionPeriodType::null;
    TradeSessionSubPeriodType subPeriodType = TradeSessionSubPeriodType::settlementClearing;
    std::map<int, TradeSessionPeriodTime> sessionPeriodTimes;
    // The key of the period's TradeSessionStatus.
    std::int32_t tradeSessionStatusID = -1;
    std::int64_t id = -1;
    bool intraday = false;
    bool decreasePositionCountOnly = false;

    // The time of day index 7 when shortDay, else of today's weekday in the
    // device's zone at `nowMilliseconds`. A missing index answers another time
    // of the period (the lowest index); a period without times answers a time
    // whose three fields are -1.
    TradeSessionPeriodTime periodTime(bool shortDay, std::int64_t nowMilliseconds) const;
    // The same at the current time.
    TradeSessionPeriodTime periodTime(bool shortDay) const;
    // The time for a day index; none when the period has none for it.
    const TradeSessionPeriodTime* timeForDayIndex(int dayIndex) const;
};

} // namespace quantelo
