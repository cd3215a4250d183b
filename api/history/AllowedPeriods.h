#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

// Groups of standard chart periods, as bit masks; the combined groups are the
// unions of the single ones.
enum class AllowedPeriodsGroups : std::int64_t {
    none = 0,
    tick = 1,               // 0
    intraday = 2,           // 1, 5, 15, 30, 60, 240
    day = 4,                // 1440
    daily = 8,              // 10080, 43200
    year = 16,              // 525960
    allNoBiggerThanDay = 7, // tick, intraday, day
    allWithoutTicks = 30,   // intraday, day, daily, year
    allWithoutYear = 15,    // tick, intraday, day, daily
    all = 31,
};

// The group of a raw value; none for a value that names no group.
std::optional<AllowedPeriodsGroups> allowedPeriodsGroupsFromRaw(std::int64_t raw);

// The chart periods the terminal offers and accepts as base periods, in the
// order they were added, without duplicates (except the second and range
// markers the list initializers append). Periods in the encoding of Periods.
class AllowedPeriods {
public:
    AllowedPeriods() = default;
    // The periods of the group, then 10093 (one second) and 2011 (range)
    // appended as they are.
    explicit AllowedPeriods(AllowedPeriodsGroups group);
    // The given periods without repeats, then 10093 and 2011 appended as they are.
    explicit AllowedPeriods(const std::vector<std::int64_t>& periods);

    // Appends the period when absent; false (and nothing changed) when present.
    bool add(std::int64_t period);
    // Appends each absent period of the group, in the group's order.
    void add(AllowedPeriodsGroups group);
    // The periods of a group: its bits 1, 2, 4, 8, 16 in this order, each with
    // its periods in their order.
    static std::vector<std::int64_t> periods(AllowedPeriodsGroups group);

    const std::vector<std::int64_t>& allowedPeriods() const { return allowedPeriods_; }
    bool contains(std::int64_t period) const;

    // The process-wide list of the group `all`, made once on first use and
    // never changed: 0, 1, 5, 15, 30, 60, 240, 1440, 10080, 43200, 525960,
    // 10093, 2011.
    static const AllowedPeriods& shared();

private:
    std::vector<std::int64_t> allowedPeriods_;
};

} // namespace quantelo
