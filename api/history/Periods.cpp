/*
 * Translates period codes into names, base-and-count pairs and bases that a list permits. One
 * constant table links the eight base periods to their text keys and serves the name functions in
 * both directions as well as the list of bases. The arithmetic functions first sort a code by sign
 * and divisibility, then consult the allowed list, falling back on nearestAllowed when the base is
 * absent from it. No state is kept between calls.
 */
#include "history/Periods.h"

#include <algorithm>
#include <array>
#include <limits>

#include "foundation/locale/LanguageSwitch.h"
#include "history/AllowedPeriods.h"

namespace quantelo {

namespace {

struct PeriodTexts {
    std::int64_t basePeriod;
    const char* longKey;
    const char* shortKey;
};

// In the order tick, second, minute, hour, day, week, month, year.
constexpr std::array<PeriodTexts, 8> kPeriodTexts{{
    {Periods::tick, "aggregation.selector.controller.tick", "chart.shortPeriodName.ticks"},
    {Periods::second, "aggregation.selector.controller.second", "chart.shortPeriodName.s"},
    {Periods::minute, "aggregation.selector.controller.minute", "chart.shortPeriodName.m"},
    {Periods::hour, "aggregation.selector.controller.hour", "chart.shortPeriodName.H"},
    {Periods::day, "aggregation.selector.controller.day", "chart.shortPeriodName.D"},
    {Periods::week, "aggregation.selector.controller.week", "chart.shortPeriodName.W"},
    {Periods::month, "aggregation.selector.controller.month", "chart.shortPeriodName.M"},
    {Periods::year, "aggregation.selector.controller.year", "chart.shortPeriodName.Y"},
}};

// The result points into the constant table and stays valid; null means the code is not one of the
// eight bases.
const PeriodTexts* textsOfBasePeriod(std::int64_t basePeriod) {
    for (const PeriodTexts& texts : kPeriodTexts) {
        if (texts.basePeriod == basePeriod) {
            return &texts;
        }
    }
    return nullptr;
}

const AllowedPeriods& listOrShared(const AllowedPeriods* allowed) {
    return allowed ? *allowed : AllowedPeriods::shared();
}

// The smallest 64-bit value has no positive counterpart and negating it would overflow, so it
// becomes the largest value instead.
std::int64_t negatedPeriod(std::int64_t period) {
    return period == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                              : -period;
}

} // namespace

// Compares exact codes, so multiples such as 120 are not standard, nor are the tick, second and
// range codes.
bool Periods::isStandardPeriod(std::int64_t period) {
    switch (period) {
    case minute:
    case min5:
    case min15:
    case min30:
    case hour:
    case hour4:
    case day:
    case week:
    case month:
    case year: return true;
    default: return false;
    }
}

std::optional<std::string> Periods::periodName(std::int64_t basePeriod) {
    const PeriodTexts* texts = textsOfBasePeriod(basePeriod);
    if (!texts) {
        return std::nullopt;
    }
    return localized(texts->longKey);
}

// Compares with the texts localized() gives at the time of the call, so a name obtained under
// another language may not be found. If two texts are equal, the earlier table row wins.
std::int64_t Periods::periodFromName(std::string_view name) {
    for (const PeriodTexts& texts : kPeriodTexts) {
        if (localized(texts.longKey) == name) {
            return texts.basePeriod;
        }
    }
    return -1;
}

std::optional<std::string> Periods::shortPeriodName(std::int64_t basePeriod) {
    const PeriodTexts* texts = textsOfBasePeriod(basePeriod);
    if (!texts) {
        return std::nullopt;
    }
    return localized(texts->shortKey);
}

std::vector<std::int64_t> Periods::basePeriods(bool includeTicks) {
    std::vector<std::int64_t> out;
    for (const PeriodTexts& texts : kPeriodTexts) {
        if (includeTicks || texts.basePeriod != tick) {
            out.push_back(texts.basePeriod);
        }
    }
    return out;
}

Periods::Decomposition Periods::decompose(std::int64_t period, const AllowedPeriods* allowed) {
    const AllowedPeriods& list = listOrShared(allowed);
    Decomposition out;
    if (period < 0 || period == 0 || period == range || period % second == 0) {
        out.basePeriod = tick;
        if (period < 0) {
            out.count = negatedPeriod(period);
        } else if (period == 0 || period == range) {
            out.count = 1;
        } else {
            // Seconds are counted as five ticks each: 20186 is 2 x 10093 and gives a count of 10.
            out.count = 5 * (period / second);
        }
        out.allowed = list.contains(tick);
        // Without ticks in the list, a seconds period can still be allowed when its own code is
        // listed.
        if (!out.allowed && period % second == 0 && !list.allowedPeriods().empty()) {
            out.allowed = list.contains(period);
        }
        return out;
    }
    // Weeks and months are already whole days, so only the year test adds anything: 525960 / 1440
    // is 365.25, which the integer division below turns into 365 days.
    if (period % month == 0 || period % year == 0 || period % week == 0 || period % day == 0) {
        out.basePeriod = day;
    } else {
        out.basePeriod = minute;
    }
    out.count = period / out.basePeriod;
    // With a list of the intraday group, 1440 moves from base 1440 to 240 and its count becomes
    // 1440 / 240 = 6.
    if (!list.contains(out.basePeriod)) {
        out.basePeriod = nearestAllowed(out.basePeriod, &list);
        // A list whose nearest base is the tick counts the period as it is.
        out.count = out.basePeriod > 0 ? period / out.basePeriod : period;
    }
    // Only an empty list gives false here, since nearestAllowed otherwise returns a member.
    out.allowed = list.contains(out.basePeriod);
    return out;
}

std::int64_t Periods::nearestAllowed(std::int64_t basePeriod, const AllowedPeriods* allowed) {
    // Sorts a copy, because the list keeps its periods in the order of adding.
    std::vector<std::int64_t> sorted = listOrShared(allowed).allowedPeriods();
    if (sorted.empty()) {
        return basePeriod;
    }
    std::sort(sorted.begin(), sorted.end());
    // The smallest entry is the fallback; in ascending order the last entry not above the base
    // then wins. For {5, 15, 60}, base 30 gives 15 and base 1 gives 5.
    std::int64_t nearest = sorted.front();
    for (const std::int64_t period : sorted) {
        if (period <= basePeriod) {
            nearest = period;
        }
    }
    return nearest;
}

Periods::AllowedBase Periods::allowedBasePeriod(std::int64_t period, const AllowedPeriods* allowed) {
    const AllowedPeriods& list = listOrShared(allowed);
    AllowedBase out;
    // Negative codes must be caught first: -2011 means 2011 ticks, yet leaves no remainder when
    // divided by range.
    if (period < 0) {
        out.basePeriod = tick;
    } else if (period % range == 0) {
        out.basePeriod = range;
    } else if (period % second == 0) {
        out.basePeriod = second;
    } else {
        out.basePeriod = minute;
        // Runs from largest to smallest, so the first hit is the largest that fits: 100 gives 60.
        // Below 5 the minute set above remains.
        for (const std::int64_t standard : {year, month, week, day, hour4, hour, min30, min15, min5}) {
            if (standard <= period) {
                out.basePeriod = standard;
                break;
            }
        }
    }
    if (list.contains(out.basePeriod)) {
        out.allowed = true;
        return out;
    }
    const std::int64_t replacement = nearestAllowed(out.basePeriod, &list);
    if (replacement != 0) {
        out.basePeriod = replacement;
    }
    // For an empty list the replacement is the base itself, and the flag stays false.
    out.allowed = list.contains(replacement);
    return out;
}

} // namespace quantelo
