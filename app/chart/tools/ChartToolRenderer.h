#pragma once

#include "chart/core/IInstrumentRenderer.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/ToolChartFacts.h"
#include "chart/tools/ToolView.h"
#include "chart/tools/ToolViewEncoder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ChartCashItemSeries;
class ChartCashItemSeriesSettings;
class ChartNewToolRenderer;
class ChartWindow;
class DataCacheTool;
class IChartActionProcessor;
class IScreenPointsConverter;
class SymbolInfo;
class ToolView;

// Draws and edits the drawings of one pane: draws the views of its symbol in
// list order (the last on top), hovers, selects (several with Control) and
// moves the topmost one under the mouse among those it shows, offers the
// hovered drawing's menu (settings, delete) and gives the drawings' prices to
// the pane's auto-scale. Drawings handed to it before it knows its symbol
// wait, in order, and join when the symbol is set. Main thread only.
class ChartToolRenderer : public ChartBaseRenderer, public IInstrumentRenderer {
public:
    // What the renderer reads of its chart; each part may be empty (then
    // that part of the chart is missing).
    struct ChartLink {
        std::function<bool()> alive;
        std::function<ChartCashItemSeries*()> mainSeries;
        std::function<bool()> ctrlPressed;
        std::function<void(bool)> setToolDragged;
        std::function<std::int64_t()> chartId;
        std::function<IChartActionProcessor*()> processor;
        // The drawing toolbar's cursor for a point.
        std::function<std::optional<QCursor>(ChartMouseEvent&)> toolBarCursor;
        // What the tools may read of the chart, taken once at each pass
        // (drawing, hover, press, drag); empty: no chart.
        std::function<ToolChartFacts()> facts;
        // Whether numbers in the drawings' labels skip the user's regional
        // format (the application setting); empty: they follow it.
        std::function<bool()> disableRegionalFormattingNumbers;
    };

    // A stored record this program cannot read, kept in its place: after the
    // drawing `after` (none: before the first).
    struct KeptRecord {
        nlohmann::ordered_json record;
        std::weak_ptr<DataCacheTool> after;
        bool atFront = false;
    };

    ChartToolRenderer();
    ~ChartToolRenderer() override;
    ChartToolRenderer(const ChartToolRenderer&) = delete;
    ChartToolRenderer& operator=(const ChartToolRenderer&) = delete;

    std::vector<std::shared_ptr<ToolView>> tools;
    std::vector<std::shared_ptr<ToolView>> movingTools;
    // Waiting for the first symbol.
    std::vector<std::shared_ptr<DataCacheTool>> pendingTools;
    std::vector<KeptRecord> unknownRecords;
    std::shared_ptr<const SymbolInfo> symbol;
    ChartLink chart;
    bool useAntialiasingForDrawing = true;
    bool supportDataConverter = true;
    std::weak_ptr<ChartNewToolRenderer> newToolRenderer;
    std::shared_ptr<IScreenPointsConverter> screenPointsConverter;
    std::weak_ptr<ChartWindow> instanceWindow;
    std::shared_ptr<ToolView> hoverTool;
    // What a joining view is told it joined (the chart's container and main
    // series); empty until the chart sets it.
    std::function<void(ToolView&, bool isNew)> didAdd;

    // A new drawing: joins the pane (selected when asked) or, without a
    // symbol, waits like a restored one.
    void addTool(const std::shared_ptr<DataCacheTool>& tool, bool selected);
    // Adds each drawing's view in order, or keeps the drawings waiting while
    // there is no symbol.
    void addTools(const std::vector<std::shared_ptr<DataCacheTool>>& drawings);
    // Keeps an unreadable record after the drawings added so far.
    void keepRecord(const nlohmann::ordered_json& record);
    // Takes the symbol, clears the hover, and lets waiting drawings join.
    void setSymbol(std::shared_ptr<const SymbolInfo> value) override;
    // The drawings of the pane's record: the views' drawings, then the
    // waiting ones.
    std::vector<std::shared_ptr<DataCacheTool>> storedTools() const;
    // The pane's records in order: drawings with the kept records in their
    // places (a kept record whose drawing was deleted goes last). A drawing
    // is written when its record is.
    std::vector<ToolViewEncoder> storedRecords() const;
    // Removes a view; clears the hover and any move of it.
    bool removeView(const std::shared_ptr<ToolView>& view);

    // Whether the renderer shows the drawing (its instrument filter). Asked
    // for every drawing at each pointer move.
    bool shows(const ToolView& view) const {
        return view.dataCacheTool && view.dataCacheTool->belongsTo(symbol.get());
    }

    // The facts of the last pass; the views read the same object.
    const ToolChartFacts& chartFacts() const { return *facts_; }
    // Takes the chart's facts anew (the chart's answer, or no chart).
    void refreshFacts();

    void drawTools(QPainter& painter, ChartWindow* window, ChartRendererDrawingAdvancedParams* params);
    void selectToolAt(const QPointF& point, const QRectF& rect);
    void dragTools(const QPointF& point, ChartMouseEvent& event);
    bool updateHover(const QPointF& point, ChartMouseEvent& event);
    static bool isEventInWindow(const ChartMouseEvent& event, const ChartWindow* window,
                                const QPointF& point);

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool findMinMax(double& min, double& max, std::map<double, double>& topRoom,
                    std::map<double, double>& bottomRoom, ChartWindow* window) override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    bool processDoubleClick(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;

private:
    // Shared with the views (held weakly there): one value per renderer,
    // renewed at each pass.
    std::shared_ptr<ToolChartFacts> facts_ = std::make_shared<ToolChartFacts>();

    // What the hover keeps of the drawings between passes (see the source);
    // renewed once the list, the instrument, the chart's facts, the pane or
    // any view's screen points change, and at every drawing pass.
    struct HoverCache;
    std::unique_ptr<HoverCache> hover_;
    // The kept entries, renewed first when stale.
    const HoverCache& hoverCache(const ChartWindow& window, const QRectF& rect, const ToolChartFacts* facts);
    void forgetHover();

    bool chartAlive() const { return !chart.alive || chart.alive(); }
    ChartCashItemSeries* mainSeries() const { return chart.mainSeries ? chart.mainSeries() : nullptr; }
    bool creatingAt(const ChartMouseEvent& event) const;
    void endMoves();
    void joinSymbol(DataCacheTool& tool) const;
    void deselect(ToolView& view);
    // A new view of the renderer's list reads its facts.
    std::shared_ptr<ToolView> makeView(const std::shared_ptr<DataCacheTool>& tool) const;
};

} // namespace quantelo
