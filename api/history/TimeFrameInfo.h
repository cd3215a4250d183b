#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "history/ChartDataType.h"
#include "history/TFAggregationMode.h"
#include "history/periods/TimePeriods.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"

namespace quantelo {

// A chart time frame: the identity of a bar series. The instrument on its
// route, the period of one bar (codes of Periods: 0 or below for ticks, -n is
// n ticks, multiples of 10093 for seconds, multiples of 2011 range bars,
// otherwise minutes: 60 an hour, 1440 a day, 10080 a week, 43200 a month,
// 525960 a year), the price kind, whether only the main session counts, how
// bars are aggregated and the spread plan whose prices the series shows.
//
// A plain value. `chartId` is its owner's own tag: no copy operation below
// carries it and equality and hashing ignore it.
class TimeFrameInfo {
public:
    static constexpr std::int64_t secondPeriod = 10093;

    std::int64_t period = 0;
    QuoteBarType historyType = QuoteBarType::null;
    bool onlyMainSession = false;
    SymbolID symbolId;
    std::int64_t chartId = 0;
    // Never null: a null mode given to the initializer is a plain time mode.
    std::shared_ptr<const TFAggregationMode> aggregationMode;
    std::optional<std::int64_t> spreadPlanID;

    TimeFrameInfo(SymbolID symbolId, std::int64_t period, QuoteBarType historyType,
                  std::shared_ptr<const TFAggregationMode> aggregationMode,
                  std::optional<std::int64_t> spreadPlanID = std::nullopt, bool onlyMainSession = false);
    // The mode made by TFAggregationMode::make from the data type and key.
    static TimeFrameInfo makeWithAggregation(SymbolID symbolId, std::int64_t period, QuoteBarType historyType,
                                             ChartDataType chartDataType, std::string_view additionalKey,
                                             std::optional<std::int64_t> spreadPlanID = std::nullopt,
                                             bool onlyMainSession = false);

    ChartDataType chartDataType() const { return aggregationMode->chartDataType(); }
    TradeAnalysisType tradeAnalysisType() const { return aggregationMode->tradeAnalysisType(); }

    // The copies keep the instrument and the spread plan, take what is given,
    // keep the rest and leave chartId at 0. Those that take no mode rebuild
    // it from the data type and key, so they never share the mode object.
    TimeFrameInfo copy() const;
    TimeFrameInfo copyWithPeriod(std::int64_t period) const;
    TimeFrameInfo copyWithPeriodAndHistoryType(std::int64_t period, QuoteBarType historyType) const;
    TimeFrameInfo copyWithAggregation(std::int64_t period, ChartDataType chartDataType,
                                      std::string_view additionalKey) const;
    TimeFrameInfo copyWithHistoryAndAggregation(std::int64_t period, QuoteBarType historyType,
                                                ChartDataType chartDataType,
                                                std::string_view additionalKey) const;
    TimeFrameInfo copyWithAggregationKey(ChartDataType chartDataType, std::string_view additionalKey) const;
    // Shares this time frame's mode.
    TimeFrameInfo copyWithHistoryTypeAndSession(QuoteBarType historyType, bool onlyMainSession) const;
    TimeFrameInfo copyWithPeriodAndMode(std::int64_t period,
                                        std::shared_ptr<const TFAggregationMode> aggregationMode) const;

    // The text of the time-frame selector: "Time - 5m", "Tick - 1 ticks" (the
    // localized texts); empty for a data type other than `default`.
    std::string description() const;

    TimePeriods basePeriodType() const { return basePeriodType(period); }
    // The unit a period is counted in.
    static TimePeriods basePeriodType(std::int64_t period);
    // How many units of `unit` the period holds (truncated toward zero).
    static std::int64_t periodCount(TimePeriods unit, std::int64_t period);
    // The localized short text of a unit.
    static std::string unitShortName(TimePeriods unit);

    std::size_t hashValue() const;
    friend bool operator==(const TimeFrameInfo& a, const TimeFrameInfo& b);
};

} // namespace quantelo

template <>
struct std::hash<quantelo::TimeFrameInfo> {
    std::size_t operator()(const quantelo::TimeFrameInfo& info) const noexcept { return info.hashValue(); }
};
