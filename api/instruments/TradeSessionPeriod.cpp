/*
 * Looks up a period's time by day index, with the overload without an instant passing the current
 * time on, and falls back from the exact index to the first entry, then to an empty time.
 */
#include "instruments/TradeSessionPeriod.h"

#include "foundation/dates/DateUtils.h"
#include "instruments/SessionTimeZone.h"

namespace quantelo {

TradeSessionPeriodTime TradeSessionPeriod::periodTime(bool shortDay, std::int64_t nowMilliseconds) const {
    int index = kShortDayIndex;
    if (!shortDay) {
        const auto today = SessionTimeZone::deviceZone().calendarDate(nowMilliseconds);
        // calendarDate counts weekdays from 1, so Sunday's 1 becomes index 0; a date that can't be
        // computed also counts as Sunday.
        index = (today ? today->weekday : 1) - 1;
    }
    if (const auto* time = timeForDayIndex(index)) {
        return *time;
    }
    if (!sessionPeriodTimes.empty()) {
        return sessionPeriodTimes.begin()->second;
    }
    return TradeSessionPeriodTime{};
}

TradeSessionPeriodTime TradeSessionPeriod::periodTime(bool shortDay) const {
    return periodTime(shortDay, millisecondsSince1970(dateNow()));
}

const TradeSessionPeriodTime* TradeSessionPeriod::timeForDayIndex(int dayIndex) const {
    const auto found = sessionPeriodTimes.find(dayIndex);
    return found == sessionPeriodTimes.end() ? nullptr : &found->second;
}

} // namespace quantelo
