#pragma once

#include <memory>

class QPainter;

namespace quantelo {

class ChartCashItemSeries;
class ChartWindow;
class ChartWindowContainerBase;
class DataCacheTool;
struct ChartRendererDrawingAdvancedParams;

// The on-screen view of one drawing. Null behaviour of this base: it draws
// nothing and its hooks do nothing; make() answers a base view for every
// kind until the drawing classes give their own.
class ToolView {
public:
    explicit ToolView(std::shared_ptr<DataCacheTool> tool) : dataCacheTool(std::move(tool)) {}
    virtual ~ToolView() = default;
    ToolView(const ToolView&) = delete;
    ToolView& operator=(const ToolView&) = delete;

    std::shared_ptr<DataCacheTool> dataCacheTool;
    int priority = 0;

    static std::shared_ptr<ToolView> make(const std::shared_ptr<DataCacheTool>& tool);

    virtual void draw(QPainter& /*painter*/, ChartWindow* /*window*/,
                      ChartRendererDrawingAdvancedParams* /*params*/) {}
    virtual void calculateScreenPoints(ChartWindow* /*window*/, ChartCashItemSeries* /*series*/,
                                       bool /*force*/) {}
    // After the view joined a tool renderer.
    virtual void didAddToChart(ChartWindow* /*window*/, ChartWindowContainerBase* /*container*/,
                               ChartCashItemSeries* /*series*/) {}
    virtual void updateAdditionalPoints(ChartWindow* /*window*/, ChartCashItemSeries* /*series*/) {}
};

} // namespace quantelo
