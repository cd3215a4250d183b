/*
 * Pairs the chart aggregation kinds with their case names in one table, from which the macro
 * defines the enum's protocol support.
 */
#include "theme/branding/ChartAggregationType.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<ChartAggregationType> kChartAggregationTypeCases[] = {
    {ChartAggregationType::tick, "tick"},
    {ChartAggregationType::time, "time"},
    {ChartAggregationType::renko, "renko"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(ChartAggregationType, kChartAggregationTypeCases)

} // namespace quantelo
