#pragma once

// The schedule of a trading session: its periods with their daily intervals,
// and its holidays. Each record is created with these defaults, then filled by
// its group decoder. The kinds default to the cases with raw value 0, not null.

#include "protocol/RouteEnums.h"
#include "protocol/TradingSessionEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One interval of a period on one day; the numbers as received.
struct TradeSessionPeriodTimeGroup {
    std::int64_t dayIndex = 0;
    std::int64_t beginInterval = 0;
    std::int64_t endInterval = 0;
};

// One period of a trading-session schedule.
struct TradeSessionPeriodGroup {
    std::int32_t tradeSessionStatusID = 0;
    std::int64_t tradeSessionPeriodID = 0;
    bool isIntraday = false;
    TradeSessionDayPeriodType dayPeriodType = TradeSessionDayPeriodType::preOpen;
    TradeSessionPeriodType sessionPeriodType = TradeSessionPeriodType::auctionPreOpen;
    TradeSessionSubPeriodType subPeriodTyp = TradeSessionSubPeriodType::auctionPreCross;
    std::string name;
    std::vector<TradeSessionPeriodTimeGroup> periodTimes;
    // Only orders that reduce positions are accepted in the period.
    bool isDecreaseOnlyPositionCount = false;
    // The time zone attached to the period, by its identifier ("Europe/London").
    std::optional<std::string> currentTimeZone;
};

// One holiday; a traded holiday carries its own periods.
struct HolidaysGroup {
    std::string name;
    std::int64_t expDay = 0;
    std::int64_t expMonth = 0;
    std::int64_t expYear = 0;
    HolidaysDayType dayType = HolidaysDayType::notWorking;
    // Absent when the holiday has no periods of its own, unlike an empty list.
    std::optional<std::vector<TradeSessionPeriodGroup>> tradeSessionPeriods;
};

} // namespace quantelo
