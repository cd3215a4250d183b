#pragma once

// What the indicator tests share: a chart stand-in that counts its
// refreshes, a bar series of given closes and a settings finder.
#include "support/GivenBarsCashItem.h"

#include "chart/core/ChartWindow.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorChart.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"
#include "properties/model/DynProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

class CountingIndicatorChart : public IndicatorChart {
public:
    int refreshes = 0;
    std::shared_ptr<ChartCashItemSeries> series;
    std::vector<ChartWindow*> panes;
    std::shared_ptr<const SymbolInfo> instrument;
    ChartAggregationType aggregation = ChartAggregationType::tick;

    void refreshChart() override { ++refreshes; }
    std::shared_ptr<ChartCashItemSeries> mainSeries() const override { return series; }
    int paneCount() const override { return static_cast<int>(panes.size()); }
    ChartWindow* pane(int number) const override {
        return number >= 0 && number < paneCount() ? panes[static_cast<std::size_t>(number)] : nullptr;
    }
    std::shared_ptr<const SymbolInfo> symbol() const override { return instrument; }
    ChartAggregationType aggregationType() const override { return aggregation; }
};

// One-minute bars with the given closes; high close + 3, low close, so the
// typical price is close + 1.
inline std::shared_ptr<GivenBarsCashItem> closesSeries(const std::vector<double>& closes) {
    auto item = GivenBarsCashItem::make(1);
    std::vector<std::shared_ptr<BaseInterval>> bars;
    std::int64_t left = 1'800'000'000'000;
    for (const double close : closes) {
        bars.push_back(givenBar(left, left + 60'000, close, close + 3, close, close));
        left += 60'000;
    }
    item->set(std::move(bars));
    return item;
}

// Builds the indicator's calculator on the series' queue, as the chart does.
inline void attach(BaseIndicator& indicator, const std::shared_ptr<CashItem>& item) {
    item->perform([&] { indicator.createDataSource(item); });
}

// The calculators the series feeds.
inline std::size_t calculatorsOf(const std::shared_ptr<CashItem>& item) {
    std::size_t count = 0;
    item->perform([&] { count = item->indicators().size(); });
    return count;
}

// Output `index` of the indicator's calculator.
inline std::vector<double> outputOf(const BaseIndicator& indicator, std::size_t index = 0) {
    const auto series = indicator.dataSource ? indicator.dataSource->dataSet(index) : nullptr;
    return series ? series->values() : std::vector<double>{};
}

// The first property keyed `key`, also inside groups.
inline std::shared_ptr<DynProperty> findProperty(const DynPropertyList& list, const std::string& key) {
    for (const auto& property : list) {
        if (property->key == key) {
            return property;
        }
        if (const DynPropertyList* children = property->children()) {
            if (auto found = findProperty(*children, key)) {
                return found;
            }
        }
    }
    return nullptr;
}

inline std::vector<std::string> keysOf(const DynPropertyList& list) {
    std::vector<std::string> keys;
    for (const auto& property : list) {
        keys.push_back(property->key.value_or(""));
    }
    return keys;
}

} // namespace quantelo::test
