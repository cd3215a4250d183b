#pragma once

#include "theme/branding/ChartAggregationType.h"

#include <memory>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;
class SymbolInfo;
struct VisibleIndicator;

// What an indicator, its elements and its renderer ask of the chart that
// shows them. The chart hands out one shared object and the indicators keep
// it weakly, so a chart that is gone is simply not asked; each answer is
// neutral once the chart itself has gone (nothing refreshed, no series, no
// pane). Main thread only.
class IndicatorChart {
public:
    virtual ~IndicatorChart() = default;

    // Redraws the chart soon (its refresh without forcing the price scale or
    // the tools layer).
    virtual void refreshChart() = 0;
    // The chart's main bar series; none before history has loaded.
    virtual std::shared_ptr<ChartCashItemSeries> mainSeries() const = 0;
    // The panes of the chart's window container; 0 without one.
    virtual int paneCount() const = 0;
    // The pane at `number` of the container; null outside them.
    virtual ChartWindow* pane(int number) const = 0;
    // The instrument of the chart's model; none without one.
    virtual std::shared_ptr<const SymbolInfo> symbol() const = 0;
    // How the chart aggregates its bars; tick without one.
    virtual ChartAggregationType aggregationType() const { return ChartAggregationType::tick; }
    // Whether prices follow the user's regional number format.
    virtual bool regionalFormatting() const { return true; }
    // Whether the chart keeps a test snapshot of what it shows (test mode
    // only); without one the indicators do no snapshot work.
    virtual bool keepsSnapshot() const { return false; }
    // Replaces the snapshot's indicators with those a pane just drew.
    virtual void setVisibleIndicators(std::vector<VisibleIndicator> /*indicators*/) {}
};

} // namespace quantelo
