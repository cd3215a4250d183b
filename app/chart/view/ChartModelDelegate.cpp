/*
 * A change is handled in two stages: a switch on the item's type updates the chart's flags and
 * renderers, then a chain of checks, which only a time frame change can pass, decides whether the
 * history is loaded again.
 */
#include "chart/view/ChartModelDelegate.h"

#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartMVCModelItem.h"
#include "chart/core/IAccountRenderer.h"
#include "chart/core/IInstrumentRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartAdopters.h"

namespace quantelo {

ChartModelDelegate::ChartModelDelegate(Chart& chart) : chart_(&chart) {}

void ChartModelDelegate::modelItemDidChange(const MVCModelItemBase<ModelDataType>& item) {
    // The pointer turns null once the chart is destroyed, so a late notification does nothing.
    if (!chart_) {
        return;
    }
    Chart& chart = *chart_;
    switch (item.itemType) {
    // Set ahead of the checks below, so the flag is raised even when they stop the reload.
    case ModelDataType::tfi: chart.needSetDefaultDataRange = true; break;
    case ModelDataType::style:
        // The renderer holds its own drawing type, which must be updated before the refresh.
        if (chart.mainPriceRenderer && chart.model) {
            chart.mainPriceRenderer->chartDrawingType = chart.model->chartDrawingType;
        }
        chart.refresh(true, false);
        break;
    case ModelDataType::instrument:
        // The drawings and the trading layer of every pane follow the symbol.
        if (chart.model) {
            ChartAdopters::each<IInstrumentRenderer>(
                chart.windowContainer.get(),
                [&chart](IInstrumentRenderer& renderer) { renderer.setSymbol(chart.model->symbol()); });
        }
        if (chart.tradingToolsRenderer) {
            chart.tradingToolsRenderer->rebuildTools();
        }
        chart.needSetDefaultDataRange = true;
        break;
    case ModelDataType::account:
        if (chart.model) {
            ChartAdopters::each<IAccountRenderer>(
                chart.windowContainer.get(),
                [&chart](IAccountRenderer& renderer) { renderer.setAccount(chart.model->account()); });
        }
        if (chart.tradingToolsRenderer) {
            chart.tradingToolsRenderer->rebuildTools();
        }
        break;
    default: break;
    }
    // Null for an item of another class, which still gets the switch's updates but no reload.
    const auto* chartItem = dynamic_cast<const ChartMVCModelItem*>(&item);
    if (!chart.chartController || chartItem == nullptr || !chartItem->allowRefreshChart ||
        item.itemType != ModelDataType::tfi || chart.chartController->suspendRefreshChart) {
        return;
    }
    const std::optional<TimeFrameInfo> current = chart.timeFrameInfo();
    // Both empty, or both holding equal time frames, means nothing to load. If just one is empty,
    // the first test fails and the load goes ahead, so neither is dereferenced while empty.
    if (current.has_value() == chart.refreshTimeFrameInfo.has_value() &&
        (!current || *current == *chart.refreshTimeFrameInfo)) {
        return;
    }
    chart.loadHistory(false);
}

} // namespace quantelo
