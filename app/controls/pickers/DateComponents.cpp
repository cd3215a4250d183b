/*
 * Splits a moment into the calendar fields of a time zone, dropping fractions of a second, and
 * joins such fields back into a moment.
 */
#include "controls/pickers/DateComponents.h"

namespace quantelo {

DateComponents DateComponents::of(const QDateTime& moment, const QTimeZone& zone) {
    const QDateTime local = moment.toTimeZone(zone);
    const QDate day = local.date();
    const QTime time = local.time();
    return DateComponents{day.year(),    day.month(),   day.day(),   time.hour(),
                          time.minute(), time.second(), std::nullopt};
}

// The fields from of() give nothing here until a calendar is set. Default fields give nothing
// either, since month 0 and day 0 form no valid QDate.
std::optional<QDateTime> DateComponents::date() const {
    if (!calendar || !calendar->isValid()) {
        return std::nullopt;
    }
    const QDate day(year, month, this->day);
    const QTime time(hour, minute, second);
    if (!day.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    const QDateTime moment(day, time, *calendar);
    if (!moment.isValid()) {
        return std::nullopt;
    }
    return moment;
}

} // namespace quantelo
