/*
 * Answers, for an instant in milliseconds, which day of the trading calendar it falls on, whether
 * that day trades and when its sessions begin and end. The instant is read as a calendar date in
 * the session's zone, and that date looks up a holiday. The holiday, or else the weekday, decides
 * the day index and whether the holiday's or the session's own markers apply. A marker's interval
 * for that index is then added to a base time. The results therefore depend on
 * calculationTimeZone, and on the device's zone while that is unset.
 */
#include "instruments/TradeSession.h"

#include "foundation/dates/DateUtils.h"

#include <limits>

namespace quantelo {

namespace {

// Instants and intervals that would overflow stay at the end of the range.
std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // The builtin reports the overflow instead of causing undefined signed overflow. A sum can
    // overflow only when both operands have the same sign, so the sign of b tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// The overloads without a time argument take the clock from here and pass it on, so one call works
// with a single instant.
std::int64_t sessionNowMilliseconds() { return millisecondsSince1970(dateNow()); }

// A holiday without periods of its own can still change the day index, but the session's periods
// and markers stay in force for it.
bool hasOwnPeriods(const TradeSession::HolidayPtr& holiday) {
    return holiday && !holiday->tradeSessionPeriods.empty();
}

} // namespace

SessionTimeZone TradeSession::calendarZone() const {
    return calculationTimeZone ? *calculationTimeZone : SessionTimeZone::deviceZone();
}

std::int64_t TradeSession::dayStart(std::int64_t date) const {
    // If the zone gives no start of day, the date itself becomes the base for the intervals.
    return calendarZone().startOfDay(date).value_or(date);
}

// The zone decides which calendar day an instant belongs to, so the same instant can be a holiday
// in one zone and not in another. Null means that no holiday is listed.
TradeSession::HolidayPtr TradeSession::holidayForDate(std::int64_t date) const {
    TradeSessionHolidayKey key;
    if (const auto calendarDate = calendarZone().calendarDate(date)) {
        key = {calendarDate->day, calendarDate->month, calendarDate->year};
    }
    const auto found = holidaysMap.find(key);
    return found == holidaysMap.end() ? nullptr : found->second;
}

// The index under which a period keeps its times for this date: 0 for Sunday to 6 for Saturday, a
// separate one for shortened days and -1 for days without trading.
int TradeSession::dayIndexForDate(std::int64_t date) const {
    const auto holiday = holidayForDate(date);
    // Own periods are tested before the day type, so a holiday that has them gets index 0 whatever
    // its type says.
    if (hasOwnPeriods(holiday)) {
        return 0;
    }
    const auto calendarDate = calendarZone().calendarDate(date);
    // Without a calendar date there is no weekday: read as Sunday, as a
    // missing weekday of the platform's calendar would be.
    const int weekdayIndex = calendarDate ? calendarDate->weekday - 1 : 0;
    if (!holiday) {
        return weekdayIndex;
    }
    switch (holiday->dayType) {
    case HolidaysDayType::shorted: return TradeSessionPeriod::kShortDayIndex;
    case HolidaysDayType::notWorking: return -1;
    case HolidaysDayType::working: return weekdayIndex;
    }
    return weekdayIndex;
}

// The reference leads into the holiday held by holidaysMap or to the session's own list, so it
// must not be kept across a change to either.
const std::vector<TradeSession::PeriodPtr>& TradeSession::periodsForDate(std::int64_t date) const {
    const auto holiday = holidayForDate(date);
    return hasOwnPeriods(holiday) ? holiday->tradeSessionPeriods : tradeSessionPeriods;
}

bool TradeSession::isTradingDay(std::int64_t date) const {
    const int index = dayIndexForDate(date);
    if (index == -1) {
        return false;
    }
    for (const auto& period : tradeSessionPeriods) {
        const auto* time = period ? period->timeForDayIndex(index) : nullptr;
        // A period whose begin equals its end has no length and does not make the day a trading
        // day.
        if (time && time->beginInterval != time->endInterval) {
            return true;
        }
    }
    return false;
}

// The member pointer names which of the holiday's markers stands in for the session's. A holiday
// with its own periods but without that marker yields null; the session's marker is not used in
// its place.
const TradeSession::PeriodPtr& TradeSession::markerForDate(std::int64_t date,
                                                           PeriodPtr TradeSessionHoliday::*holidayMarker,
                                                           const PeriodPtr& sessionMarker) const {
    const auto holiday = holidayForDate(date);
    if (hasOwnPeriods(holiday)) {
        // The holiday lives in holidaysMap, so the reference stays valid.
        return (*holiday).*holidayMarker;
    }
    return sessionMarker;
}

// Adds the marker's begin interval to the start of the day; without a marker or a time for the
// day, the start of the day is the answer.
std::int64_t TradeSession::sessionStartTime(std::int64_t date, bool startOfTradingDay,
                                            bool notLaterThanDate) const {
    std::int64_t result = dayStart(date);
    const auto& marker =
        startOfTradingDay
            ? markerForDate(date, &TradeSessionHoliday::startTradingDaySessionPeriod,
                            startTradingDaySessionPeriod)
            : markerForDate(date, &TradeSessionHoliday::startMainSessionPeriod, startMainSessionPeriod);
    if (marker) {
        if (const auto* time = marker->timeForDayIndex(dayIndexForDate(date))) {
            result = addSaturating(result, time->beginInterval);
        }
    }
    // Asked at 08:00 about a session that begins at 09:00, this gives 09:00 one day length
    // earlier. The interval is still that of the given date, not of the day before.
    if (notLaterThanDate && result > date) {
        result = addSaturating(result, -millisecondsInDay.load());
    }
    return result;
}

// Mirrors sessionStartTime with the end interval but never steps back a day, so the result may lie
// before or after the date.
std::int64_t TradeSession::sessionEndTime(std::int64_t date, bool endOfTradingDay) const {
    std::int64_t result = dayStart(date);
    const auto& marker = endOfTradingDay
                             ? markerForDate(date, &TradeSessionHoliday::endTradingDaySessionPeriod,
                                             endTradingDaySessionPeriod)
                             : markerForDate(date, &TradeSessionHoliday::endMainSessionWithoutClearingPeriod,
                                             endMainSessionWithoutClearingPeriod);
    if (marker) {
        if (const auto* time = marker->timeForDayIndex(dayIndexForDate(date))) {
            result = addSaturating(result, time->endInterval);
        }
    }
    return result;
}

// The interval is added to the date itself, not to its start of day as in sessionStartTime, so the
// caller has to pass the start of a day to get a session time. The same holds for mainSessionEnd.
std::int64_t TradeSession::mainSessionStart(std::int64_t date) const {
    const auto& marker =
        markerForDate(date, &TradeSessionHoliday::startMainSessionPeriod, startMainSessionPeriod);
    const auto* time = marker ? marker->timeForDayIndex(dayIndexForDate(date)) : nullptr;
    return time ? addSaturating(date, time->beginInterval) : date;
}

std::int64_t TradeSession::mainSessionEnd(std::int64_t date) const {
    const auto& marker = markerForDate(date, &TradeSessionHoliday::endMainSessionWithoutClearingPeriod,
                                       endMainSessionWithoutClearingPeriod);
    const auto* time = marker ? marker->timeForDayIndex(dayIndexForDate(date)) : nullptr;
    return time ? addSaturating(date, time->endInterval) : date;
}

// Takes the first period in list order, without searching for the earliest. An unset beginDayTime
// counts as 0, and an empty list or a null first entry leaves just that base.
std::int64_t TradeSession::firstPeriodBeginTime(std::int64_t now) const {
    const std::int64_t base = beginDayTime.value_or(0);
    if (tradeSessionPeriods.empty() || !tradeSessionPeriods.front()) {
        return base;
    }
    return addSaturating(base, tradeSessionPeriods.front()->periodTime(false, now).beginInterval);
}

std::int64_t TradeSession::firstPeriodBeginTime() const {
    return firstPeriodBeginTime(sessionNowMilliseconds());
}

// No zone means keep the current one, but the calculation zone is still brought up to date for the
// given instant. The new zone is stored first so that it is in place for that update.
void TradeSession::updateCurrentTimeZone(const std::optional<SessionTimeZone>& zone, std::int64_t now) {
    if (zone) {
        currentTimeZone = zone;
    }
    updateCalculationTimeZone(now);
}

void TradeSession::updateCurrentTimeZone(const std::optional<SessionTimeZone>& zone) {
    updateCurrentTimeZone(zone, sessionNowMilliseconds());
}

void TradeSession::updateCalculationTimeZone() { updateCalculationTimeZone(sessionNowMilliseconds()); }

void TradeSession::updateBeginDayTimeGMTOffset() { updateBeginDayTimeGMTOffset(sessionNowMilliseconds()); }

} // namespace quantelo
