/*
 * Answers which history ranges fit a bar period and which one to start with, from two tables
 * filled in the constructor. One maps a period to its list of ranges, the other maps a period to a
 * single default. Lookups try the period itself first and then a key derived from its base period.
 * rangeToKeep joins the two: it looks for the selection in the list and otherwise takes the
 * default.
 */
#include "chart/core/ChartAvailablePeriods.h"

#include "history/Periods.h"

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

PeriodDesc minutes(std::int64_t count) { return {Periods::minute, count}; }
PeriodDesc days(std::int64_t count) { return {Periods::day, count}; }
PeriodDesc months(std::int64_t count) { return {Periods::month, count}; }
PeriodDesc years(std::int64_t count) { return {Periods::year, count}; }

using List = std::shared_ptr<const std::vector<PeriodDesc>>;

List list(std::vector<PeriodDesc> ranges) {
    return std::make_shared<const std::vector<PeriodDesc>>(std::move(ranges));
}

} // namespace

ChartAvailablePeriods::ChartAvailablePeriods(AllowedPeriods allowed) : allowed_(std::move(allowed)) {
    table_[Periods::tick] = list(
        {minutes(5), minutes(30), minutes(60), minutes(240), days(1), days(5), days(10), days(30), days(90)});
    table_[Periods::second] =
        list({minutes(30), minutes(60), minutes(240), days(1), days(5), days(10), days(30), days(90)});
    const List intraday = list({days(1), days(5), days(10), days(20), days(30), days(90)});
    for (const std::int64_t key : {Periods::minute, Periods::min5, Periods::min15, Periods::min30}) {
        table_[key] = intraday;
    }
    const List hours =
        list({days(10), days(15), days(20), months(1), months(2), months(3), months(6), years(1)});
    table_[Periods::hour] = hours;
    table_[Periods::hour4] = hours;
    const List daily =
        list({months(3), months(6), years(1), years(2), years(3), years(5), years(10), years(15), years(20)});
    table_[Periods::day] = daily;
    table_[Periods::week] = daily;
    table_[Periods::month] = list({years(1), years(2), years(3), years(5), years(10), years(15), years(20)});
    table_[Periods::year] = list({years(5), years(10), years(20), years(50), years(100)});

    // Negative keys are tick counts. A default need not be an offered range: minutes(10), given
    // for -2, is in none of the lists above.
    tablePeriodsDefault_ = {
        {0, minutes(5)},        {-2, minutes(10)},    {-5, minutes(25)},    {-30, minutes(100)},
        {-60, minutes(150)},    {-120, minutes(300)}, {10093, minutes(30)}, {50465, minutes(60)},
        {302790, minutes(240)}, {1, days(1)},         {2, days(5)},         {15, days(10)},
        {30, days(30)},         {60, months(1)},      {240, months(3)},     {1440, months(6)},
        {4320, years(1)},       {10080, years(3)},    {43200, years(10)},   {259200, years(15)},
        {525960, years(20)},
    };
}

std::int64_t ChartAvailablePeriods::tableKey(std::int64_t period) const {
    const Periods::AllowedBase base = Periods::allowedBasePeriod(period, &allowed_);
    // A period without an allowed base stands for itself, so the second lookup in availablePeriods
    // misses again and the answer is none.
    return base.allowed ? base.basePeriod : period;
}

std::optional<std::vector<PeriodDesc>> ChartAvailablePeriods::availablePeriods(std::int64_t period) const {
    auto found = table_.find(period);
    if (found == table_.end()) {
        found = table_.find(tableKey(period));
    }
    if (found == table_.end()) {
        return std::nullopt;
    }
    // The caller gets a copy, so changing it does not touch a list that several keys share.
    return *found->second;
}

std::optional<PeriodDesc> ChartAvailablePeriods::defaultPeriod(std::int64_t period) const {
    if (const auto own = tablePeriodsDefault_.find(period); own != tablePeriodsDefault_.end()) {
        return own->second;
    }
    const Periods::AllowedBase base = Periods::allowedBasePeriod(period, &allowed_);
    // Without a nearby key the base period itself is tried. When the base is not allowed, key
    // equals period, which has just missed in this table, so only the range list can still answer.
    const std::int64_t key =
        base.allowed ? nearestDefaultKey(period, base.basePeriod).value_or(base.basePeriod) : period;
    if (const auto stood = tablePeriodsDefault_.find(key); stood != tablePeriodsDefault_.end()) {
        return stood->second;
    }
    const std::optional<std::vector<PeriodDesc>> ranges = availablePeriods(key);
    if (!ranges || ranges->empty()) {
        return std::nullopt;
    }
    // Lists are written shortest first, so this is the shortest range; keep that order when
    // editing them.
    return ranges->front();
}

std::optional<std::int64_t> ChartAvailablePeriods::nearestDefaultKey(std::int64_t period,
                                                                     std::int64_t basePeriod) const {
    if (basePeriod == 0) {
        // The map runs in ascending order, so the first negative key above the period is the
        // nearest smaller tick count: -45 passes -120 and -60 and stops at -30, which gives
        // minutes(100). For -1 there is none.
        for (const auto& [key, range] : tablePeriodsDefault_) {
            if (period < key && key < 0) {
                return key;
            }
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> best;
    for (const auto& [key, range] : tablePeriodsDefault_) {
        if (key >= period || key <= 0) {
            continue;
        }
        const std::int64_t remainder = key % basePeriod;
        // The remainder equals the key when the key is smaller than the base. Period 25 with base
        // 10 accepts 1 and 2, rejects 15 (remainder 5) and so gives 2. Later matches replace
        // earlier ones, and ascending order makes the last one the largest.
        if (remainder == 0 || remainder == key) {
            best = key;
        }
    }
    return best;
}

std::optional<PeriodDesc>
ChartAvailablePeriods::rangeToKeep(std::int64_t period, bool periodChanged,
                                   const std::optional<PeriodDesc>& selected) const {
    if (!periodChanged && selected) {
        const std::optional<std::vector<PeriodDesc>> offered = availablePeriods(period);
        if (offered && std::find(offered->begin(), offered->end(), *selected) != offered->end()) {
            return selected;
        }
    }
    // The default is not checked against the offered list. For an unchanged -2 with minutes(10)
    // selected, the search above finds nothing and the default gives minutes(10) again.
    return defaultPeriod(period);
}

} // namespace quantelo
