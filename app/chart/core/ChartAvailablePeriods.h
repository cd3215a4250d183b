#pragma once

#include "chart/core/PeriodDesc.h"
#include "history/AllowedPeriods.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

// The history ranges a chart offers for each bar period, and the range it
// picks by default. Fixed tables, made complete by the constructor and only
// read afterwards, so any thread may read them. A period is mapped to its
// table key through its base period (Periods::allowedBasePeriod over the
// allowed list given at construction). Range bars (positive multiples of
// 2011) get no list.
class ChartAvailablePeriods {
public:
    explicit ChartAvailablePeriods(AllowedPeriods allowed = AllowedPeriods(AllowedPeriodsGroups::all));

    // The ranges offered for the period, shortest first; none when no table
    // key serves it.
    std::optional<std::vector<PeriodDesc>> availablePeriods(std::int64_t period) const;
    // The range chosen when the period is set or the chosen range is not offered.
    std::optional<PeriodDesc> defaultPeriod(std::int64_t period) const;
    // The default table's key that stands in for a period without one: for
    // ticks (base 0) the largest tick count below the chart's; otherwise the
    // largest positive key below the period that is a multiple of the base or
    // smaller than it.
    std::optional<std::int64_t> nearestDefaultKey(std::int64_t period, std::int64_t basePeriod) const;

    // The range a model keeps when its period is set: the selected one when
    // the period did not change and the range is offered, else the default.
    std::optional<PeriodDesc> rangeToKeep(std::int64_t period, bool periodChanged,
                                          const std::optional<PeriodDesc>& selected) const;

private:
    std::int64_t tableKey(std::int64_t period) const;

    AllowedPeriods allowed_;
    // Keys that share a list share one object.
    std::map<std::int64_t, std::shared_ptr<const std::vector<PeriodDesc>>> table_;
    std::map<std::int64_t, PeriodDesc> tablePeriodsDefault_;
};

} // namespace quantelo
