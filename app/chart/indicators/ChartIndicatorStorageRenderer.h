#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace quantelo {

class ChartIndicatorRenderer;

// The indicators of one pane, in display order. The main pane lists it
// twice: before its bars and after them; there it draws the indicators whose
// `onTop` matches the pass (the drawing type tag: foreground for the pass
// over the bars; without a tag, the pass under them). Other panes draw all.
class ChartIndicatorStorageRenderer : public ChartBaseRenderer {
public:
    explicit ChartIndicatorStorageRenderer(bool mainWindow = false) : isMainWindow(mainWindow) {}

    // The storage of the main price pane.
    bool isMainWindow = false;
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> indicators;
    // Stored records of classes this program does not know, written back
    // unchanged after the others.
    std::vector<nlohmann::ordered_json> unknownRecords;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
};

} // namespace quantelo
