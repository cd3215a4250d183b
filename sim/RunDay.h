#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo::sim {

// Moments a scenario writes relative to the day the simulator runs, so that
// what it tells of the day (a day's trades, its order events) lies in the
// day whenever it plays: "${time.day@09:00}" is nine o'clock of the run's
// day, "${time.day-1@14:30:15}" a moment of the day before, "${time.day}" the
// day's start; each in the platform's zone, as milliseconds since 1970.
class RunDay {
public:
    // `startMilliseconds` picks the day; `timeZone` is the platform's zone.
    RunDay(int64_t startMilliseconds, std::string timeZone);

    // Whether the name is of this form, whatever the day it names.
    static bool isPlaceholder(std::string_view name);
    // The moment of such a name as text; none for another name.
    std::optional<std::string> placeholder(std::string_view name) const;

private:
    std::string timeZone_;
    // The run's day as "dd.MM.yyyy" in the zone.
    std::string day_;
};

} // namespace quantelo::sim
