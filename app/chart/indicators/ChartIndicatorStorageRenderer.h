#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace quantelo {

class ChartIndicatorRenderer;
class IndicatorChart;

// The indicators of one pane, in display order. The main pane lists it
// twice: before its bars and after them; there it draws the indicators whose
// `onTop` matches the pass (the drawing type tag: foreground for the pass
// over the bars; without a tag, the pass under them). Other panes draw all.
// For the pane's auto-scale it stands for all its indicators. After each
// pass it hands the chart's test snapshot its indicators' values (when the
// chart keeps one and has its bars).
class ChartIndicatorStorageRenderer : public ChartBaseRenderer {
public:
    explicit ChartIndicatorStorageRenderer(bool mainWindow = false) : isMainWindow(mainWindow) {}
    ChartIndicatorStorageRenderer(std::shared_ptr<IndicatorChart> owner, bool mainWindow)
        : isMainWindow(mainWindow), chart(std::move(owner)) {}

    // The storage of the main price pane.
    bool isMainWindow = false;
    // The chart that owns the pane.
    std::weak_ptr<IndicatorChart> chart;
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> indicators;
    // A stored record of a class this program does not know, written back
    // unchanged in its place: after the indicator `after` (none: before the
    // first).
    struct KeptRecord {
        nlohmann::ordered_json record;
        std::weak_ptr<ChartIndicatorRenderer> after;
        bool atFront = false;
    };
    std::vector<KeptRecord> unknownRecords;

    // Keeps an unknown record after the indicators read so far.
    void keepRecord(const nlohmann::ordered_json& record);
    // The pane's indicators and kept records in their stored order: each kept
    // record after the indicator it followed (at the end when that one is
    // gone). A null renderer stands for an indicator record with nothing in it.
    struct StoredEntry {
        std::shared_ptr<ChartIndicatorRenderer> renderer;
        const nlohmann::ordered_json* unknown = nullptr;
    };
    std::vector<StoredEntry> storedOrder() const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    // True until the first drawing pass; then the pane's switch.
    bool useInAutoScale() const override;
    // The range of every renderer that is not invalid; true also without
    // any (min at the greatest finite double, max at its negative).
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;

private:
    // The pane of the last drawing pass (it owns this storage).
    ChartWindow* window_ = nullptr;
};

} // namespace quantelo
