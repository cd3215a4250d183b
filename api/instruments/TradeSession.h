#pragma once

#include "instruments/SessionTimeZone.h"
#include "instruments/TradeSessionHoliday.h"
#include "instruments/TradeSessionPeriod.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

// When an instrument trades: the weekly schedule of periods, the holidays, the
// zones the schedule is read in and the period the server reports as current.
//
// Calendar days are counted in `calculationTimeZone` (the device's zone while
// there is none), in which an ordinary calendar day is the trading day even
// when the session's day starts before or after midnight of its own zone.
// Instants are milliseconds since 1970-01-01 UTC; times inside a day are
// milliseconds from the start of the calendar day. The queries only read.
//
// The trading-session store fills a session and publishes it whole; readers on
// other threads get it as a shared_ptr<const TradeSession>.
struct TradeSession {
    using PeriodPtr = std::shared_ptr<const TradeSessionPeriod>;
    using HolidayPtr = std::shared_ptr<const TradeSessionHoliday>;

    std::optional<std::int64_t> tradeSessionID;
    bool isIntraday = false;
    std::optional<SessionTimeZone> currentTimeZone;
    std::optional<SessionTimeZone> calculationTimeZone;
    std::optional<std::string> name;
    // The begin of the current trading day, milliseconds since 1970.
    std::optional<std::int64_t> beginDayTime;
    std::vector<HolidayPtr> holidays;
    std::unordered_map<TradeSessionHolidayKey, HolidayPtr> holidaysMap;
    std::vector<PeriodPtr> tradeSessionPeriods;
    PeriodPtr startTradingDaySessionPeriod;
    PeriodPtr endTradingDaySessionPeriod;
    PeriodPtr startMainSessionPeriod;
    PeriodPtr endMainSessionWithoutClearingPeriod;
    std::int64_t currentTradeSessionPeriodID = -1;
    PeriodPtr currentTradeSessionPeriod;
    HolidayPtr currentHoliday;
    HolidayPtr nextHoliday;
    bool isBlockTrading = false;
    int startOfWeek = 2;
    // The shift of the trading day against the calendar day, in milliseconds.
    std::int64_t dayStartOffset = 0;
    std::int64_t beginDayTimeGMTOffset = 0;

    // --- Schedule queries; `date` is an instant in milliseconds ---

    // The holiday on the calendar date of `date`, or nullptr.
    HolidayPtr holidayForDate(std::int64_t date) const;
    // The day index whose period times apply on `date`: 0 on a holiday with
    // periods of its own, 7 on a shorted holiday, -1 on a closed holiday,
    // else the weekday (0 Sunday … 6 Saturday).
    int dayIndexForDate(std::int64_t date) const;
    // The holiday's own periods when it has any, else the regular ones.
    const std::vector<PeriodPtr>& periodsForDate(std::int64_t date) const;
    // Some regular period has a non-empty time for the day's index.
    bool isTradingDay(std::int64_t date) const;
    // The calendar day's start plus the begin of the start-of-trading-day
    // (or start-of-main-session) period; with notLaterThanDate, a start later
    // than `date` moves one day (86,400,000 ms) back.
    std::int64_t sessionStartTime(std::int64_t date, bool startOfTradingDay, bool notLaterThanDate) const;
    // The calendar day's start plus the end of the end-of-trading-day (or
    // end-of-main-session) period.
    std::int64_t sessionEndTime(std::int64_t date, bool endOfTradingDay) const;
    // `date` itself plus the begin (end) of the main session's first (last)
    // period; `date` unchanged without one. Callers pass a day start.
    std::int64_t mainSessionStart(std::int64_t date) const;
    std::int64_t mainSessionEnd(std::int64_t date) const;
    // beginDayTime (0 when none) plus the begin of the first regular period
    // on the weekday of `now` in the device's zone.
    std::int64_t firstPeriodBeginTime(std::int64_t now) const;
    std::int64_t firstPeriodBeginTime() const;

    // --- Zones ---

    // Keeps the held zone when `zone` is none, then recomputes the
    // calculation zone.
    void updateCurrentTimeZone(const std::optional<SessionTimeZone>& zone, std::int64_t now);
    void updateCurrentTimeZone(const std::optional<SessionTimeZone>& zone);
    // Recomputes calculationTimeZone from currentTimeZone and dayStartOffset;
    // run it after either changes.
    void updateCalculationTimeZone(std::int64_t now);
    void updateCalculationTimeZone();
    // Recomputes beginDayTimeGMTOffset from beginDayTime and the calculation zone.
    void updateBeginDayTimeGMTOffset(std::int64_t now);
    void updateBeginDayTimeGMTOffset();

    // A system zone whose offset at `now` is the zone's offset less
    // shiftSeconds, with the zone's daylight-saving state at the reference
    // date and the nearest next transition after it; an equal transition wins
    // at once. None when no zone has that offset. The answer is kept per zone,
    // shift and UTC day of `now`.
    static std::optional<SessionTimeZone> matchingTimeZone(const SessionTimeZone& zone,
                                                           std::int64_t shiftSeconds, std::int64_t now);
    // The fixed instant the zone search compares daylight saving at:
    // 2022-06-27 09:50:16.084 UTC.
    static constexpr std::int64_t kZoneReferenceDate = 1'656'323'416'084;

private:
    SessionTimeZone calendarZone() const;
    // The marker of the holiday of `date` when it has periods of its own, else
    // the session's.
    const PeriodPtr& markerForDate(std::int64_t date, PeriodPtr TradeSessionHoliday::*holidayMarker,
                                   const PeriodPtr& sessionMarker) const;
    std::int64_t dayStart(std::int64_t date) const;
};

} // namespace quantelo
