#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class AllowedPeriods;

// The period of a bar is one signed 64-bit code: 0 one tick per bar; -N N
// ticks per bar; N x 10093 N seconds; N x 2011 range bars; any other positive
// value that many minutes (60 an hour, 1440 a day, 10080 a week, 43200 a
// month of 30 days, 525960 a year of 365.25 days). The functions below that
// take a list of allowed periods read AllowedPeriods::shared() when given none.
class Periods {
public:
    static constexpr std::int64_t tick = 0;
    static constexpr std::int64_t minute = 1;
    static constexpr std::int64_t min5 = 5;
    static constexpr std::int64_t min15 = 15;
    static constexpr std::int64_t min30 = 30;
    static constexpr std::int64_t hour = 60;
    static constexpr std::int64_t hour4 = 240;
    static constexpr std::int64_t day = 1440;
    static constexpr std::int64_t week = 10080;
    static constexpr std::int64_t month = 43200;
    static constexpr std::int64_t year = 525960;
    static constexpr std::int64_t range = 2011;
    static constexpr std::int64_t second = 10093;
    static constexpr std::int64_t twoTicks = -2;
    static constexpr std::int64_t msInSecond = 1000;
    static constexpr std::int64_t msInHour = 3600000;
    // Bars at or before this time (ms since 1970) are dropped by the series.
    static constexpr std::int64_t minBarTime = 62167132800;

    // The localized long name of a base period (0, 10093, 1, 60, 1440, 10080,
    // 43200, 525960); none for any other period.
    static std::optional<std::string> periodName(std::int64_t basePeriod);
    // The base period of a localized long name; -1 when none matches.
    static std::int64_t periodFromName(std::string_view name);
    // The localized short unit text of a base period; none for any other.
    static std::optional<std::string> shortPeriodName(std::int64_t basePeriod);
    // 0, 10093, 1, 60, 1440, 10080, 43200, 525960 (without the leading 0
    // unless ticks are included).
    static std::vector<std::int64_t> basePeriods(bool includeTicks);
    // 1, 5, 15, 30 minutes, an hour, 4 hours, a day, a week, a month or a year.
    static bool isStandardPeriod(std::int64_t period);

    struct Decomposition {
        std::int64_t basePeriod = 0;
        std::int64_t count = 0;
        bool allowed = false;

        friend bool operator==(const Decomposition&, const Decomposition&) = default;
    };
    // A period as a count of a base period (0 ticks, 1 minutes or 1440 days),
    // with the base moved to the nearest allowed one for minutes and days.
    static Decomposition decompose(std::int64_t period, const AllowedPeriods* allowed = nullptr);
    // The largest allowed period not above the base (the smallest when all are
    // above it); the base itself for an empty list.
    static std::int64_t nearestAllowed(std::int64_t basePeriod, const AllowedPeriods* allowed = nullptr);

    struct AllowedBase {
        std::int64_t basePeriod = 0;
        bool allowed = false;

        friend bool operator==(const AllowedBase&, const AllowedBase&) = default;
    };
    // The standard period a period is built from (0 for ticks, 2011 for range
    // periods, 10093 for seconds, else the largest standard minute period not
    // above it), replaced by the nearest allowed one when not allowed.
    static AllowedBase allowedBasePeriod(std::int64_t period, const AllowedPeriods* allowed = nullptr);
};

} // namespace quantelo
