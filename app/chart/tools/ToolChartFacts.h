#pragma once

#include "chart/tools/PositionOrderPlan.h"
#include "foundation/locale/LibraryEnums.h"
#include "history/TimeFrameInfo.h"
#include "protocol/PositionEnums.h"
#include "theme/branding/ChartAggregationType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

struct Account;
class ChartCashItemSeries;
class SymbolInfo;

// What the drawing tools may read of the chart they are drawn on, in one
// value the tool renderer takes from its chart at each pass: the bars'
// aggregation and time frame, the instrument and account of the chart, its
// main series and the few application settings and session answers the
// position tools need. A default value is no chart: no model, no series.
struct ToolChartFacts {
    // False for the default value (no chart).
    bool hasChart = false;
    // The tool renderer's count of its paints, the last one included: a
    // view tells what it showed in the last paint by it.
    std::uint64_t paintNumber = 0;
    ChartAggregationType aggregationType = ChartAggregationType::time;
    // The model's time frame; none without a model or a time frame.
    std::optional<TimeFrameInfo> timeFrame;
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    // Held by the chart; valid during the pass it was read for.
    ChartCashItemSeries* mainSeries = nullptr;
    // Numbers are written in the user's locale.
    bool regionalFormatting = true;
    OffsetType offsetType = OffsetType::ticks;
    ProductType productType = ProductType::general;
    // The rate from the first currency to the second (1 for equal names);
    // empty: 1.
    std::function<double(const std::string& from, const std::string& to)> crossRate;
    // Opens the order entry filled with the plan; nothing is sent from here.
    std::function<void(const PositionOrderPlan& plan)> openOrderEntry;

    // Time bars of a period not counted in seconds: what the position tools
    // are drawn and started on.
    bool hasTimeBarsInMinutes() const {
        return hasChart && aggregationType == ChartAggregationType::time && timeFrame &&
               timeFrame->period % TimeFrameInfo::secondPeriod != 0;
    }
    double rate(const std::string& from, const std::string& to) const {
        return crossRate ? crossRate(from, to) : 1.0;
    }
};

} // namespace quantelo
