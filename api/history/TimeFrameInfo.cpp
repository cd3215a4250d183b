/*
 * Builds, copies, compares and describes time frames. Construction ends in the one constructor,
 * which guarantees a mode, so the other methods dereference it unchecked. The period copies funnel
 * into copyWithHistoryAndAggregation, which has TFAggregationMode::make build a new mode, while
 * two copies pass a mode object on directly. For the text, basePeriodType picks a unit from the
 * period code, periodCount divides by it and unitShortName names it.
 */
#include "history/TimeFrameInfo.h"

#include <limits>
#include <utility>

#include "foundation/locale/LanguageSwitch.h"
#include "history/Periods.h"

namespace quantelo {

namespace {

constexpr std::string_view kTimeFrameSeparator = " - ";

// Folds one value into the seed; the shifts of the old seed make the result depend on the order of
// calls.
void mixTimeFrameHash(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

// In the initializers the name aggregationMode means the parameter. It is tested before it is
// moved from, and null is replaced by a default mode with an empty key.
TimeFrameInfo::TimeFrameInfo(SymbolID symbolId, std::int64_t period, QuoteBarType historyType,
                             std::shared_ptr<const TFAggregationMode> aggregationMode,
                             std::optional<std::int64_t> spreadPlanID, bool onlyMainSession)
    : period(period), historyType(historyType), onlyMainSession(onlyMainSession), symbolId(symbolId),
      aggregationMode(aggregationMode ? std::move(aggregationMode)
                                      : std::make_shared<const TFAgregationModeDefault>()),
      spreadPlanID(spreadPlanID) {}

TimeFrameInfo TimeFrameInfo::makeWithAggregation(SymbolID symbolId, std::int64_t period,
                                                 QuoteBarType historyType, ChartDataType chartDataType,
                                                 std::string_view additionalKey,
                                                 std::optional<std::int64_t> spreadPlanID,
                                                 bool onlyMainSession) {
    return TimeFrameInfo(symbolId, period, historyType, TFAggregationMode::make(chartDataType, additionalKey),
                         spreadPlanID, onlyMainSession);
}

TimeFrameInfo TimeFrameInfo::copy() const { return copyWithPeriodAndHistoryType(period, historyType); }

TimeFrameInfo TimeFrameInfo::copyWithPeriod(std::int64_t newPeriod) const {
    return copyWithPeriodAndHistoryType(newPeriod, historyType);
}

TimeFrameInfo TimeFrameInfo::copyWithPeriodAndHistoryType(std::int64_t newPeriod,
                                                          QuoteBarType newHistoryType) const {
    return copyWithHistoryAndAggregation(newPeriod, newHistoryType, chartDataType(),
                                         aggregationMode->additionalKey());
}

TimeFrameInfo TimeFrameInfo::copyWithAggregation(std::int64_t newPeriod, ChartDataType newChartDataType,
                                                 std::string_view additionalKey) const {
    return copyWithHistoryAndAggregation(newPeriod, historyType, newChartDataType, additionalKey);
}

// Only the data type and key reach the new mode. To keep the mode object itself, use
// copyWithPeriodAndMode or copyWithHistoryTypeAndSession.
TimeFrameInfo TimeFrameInfo::copyWithHistoryAndAggregation(std::int64_t newPeriod,
                                                           QuoteBarType newHistoryType,
                                                           ChartDataType newChartDataType,
                                                           std::string_view additionalKey) const {
    return TimeFrameInfo(symbolId, newPeriod, newHistoryType,
                         TFAggregationMode::make(newChartDataType, additionalKey), spreadPlanID,
                         onlyMainSession);
}

TimeFrameInfo TimeFrameInfo::copyWithAggregationKey(ChartDataType newChartDataType,
                                                    std::string_view additionalKey) const {
    return copyWithHistoryAndAggregation(period, historyType, newChartDataType, additionalKey);
}

TimeFrameInfo TimeFrameInfo::copyWithHistoryTypeAndSession(QuoteBarType newHistoryType,
                                                           bool newOnlyMainSession) const {
    return TimeFrameInfo(symbolId, period, newHistoryType, aggregationMode, spreadPlanID, newOnlyMainSession);
}

TimeFrameInfo TimeFrameInfo::copyWithPeriodAndMode(std::int64_t newPeriod,
                                                   std::shared_ptr<const TFAggregationMode> mode) const {
    // A null mode is allowed here too: the constructor turns it into the default one.
    return TimeFrameInfo(symbolId, newPeriod, historyType, std::move(mode), spreadPlanID, onlyMainSession);
}

std::string TimeFrameInfo::description() const {
    if (chartDataType() != ChartDataType::default_) {
        return {};
    }
    // Unit and count have to come from the same period: 240 is a multiple of 60 but not of 1440,
    // so it gives hours and 240 / 60 = 4.
    const auto countAndUnit = [this] {
        const TimePeriods unit = basePeriodType();
        return std::to_string(periodCount(unit, period)) + unitShortName(unit);
    };
    // The analysis type decides the leading text and is looked at before the period, so a cluster
    // or market profile frame never reaches the tick and range cases below.
    switch (tradeAnalysisType()) {
    case TradeAnalysisType::cluster:
        return localized("chart.timeframeselector.cluster") + std::string(kTimeFrameSeparator) +
               countAndUnit();
    case TradeAnalysisType::marketProfile:
        return localized("chart.timeframeselector.marketProfile") + std::string(kTimeFrameSeparator) +
               countAndUnit();
    case TradeAnalysisType::none: break;
    }
    // Zero and negative codes are ticks: 0 reads as 1 tick and -5 as 5 ticks.
    if (period < 1) {
        const std::int64_t ticks = period == 0 ? 1 : periodCount(TimePeriods::tick, period);
        return localized("chart.timeframeselector.tick") + std::string(kTimeFrameSeparator) +
               std::to_string(ticks) + " " + localized("chart.shortPeriodName.ticks");
    }
    // basePeriodType has no range unit, so this code is caught before countAndUnit would give it a
    // time unit. The text ends at the separator, without a count.
    if (period == Periods::range) {
        return localized("chart.timeframeselector.tick") + std::string(kTimeFrameSeparator);
    }
    return localized("chart.timeframeselector.time") + std::string(kTimeFrameSeparator) + countAndUnit();
}

TimePeriods TimeFrameInfo::basePeriodType(std::int64_t period) {
    // -1 is let past this test and divides by none of the unit lengths below, so it comes out as
    // minute. The tick text in description does not depend on this, as it goes by the sign of the
    // period.
    if (period <= 0 && period != -1) {
        return TimePeriods::tick;
    }
    // Periods::decompose gives the base 0 for every positive multiple of a second.
    if (period > 0 && period % secondPeriod == 0) {
        // Seconds are tested before the minute-based units because their codes can be multiples of
        // those as well: 60 seconds is 60 * 10093 = 605580, which also divides by 60 and would
        // pass for hours.
        return TimePeriods::second;
    }
    // From here the largest unit goes first, since a longer period often divides by the shorter
    // ones too. 302400 is both 7 months of 43200 and 30 weeks of 10080, and is reported as months.
    // Twelve months, 518400, stay months, because a year is 525960 minutes, or 365.25 days.
    if (period % 525960 == 0) {
        return TimePeriods::year;
    }
    if (period % 43200 == 0) {
        return TimePeriods::month;
    }
    if (period % 10080 == 0) {
        return TimePeriods::week;
    }
    if (period % 1440 == 0) {
        return TimePeriods::day;
    }
    if (period % 60 == 0) {
        return TimePeriods::hour;
    }
    return TimePeriods::minute;
}

// The division is exact when the unit comes from basePeriodType for the same period; with another
// unit the remainder is dropped, so 90 minutes count as 1 hour.
std::int64_t TimeFrameInfo::periodCount(TimePeriods unit, std::int64_t period) {
    switch (unit) {
    case TimePeriods::tick:
        if (period == 0) {
            return 1;
        }
        // The lowest 64-bit value has no positive counterpart and negating it would overflow, so
        // the count stops at the highest value.
        if (period == std::numeric_limits<std::int64_t>::min()) {
            return std::numeric_limits<std::int64_t>::max();
        }
        return period < 0 ? -period : period;
    case TimePeriods::second: return period / secondPeriod;
    case TimePeriods::minute: return period;
    case TimePeriods::hour: return period / 60;
    case TimePeriods::day: return period / 1440;
    case TimePeriods::week: return period / 10080;
    case TimePeriods::month: return period / 43200;
    case TimePeriods::year: return period / 525960;
    }
    // Reached only by a value that is none of the enumerators; the period is then returned
    // uncounted.
    return period;
}

std::string TimeFrameInfo::unitShortName(TimePeriods unit) {
    switch (unit) {
    case TimePeriods::tick: return localized("chart.shortPeriodName.ticks");
    case TimePeriods::second: return localized("chart.shortPeriodName.s");
    case TimePeriods::minute: return localized("chart.shortPeriodName.m");
    case TimePeriods::hour: return localized("chart.shortPeriodName.H");
    case TimePeriods::day: return localized("chart.shortPeriodName.D");
    case TimePeriods::week: return localized("chart.shortPeriodName.W");
    case TimePeriods::month: return localized("chart.shortPeriodName.M");
    case TimePeriods::year: return localized("chart.shortPeriodName.Y");
    }
    return {};
}

// Mixes in the fields that equality compares and leaves chartId out. A field added to one of the
// two has to be added to the other, or equal time frames could land in different hash buckets.
std::size_t TimeFrameInfo::hashValue() const {
    std::size_t seed = 0;
    mixTimeFrameHash(seed, symbolId.hash());
    mixTimeFrameHash(seed, std::hash<std::int64_t>{}(period));
    mixTimeFrameHash(seed, std::hash<std::int64_t>{}(static_cast<std::int64_t>(historyType)));
    mixTimeFrameHash(seed, aggregationMode->hashValue());
    mixTimeFrameHash(seed, onlyMainSession ? 1 : 0);
    // Where std::hash returns the integer itself, plan 0 would look like no plan; the flipped bit
    // makes it mix in 1 instead of 0. Remaining collisions are settled by equality.
    mixTimeFrameHash(seed, spreadPlanID ? std::hash<std::int64_t>{}(*spreadPlanID) ^ 1 : 0);
    return seed;
}

bool operator==(const TimeFrameInfo& a, const TimeFrameInfo& b) {
    // The modes are compared by value, not by pointer, so a copy with a rebuilt mode can still
    // equal its source.
    return a.symbolId == b.symbolId && a.period == b.period && a.historyType == b.historyType &&
           a.onlyMainSession == b.onlyMainSession && *a.aggregationMode == *b.aggregationMode &&
           a.spreadPlanID == b.spreadPlanID;
}

} // namespace quantelo
