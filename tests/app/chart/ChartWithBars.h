#pragma once

// A chart showing bars a test gives, with no session behind it.
#include "support/GivenBarsCashItem.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/view/Chart.h"
#include "foundation/dates/DateUtils.h"
#include "history/series/CashItemEnvironment.h"

#include <memory>
#include <vector>

namespace quantelo::test {

// 2027-01-15 09:00 UTC.
inline constexpr std::int64_t kChartBarsStart = 1'800'000'000'000 / 86'400'000 * 86'400'000 + 9 * 3'600'000;

// `count` one-minute bars from kChartBarsStart, rising by one a bar.
inline std::vector<std::shared_ptr<BaseInterval>> risingMinuteBars(int count, int from = 0) {
    std::vector<std::shared_ptr<BaseInterval>> bars;
    for (int i = from; i < from + count; ++i) {
        const std::int64_t left = kChartBarsStart + std::int64_t{i} * 60'000;
        bars.push_back(givenBar(left, left + 60'000, 10 + i, 11 + i, 9 + i, 10.5 + i));
    }
    return bars;
}

// Gives the chart a bar series of `count` minute bars as a load would, at
// 800 × 600.
inline std::shared_ptr<GivenBarsCashItem> showBars(Chart& chart, int count) {
    // The clock stands still half a bar after the last one: what reads it
    // (the time-to-next-bar label) shows the same whenever the test runs.
    auto environment = std::make_shared<CashItemEnvironment>();
    environment->now = [end = kChartBarsStart + std::int64_t{count} * 60'000 + 30'000] { return end; };
    auto item = GivenBarsCashItem::make(1, false, QuoteBarType::bid, std::move(environment));
    item->set(risingMinuteBars(count));
    chart.cashItem = item;
    chart.model->rangeMode = ChartHistoryRangeMode::custom;
    chart.model->historyFrom = dateFromMilliseconds(kChartBarsStart);
    chart.model->storedHistoryTo = dateFromMilliseconds(kChartBarsStart + std::int64_t{100'000} * 60'000);
    chart.rebuildMainSeries(item, false);
    if (chart.width() != 800) {
        chart.resize(800, 600);
        chart.layoutContainers();
    }
    return item;
}

} // namespace quantelo::test
