#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo::sim {

// Moments a scenario writes relative to the day the simulator runs, so that
// what it tells of the day (a day's trades, its order events) lies in the
// day whenever it plays: "${time.day@09:00}" is nine o'clock of the run's
// day, "${time.day-1@14:30:15}" a moment of the day before, "${time.day}" the
// day's start; each in the platform's zone, as milliseconds since 1970.
//
// What the script tells has happened, never later than the run's start, and
// the run's day is the platform's day and the terminal's alike: its moments
// lie where the platform's day and the terminal's local day that hold the
// start overlap. When the latest of them would lie after the start, or the
// earliest before the terminal's day began (a terminal east of the platform
// whose date has already turned), they all move together (their order and
// distances kept) to end in the minute before the start, as long as those of
// the run's day stay within both days; when that would take them out of it,
// the day's moments share the last hour gone by of both days (in their
// order, the latest at the start) and the earlier days' keep their distance
// to the day's first. The earlier days' end, further back if need be, in the
// minute before either day began. So a daily period lists the day's moments,
// and only those, whenever the run starts and in whatever zone the terminal
// runs. The day's start
// ("${time.day}", "${time.day-1}") stays where it is.
class RunDay {
public:
    // `startMilliseconds` is the run's start and picks the day; `timeZone` is
    // the platform's zone, `terminalTimeZone` the zone the terminal lists its
    // days in (none: the platform's); `scriptedNames` are the names of this
    // form that the scenario uses (others among them are left out).
    RunDay(int64_t startMilliseconds, std::string timeZone,
           const std::vector<std::string>& scriptedNames = {},
           const std::optional<std::string>& terminalTimeZone = std::nullopt);

    // Whether the name is of this form, whatever the day it names.
    static bool isPlaceholder(std::string_view name);
    // The moment of such a name as text; none for another name.
    std::optional<std::string> placeholder(std::string_view name) const;

private:
    // The moment of a name on the day the script plays on, before the move.
    std::optional<int64_t> writtenMoment(std::string_view name) const;

    // Where a written moment of a day stands in the run.
    int64_t moved(int64_t written) const;
    // The move of the run's day's moments into [dayStart, start].
    void placeTheDay(int64_t startMilliseconds, int64_t dayStart, std::optional<int64_t> latest,
                     std::optional<int64_t> earliestOfTheDay);

    std::string timeZone_;
    // The run's day as "dd.MM.yyyy" in the zone.
    std::string day_;
    // Moments from `from` on: `to` plus their distance from `from` times
    // spanGone / spanWritten; earlier ones `back` earlier.
    struct Move {
        int64_t from = 0;
        int64_t to = 0;
        int64_t back = 0;
        int64_t spanGone = 1;
        int64_t spanWritten = 1;
    } move_;
    // The platform's day start as written: moments before it are of the
    // days before, which move `earlierBack_` further back so as to end
    // before both days begin.
    int64_t writtenDayStart_ = std::numeric_limits<int64_t>::min();
    int64_t earlierBack_ = 0;
};

} // namespace quantelo::sim
