#pragma once

#include "chart/renderers/ChartBaseRenderer.h"

namespace quantelo {

// The indicators of one pane. The main pane lists it twice: before its bars
// (indicators drawn under them) and after (those on top). This least form
// holds no indicator and draws nothing.
class ChartIndicatorStorageRenderer : public ChartBaseRenderer {
public:
    explicit ChartIndicatorStorageRenderer(bool mainWindow = false) : isMainWindow(mainWindow) {}

    // The storage of the main price pane.
    bool isMainWindow = false;
};

} // namespace quantelo
