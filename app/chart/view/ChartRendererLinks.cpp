/*
 * Builds a chart's renderers and connects them to the chart through link structs of closures, so a
 * renderer looks up the series, model and services when it needs them. createRenderers makes the
 * main pane, its window container and the renderers and puts them in the lists the pane and chart
 * keep; the link builders supply the closures. Closures that read the chart hold a QPointer, which
 * Qt clears when the chart is destroyed, and then return a default or do nothing. Late lookup lets
 * a link be made before the objects it names. Values handed over directly, such as the action
 * processor and the new-tool renderer, must be on the chart first.
 */
#include "chart/view/ChartRendererLinks.h"

#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartPanelWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/renderers/ChartTimeScaleRenderer.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/tools/ToolView.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ScreenPointsConverterFactory.h"
#include "instruments/SymbolInfo.h"
#include "theme/ColorTheme.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <string>

namespace quantelo {

namespace {

// The instrument's price at a point of the main pane, by the series' data
// type: the one conversion of quick trading, the trading lines' drags and
// the bell. None without the pane or its scale's basis.
std::function<std::optional<double>(QPointF)> mainPanePriceAt(Chart& chart) {
    // The closure may outlive this call and the chart itself, so it keeps a guarded pointer
    // instead of the reference passed in.
    const QPointer<Chart> self(&chart);
    return [self](QPointF location) -> std::optional<double> {
        // The order of the tests matters: each pointer is tested before the next one is reached
        // through it. The series is tested too, because its settings decide how a scale value
        // turns into a price.
        if (!self || !self->mainWindow || !self->mainWindow->pointConverter || !self->mainCashItemSeries) {
            return std::nullopt;
        }
        // Two steps: the pane's converter turns the y coordinate into a value on the scale, then
        // the series settings turn that value into a price. The scale value must not be used as a
        // price directly. The x coordinate plays no part.
        return self->mainCashItemSeries->settings().priceOfScaleValue(
            self->mainWindow->pointConverter->valueFromY(location.y()));
    };
}

// The fit switches of a chart's trading-tools renderer as its scales offer
// them; each switch set goes through the renderer's own setter.
class TradingToolsFitOfChart final : public ChartTimeScaleRenderer::TradingToolsFit {
public:
    // Takes the guarded pointer, not the renderer, so that this object can be made while the chart
    // has no trading-tools renderer yet.
    explicit TradingToolsFitOfChart(QPointer<Chart> chart) : chart_(std::move(chart)) {}
    // Without a renderer both switches read as off, and setting them below does nothing, so a
    // value set at that time is not kept for later.
    bool fitOrdersPositions() const override {
        const TradingToolsRenderer* tools = renderer();
        return tools != nullptr && tools->fitOrdersPositions;
    }
    bool fitAlerts() const override {
        const TradingToolsRenderer* tools = renderer();
        return tools != nullptr && tools->fitAlerts;
    }
    void setFitOrdersPositions(bool value) override {
        if (TradingToolsRenderer* tools = renderer()) {
            tools->setFitOrdersPositions(value);
        }
    }
    void setFitAlerts(bool value) override {
        if (TradingToolsRenderer* tools = renderer()) {
            tools->setFitAlerts(value);
        }
    }

private:
    // Looked up afresh on each call: the renderer may be made after this object, and the chart may
    // go before it. The raw pointer is meant for the duration of one call.
    TradingToolsRenderer* renderer() const { return chart_ ? chart_->tradingToolsRenderer.get() : nullptr; }
    QPointer<Chart> chart_;
};

// A scale's reading of the chart's fit switches: null while the chart has
// no trading-tools renderer. The scale keeps the closure, and with it the
// switches' carrier, which its settings rows hold weakly.
std::function<std::shared_ptr<ChartTimeScaleRenderer::TradingToolsFit>()> tradingToolsFitLink(Chart* chart) {
    const QPointer<Chart> self(chart);
    // Made once per link and captured by the closure, so repeated calls return the same object. A
    // fresh one per call would expire at once for a holder that keeps only a weak reference. The
    // price scale and the time scale each get their own carrier, but both read and write the same
    // renderer, so their switches agree.
    auto fit = std::make_shared<TradingToolsFitOfChart>(self);
    return [self, fit]() -> std::shared_ptr<ChartTimeScaleRenderer::TradingToolsFit> {
        // The test runs on each call. The scales are linked before the trading-tools renderer is
        // made, so the answer is null at first and becomes the carrier once the renderer exists.
        return self && self->tradingToolsRenderer ? fit : nullptr;
    };
}

// What the zoom buttons read of their chart.
ChartZoomRenderer::ChartLink zoomRendererLink(Chart* chart) {
    const QPointer<Chart> self(chart);
    ChartZoomRenderer::ChartLink link;
    // The zoom renderer gets a borrowed pointer; the chart's mainWindow keeps the ownership.
    link.mainWindow = [self]() -> ChartWindow* { return self ? self->mainWindow.get() : nullptr; };
    link.markMainLayer = [self] {
        if (self) {
            self->setNeedsDisplay(ChartLayerKind::mainChart);
        }
    };
    return link;
}

// What the zoom to a dragged rectangle reads of its chart.
ChartScalingByRectangleRenderer::ChartLink scalingByRectangleLink(Chart* chart) {
    const QPointer<Chart> self(chart);
    ChartScalingByRectangleRenderer::ChartLink link;
    // Lets the renderer tell a destroyed chart from one whose calls merely have no result, such as
    // an empty window list.
    link.alive = [self] { return !self.isNull(); };
    link.zoomToRectangle = [self](const QRectF& rectangle, QPointF start) {
        if (self) {
            self->zoomToRectangle(rectangle, start);
        }
    };
    // Returns a copy of the list whose shared pointers keep the panes alive, so the caller can go
    // through it even if the container's own list changes meanwhile.
    link.windows = [self]() -> std::vector<std::shared_ptr<ChartWindow>> {
        if (!self || !self->windowContainer) {
            return {};
        }
        return self->windowContainer->windows;
    };
    return link;
}

} // namespace

// What a pane's tool renderer reads of its chart.
void ChartRendererLinks::linkToolRenderer(Chart& chart, ChartToolRenderer& tools) {
    const QPointer<Chart> self(&chart);
    // A reference, so the closures below are written straight into the renderer's own link;
    // nothing has to be assigned back at the end.
    ChartToolRenderer::ChartLink& link = tools.chart;
    link.alive = [self] { return !self.isNull(); };
    link.mainSeries = [self]() -> ChartCashItemSeries* {
        return self ? self->mainCashItemSeries.get() : nullptr;
    };
    link.ctrlPressed = [self] { return self && self->ctrlPressed; };
    link.setToolDragged = [self](bool dragged) {
        if (self) {
            self->isToolDragged = dragged;
        }
    };
    link.chartId = [self]() -> std::int64_t { return self ? self->chartId : 0; };
    link.processor = [self]() -> IChartActionProcessor* {
        return self ? self->chartActionProcessor.get() : nullptr;
    };
    link.toolBarCursor = [self](ChartMouseEvent& event) -> std::optional<QCursor> {
        if (!self || !self->windowContainer || !self->windowContainer->toolBarRenderer) {
            return std::nullopt;
        }
        return self->windowContainer->toolBarRenderer->getCursor(event);
    };
    link.facts = [self] { return self ? self->toolChartFacts() : ToolChartFacts{}; };
    // True only when the service is set and answers false. With no service, or with the chart
    // gone, the result is false and regional formatting stays on. Links that have
    // regionalFormatting instead ask the opposite question and default to true, so the two forms
    // agree.
    link.disableRegionalFormattingNumbers = [self] {
        return self && self->services().regionalFormatting && !self->services().regionalFormatting();
    };
    // Taken over at link time, not looked up later like the closures above, so the chart's
    // new-tool renderer has to be in place before a pane is linked.
    tools.newToolRenderer = chart.newToolRenderer;
    // Chosen from the snap setting as it is now. This line does not follow a later change of the
    // setting; the converter has to be made again for that.
    tools.screenPointsConverter = ScreenPointsConverterFactory::make(chart.snapToCandle());
    // The raw pointer to the tool renderer is captured because the closure is stored in that same
    // renderer. A shared pointer here would make the renderer own itself and never be freed.
    tools.didAdd = [self, target = &tools](ToolView& view, bool isNew) {
        if (!self) {
            return;
        }
        // The pane is held weakly by its tool renderer, since the pane owns the renderer. The
        // local shared pointer keeps the pane alive through onCreated; if the pane is already
        // gone, the view is given null for it.
        const std::shared_ptr<ChartWindow> window = target->instanceWindow.lock();
        view.onCreated(window.get(), self->windowContainer.get(), self->mainCashItemSeries.get(), isNew);
    };
}

void ChartRendererLinks::createRenderers(Chart& chart) {
    // The settings object is the one also passed to the window container below, so the price scale
    // and the container work from the same scale settings.
    auto priceScale = std::make_shared<ChartPriceScaleRenderer>(chart.timeScaleRendererSettings);
    // The new-tool strategy and renderer are made before (setUp); every pane
    // gets its tool renderer here and in addWindow.
    {
        const QPointer<Chart> self(&chart);
        ChartExtendedSessionRenderer::ChartLink link;
        link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
            return self ? self->mainCashItemSeries : nullptr;
        };
        link.reloadHistory = [self] {
            // Inside a batch of settings the end of the batch applies the time
            // frame again, which reloads what a chart with an instrument and
            // an account shows.
            if (self && !self->batchRefresh_) {
                // Reached only outside a batch. Without the batch test, changing several settings
                // together would load the history here and again at the end of the batch.
                self->loadHistory(false);
            }
        };
        link.refresh = [self] {
            if (self) {
                self->refresh(false, false);
            }
        };
        chart.extendedSessionRenderer = std::make_shared<ChartExtendedSessionRenderer>(std::move(link));
    }
    // The watermark link is built before the main pane exists. That works because its mainWindow
    // closure reads the chart's member when called, not now.
    auto watermark =
        std::make_shared<ChartWatermarkRenderer>(watermarkLink(chart), chart.services_.defaultWatermarkMode);
    // The pane is stored in the chart first and filled in afterwards; the lines below and the
    // links made so far reach it through chart.mainWindow.
    chart.mainWindow = std::make_shared<ChartPanelWindow>();
    chart.mainWindow->priceScaleRenderer = priceScale;
    priceScale->window = chart.mainWindow;
    priceScale->chart = priceScaleLink(chart);
    chart.mainWindow->watermarkRenderer = watermark;
    chart.mainWindow->extendedSessionRenderer = chart.extendedSessionRenderer;
    chart.mainWindow->isMainWindow = true;
    chart.mainWindow->pointConverter =
        std::make_shared<CashItemSeriesPointConverter>(chart.mainWindow, nullptr);
    // A tool renderer keeps the pane's stored drawings even before drawings
    // can be made, so that a save does not drop them.
    auto mainTools = std::make_shared<ChartToolRenderer>();
    mainTools->instanceWindow = chart.mainWindow;
    linkToolRenderer(chart, *mainTools);
    chart.mainWindow->toolRenderer = mainTools;
    chart.mainWindow->newToolRenderer = chart.newToolRenderer;

    chart.mainPriceRenderer = std::make_shared<ChartMainPriceRenderer>();
    // The capture named chart hides the reference parameter of the same name. Inside these lambdas
    // chart is the guarded pointer, hence the null tests; capturing the parameter by reference
    // would leave it dangling once this method returns or the chart goes.
    chart.mainPriceRenderer->chart.series =
        [chart = QPointer<Chart>(&chart)]() -> std::shared_ptr<ChartCashItemSeries> {
        return chart ? chart->mainCashItemSeries : nullptr;
    };
    chart.mainPriceRenderer->chart.model = [chart = QPointer<Chart>(&chart)]() -> ChartMVCModel* {
        return chart ? chart->model.get() : nullptr;
    };
    // Passes true for both flags, unlike most refresh closures here, so a change in the main price
    // renderer also forces the price scale and the tools.
    chart.mainPriceRenderer->chart.refresh = [chart = QPointer<Chart>(&chart)] {
        if (chart) {
            chart->refresh(true, true);
        }
    };
    // Formatting is regional unless a service is present and says no. For example, no service
    // gives true, a service returning true gives true, and a service returning false gives false.
    chart.mainPriceRenderer->chart.regionalFormatting = [chart = QPointer<Chart>(&chart)] {
        return !chart || !chart->services_.regionalFormatting || chart->services_.regionalFormatting();
    };
    // Decided once, when the renderers are created. Outside test mode barsShown is not set here,
    // so the renderer has to cope with an empty function.
    if (chart.services_.testMode) {
        chart.mainPriceRenderer->chart.barsShown =
            [chart = QPointer<Chart>(&chart)](std::vector<VisibleBarData> bars) {
                if (chart && chart->chartTestObject) {
                    chart->chartTestObject->visibleBarData = std::move(bars);
                }
            };
    }
    // The action processor is dereferenced here, so the chart must already have one. The pane is
    // passed in as well and has to be made before the container.
    chart.windowContainer = std::make_shared<ChartWindowContainer>(
        *chart.chartActionProcessor, chart.timeScaleRendererSettings, chart.mainWindow);
    {
        // The toolbar, time scale, zoom and scroller renderers come with the container, so they
        // are linked here in place rather than created.
        ToolSelectionToolBar& toolBar = *chart.windowContainer->toolBarRenderer;
        const QPointer<Chart> self(&chart);
        toolBar.chart.processor = [self]() -> IChartActionProcessor* {
            return self ? self->chartActionProcessor.get() : nullptr;
        };
        toolBar.chart.layoutContainer = [self] {
            if (self && self->windowContainer) {
                // The lower layers are not repainted for it.
                self->rebuildStaleLayerImages();
                self->windowContainer->layoutWindows();
            }
        };
        // No value means that the chart or its scale settings are missing, which is different from
        // a pen that draws nothing.
        toolBar.chart.borderPen = [self]() -> std::optional<Pen> {
            if (!self || !self->timeScaleRendererSettings) {
                return std::nullopt;
            }
            return self->timeScaleRendererSettings->scaleAxisPen;
        };
        // Comes after the toolbar's own links are set. The items attached here get a link of their
        // own, which finds the toolbar through the container.
        toolBar.attach(toolBarItemLink(chart));
    }
    chart.windowContainer->timeScaleRenderer->chart = timeScaleLink(chart);
    chart.windowContainer->zoomRenderer->chart = zoomRendererLink(&chart);
    {
        const QPointer<Chart> self(&chart);
        ChartScrollerRenderer::ChartLink link;
        link.mainWindow = [self]() -> ChartWindow* { return self ? self->mainWindow.get() : nullptr; };
        // Keeps two cases apart: no value when there is no series, and 0 when there is a series
        // without bars.
        link.barCount = [self]() -> std::optional<std::int64_t> {
            if (!self || !self->mainCashItemSeries) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(self->mainCashItemSeries->count());
        };
        link.barsToRight = [self]() -> std::int64_t { return self ? self->barsToRight_Bars : 0; };
        // The two null arguments leave moveTo with just the drag flag and the bar position to go
        // by. Once the chart is gone the result is false.
        link.moveTo = [self](bool userDrag, double i1) {
            return self && self->moveTo(nullptr, nullptr, userDrag, i1);
        };
        // The knob's colour on entering and leaving: the top layer only.
        link.refresh = [self] {
            if (self) {
                self->setNeedsDisplay(ChartLayerKind::top);
            }
        };
        // False when the container has no overlayScrollers function set, so the plain scroller
        // style is the default.
        link.overlayStyle = [self] {
            return self && self->windowContainer && self->windowContainer->overlayScrollers &&
                   self->windowContainer->overlayScrollers();
        };
        chart.windowContainer->scrollerRenderer->chart = std::move(link);
    }
    // One point below the view, as wide and high as it once laid out.
    chart.windowContainer->rectangle = QRectF(0, 1, 100, 100);
    // Code that walks the panes, such as the zoom to a rectangle and chromeAt, goes through this
    // list, so the main pane must be in it.
    chart.windowContainer->windows.push_back(chart.mainWindow);

    // One storage object serves both as the pane's indicator storage and as an entry in its
    // renderer list.
    auto storage = std::make_shared<ChartIndicatorStorageRenderer>(chart.indicatorChart_, true);
    chart.mainWindow->indicatorStorageRenderer = storage;
    // Indicators under the bars, the bars, then the indicators over them.
    chart.mainWindow->renderers.push_back(storage);
    {
        const QPointer<Chart> self(&chart);
        ChartVolumeBarsRenderer::ChartLink link;
        link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
            return self ? self->mainCashItemSeries : nullptr;
        };
        link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
        link.frameHeight = [self] { return self ? static_cast<double>(self->height()) : 0.0; };
        link.refresh = [self] {
            if (self) {
                self->refresh(false, false);
            }
        };
        // Gets the chart's series settings object directly, while the series itself is looked up
        // through the link, because the series can be absent or replaced.
        chart.volumeBarsRenderer =
            std::make_shared<ChartVolumeBarsRenderer>(std::move(link), chart.cashItemSeriesSettings);
    }
    chart.mainWindow->renderers.push_back(chart.volumeBarsRenderer);
    chart.mainWindow->renderers.push_back(chart.mainPriceRenderer);
    // The same storage object goes in a second time. This method adds eight entries for seven
    // objects: storage, volume bars, main price, storage, rectangle zoom, indicative lines, time
    // to next bar, spread. Code that searches or removes by pointer must expect two matches, and
    // moving an entry changes what is drawn over what.
    chart.mainWindow->renderers.push_back(storage);
    chart.chartScalingByRectangleRenderer = std::make_shared<ChartScalingByRectangleRenderer>();
    chart.mainWindow->renderers.push_back(chart.chartScalingByRectangleRenderer);
    // Linking after the push is fine, since the list and the chart member share one object.
    chart.chartScalingByRectangleRenderer->chart = scalingByRectangleLink(&chart);
    chart.indicativeLinesRenderer =
        std::make_shared<ChartIndicativeLinesRenderer>(indicativeLinesLink(chart));
    chart.mainWindow->renderers.push_back(chart.indicativeLinesRenderer);
    {
        const QPointer<Chart> self(&chart);
        ChartTimeToNextBarRenderer::ChartLink link;
        link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
            return self ? self->mainCashItemSeries : nullptr;
        };
        link.backgroundColor = [self]() -> std::optional<QColor> {
            return self ? std::optional<QColor>(self->backgroundColor.currentColor()) : std::nullopt;
        };
        // Two strengths of update: refresh goes through the chart's full refresh, while redisplay
        // below marks the main layer and asks Qt for a repaint.
        link.refresh = [self] {
            if (self) {
                self->refresh(false, false);
            }
        };
        link.redisplay = [self] {
            if (self) {
                self->setNeedsDisplay(ChartLayerKind::mainChart);
                self->update();
            }
        };
        chart.timeToNextBarRenderer = std::make_shared<ChartTimeToNextBarRenderer>(std::move(link));
    }
    chart.mainWindow->renderers.push_back(chart.timeToNextBarRenderer);
    chart.mainWindow->renderers.push_back(std::make_shared<ChartSpreadRenderer>(spreadLink(chart)));

    // The container is registered with the chart and the pane is pointed back at it only now, so
    // nothing above may rely on mainWindow->windowContainer.
    chart.windowContainers.push_back(chart.windowContainer);
    chart.mainWindow->windowContainer = chart.windowContainer;
    chart.infoWindowRenderer = std::make_shared<ChartInfoWindowRenderer>();
    chart.chartTradingRenderer = std::make_shared<ChartTradingRenderer>();
    chart.tradingToolsRenderer =
        std::make_shared<TradingToolsRenderer>(tradingToolsLink(chart), chart.services_.tradingTools);
    // The trading tools are the main pane's: drawn in its tools layer and
    // asked after its drawings. Mouse trading is over the pane's renderers: a
    // press meets it after the container's scroller, toolbar and zoom and
    // the pane's plates, and before the chart's own drag.
    chart.mainWindow->tradingToolRenderer = chart.tradingToolsRenderer;
    // Runs after the renderer is stored in the chart and the pane, so closures that look it up
    // through the chart, such as the scales' fit switches, already find it.
    chart.tradingToolsRenderer->rebuildTools();
    chart.mainWindow->mainThreadTopRenderers.push_back(chart.chartTradingRenderer);
    chart.chartTradingRenderer->chart = tradingLink(chart);
    // These two settings are assigned once. Replacing them in the chart's services later does not
    // reach this renderer through this code.
    chart.chartTradingRenderer->services.useStopLimitInsteadStop =
        chart.services_.tradingTools.useStopLimitInsteadStop;
    chart.chartTradingRenderer->services.limitOffsetTicks = chart.services_.tradingTools.limitOffsetTicks;
    {
        const QPointer<Chart> self(&chart);
        // Filled in place through a reference, as the renderer was made without a link.
        ChartInfoWindowRenderer::ChartLink& link = chart.infoWindowRenderer->chart;
        link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
            return self ? self->mainCashItemSeries : nullptr;
        };
        link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
        link.mouseIn = [self] { return self && self->mouseIn; };
        link.timeFromX = [self](double x) -> std::optional<double> {
            if (!self || !self->mainWindow || !self->mainWindow->pointConverter) {
                return std::nullopt;
            }
            return self->mainWindow->pointConverter->timeFromX(x);
        };
        link.disableRegionalFormatting = [self] {
            return self && self->services_.regionalFormatting && !self->services_.regionalFormatting();
        };
        link.isToolDragged = [self] { return self && self->isToolDragged; };
        link.redisplay = [self] {
            if (self) {
                self->setNeedsDisplay(ChartLayerKind::top);
            }
        };
        link.refresh = [self] {
            if (self) {
                self->refresh(false, false);
            }
        };
        // The delegate is asked for at the moment of the click, and without one nothing is shown.
        link.showProperties = [self] {
            if (ChartDelegate* panel = self ? self->delegate() : nullptr) {
                panel->showChartPropertiesGroup(EPropertyGroupID::infoWindow);
            }
        };
        link.clientRectangle = [self] {
            return self && self->mainWindow ? self->mainWindow->clientRectangle() : QRectF();
        };
        // The result is empty both when no service is set and when the service has no text for
        // this symbol and account. The service returns a std::string, which fromStdString reads as
        // UTF-8.
        link.fundingText = [self](const SymbolInfo& symbol,
                                  const Account& account) -> std::optional<QString> {
            if (!self || !self->services_.fundingText) {
                return std::nullopt;
            }
            const std::optional<std::string> text = self->services_.fundingText(symbol, account);
            return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
        };
    }
    chart.mainWindow->mainThreadBottomRenderers.push_back(chart.infoWindowRenderer);
    // The ruler reaches the info window through its link at call time, so the two do not depend on
    // being made in this order. Their order in the list does matter to whatever walks it.
    chart.rulerRenderer = std::make_shared<ChartRulerRenderer>(rulerLink(chart));
    chart.mainWindow->mainThreadBottomRenderers.push_back(chart.rulerRenderer);
    chart.crossHairRenderer = std::make_shared<ChartCrossHairRenderer>(crossHairLink(chart));
    // The cross hair and the alert button go into the chart's own list, not the main pane's, so
    // they are handled per chart and not per pane.
    chart.mainThreadRenderers.push_back(chart.crossHairRenderer);
    {
        const QPointer<Chart> self(&chart);
        ChartCreateAlertRenderer::ChartLink link;
        link.mainWindow = [self]() -> ChartWindow* { return self ? self->mainWindow.get() : nullptr; };
        link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
        // A point outside the view stands for no cursor once the chart is gone; (0, 0) would be a
        // real position in its corner.
        link.cursorPosition = [self] { return self ? self->cursorPosition : QPointF(-1, -1); };
        link.tradingDelegate = [self]() -> ChartTradingDelegate* {
            return self ? self->tradingDelegate() : nullptr;
        };
        link.tradingTools = [self]() -> std::shared_ptr<TradingToolsRenderer> {
            return self ? self->tradingToolsRenderer : nullptr;
        };
        link.priceAt = mainPanePriceAt(chart);
        // The data cache and the session check are taken from the services now, unlike the
        // closures above, so they must be set before the renderers are created.
        link.dataCache = chart.services_.tradingTools.dataCache;
        link.sessionReady = chart.services_.sessionReady;
        chart.alertCreateRenderer = std::make_shared<ChartCreateAlertRenderer>(std::move(link));
    }
    chart.mainThreadRenderers.push_back(chart.alertCreateRenderer);
}

TradingToolsRenderer::ChartLink ChartRendererLinks::tradingToolsLink(Chart& chart) {
    // Symbol and account come from the model, so both are null while the chart has no model. The
    // delegate is asked of the chart on each call and may be null too.
    const QPointer<Chart> self(&chart);
    TradingToolsRenderer::ChartLink link;
    link.mainWindow = [self]() -> ChartWindow* { return self ? self->mainWindow.get() : nullptr; };
    link.symbol = [self]() -> std::shared_ptr<const SymbolInfo> {
        return self && self->model ? self->model->symbol() : nullptr;
    };
    link.tradingDelegate = [self]() -> ChartTradingDelegate* {
        return self ? self->tradingDelegate() : nullptr;
    };
    link.account = [self]() -> std::shared_ptr<const Account> {
        return self && self->model ? self->model->account() : nullptr;
    };
    link.priceAt = mainPanePriceAt(chart);
    // Passes the caller's two flags on unchanged, so the trading tools decide for themselves
    // whether a refresh forces the price scale or the tools. refreshToolsLayer below is the
    // narrower choice.
    link.refresh = [self](bool forcePriceScale, bool forceTools) {
        if (self) {
            self->refresh(forcePriceScale, forceTools);
        }
    };
    link.refreshToolsLayer = [self] {
        if (self) {
            self->refreshToolsLayer();
        }
    };
    return link;
}

ChartTradingRenderer::ChartLink ChartRendererLinks::tradingLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartTradingRenderer::ChartLink link;
    link.priceArea = [self] {
        return self && self->mainWindow ? self->mainWindow->clientRectangle() : QRectF();
    };
    // Tells whether a point lies on one of the controls over the chart, which mouse trading must
    // leave alone. The tests go from scroller to toolbar to zoom buttons to the plates of each
    // pane, and the first hit ends the search.
    link.chromeAt = [self](QPointF location) {
        if (!self || !self->windowContainer) {
            return false;
        }
        const ChartWindowContainer& container = *self->windowContainer;
        if (container.scrollerRenderer && container.scrollerRenderer->rectangle.contains(location)) {
            return true;
        }
        // A hidden toolbar can still have a rectangle. If that is 40 wide and 300 high from (0,
        // 0), the point (10, 50) counts as toolbar only while the toolbar is visible; otherwise
        // the search goes on.
        if (container.toolBarRenderer && container.toolBarRenderer->visible() &&
            container.toolBarRenderer->rectangle.contains(location)) {
            return true;
        }
        if (container.zoomRenderer &&
            container.zoomRenderer->buttonAt(location) != ChartZoomRendererButtonType::none) {
            return true;
        }
        for (const auto& window : container.windows) {
            // Plates exist on panel windows only; another kind of window gives null from the cast
            // and is passed over, as is a panel without a plate renderer.
            const auto* pane = dynamic_cast<const ChartPanelWindow*>(window.get());
            const ChartPlateRenderer* plates = pane != nullptr ? pane->plateRenderer() : nullptr;
            if (plates != nullptr && plates->rectangle.contains(location)) {
                return true;
            }
        }
        return false;
    };
    link.priceAt = mainPanePriceAt(chart);
    link.tradingDelegate = [self]() -> ChartTradingDelegate* {
        return self ? self->tradingDelegate() : nullptr;
    };
    link.tradingLineBusy = [self] {
        const TradingToolsRenderer* tools = self ? self->tradingToolsRenderer.get() : nullptr;
        // Busy means that a trading line is under the cursor or is being changed. The cross hair
        // link uses the same condition, so change both together.
        return tools != nullptr && (tools->hoveredTool || tools->modifyingTool);
    };
    link.loading = [self] { return self && self->loadingNow; };
    // A series without bars counts as no bars, so this is stricter than testing whether the series
    // exists.
    link.hasBars = [self] {
        return self && self->mainCashItemSeries && !self->mainCashItemSeries->indexList().empty();
    };
    link.allowMouseTrading = [self] { return self && self->allowMouseTrading; };
    link.mouseIn = [self] { return self && self->mouseIn; };
    link.mouseTradingButtonPressed = [self] { return self && self->mouseTradingButtonPressed; };
    // Goes through the chart's setter instead of changing a flag here, so whatever the chart does
    // on leaving the mode happens as well.
    link.endMouseTrading = [self] {
        if (self) {
            self->setMouseTradeEnabled(false);
        }
    };
    link.redisplay = [self] {
        if (self) {
            self->setNeedsDisplay(ChartLayerKind::top);
        }
    };
    return link;
}

ChartIndicativeLinesRenderer::ChartLink ChartRendererLinks::indicativeLinesLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartIndicativeLinesRenderer::ChartLink link;
    link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    // Read from the chart, not from the series, so the settings are available even while there is
    // no main series.
    link.seriesSettings = [self]() -> std::shared_ptr<const ChartCashItemSeriesSettings> {
        return self ? self->cashItemSeriesSettings : nullptr;
    };
    link.disableRegionalFormatting = [self] {
        return self && self->services_.regionalFormatting && !self->services_.regionalFormatting();
    };
    link.refresh = [self] {
        if (self) {
            self->refresh(false, false);
        }
    };
    return link;
}

ChartWatermarkRenderer::ChartLink ChartRendererLinks::watermarkLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartWatermarkRenderer::ChartLink link;
    // Hands out a shared pointer, so the pane stays alive while the renderer uses it. Links that
    // return a raw ChartWindow* leave that to the chart.
    link.mainWindow = [self]() -> std::shared_ptr<ChartWindow> { return self ? self->mainWindow : nullptr; };
    link.symbol = [self]() -> std::shared_ptr<const SymbolInfo> {
        return self && self->model ? self->model->symbol() : nullptr;
    };
    link.logosAllowed = [self] { return self && self->services_.instrumentLogosVisible; };
    // Depends on the application's theme alone, so it needs no chart and gives the current theme
    // on each call.
    link.darkTheme = [] { return currentColorTheme() == ColorTheme::dark; };
    link.refresh = [self] {
        if (self) {
            // Forces the price scale but not the tools, unlike the plain refresh(false, false)
            // used by most overlays.
            self->refresh(true, false);
        }
    };
    // Test mode is read when the link is built, so switching it on later does not set this
    // closure. The test object itself is looked up on each call and may be absent.
    if (chart.services_.testMode) {
        link.watermarkShown = [self](std::string shown) {
            if (self && self->chartTestObject) {
                self->chartTestObject->chartWatermark = std::move(shown);
            }
        };
    }
    return link;
}

ChartCrossHairRenderer::ChartLink ChartRendererLinks::crossHairLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartCrossHairRenderer::ChartLink link;
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
    link.loading = [self] { return self && self->loadingNow; };
    link.mouseIn = [self] { return self && self->mouseIn; };
    link.tradingLineBusy = [self] {
        const TradingToolsRenderer* tools = self ? self->tradingToolsRenderer.get() : nullptr;
        return tools != nullptr && (tools->hoveredTool || tools->modifyingTool);
    };
    // Tests the scroller renderer as well as the container, and reads as not scrolling when either
    // is missing.
    link.scrolling = [self] {
        return self && self->windowContainer && self->windowContainer->scrollerRenderer &&
               self->windowContainer->scrollerRenderer->isScrolling;
    };
    // No value means there is no such renderer, while false means there is one and no rectangle is
    // being dragged. Returning false for both would lose that difference.
    link.scalingByRectangleActive = [self]() -> std::optional<bool> {
        if (!self || !self->chartScalingByRectangleRenderer) {
            return std::nullopt;
        }
        return self->chartScalingByRectangleRenderer->active;
    };
    // Read on each call because the rectangle changes with the layout. Without a time scale it is
    // an empty rectangle, which contains no point.
    link.timeScaleRectangle = [self] {
        return self && self->windowContainer && self->windowContainer->timeScaleRenderer
                   ? self->windowContainer->timeScaleRenderer->rectangle
                   : QRectF();
    };
    link.scaleFont = [self] {
        return self && self->timeScaleRendererSettings ? self->timeScaleRendererSettings->scaleFont : QFont();
    };
    link.disableRegionalFormatting = [self] {
        return self && self->services_.regionalFormatting && !self->services_.regionalFormatting();
    };
    link.redisplay = [self] {
        if (self) {
            self->setNeedsDisplay(ChartLayerKind::top);
        }
    };
    return link;
}

ChartPriceScaleRenderer::ChartLink ChartRendererLinks::priceScaleLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartPriceScaleRenderer::ChartLink link;
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    link.mainWindow = [self]() -> std::shared_ptr<ChartWindow> { return self ? self->mainWindow : nullptr; };
    // A full refresh with the caller's flags; redisplayPriceScale below marks just the price scale
    // layer, for changes that leave the rest of the chart as it was.
    link.refresh = [self](bool forcePriceScale, bool forceTools) {
        if (self) {
            self->refresh(forcePriceScale, forceTools);
        }
    };
    link.redisplayPriceScale = [self] {
        if (self) {
            self->setNeedsDisplay(ChartLayerKind::priceScale);
        }
    };
    // Alerts are off when no service is set, whereas regional formatting just below is on without
    // one. Keep these opposite defaults in mind when adding a service.
    link.allowAlerts = [self] {
        return self && self->services_.allowAlerts && self->services_.allowAlerts();
    };
    link.regionalFormatting = [self] {
        return !self || !self->services_.regionalFormatting || self->services_.regionalFormatting();
    };
    link.tradingTools = tradingToolsFitLink(&chart);
    // The price scale is linked before the indicative lines are made, so this can return null at
    // first and has to be asked again each time.
    link.indicativeLines = [self]() -> std::shared_ptr<ChartIndicativeLinesRenderer> {
        return self ? self->indicativeLinesRenderer : nullptr;
    };
    return link;
}

ChartTimeScaleRenderer::ChartLink ChartRendererLinks::timeScaleLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartTimeScaleRenderer::ChartLink link;
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    // Needs both a model and a time frame on it. Having no value keeps a chart without a time
    // frame apart from one whose period is a number.
    link.period = [self]() -> std::optional<std::int64_t> {
        if (!self || !self->model || !self->model->timeFrameInfo()) {
            return std::nullopt;
        }
        return self->model->timeFrameInfo()->period;
    };
    // The height of the whole chart widget, not of a pane. It is 0 once the chart is gone, so a
    // caller must not divide by it untested.
    link.frameHeight = [self] { return self ? static_cast<double>(self->height()) : 0.0; };
    link.mainWindow = [self]() -> std::shared_ptr<ChartWindow> { return self ? self->mainWindow : nullptr; };
    link.allowAlerts = [self] {
        return self && self->services_.allowAlerts && self->services_.allowAlerts();
    };
    link.tradingTools = tradingToolsFitLink(&chart);
    link.refresh = [self](bool forcePriceScale, bool forceTools) {
        if (self) {
            self->refresh(forcePriceScale, forceTools);
        }
    };
    return link;
}

ChartRulerRenderer::ChartLink ChartRendererLinks::rulerLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartRulerRenderer::ChartLink link;
    // Calls the chart's method, whereas mouseIn below reads a plain member; both are evaluated
    // anew on each call.
    link.mouseTradeEnabled = [self] { return self && self->mouseTradeEnabled(); };
    link.mouseIn = [self] { return self && self->mouseIn; };
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    link.infoWindow = [self]() -> std::shared_ptr<ChartInfoWindowRenderer> {
        return self ? self->infoWindowRenderer : nullptr;
    };
    link.regionalFormatting = [self] {
        return !self || !self->services_.regionalFormatting || self->services_.regionalFormatting();
    };
    // The sum is left to the service, which gets the symbol, the account and the opening and
    // closing prices. No value means that no profit can be shown, which is not the same as a
    // profit of 0.
    link.estimatedProfit = [self](const SymbolInfo& symbol, const Account& account, double open,
                                  double close) -> std::optional<double> {
        if (!self || !self->services_.estimatedProfit) {
            return std::nullopt;
        }
        return self->services_.estimatedProfit(symbol, account, open, close);
    };
    // Looked up by asset name. As with the profit, a missing service gives no value, so the ruler
    // has to handle the case without a step.
    link.assetMinChange = [self](const std::string& name) -> std::optional<double> {
        if (!self || !self->services_.assetMinChange) {
            return std::nullopt;
        }
        return self->services_.assetMinChange(name);
    };
    return link;
}

ChartSpreadRenderer::ChartLink ChartRendererLinks::spreadLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartSpreadRenderer::ChartLink link;
    link.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    link.model = [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; };
    // The spread renderer asks for the main price renderer itself, through the chart, and gets a
    // borrowed pointer that is null once the chart is gone.
    link.mainPriceRenderer = [self]() -> ChartMainPriceRenderer* {
        return self ? self->mainPriceRenderer.get() : nullptr;
    };
    link.mainWindow = [self]() -> std::shared_ptr<ChartWindow> { return self ? self->mainWindow : nullptr; };
    link.regionalFormatting = [self] {
        return !self || !self->services_.regionalFormatting || self->services_.regionalFormatting();
    };
    return link;
}

ChartToolBarItem::ChartLink ChartRendererLinks::toolBarItemLink(Chart& chart) {
    const QPointer<Chart> self(&chart);
    ChartToolBarItem::ChartLink link;
    link.processor = [self]() -> IChartActionProcessor* {
        return self ? self->chartActionProcessor.get() : nullptr;
    };
    // The toolbar belongs to the window container, so the item link finds it by way of the chart
    // on each call and gives null while there is no container.
    link.toolBar = [self]() -> ToolSelectionToolBar* {
        return self && self->windowContainer ? self->windowContainer->toolBarRenderer.get() : nullptr;
    };
    // Ends the current new tool through the strategy, and does nothing when the chart has none.
    link.finishTool = [self] {
        if (self && self->newToolStrategy) {
            self->newToolStrategy->finishTool();
        }
    };
    link.refresh = [self] {
        if (self) {
            self->refresh(false, false);
        }
    };
    // Passes the address of the caller's item, so the item has to stay alive until the processor
    // returns. Without a processor the click is dropped.
    link.menuItemClicked = [self](ChartContextMenuItem& item) {
        if (self && self->chartActionProcessor) {
            self->chartActionProcessor->contextMenuItemClicked(&item);
        }
    };
    return link;
}

} // namespace quantelo
