#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace quantelo {

// A moment as calendar fields, with the calendar (its time zone) that reads
// them; what the date range popover hands its owner.
struct DateComponents {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::optional<QTimeZone> calendar;

    // The fields of the moment in the zone (no calendar attached).
    static DateComponents of(const QDateTime& moment, const QTimeZone& zone);

    // The moment the fields name in their calendar; nothing without a
    // calendar or when the fields name no moment.
    std::optional<QDateTime> date() const;

    bool operator==(const DateComponents&) const = default;
};

} // namespace quantelo
