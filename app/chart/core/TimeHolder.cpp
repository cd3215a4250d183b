#include "chart/core/TimeHolder.h"

#include "chart/core/ChartCalendar.h"

namespace quantelo {

TimeHolder::TimeHolder(std::shared_ptr<const ChartCalendar> calendar, std::int64_t time)
    : calendar(std::move(calendar)), time(time) {}

QDateTime TimeHolder::date() {
    if (!dateTime_) {
        dateTime_ = QDateTime::fromMSecsSinceEpoch(time, Qt::UTC);
    }
    return *dateTime_;
}

void TimeHolder::splitDate() {
    split_ = true;
    const QDateTime moment = date();
    if (calendar == nullptr) {
        return;
    }
    const auto parts = calendar->split(static_cast<double>(moment.toMSecsSinceEpoch()));
    if (!parts) {
        return;
    }
    _year = parts->year;
    _month = parts->month;
    _day = parts->day;
    _weekOfYear = parts->weekOfYear;
}

} // namespace quantelo
