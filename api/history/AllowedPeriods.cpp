/*
 * Builds ordered lists of period codes, either from a bit group or from given values. Both ways go
 * through the duplicate-checking add and then append two marker codes directly. Lookups scan the
 * list from the front, which is fine for lists this short.
 */
#include "history/AllowedPeriods.h"

#include <algorithm>

namespace quantelo {

namespace {

// Same values as Periods::second and Periods::range, which Periods looks up in these lists; they
// have to stay equal.
constexpr std::int64_t kAllowedSecondMarker = 10093;
constexpr std::int64_t kAllowedRangeMarker = 2011;

} // namespace

// Only named groups pass: 3 (tick and intraday) is a valid mix of bits but gives nothing.
std::optional<AllowedPeriodsGroups> allowedPeriodsGroupsFromRaw(std::int64_t raw) {
    switch (raw) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 7:
    case 30:
    case 15:
    case 31: return static_cast<AllowedPeriodsGroups>(raw);
    default: return std::nullopt;
    }
}

AllowedPeriods::AllowedPeriods(AllowedPeriodsGroups group) {
    add(group);
    allowedPeriods_.push_back(kAllowedSecondMarker);
    allowedPeriods_.push_back(kAllowedRangeMarker);
}

AllowedPeriods::AllowedPeriods(const std::vector<std::int64_t>& periods) {
    for (const std::int64_t period : periods) {
        add(period);
    }
    // Appended without the duplicate check, so the input {5, 2011} ends as 5, 2011, 10093, 2011.
    allowedPeriods_.push_back(kAllowedSecondMarker);
    allowedPeriods_.push_back(kAllowedRangeMarker);
}

bool AllowedPeriods::add(std::int64_t period) {
    if (contains(period)) {
        return false;
    }
    allowedPeriods_.push_back(period);
    return true;
}

void AllowedPeriods::add(AllowedPeriodsGroups group) {
    for (const std::int64_t period : periods(group)) {
        add(period);
    }
}

// Tests the bits one by one, so a combined group needs no case of its own: 7 is 1 + 2 + 4 and
// gives 0, the six intraday periods and 1440.
std::vector<std::int64_t> AllowedPeriods::periods(AllowedPeriodsGroups group) {
    const auto bits = static_cast<std::int64_t>(group);
    std::vector<std::int64_t> out;
    if (bits & 1) {
        out.push_back(0);
    }
    if (bits & 2) {
        out.insert(out.end(), {1, 5, 15, 30, 60, 240});
    }
    if (bits & 4) {
        out.push_back(1440);
    }
    if (bits & 8) {
        out.insert(out.end(), {10080, 43200});
    }
    if (bits & 16) {
        out.push_back(525960);
    }
    return out;
}

bool AllowedPeriods::contains(std::int64_t period) const {
    return std::find(allowedPeriods_.begin(), allowedPeriods_.end(), period) != allowedPeriods_.end();
}

const AllowedPeriods& AllowedPeriods::shared() {
    static const AllowedPeriods list(AllowedPeriodsGroups::all);
    return list;
}

} // namespace quantelo
