/*
 * Answers which period a row stands for and passes the user's choice on. Until periodChosen has
 * run, currentInterval works out today anew at each call, so its answer moves on after midnight;
 * afterwards it returns the stored pair.
 */
#include "properties/kinds/DatePeriodControlDynProperty.h"

#include "controls/pickers/DisplayTimeZone.h"

namespace quantelo {

DatePeriodControlDynProperty::DatePeriodControlDynProperty(
    std::optional<PeriodType> periodType, std::string key, const std::string& descriptionKey,
    std::function<void(const QDateTime&, const QDateTime&)> closure)
    : DynProperty(DynProperty::localizedInit(std::move(key), descriptionKey)), closure(std::move(closure)),
      periodType_(periodType) {
    allowResizeContentWidth = true;
    title = label();
}

std::pair<QDateTime, QDateTime> DatePeriodControlDynProperty::dailyInterval(const QDateTime& now,
                                                                            const QTimeZone& zone) {
    // The day is taken after converting to the zone: 23:30 UTC on the 5th, in a zone two hours
    // ahead, gives the whole of the 6th.
    const QDate day = now.toTimeZone(zone).date();
    const QDateTime from(day, QTime(0, 0, 0), zone);
    const QDateTime to(day, QTime(23, 59, 59), zone);
    // Each end falls back to now on its own if the zone gives no valid time for it.
    return {from.isValid() ? from : now, to.isValid() ? to : now};
}

std::pair<QDateTime, QDateTime> DatePeriodControlDynProperty::currentInterval() const {
    if (chosen_) {
        return *chosen_;
    }
    // The range and the calendar start on today as well.
    return dailyInterval(QDateTime::currentDateTime(), displayTimeZone());
}

void DatePeriodControlDynProperty::periodChosen(PeriodType type, const QDateTime& from, const QDateTime& to) {
    periodType_ = type;
    // Stored before the callback runs, so a callback that asks currentInterval gets the new
    // period.
    chosen_ = std::make_pair(from, to);
    if (closure) {
        closure(from, to);
    }
}

} // namespace quantelo
