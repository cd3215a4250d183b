#pragma once

#include "chart/core/ChartActionEnum.h"
#include "chart/core/ModelDataType.h"
#include "chart/indicators/VisibleIndicator.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/DataCacheToolToolType.h"
#include "chart/tools/ToolChartFacts.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/ChartBase.h"
#include "chart/view/ChartLayer.h"
#include "chart/view/ChartServices.h"
#include "chart/view/ChartTestObject.h"
#include "history/ReloadHistoryParams.h"
#include "history/TimeFrameInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/mvc/MVCModelDelegate.h"
#include "theme/branding/ChartAggregationType.h"

#include <nlohmann/json.hpp>

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRectF>
#include <QRegion>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;

namespace quantelo {

class CashItem;
class ChartActionProcessor;
class ChartBaseRenderer;
class ChartCalendar;
class ChartCashItemListener;
class ChartCashItemSeriesSettings;
class ChartCreateAlertRenderer;
class ChartCrossHairRenderer;
class ChartDelegate;
class ChartTradingDelegate;
class ChartExtendedSessionRenderer;
class ChartIndicativeLinesRenderer;
class ChartInfoWindowRenderer;
class ChartTradingRenderer;
class TradingToolsRenderer;
class ChartPlateRenderer;
class BaseIndicator;
class ChartIndicatorRenderer;
class IndicatorChart;
class ChartToolRenderer;
class DataCacheTool;
struct ChartWindowEncoder;
class ChartMainPriceRenderer;
class ChartMVCController;
class ChartMVCModel;
class ChartModelDelegate;
class ChartRulerRenderer;
class ChartScalingByRectangleRenderer;
class ChartTimeScaleRendererSettings;
class ChartTimeToNextBarRenderer;
class ChartVolumeBarsRenderer;
class ChartWindowContainer;
class INewToolStrategy;
class ChartNewToolRenderer;
class PaddingHistoryStrategy;
struct ChartRendererDrawingAdvancedParams;
struct Notification;

// The pointer's state over the chart.
enum class ChartMouseState { none, moving };

// The chart view of a chart panel: the bars of one symbol in a main pane,
// indicator panes below it, drawing tools, trading overlays, scales and the
// chrome around them. What it shows lives in its model and changes through
// its controller's commands. It paints in five layers, each repainted on its
// own; a repaint of the top layer alone redraws nothing below it. Main
// thread only.
class Chart : public ChartBase {
    Q_OBJECT
    friend class ChartModelDelegate;
    friend class ChartRendererLinks;

public:
    explicit Chart(ChartServices services = {}, QWidget* parent = nullptr, Clock clock = {});
    ~Chart() override;

    // Control held; set by the panel from its key events.
    bool ctrlPressed = false;
    std::shared_ptr<ChartMVCModel> model;
    std::unique_ptr<ChartMVCController> chartController;
    // The bar series of the symbol and time frame loaded last; replaced by
    // every load.
    std::shared_ptr<CashItem> cashItem;
    std::shared_ptr<ChartCashItemSeries> mainCashItemSeries;
    std::shared_ptr<ChartWindow> mainWindow;
    std::shared_ptr<ChartWindowContainer> windowContainer;
    std::unique_ptr<ChartActionProcessor> chartActionProcessor;
    std::shared_ptr<ChartCashItemSeriesSettings> cashItemSeriesSettings;
    // Shared by the time scale and every price scale.
    std::shared_ptr<ChartTimeScaleRendererSettings> timeScaleRendererSettings;
    std::shared_ptr<ChartCrossHairRenderer> crossHairRenderer;
    std::shared_ptr<ChartCreateAlertRenderer> alertCreateRenderer;
    std::shared_ptr<ChartMainPriceRenderer> mainPriceRenderer;
    std::shared_ptr<ChartExtendedSessionRenderer> extendedSessionRenderer;
    std::shared_ptr<ChartInfoWindowRenderer> infoWindowRenderer;
    // Mouse trading and the drawn positions and orders (least forms: they
    // draw nothing and never trade).
    std::shared_ptr<ChartTradingRenderer> chartTradingRenderer;
    std::shared_ptr<TradingToolsRenderer> tradingToolsRenderer;
    std::unique_ptr<PaddingHistoryStrategy> paddingHistoryStrategy;
    // How new drawings are made, and the renderer that makes them click by
    // click; one each per chart.
    std::shared_ptr<INewToolStrategy> newToolStrategy;
    std::shared_ptr<ChartNewToolRenderer> newToolRenderer;
    std::shared_ptr<ChartIndicativeLinesRenderer> indicativeLinesRenderer;
    std::shared_ptr<ChartScalingByRectangleRenderer> chartScalingByRectangleRenderer;
    std::shared_ptr<ChartVolumeBarsRenderer> volumeBarsRenderer;
    std::shared_ptr<ChartTimeToNextBarRenderer> timeToNextBarRenderer;
    std::shared_ptr<ChartRulerRenderer> rulerRenderer;
    // Chart-level renderers painted into the top layer.
    std::vector<std::shared_ptr<ChartBaseRenderer>> mainThreadRenderers;
    // The time frame of the last history request.
    std::optional<TimeFrameInfo> refreshTimeFrameInfo;
    // The data-source button at the lower left, and its distance from the
    // chart's bottom edge.
    QPointer<QWidget> dswView;
    double dswVwBottomPadding = 24;
    bool needSetDefaultDataRange = false;
    bool needCorrectI1 = true;
    // Room right of the last bar, in percent of the main pane's client width
    // and, kept from it, in bars.
    double barsToRight_Percent = 10;
    std::int64_t barsToRight_Bars = 0;
    // Stamped on the drawing tools this chart makes; random in [0, 1,000,000).
    std::int64_t chartId = 0;
    // A new chart id, 0 to 999,999 at random. Main thread.
    static std::int64_t randomChartId();
    // Puts the drawing tool library (lines, shapes, Fibonacci and Gann tools,
    // positions) into the tool factory, the views and the stored-record
    // classes. Idempotent; main thread. Before any drawing record is read:
    // a record whose class is not there yet is kept aside as unknown and
    // never drawn. Every chart calls it at set-up.
    static void registerToolLibrary();
    bool mouseTradingButtonPressed = false;
    ChartAggregationType aggregationType = ChartAggregationType::tick;
    bool isToolDragged = false;
    bool isHistoryLimitReached = false;
    bool allowMouseTrading = true;
    ChartActionEnum cursorType = ChartActionEnum::none;
    // The panel's link state.
    bool isAttached = false;
    // A history request runs.
    bool loadingNow = false;
    ChartMouseState mouseState = ChartMouseState::none;
    QPointF lastMouseDownLocation;
    double lastMouseDownI1 = 0;
    double lastMouseDownMaxY = 0;
    double lastMouseDownMinY = 0;
    double magnifyXScale = 0;
    // The last move or drag (its Qt event dropped).
    std::optional<ChartMouseEvent> lastMouseMoveEvent;
    // The clock and timer of each new main series' live-update throttle
    // (empty: the steady clock and a Qt timer).
    ChartCashItemSeries::Scheduler seriesScheduler;

    const ChartServices& services() const { return services_; }
    // The listener of the current bar series; none before the first load.
    ChartCashItemListener* cashItemListener() const { return cashItemListener_.get(); }

    // The hosting panel; held weakly (a QObject that is a ChartDelegate).
    ChartDelegate* delegate() const;
    void setDelegate(QObject* panel);
    // The trade panel that trades for the chart's lines and quick trading;
    // held weakly (a QObject that is a ChartTradingDelegate), none without.
    ChartTradingDelegate* tradingDelegate() const;
    void setTradingDelegate(QObject* controller);

    // The model's time frame; none without a model.
    std::optional<TimeFrameInfo> timeFrameInfo() const;
    // What the drawing tools read of the chart now.
    ToolChartFacts toolChartFacts() const;

    // Drawing tools snap to bars. Setting it renews the main pane's tool
    // converters when it changes.
    bool snapToCandle() const { return snapToCandle_; }
    void setSnapToCandle(bool snap);
    void updateScreenPointsConverter(bool previous);

    // Mouse trading: the trading renderer's switch (off without one); writing
    // it also sets the panel's mouse-trading button.
    bool mouseTradeEnabled() const;
    void setMouseTradeEnabled(bool enabled);

    // Keeps barsToRight_Bars in step with the zoom.
    void updateBarsToRight();
    // Marks the tools layer when a pane has tools to show, or when forced.
    virtual void redrawToolsLayer(bool force);
    // Marks the tools layer alone (a drawing moved or changed).
    void refreshToolsLayer();
    // A new drawing of the kind, stamped with this chart's symbol and id.
    std::shared_ptr<DataCacheTool> buildNewTool(DataCacheToolToolType type);
    // Stay-in-drawing mode: the new-tool renderer's switch.
    bool stayInDrawingMode() const;
    void setStayInDrawingMode(bool stay);
    // Every item of the drawing toolbar renews its look.
    void refreshToolBarItems();
    // What the panel restores into the live chart from its record: the
    // "newToolRenderer" form, "snapToCandle" and the "toolBarRenderer" form
    // (each skipped when absent; a form that fails reads as defaults).
    void applyStoredDrawingState(const nlohmann::ordered_json* newTool, std::optional<bool> snap,
                                 const nlohmann::ordered_json* toolBar);
    // The forms the panel stores under "newToolRenderer" and "toolBarRenderer".
    nlohmann::ordered_json storedNewToolRenderer() const;
    nlohmann::ordered_json storedToolBar() const;
    // Stops a history load; its end runs after the current event.
    virtual void cancelHistoryLoading();
    // A product subscription answer: reloads when it covers the symbol.
    virtual void productStatusChanged(const Notification& notification);
    // The watermark's logo is not the one of the symbol shown.
    virtual bool isWatermarkLogoOutdated() const;
    // The empty view's text: loading, or no data.
    virtual void updateEmptyLabel();
    // Loads the symbol's history; forced, even when it is loaded. While the
    // history is held, the load waits for the release.
    virtual void loadHistory(bool forceReload);
    // Holds the loads asked from now on (a chart in a tab not yet shown);
    // the release runs one if any was asked, forced if any was.
    void holdHistory() { historyHeld_ = true; }
    void releaseHistory();
    bool historyHeld() const { return historyHeld_; }
    // The end of a history load.
    virtual void endLoading();
    // The request of a load from the model; none without account, symbol or
    // time frame.
    std::optional<ReloadHistoryParams> makeReloadHistoryParams();
    // A load of a bar series ended (main thread): handled only for the
    // current series.
    void historyLoaded(const std::weak_ptr<CashItem>& series, bool failed);
    virtual void processLoadedHistory(bool failed);
    // A new main series over the bar series; whether older history follows.
    virtual bool rebuildMainSeries(const std::shared_ptr<CashItem>& series, bool failed);
    // Bracket a batch of setting changes: the time frame is applied (and
    // history reloaded) once, at the end; refreshes asked for inside the
    // batch become one refresh at its end.
    void beginBatchUpdate();
    void endBatchUpdate();
    // The zone times are shown in changed: the date marks move to its days.
    void timeZoneChanged();
    // A key the hosting panel took while its toolbar had the focus.
    void keyDown(QKeyEvent* event);

    // ---- Painting
    // Marks the layers: main, extended session and top always, the tools
    // layer when it has tools (or forced), the price scale when forced, when
    // a pane's range moved or when the watermark is outdated.
    void refresh(bool forcePriceScale, bool forceToolsLayer) override;
    std::shared_ptr<ChartRendererDrawingAdvancedParams> makeDrawingParams();
    // Once after each refresh: fits the horizontal position to the series
    // and the margin, hands it to every pane and builds the screen record.
    virtual void correctI1();
    void clampI1(ChartWindow& window, const ChartCashItemSeries& series, std::int64_t barsToRight);
    void prepareScreenData(ChartCashItemSeries& series, double left, ChartWindow& window);
    virtual void drawMainLayer(QPainter& painter);

    // ---- Navigation
    // Moves the pane (the main one when null) to the right-edge position i1
    // of the series (the main one when null); whether i1 changed. The margin
    // follows a user's drag past the last bar up to 90 % of the screen.
    bool moveTo(ChartWindow* window, ChartCashItemSeries* series, bool userInitiated, double i1);
    // Bar slots in a percentage of the main pane's client width.
    std::int64_t barsForPercent(double percent) const;
    bool isScrolledPastEnd() const;
    bool isScrolledBack() const;
    void scrollToEnd();
    // Zooms so that the rectangle (view coordinates) fills the main pane.
    void zoomToRectangle(const QRectF& rectangle, QPointF point);
    // One step of a pinch: a factor of 1 + magnification on the slot width
    // of the gesture's start, within [2, 200]; the right edge stays.
    void magnify(double magnification, bool began);
    // Down and up arrows and Escape repaint.
    void redrawOnNavigationKey(int key);

    bool handleMouseDown(ChartMouseEvent& event) override;
    bool handleDoubleClick(ChartMouseEvent& event) override;
    bool handleMouseUp(ChartMouseEvent& event) override;
    bool handleMouseMove(ChartMouseEvent& event) override;
    bool handleMouseDragged(ChartMouseEvent& event) override;
    bool handleScrollWheel(ChartMouseEvent& event) override;
    bool handleMagnify(ChartMouseEvent& event) override;
    std::optional<QCursor> cursorFor(ChartMouseEvent& event) override;
    std::optional<CustomTooltip> tooltipFor(ChartMouseEvent& event) override;
    bool cancelAction(CancelActionContext context) override;
    // Hands the modifier keys to the hosting panel.
    void flagsChanged(Qt::KeyboardModifiers modifiers) override;
    // What a button of the drawing toolbar reads of this chart.
    ChartToolBarItem::ChartLink toolBarItemLink();
    DynPropertyList getProperties() override;
    // Publishes the indicator plates in test mode.
    virtual void updateIndicatorTestObject();

    // ---- Indicators and panes
    // Adds an indicator: to the main pane, or in a pane of its own below the
    // others; true.
    bool addIndicator(const std::shared_ptr<BaseIndicator>& indicator);
    // Removes the renderer from the pane that holds it; an indicator pane
    // left empty goes with it (the main pane never).
    void removeIndicator(const std::shared_ptr<ChartIndicatorRenderer>& renderer);
    // Every indicator renderer, pane by pane in pane order.
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> indicatorRenderers() const;
    // A new indicator pane from its record, appended to the container; a new
    // one (not restored) gets its share of the height first.
    std::shared_ptr<ChartWindow> addWindow(const ChartWindowEncoder& record, bool isNew);
    void removeWindow(const std::shared_ptr<ChartWindow>& window);
    // The height share of a pane about to join: the main pane brought to 100,
    // the new one the mean of the indicator panes, all indicator panes
    // together at most 100 (two panes) or 200 (three or more).
    void assignNewWindowHeight(ChartWindow& window);
    // Rebuilds the pane stack from stored records; an empty list leaves the
    // main pane alone and empty.
    void restoreWindows(const std::vector<ChartWindowEncoder>& records);
    // By pane number; numbers that name no pane are skipped.
    void restoreTools(const std::map<int, std::vector<std::shared_ptr<DataCacheTool>>>& byWindow);
    void restoreAutoScale(const std::map<int, bool>& byWindow);
    // Adds drawings to the renderer (the main pane's when null); drawings for
    // a renderer without a symbol wait there until it gets one.
    void addTools(const std::vector<std::shared_ptr<DataCacheTool>>& tools, ChartToolRenderer* renderer);
    // Keeps each pane's indicator plates in line with its indicators;
    // remaining plates keep their state.
    void rebuildIndicatorPlates();
    // Builds the indicator's data source over the current bar series, on the
    // series' queue; nothing without one.
    void attachIndicatorData(const std::shared_ptr<BaseIndicator>& indicator);
    // What the chart's indicators and their renderers ask of it (held
    // weakly by them; answers neutrally once the chart is gone).
    std::shared_ptr<IndicatorChart> indicatorChart() const { return indicatorChart_; }
    // What the chart shows, published at the end of every pass as the
    // view's accessible description; test mode only, else none.
    std::shared_ptr<ChartTestObject> chartTestObject;
    // The test snapshot's indicators: those of the pane drawn last (test
    // mode only; else always empty).
    const std::vector<VisibleIndicator>& visibleIndicators() const;
    void setVisibleIndicators(std::vector<VisibleIndicator> indicators);

    // The layers, bottom to top.
    // A full repaint may draw the lower layers straight onto the view and
    // leave their images behind: they are brought up to the frame shown
    // before they are handed out.
    ChartLayer& layer(ChartLayerKind kind) {
        rebuildStaleLayerImages();
        return heldLayer(kind);
    }
    const ChartLayer& layer(ChartLayerKind kind) const { return const_cast<Chart*>(this)->layer(kind); }
    // The lower layers' images drawn again for the frame shown, after a
    // straight repaint left them stale; nothing otherwise. Called before a
    // change to what they draw that repaints none of them (the panes laid
    // out anew while a toolbar is dragged off its side): the view keeps
    // showing the frame it showed.
    void rebuildStaleLayerImages();
    // Marks one layer for repainting.
    void setNeedsDisplay(ChartLayerKind kind);
    // The scale the layers were made at.
    double layerScale() const { return layerScale_; }
    // How many times each layer was repainted (test reading).
    const std::array<int, 5>& layerPaintCounts() const { return paintCounts_; }
    // The accessibility carrier of the test snapshot and the marker button
    // (test mode only; one marker button ever).
    QPushButton* accessControl() const { return accessControl_; }
    QPushButton* testMarkerButton() const { return testMarkerButton_; }

    void frameChanged() override;
    void layoutContainers() override;
    std::unique_ptr<QMenu> contextMenu() override;

protected:
    // Paints one layer's content in view coordinates: on the layer's image,
    // or for the top layer on the view itself. Without bars (or while
    // loading) no layer draws: the frame shows the background the layers
    // are composed over, and the empty view shows. The extended-session pass
    // and a pass without bars tell when they drew nothing (the layer is then
    // not read back): an override that draws more after calling it must
    // clear layerPassDrewNothing.
    virtual void paintLayer(ChartLayerKind kind, QPainter& painter);
    // Set by a pass that is known to have drawn nothing.
    bool layerPassDrewNothing = false;
    // Set by the price-scale pass when its renderers told where they may
    // have drawn (view points): only there is the layer read back. An
    // override that draws more on that layer after calling the pass must
    // reset it.
    std::optional<std::vector<QRectF>> priceScaleInkAreas;
    // Set by drawMainLayer when every renderer of the pass told where it may
    // have drawn (view points): only there is the main layer cleared and
    // composed. An override that draws more on that layer after the pass
    // must reset it.
    std::optional<std::vector<QRectF>> mainInkAreas;
    // With mainInkAreas: the runs of the layer's pixels the pass set
    // straight (the grid's dots), outside which those lines put no ink.
    std::vector<PixelRun> mainInkRuns;
    // Set by the top-layer pass when it drew its renderers alone, which tell
    // where they drew (ChartBaseRenderer::addTopInk): the next repaint of
    // the top layer alone repaints only there. An override that draws more
    // on that layer after calling the pass must clear it.
    bool topPassTold = false;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Refreshes asked for inside a batch update, taken at its end.
    struct BatchRefresh {
        bool forcePriceScale = false;
        bool forceToolsLayer = false;
    };
    std::optional<BatchRefresh> batchRefresh_;
    bool historyHeld_ = false;
    // A load asked while held: whether forced.
    std::optional<bool> heldLoad_;
    void setUp();
    // A pane's range differs from the one its price scale was last drawn
    // with, or the scale holds ink of bars no longer shown.
    bool priceScaleLayerStale() const;
    void installDataSourceButton();
    void applyBackingScale(double scale);
    void remakeLayers();
    // Repaints one lower layer into its image, clearing only what it held.
    // A layer made at its first draw gets its image at the first pass that
    // draws anything.
    void repaintLayerImage(ChartLayerKind kind);
    // A new image of the size for the layer, over its kept memory when that
    // is large enough.
    void makeLayerImage(ChartLayerKind kind, QSize pixels);
    // The session shading and the drawings' layers often draw nothing (no
    // extended session, no drawings): their images are made when they first
    // draw; until then they are transparent, and a chart that never draws
    // them holds no memory for them.
    static constexpr bool madeAtFirstDraw(ChartLayerKind kind) {
        return kind == ChartLayerKind::extendedSession || kind == ChartLayerKind::tools;
    }
    // The background and the four lower layers, bottom to top.
    void composeLowerLayers(QPainter& painter) const;
    // The main series has bars to show (none while loading).
    bool showsBars() const;
    // The empty view shows while no bars show and hides once they do. Kept
    // in step where that changes (`painting`: at a paint), before the
    // repaint asked for: shown or hidden during a paint, it has Qt paint the
    // view once more after it.
    void keepEmptyViewInStep(bool painting);
    // A repaint of the whole view would draw every lower layer again: each
    // is due, the images are stale, or no pass draws and no layer left as
    // it is holds ink.
    bool lowerLayersDrawnAnew() const;
    // The background and every lower layer's pass drawn straight onto the
    // view, bottom to top; the layer images are left stale.
    void paintLowerLayersStraight(QPainter& painter);
    // What the main pass does before its renderers draw: the range corrected
    // and each pane's auto-scale run; false when painting is off after it.
    bool prepareMainPass();
    // The ink the last layer pass told of, forgotten before the next.
    void forgetPassInk();
    ChartLayer& heldLayer(ChartLayerKind kind) { return layers_[static_cast<std::size_t>(kind)]; }
    const ChartLayer& heldLayer(ChartLayerKind kind) const { return layers_[static_cast<std::size_t>(kind)]; }
    // The lower layers due repainted into their images and composed onto
    // the view (`region` of it; `whole`: all of it), or the held composition
    // shown where the top layer alone is repainted.
    void paintLowerLayerImages(QPainter& painter, QSize pixels, const QRegion& region, bool whole);
    // Calls `each(renderer, pane, container)` for every renderer of the top
    // layer, in drawing order, with the pane and container its draw gets.
    template <typename Each>
    void forEachTopRenderer(Each&& each);
    // The top layer's ink: each renderer's areas (view points) and, where it
    // tells it, the state of its drawing, in drawing order.
    struct TopInk {
        struct Part {
            const ChartBaseRenderer* renderer = nullptr;
            const ChartWindow* window = nullptr;
            // [from, to) of `areas`, [stateFrom, stateTo) of `states`.
            std::size_t from = 0;
            std::size_t to = 0;
            std::size_t stateFrom = 0;
            std::size_t stateTo = 0;
            bool stated = false;
            bool operator==(const Part&) const = default;
        };
        std::vector<Part> parts;
        std::vector<QRectF> areas;
        std::vector<double> states;
        // Each area in whole pixels of the view, a pixel to spare round it
        // unless its renderer's areas are whole pixels of its ink.
        std::vector<QRect> pixels;
        // Each part's pixels and all of them, made when first asked (a move
        // asks for each several times).
        mutable std::vector<std::optional<QRegion>> partPixels;
        mutable std::optional<QRegion> allPixels;
        // The same renderers, areas (exactly) and states.
        bool operator==(const TopInk& other) const;
        // The same renderers with the same panes, in the same order.
        bool sameRenderers(const TopInk& other) const;
        // The pixels of part `i`, and of all parts.
        const QRegion& partRegion(std::size_t i) const;
        const QRegion& region() const;
    };
    // Where the top layer's renderers put ink in their present state; none
    // when one of them does not tell.
    std::optional<TopInk> topInkNow();
    // Where the top layer changes from `then` to `now`: both inks of each
    // renderer whose areas or state changed or which does not tell its
    // state; all of both when the renderers are not the same.
    QRegion topInkChanged(const TopInk& then, const TopInk& now) const;
    // Whether part `i` of both (the same renderer) told the same state and
    // areas.
    static bool topInkStays(const TopInk& then, const TopInk& now, std::size_t i);
    // Marks the renderers to leave undrawn in a repaint of `region` alone:
    // those whose areas and state, asked for, are the last pass's and lie
    // outside the region (the painter's clip would drop all they draw).
    void markTopUndrawn(const QRegion& region);
    // The pixels of `region` a paint restores the lower layers in. In a
    // repaint of the top layer alone, asked for by a change of its ink,
    // the view outside the last pass's ink still shows the lower layers: only
    // that ink's pixels, and those other widgets paint over the view (they
    // paint there again), are restored. Elsewhere all of `region`.
    QRegion lowerLayersToRestore(const QRegion& region) const;
    // Where other widgets paint over the view: its children and the widgets
    // stacked above it or above one of its ancestors.
    QRegion coveredByOtherWidgets() const;
    // A repaint of the top layer: where it drew last and where it will
    // draw, or the whole view when the lower layers are due or a renderer
    // does not tell.
    void updateTopLayer();
    void addTestMarkerButton();
    void scheduleEndLoading();
    void placeDataSourceButton();
    // False when nothing can have been drawn.
    bool paintTools(QPainter& painter);
    // A new indicator renderer for the pane numbered `windowsNumber`.
    std::shared_ptr<ChartIndicatorRenderer>
    makeIndicatorRenderer(const std::shared_ptr<BaseIndicator>& indicator, int windowsNumber);
    // Fills a pane's storage and tool renderer from a record.
    void addStoredIndicators(ChartWindow& window, const ChartWindowEncoder& record);
    void addStoredTools(ChartToolRenderer* renderer, const ChartWindowEncoder& record);
    // Wires a plate renderer to the main series and the bar under the pointer.
    void connectPlateRenderer(ChartPlateRenderer& plates);
    // Plates, layout and a repaint, after every change of the panes.
    void panesChanged();
    // (Client height less the render paddings) / range; 0 for a flat range.
    static void recomputeYScale(ChartWindow& window);

    ChartServices services_;
    QPointer<QObject> delegateObject_;
    QPointer<QObject> tradingDelegateObject_;
    bool snapToCandle_ = true;
    std::array<ChartLayer, 5> layers_;
    // The four lower layers composed, for a repaint of the top layer alone;
    // made at the size of the view when such a repaint first needs it.
    QImage below_;
    std::shared_ptr<ChartPixelBuffer> belowBuffer_;
    bool belowDirty_ = true;
    // A frame whose lower layers changed composes them straight onto the
    // view; below_ is composed from the layers when a top-only repaint
    // first needs it.
    bool belowHeld_ = false;
    // The last full repaint drew the lower layers straight onto the view:
    // their images (and below_) hold an older frame until drawn again.
    bool layerImagesStale_ = false;
    // Set while a straight repaint's passes run after it placed the bars and
    // ran the auto-scale for the main pass.
    bool mainPassPrepared_ = false;
    double layerScale_ = 0;
    // The frame the layers were last set to.
    QRect layerFrame_;
    std::array<int, 5> paintCounts_{};
    // Where and what the top layer drew at the last frame; none when that
    // is not known.
    std::optional<TopInk> topInk_;
    // The ink the last repaint of the top layer alone was asked for and the
    // view pixels asked, until the next pass: a pass that draws that ink
    // leaves nothing to follow outside what was asked.
    std::optional<TopInk> askedInk_;
    QRegion askedPixels_;
    // The last paint drew the whole frame of topInk_ and left nothing to
    // follow: outside that ink the view shows the lower layers.
    bool lowerShownOutsideInk_ = false;
    // The top renderers (with their panes) the pass under way leaves
    // undrawn.
    std::vector<std::pair<const ChartBaseRenderer*, const ChartWindow*>> topUndrawn_;
    QPointer<QPushButton> accessControl_;
    QPointer<QPushButton> testMarkerButton_;
    std::vector<ObserverRegistration> observers_;
    // Follows the model's changes for the chart (one of the model's listeners).
    std::shared_ptr<ChartModelDelegate> modelDelegate_;
    std::shared_ptr<ChartCashItemListener> cashItemListener_;
    std::shared_ptr<const ChartCalendar> calendar_;
    // The zone and locale calendar_ was made in.
    std::string calendarZone_;
    std::string calendarLocale_;
    // Room kept under the data-source button for the scroller.
    double dswAllowance_ = 0;
    // A pinch gesture began since its last step.
    bool pinchBegan_ = false;
    std::shared_ptr<IndicatorChart> indicatorChart_;
};

} // namespace quantelo
