#pragma once

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

class ChartCalendar;

// A bar time with its date and its calendar parts, split in the series'
// calendar. The parts are caches, made once and never cleared: whoever makes
// a holder splits it there (splitDate) before other threads read it; the
// lazy split of day() and month() is for a holder that stays on one thread.
class TimeHolder {
public:
    TimeHolder() = default;
    TimeHolder(std::shared_ptr<const ChartCalendar> calendar, std::int64_t time);
    virtual ~TimeHolder() = default;
    // Declared because the destructor is: without them a holder (and every
    // screen record entry) would be copied where it is moved, paying the
    // calendar's reference count each time.
    TimeHolder(const TimeHolder&) = default;
    TimeHolder(TimeHolder&&) noexcept = default;
    TimeHolder& operator=(const TimeHolder&) = default;
    TimeHolder& operator=(TimeHolder&&) noexcept = default;

    std::shared_ptr<const ChartCalendar> calendar;
    // Milliseconds since 1970-01-01 00:00 UTC.
    std::int64_t time = 0;

    // Made from `time` on first use, then kept.
    QDateTime date();
    // Stores year, month, day and week of year of the date in `calendar`
    // only when all four are known (and a calendar is set); else nothing.
    void splitDate();
    // Stores parts split earlier in the same calendar, as splitDate would;
    // `known` false stores none.
    // (Inline, as the accessors below: a screen record calls them for every
    // position it makes.)
    void storeSplit(bool known, int year, int month, int day, int weekOfYear) {
        split_ = true;
        if (!known) {
            return;
        }
        _year = year;
        _month = month;
        _day = day;
        _weekOfYear = weekOfYear;
    }
    // Split first while the holder has not been split (asking for the date
    // alone does not count).
    int day() {
        ensureSplit();
        return _day;
    }
    int month() {
        ensureSplit();
        return _month;
    }
    int year() {
        ensureSplit();
        return _year;
    }
    int weekOfYear() {
        ensureSplit();
        return _weekOfYear;
    }
    // Holds another time, its parts split already (a screen record made
    // again renews the entries of an earlier one in place): no date made,
    // the parts stored as storeSplit stores them.
    void renewSplit(std::int64_t t, int year, int month, int day, int weekOfYear) {
        time = t;
        dateTime_.reset();
        split_ = true;
        _year = year;
        _month = month;
        _day = day;
        _weekOfYear = weekOfYear;
    }

    // Whether the parts were split (or stored) already.
    bool isSplit() const { return split_; }

    int _day = 0;
    int _month = 0;
    int _year = 0;
    int _weekOfYear = 0;

private:
    void ensureSplit() {
        if (!split_) {
            splitDate();
        }
    }

    std::optional<QDateTime> dateTime_;
    bool split_ = false;
};

} // namespace quantelo
