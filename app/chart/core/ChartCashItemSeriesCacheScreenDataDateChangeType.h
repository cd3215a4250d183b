#pragma once

namespace quantelo {

// The calendar boundary a bar on screen starts, finer to coarser; a month
// boundary turns `week` into `monthWeek`, a year boundary `monthWeek` into
// `yearWeek`.
enum class ChartCashItemSeriesCacheScreenDataDateChangeType {
    none,
    day,
    week,
    month,
    monthWeek,
    year,
    yearWeek
};

} // namespace quantelo
