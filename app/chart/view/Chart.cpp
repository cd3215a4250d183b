/*
 * Drives one chart view: it loads bars into a series, wires panes, renderers, indicators and
 * drawings to it, paints them in layers and turns pointer input into scrolling and zooming.
 * loadHistory makes a CashItem whose listener answers in historyLoaded; that builds the main
 * series and hands the panes new point converters. Changes mark layers through refresh or
 * setNeedsDisplay, and paintEvent later draws the marked lower layers, composes them and paints
 * the top layer over them. The main layer's pass settles the panes' ranges, so the price scale is
 * drawn again when it was drawn with an older range.
 */
#include "chart/view/Chart.h"

#include "chart/core/ChartCalendar.h"
#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartMVCModelItem.h"
#include "chart/core/IAccountRenderer.h"
#include "chart/core/IInstrumentRenderer.h"
#include "chart/core/ISetDefaultRange.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartPanelWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/DataCacheTool.h"
#include "chart/tools/NewToolClickStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/tools/library/FibonacciTools.h"
#include "chart/tools/library/LineTools.h"
#include "chart/tools/library/PositionTools.h"
#include "chart/tools/library/ShapeTools.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartAdopters.h"
#include "chart/view/ChartCashItemListener.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartInkAreas.h"
#include "chart/view/ChartLayerPixels.h"
#include "chart/view/ChartModelDelegate.h"
#include "chart/view/ChartRendererLinks.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "chart/view/ScreenPointsConverterFactory.h"
#include "controls/datasource/DataSourceArrowButtonView.h"
#include "controls/views/ColoredView.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/MakeCashItem.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ProductMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/Product.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>

namespace quantelo {

namespace {

// Read anew at each call, so a theme switch shows as a difference between an earlier answer and a
// new one; the theme handler in setUp relies on that.
KXColor chartBackground() { return KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)); }

// The names the test snapshot gives the drawing style and aggregation. A
// style reads as a present optional of the qualified case, as the snapshot's
// readers expect.
std::string chartStyleText(ChartDrawingType type) {
    const auto named = [](const char* name) {
        return std::string("Optional(quantelo.ChartDrawingType.") + name + ")";
    };
    switch (type) {
    case ChartDrawingType::line: return named("line");
    case ChartDrawingType::bar: return named("bar");
    case ChartDrawingType::candle: return named("candle");
    case ChartDrawingType::dot: return named("dot");
    case ChartDrawingType::dotLine: return named("dotLine");
    case ChartDrawingType::forest: return named("forest");
    case ChartDrawingType::solid: return named("solid");
    case ChartDrawingType::ticTac: return named("ticTac");
    case ChartDrawingType::kagi: return named("kagi");
    case ChartDrawingType::linesBreak: return named("linesBreak");
    case ChartDrawingType::cluster: return named("cluster");
    case ChartDrawingType::profile: return named("profile");
    }
    // A value not listed above ends here. With no default label the compiler can point out an
    // enumerator that the switch lacks.
    return "nil";
}

const char* chartAggregationText(ChartAggregationType type) {
    switch (type) {
    case ChartAggregationType::tick: return "tick";
    case ChartAggregationType::time: return "time";
    case ChartAggregationType::renko: return "renko";
    }
    return "none";
}

// The chart as its indicators see it.
class ChartIndicatorLink final : public IndicatorChart {
public:
    explicit ChartIndicatorLink(Chart* chart) : chart_(chart) {}
    void refreshChart() override {
        if (chart_) {
            chart_->refresh(false, false);
        }
    }
    std::shared_ptr<ChartCashItemSeries> mainSeries() const override {
        return chart_ ? chart_->mainCashItemSeries : nullptr;
    }
    int paneCount() const override {
        return chart_ && chart_->windowContainer ? static_cast<int>(chart_->windowContainer->windows.size())
                                                 : 0;
    }
    // paneCount() is 0 without a chart or a container, so the range check alone keeps the access
    // below from touching a null pointer.
    ChartWindow* pane(int number) const override {
        if (number < 0 || number >= paneCount()) {
            return nullptr;
        }
        return chart_->windowContainer->windows[static_cast<std::size_t>(number)].get();
    }
    std::shared_ptr<const SymbolInfo> symbol() const override {
        return chart_ && chart_->model ? chart_->model->symbol() : nullptr;
    }
    ChartAggregationType aggregationType() const override {
        return chart_ ? chart_->aggregationType : ChartAggregationType::tick;
    }
    bool regionalFormatting() const override {
        // Formatting is regional unless the service exists and answers false.
        return !chart_ || !chart_->services().regionalFormatting || chart_->services().regionalFormatting();
    }
    bool keepsSnapshot() const override { return chart_ && chart_->services().testMode; }
    void setVisibleIndicators(std::vector<VisibleIndicator> indicators) override {
        if (chart_) {
            chart_->setVisibleIndicators(std::move(indicators));
        }
    }

private:
    // A guarded pointer, because the indicator renderers share this link and may be used after the
    // chart has gone. Each method then answers as if there were nothing: no series, 0 panes, a
    // tick aggregation.
    QPointer<Chart> chart_;
};

} // namespace

void Chart::registerToolLibrary() {
    registerLineTools();
    registerPositionTools();
    registerShapeTools();
    registerFibonacciTools();
}

std::int64_t Chart::randomChartId() {
    // Seeded once per process and shared by all charts. The ids run from 0 to 999,999, so none
    // equals the -1 that loadHistory writes into a time frame tied to no chart.
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int64_t>(0, 999'999)(generator);
}

Chart::Chart(ChartServices services, QWidget* parent, Clock clock)
    : ChartBase(chartBackground(), parent, std::move(clock)),
      timeScaleRendererSettings(std::make_shared<ChartTimeScaleRendererSettings>()),
      services_(std::move(services)), indicatorChart_(std::make_shared<ChartIndicatorLink>(this)) {
    // Every paint covers the whole view (the composed layers are opaque):
    // Qt need not fill the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setUp();
}

Chart::~Chart() {
    // The observers go first, so that no notification reaches a chart whose parts are being taken
    // down.
    observers_.clear();
    // The containers go before the renderers they hold on to.
    windowContainers.clear();
    windowContainer.reset();
}

// Builds the chart's parts in the order they need each other: the model before the delegate
// registered on it, and the new-tool strategy before the renderer that takes it. No history is
// requested here; the chart starts with the empty view showing.
void Chart::setUp() {
    // After a live switch of the theme the canvas takes the new theme's
    // colour (unless the user chose one) and every layer image, which holds
    // the old theme's canvas and colours, is drawn again.
    ThemeFollower::follow(*this, [this, followed = chartBackground()]() mutable {
        // followed holds the default background last applied. When both of its variants still
        // match, the canvas counts as not chosen by the user and takes the new default. It lives
        // in the mutable lambda, so the next switch compares with the theme applied by this one.
        if (backgroundColor.light == followed.light && backgroundColor.dark == followed.dark) {
            followed = chartBackground();
            applyBackgroundColor(followed);
        }
        for (const auto& container : windowContainers) {
            if (auto* own = dynamic_cast<ChartWindowContainer*>(container.get());
                own != nullptr && own->scrollerRenderer) {
                own->scrollerRenderer->updatePens(true);
            }
        }
        if (chartTradingRenderer) {
            chartTradingRenderer->restyle();
        }
        remakeLayers();
    });
    updateByTimer = true;
    useTooltips = true;
    model = std::make_shared<ChartMVCModel>();
    QPointer<Chart> self(this);
    chartController = std::make_unique<ChartMVCController>(ChartMVCController::ChartAccess{
        [self]() -> ChartMVCModel* { return self ? self->model.get() : nullptr; },
        // The main series recalculates itself once it is built.
        [] {}});
    // Off until the panel ends its first batch of settings.
    chartController->suspendRefreshChart = true;
    modelDelegate_ = std::make_shared<ChartModelDelegate>(*this);
    model->modelItemChanged.add(modelDelegate_);
    cashItemSeriesSettings = std::make_shared<ChartCashItemSeriesSettings>();
    chartId = randomChartId();
    // The history's end is the end of the current day by the model's clock. When no such moment
    // can be worked out, the model keeps the end it has.
    if (const std::optional<Date> end = endOfDay(model->now())) {
        model->storedHistoryTo = *end;
    }
    chartActionProcessor = std::make_unique<ChartActionProcessor>(this);
    paddingHistoryStrategy = std::make_unique<PaddingHistoryStrategy>(this);
    registerToolLibrary();
    {
        NewToolClickStrategy::ChartLink link;
        link.alive = [self] { return !self.isNull(); };
        // Without the chart a tool is still made, but it lacks what buildNewTool adds: the symbol
        // lookup, the assigned symbol and the chart id.
        link.buildTool = [self](DataCacheToolToolType type) -> std::shared_ptr<DataCacheTool> {
            return self ? self->buildNewTool(type) : DataCacheTool::makeForType(type);
        };
        link.seriesSettings = [self]() -> const ChartCashItemSeriesSettings* {
            if (!self) {
                return nullptr;
            }
            // The settings of the series on show come first. Before the first history there is no
            // series, and the chart's own settings, from which the series will be made, serve
            // instead.
            return self->mainCashItemSeries ? &self->mainCashItemSeries->settings()
                                            : self->cashItemSeriesSettings.get();
        };
        link.cancel = [self] {
            if (self) {
                self->cancelAction(CancelActionContext::unknown);
            }
        };
        link.refreshToolBar = [self] {
            if (self) {
                self->refreshToolBarItems();
            }
        };
        newToolStrategy = std::make_shared<NewToolClickStrategy>(std::move(link));
        ChartNewToolRenderer::ChartLink rendererLink;
        rendererLink.alive = [self] { return !self.isNull(); };
        rendererLink.mainSeries = [self]() -> ChartCashItemSeries* {
            return self ? self->mainCashItemSeries.get() : nullptr;
        };
        rendererLink.facts = [self] { return self ? self->toolChartFacts() : ToolChartFacts{}; };
        newToolRenderer = std::make_shared<ChartNewToolRenderer>(std::move(rendererLink), newToolStrategy);
        newToolRenderer->screenPointsConverter = ScreenPointsConverterFactory::make(snapToCandle_);
    }
    ChartRendererLinks::createRenderers(*this);

    // With no centre among the services a new one is made here, so the observers below can be
    // registered without a special case; they then get no session notifications.
    const std::shared_ptr<NotificationCenter> center =
        services_.notifications ? services_.notifications : std::make_shared<NotificationCenter>();
    observers_.push_back(
        observe(center, SessionNotification::historyLimitReached(), [self](const Notification&) {
            // Posted from the session's queues: the flag is set on the main thread.
            MainQueue::async([self] {
                // The chart may go between the post and this turn of the main queue, so it is
                // checked here and not when the notification arrives.
                if (self) {
                    self->isHistoryLimitReached = true;
                }
            });
        }));
    // The block runs after the poster has returned, so it takes its own copy of the notification
    // rather than the reference.
    observers_.push_back(
        observe(center, SessionNotification::productStatusUpdate(), [self](const Notification& notification) {
            // Posted from the session's queues: handled on the main thread.
            MainQueue::async([self, notification] {
                assertOnMainThread();
                if (self) {
                    self->productStatusChanged(notification);
                }
            });
        }));
    startUpdateTimer();
    startTooltipTimer();
    if (services_.testMode) {
        chartTestObject = std::make_shared<ChartTestObject>();
        // A disabled button of one pixel: it exists to carry the plates' snapshot in its
        // accessible description, which updateIndicatorTestObject writes.
        accessControl_ = new QPushButton(this);
        accessControl_->setObjectName(QStringLiteral("chartAccessControl"));
        accessControl_->setFlat(true);
        accessControl_->setEnabled(false);
        accessControl_->setFixedSize(1, 1);
    }
    installDataSourceButton();
    // Without history the chart shows that it has none.
    updateEmptyLabel();
    if (emptyView) {
        emptyView->show();
    }
}

void Chart::installDataSourceButton() {
    // At the lower left, kept at dswVwBottomPadding from the bottom edge as
    // the chart resizes; the panel resizes it as it opens and closes. It
    // starts at 92 × 24, or at the size the closed button asks for when that
    // is larger (its title would be cut otherwise).
    auto* button = new DataSourceArrowButtonView(this);
    button->setServices(services_.dataSource);
    dswView = button;
    const QSizeF wanted = button->notifySize();
    dswView->resize(std::max(92, static_cast<int>(std::ceil(wanted.width()))),
                    std::max(24, static_cast<int>(std::ceil(wanted.height()))));
    placeDataSourceButton();
}

void Chart::placeDataSourceButton() {
    if (dswView) {
        // dswAllowance_ is the height a scroller takes at the bottom, set in refresh. With a chart
        // 600 high, allowance and padding adding up to 40, and a button 24 high, the button's top
        // is at 536.
        dswView->move(0, height() - static_cast<int>(dswAllowance_ + dswVwBottomPadding) - dswView->height());
    }
}

// The panel is stored as a QObject and its interface is found by a cast at each call. The answer
// is null when no panel is set or when the object does not implement ChartDelegate, so callers
// check it.
ChartDelegate* Chart::delegate() const { return dynamic_cast<ChartDelegate*>(delegateObject_.data()); }

void Chart::setDelegate(QObject* panel) { delegateObject_ = panel; }

ChartTradingDelegate* Chart::tradingDelegate() const {
    return dynamic_cast<ChartTradingDelegate*>(tradingDelegateObject_.data());
}

void Chart::setTradingDelegate(QObject* controller) { tradingDelegateObject_ = controller; }

// Gathers the chart's present state for the drawing tools. mainSeries is a raw pointer to the
// series now shown, so the result must not be kept across a rebuild of that series. Services that
// are not given stand for regional formatting, ticks and the general product type.
ToolChartFacts Chart::toolChartFacts() const {
    ToolChartFacts facts;
    facts.hasChart = true;
    facts.aggregationType = aggregationType;
    if (model) {
        facts.timeFrame = model->timeFrameInfo();
        facts.symbol = model->symbol();
        facts.account = model->account();
    }
    facts.mainSeries = mainCashItemSeries.get();
    facts.regionalFormatting = !services_.regionalFormatting || services_.regionalFormatting();
    facts.offsetType = services_.offsetType ? services_.offsetType() : OffsetType::ticks;
    facts.productType = services_.productType ? services_.productType() : ProductType::general;
    facts.crossRate = services_.crossRate;
    facts.openOrderEntry = services_.openOrderEntry;
    return facts;
}

std::optional<TimeFrameInfo> Chart::timeFrameInfo() const {
    return model ? model->timeFrameInfo() : std::nullopt;
}

void Chart::setSnapToCandle(bool snap) {
    // updateScreenPointsConverter reads the new value from the member, so the value is stored
    // first and the old one handed over for the comparison. Setting the same value again replaces
    // no converter.
    const bool previous = snapToCandle_;
    snapToCandle_ = snap;
    updateScreenPointsConverter(previous);
}

void Chart::updateScreenPointsConverter(bool previous) {
    if (previous == snapToCandle_) {
        return;
    }
    // Every pane's tool renderer and the new-tool renderer take the
    // converter that matches.
    if (newToolRenderer) {
        newToolRenderer->screenPointsConverter = ScreenPointsConverterFactory::make(snapToCandle_);
    }
    if (windowContainer) {
        for (const auto& window : windowContainer->windows) {
            if (auto* tools =
                    window ? dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get()) : nullptr) {
                tools->screenPointsConverter = ScreenPointsConverterFactory::make(snapToCandle_);
            }
        }
    }
}

bool Chart::stayInDrawingMode() const { return newToolRenderer && newToolRenderer->stayInDrawingMode; }

void Chart::setStayInDrawingMode(bool stay) {
    if (newToolRenderer) {
        newToolRenderer->stayInDrawingMode = stay;
    }
}

void Chart::refreshToolBarItems() {
    if (!windowContainer || !windowContainer->toolBarRenderer) {
        return;
    }
    // Copied: an item's refresh may change the list.
    const auto items = windowContainer->toolBarRenderer->items;
    for (const auto& item : items) {
        if (item) {
            item->updateState();
        }
    }
}

std::shared_ptr<DataCacheTool> Chart::buildNewTool(DataCacheToolToolType type) {
    DataCacheTool::Environment environment;
    environment.findSymbol =
        [self = QPointer<Chart>(this)](const SymbolID& id) -> std::shared_ptr<const SymbolInfo> {
        // The lookup knows one instrument, the chart's at the time of the call. A tool that asks
        // for its symbol after the chart has moved to another instrument gets null.
        if (self && self->model && self->model->symbol() && self->model->symbol()->symbolID() == id) {
            return self->model->symbol();
        }
        return nullptr;
    };
    std::shared_ptr<DataCacheTool> tool = DataCacheTool::makeForType(type, environment);
    tool->assignedSymbol = model ? model->symbol() : nullptr;
    tool->chartId = chartId;
    return tool;
}

void Chart::applyStoredDrawingState(const nlohmann::ordered_json* newTool, std::optional<bool> snap,
                                    const nlohmann::ordered_json* toolBar) {
    // A part that fails to read leaves its defaults: the drawings load anyway.
    if (newTool != nullptr) {
        // A record that does not decode switches the mode off, whereas a null pointer, meaning
        // that there is no record, leaves it as it is.
        setStayInDrawingMode(ChartNewToolRenderer::decodeStayInDrawingMode(*newTool).value_or(false));
    }
    if (snap) {
        setSnapToCandle(*snap);
    }
    if (toolBar != nullptr && windowContainer && windowContainer->toolBarRenderer) {
        std::string error;
        const ToolSelectionToolBar::Stored stored = ToolSelectionToolBar::decode(*toolBar, &error);
        if (!error.empty()) {
            qWarning().noquote() << QString::fromStdString(error);
        }
        windowContainer->toolBarRenderer->applyStored(stored);
        windowContainer->layoutWindows();
        refreshToolBarItems();
    }
}

nlohmann::ordered_json Chart::storedNewToolRenderer() const {
    if (newToolRenderer) {
        return newToolRenderer->encode();
    }
    return nlohmann::ordered_json{{"stayInDrawingMode", false}};
}

nlohmann::ordered_json Chart::storedToolBar() const {
    if (windowContainer && windowContainer->toolBarRenderer) {
        return windowContainer->toolBarRenderer->encode();
    }
    return nlohmann::ordered_json::object();
}

// Marks the layer without asking what is on it. redrawToolsLayer looks for drawings first, and
// trading tools do not count as drawings there.
void Chart::refreshToolsLayer() {
    if (windowContainer) {
        setNeedsDisplay(ChartLayerKind::tools);
    }
}

bool Chart::mouseTradeEnabled() const {
    return chartTradingRenderer && chartTradingRenderer->mouseTradeEnabled;
}

void Chart::setMouseTradeEnabled(bool enabled) {
    if (chartTradingRenderer) {
        chartTradingRenderer->mouseTradeEnabled = enabled;
        if (!enabled) {
            chartTradingRenderer->resetPendingOrder();
        }
    }
    ChartDelegate* panel = delegate();
    if (panel == nullptr) {
        return;
    }
    // The button belongs to the panel and shows the state of the panel's own chart, which need not
    // be this one. So the state is read back from that chart instead of being taken from the
    // argument.
    Chart* shown = panel->delegateChart();
    QAbstractButton* button = panel->mouseTradingButton();
    if (shown != nullptr && button != nullptr) {
        button->setChecked(shown->mouseTradeEnabled());
    }
}

void Chart::flagsChanged(Qt::KeyboardModifiers modifiers) {
    if (ChartDelegate* panel = delegate()) {
        panel->flagsChanged(modifiers);
    }
}

// Turns the percentage of free space at the right into a number of bars. A client area of 1000
// pixels at xScale 10 fits 100 bars, so 10 percent gives 10. The result is stored, and must be
// worked out again when the percentage, the width or the scale changes.
void Chart::updateBarsToRight() {
    if (!mainWindow || mainWindow->xScale == 0) {
        barsToRight_Bars = 0;
        return;
    }
    const double bars = mainWindow->clientRectangle().width() / mainWindow->xScale;
    barsToRight_Bars = static_cast<std::int64_t>(std::llround(barsToRight_Percent * bars / 100));
}

// Marks the tools layer when it may hold a drawing: one being made, or at least one in a pane.
// Otherwise the layer is left alone. After the last drawing has been removed the caller has to
// pass force, because the check then finds nothing while the old ink is still in the layer.
void Chart::redrawToolsLayer(bool force) {
    if (!windowContainer) {
        return;
    }
    bool any = force || (newToolStrategy && newToolStrategy->currentTool);
    for (const auto& window : windowContainer->windows) {
        if (any) {
            break;
        }
        if (const auto* tools =
                window ? dynamic_cast<ChartToolRenderer*>(window->toolRenderer.get()) : nullptr) {
            any = !tools->tools.empty();
        }
    }
    if (any) {
        setNeedsDisplay(ChartLayerKind::tools);
    }
}

void Chart::cancelHistoryLoading() {
    if (paddingHistoryStrategy) {
        // Stops the steps back into older history and puts their progress back to the start, much
        // as loadHistory does before a new series.
        paddingHistoryStrategy->enable = false;
        paddingHistoryStrategy->updateProgressIndicator();
        paddingHistoryStrategy->lastCashItemCount = -1;
        paddingHistoryStrategy->desireAmount = 0;
    }
    QPointer<Chart> self(this);
    MainQueue::async([self] {
        assertOnMainThread();
        if (self) {
            self->endLoading();
        }
    });
}

// Queued and not done at once: the caller returns with loadingNow as it was, and the empty view
// changes afterwards. The chart may be gone by then, so it is checked in the block.
void Chart::scheduleEndLoading() {
    QPointer<Chart> self(this);
    MainQueue::async([self] {
        if (self) {
            self->endLoading();
        }
    });
}

void Chart::endLoading() {
    // The flag falls first, because both the label's text and showsBars(), which decides whether
    // the empty view is shown, are worked out from it.
    loadingNow = false;
    if (emptyView) {
        emptyView->setLoading(false);
    }
    updateEmptyLabel();
    keepEmptyViewInStep(false);
}

void Chart::productStatusChanged(const Notification& notification) {
    using Message = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
    // any_cast on a pointer answers null for an object of another type, so a notification that
    // carries something else is dropped instead of throwing.
    const Message* message = std::any_cast<Message>(&notification.object);
    if (message == nullptr || !*message || !model || !model->symbol() || !services_.productByID) {
        return;
    }
    const std::int64_t productID = (*message)->productID.value_or(-1);
    const std::shared_ptr<const Product> product = services_.productByID(productID);
    if (!product || (*message)->productRequestStatus != ProductRequestStatus::approved) {
        return;
    }
    // An approval leads to a reload only when its product covers the instrument shown. The reload
    // is forced.
    if (services_.productCoversSymbol && services_.productCoversSymbol(*product, *model->symbol())) {
        loadHistory(true);
    }
}

// Compares the logo address and instrument held by the watermark with those of the model. On a
// difference refresh marks the price-scale layer, as the watermark is drawn on that layer.
bool Chart::isWatermarkLogoOutdated() const {
    const auto* watermark =
        mainWindow ? dynamic_cast<const ChartWatermarkRenderer*>(mainWindow->watermarkRenderer.get())
                   : nullptr;
    if (watermark == nullptr) {
        return false;
    }
    const std::shared_ptr<const SymbolInfo> symbol = model ? model->symbol() : nullptr;
    std::optional<std::string> address;
    if (symbol && symbol->instrument()) {
        address = symbol->instrument()->instrumentLogoAddress;
    }
    // Whether there is an address is compared first. An address on one side only is thus a change,
    // and the text is read only when both sides have one.
    if (watermark->logoURL.has_value() != address.has_value() ||
        (address && *watermark->logoURL != *address)) {
        return true;
    }
    const std::optional<SymbolID> shown = symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt;
    if (!watermark->logoSymbolID && !shown) {
        return false;
    }
    if (!watermark->logoSymbolID || !shown) {
        return true;
    }
    return !(*watermark->logoSymbolID == *shown);
}

void Chart::updateEmptyLabel() {
    if (emptyView && emptyView->emptyLabel() != nullptr) {
        emptyView->emptyLabel()->setText(
            QString::fromStdString(localized(loadingNow ? "chart.loadingData" : "chart.noAvailableData")));
    }
}

// Without a test object the answer is an empty static list, so the returned reference is valid in
// either case.
const std::vector<VisibleIndicator>& Chart::visibleIndicators() const {
    static const std::vector<VisibleIndicator> none;
    return chartTestObject ? chartTestObject->visibleIndicators : none;
}

void Chart::setVisibleIndicators(std::vector<VisibleIndicator> indicators) {
    if (chartTestObject) {
        chartTestObject->visibleIndicators = std::move(indicators);
    }
}

void Chart::updateIndicatorTestObject() {
    if (!services_.testMode || !windowContainer || !accessControl_) {
        return;
    }
    // The plates painted so far: pane by pane, each pane's in the order of
    // its indicators; a plate not painted yet has no record.
    nlohmann::ordered_json plates = nlohmann::ordered_json::array();
    // JSON has no form for NaN or infinity. One such coordinate therefore empties the whole
    // snapshot and not just the record of its plate.
    bool finite = true;
    for (const auto& window : windowContainer->windows) {
        const auto* pane = dynamic_cast<const ChartPanelWindow*>(window.get());
        const ChartPlateRenderer* row = pane != nullptr ? pane->plateRenderer() : nullptr;
        const auto* storage =
            window
                ? dynamic_cast<const ChartIndicatorStorageRenderer*>(window->indicatorStorageRenderer.get())
                : nullptr;
        if (row == nullptr || storage == nullptr) {
            continue;
        }
        for (const auto& renderer : storage->indicators) {
            for (const auto& plate : row->platesIndicator) {
                const auto* indicatorPlate = dynamic_cast<const PlateIndicator*>(plate.get());
                // Plates are matched by renderer. A plate whose renderer has gone locks to null,
                // which cannot equal the renderer checked as non-null just before.
                if (renderer == nullptr || indicatorPlate == nullptr ||
                    indicatorPlate->renderer.lock() != renderer) {
                    continue;
                }
                if (const std::optional<IndicatorTestPlate>& shot = plate->indicatorTestPlate) {
                    finite = finite && std::isfinite(shot->x) && std::isfinite(shot->y) &&
                             std::isfinite(shot->width) && std::isfinite(shot->height);
                    plates.push_back({{"name", shot->name.toStdString()},
                                      {"x", shot->x},
                                      {"y", shot->y},
                                      {"width", shot->width},
                                      {"height", shot->height}});
                }
                // An indicator gives at most one record: the search ends at its first matching
                // plate, whether that has been painted or not.
                break;
            }
        }
    }
    // A record that cannot be written publishes an empty text.
    const QString snapshot = finite ? QString::fromStdString(nlohmann::ordered_json{{"plates", plates}}.dump(
                                          -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
                                    : QString();
    accessControl_->setAccessibleName(QStringLiteral("IndicatorPlates"));
    // Written only when it differs, so that a chart that has not changed sends no accessibility
    // update with each repaint.
    if (accessControl_->accessibleDescription() != snapshot) {
        accessControl_->setAccessibleDescription(snapshot);
    }
    addTestMarkerButton();
}

void Chart::addTestMarkerButton() {
    // Made once: the snapshot runs after every refresh.
    if (testMarkerButton_) {
        return;
    }
    testMarkerButton_ = new QPushButton(this);
    testMarkerButton_->setObjectName(QStringLiteral("MarketDepthRowsBtn"));
    testMarkerButton_->setAccessibleName(QStringLiteral("MarketDepthRowsBtn"));
    testMarkerButton_->setEnabled(false);
    testMarkerButton_->setFlat(true);
    testMarkerButton_->setFixedSize(1, 1);
}

void Chart::frameChanged() {
    ChartBase::frameChanged();
    // The layers follow the frame; a frame of no size keeps them, and a
    // frame that did not change marks nothing.
    if (width() > 0 && height() > 0 && geometry() != layerFrame_) {
        layerFrame_ = geometry();
        remakeLayers();
    }
    placeDataSourceButton();
    // The size decides how many bars fit, so the strategy is asked again whether the bars held
    // still fill the view.
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->checkNeedMoreHistory();
    }
}

void Chart::layoutContainers() {
    if (windowContainer) {
        // Set before the base class lays out the containers, so that the layout works with the
        // present size of the view.
        windowContainer->rectangle.setSize(QSizeF(width(), height()));
    }
    ChartBase::layoutContainers();
}

std::unique_ptr<QMenu> Chart::contextMenu() {
    ChartDelegate* panel = delegate();
    return panel != nullptr ? panel->chartContextMenu() : nullptr;
}

// A lower layer makes the composed picture out of date and asks for the whole view. The top layer
// goes through updateTopLayer, which may ask for narrow strips instead. refresh marks the top
// layer last: by then lower layers are marked, and updateTopLayer asks for the whole view without
// working out any ink.
void Chart::setNeedsDisplay(ChartLayerKind kind) {
    heldLayer(kind).needsDisplay = true;
    if (kind != ChartLayerKind::top) {
        belowDirty_ = true;
        update();
        return;
    }
    updateTopLayer();
}

// Walks the top layer's renderers in painting order: the panes' bottom lists, the chart's own,
// then for each container the panes' top lists and its own. Predicting the ink and painting both
// go through here, so the parts of two predictions line up by index. Renderers that belong to no
// pane get the hovered pane, which is null when there is none.
template <typename Each>
void Chart::forEachTopRenderer(Each&& each) {
    const std::shared_ptr<ChartWindow> hover = hoverWindow.lock();
    const auto all = [&](const ChartWindow::RendererList& list, ChartWindow* window,
                         ChartWindowContainerBase& container) {
        for (const auto& renderer : list) {
            if (renderer) {
                each(*renderer, window, container);
            }
        }
    };
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (window) {
                all(window->mainThreadBottomRenderers, window.get(), *container);
            }
        }
    }
    if (windowContainer) {
        all(mainThreadRenderers, hover.get(), *windowContainer);
    }
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (window) {
                all(window->mainThreadTopRenderers, window.get(), *container);
            }
        }
        all(container->topRenderers, hover.get(), *container);
    }
}

// Asks the top renderers where they would draw, and in which state, without drawing. One that
// cannot tell makes the whole answer none, and the callers then treat the view as a whole. The
// areas and states lie in two common lists, and each part holds its index ranges in them, so
// nothing may be inserted there later.
std::optional<Chart::TopInk> Chart::topInkNow() {
    // What the renderers read to place their drawing, without the price
    // scales' layout a drawing pass makes.
    ChartRendererDrawingAdvancedParams params;
    params.symbol = model ? model->symbol() : nullptr;
    params.account = model ? model->account() : nullptr;
    params.mainPriceRenderer = mainPriceRenderer.get();
    params.hoverWindowXValue = hoverWindowXValue;
    params.hoverWindowYValue = hoverWindowYValue;
    params.chart = this;
    params.cursorPosition = cursorPosition;
    TopInk ink;
    bool told = true;
    const QRect view = rect();
    forEachTopRenderer([&](const ChartBaseRenderer& renderer, ChartWindow* window,
                           const ChartWindowContainerBase& container) {
        // The walk cannot be stopped from inside, so once a renderer has failed to tell, the
        // remaining ones are passed over here.
        if (!told) {
            return;
        }
        TopInk::Part part{&renderer, window, ink.areas.size(), 0, ink.states.size(), 0, false};
        told = renderer.addTopInk(ink.areas, window, container, &params);
        part.to = ink.areas.size();
        // Antialiased edges may light a pixel beyond an area's own.
        const int spare = renderer.topInkInWholePixels() ? 0 : 1;
        for (std::size_t i = part.from; i < part.to; ++i) {
            const QRectF& area = ink.areas[i];
            // An area without a size still gets an entry, which keeps pixels and areas on the same
            // indexes. Other areas grow to whole pixels: one from 10.2 to 20.7 covers pixels 10 to
            // 20, and with the spare pixel 9 to 21. The result is cut to the view.
            ink.pixels.push_back(area.isValid() && !area.isEmpty()
                                     ? area.toAlignedRect().adjusted(-spare, -spare, spare, spare) & view
                                     : QRect());
        }
        part.stated = told && renderer.addTopInkState(ink.states, window, container, &params);
        // A renderer may have added some states before it gave up. They are cut off, so that the
        // part's range is empty and the next part starts where this one did.
        if (!part.stated) {
            ink.states.resize(part.stateFrom);
        }
        part.stateTo = ink.states.size();
        ink.parts.push_back(part);
    });
    if (!told) {
        return std::nullopt;
    }
    // One empty slot for each part; partRegion fills it when the region is first asked for.
    ink.partPixels.resize(ink.parts.size());
    return ink;
}

namespace {

// QRectF's own comparison allows a tolerance. A tiny shift can still change antialiased pixels, so
// here the four numbers must be equal exactly.
bool sameArea(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

} // namespace

// The pixel rectangles are not part of the comparison. They also depend on the size of the view,
// and paintEvent compares them separately where that matters.
bool Chart::TopInk::operator==(const TopInk& other) const {
    return parts == other.parts && states == other.states && std::ranges::equal(areas, other.areas, sameArea);
}

// Built at the first call and kept, although the object is const. A comparison that finds a part
// unchanged thus never pays for its region. The kept region is not updated when pixels changes, so
// the pixels must be complete before the first call.
const QRegion& Chart::TopInk::partRegion(std::size_t i) const {
    std::optional<QRegion>& kept = partPixels[i];
    if (!kept) {
        QRegion made;
        for (std::size_t at = parts[i].from; at < parts[i].to; ++at) {
            if (!pixels[at].isEmpty()) {
                made += pixels[at];
            }
        }
        kept = std::move(made);
    }
    return *kept;
}

const QRegion& Chart::TopInk::region() const {
    if (!allPixels) {
        QRegion made;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            made += partRegion(i);
        }
        allPixels = std::move(made);
    }
    return *allPixels;
}

// Tells whether part i would draw the same again: both times the renderer gave its state, and the
// areas and states are equal. Without a state, equal areas prove nothing, as a text may change
// within the same rectangle, so the part counts as changed. The index must be valid in both inks,
// which callers ensure with sameRenderers.
bool Chart::topInkStays(const TopInk& then, const TopInk& now, std::size_t i) {
    const TopInk::Part& before = then.parts[i];
    const TopInk::Part& after = now.parts[i];
    const auto range = [](const auto& list, std::size_t from, std::size_t to) {
        return std::span(list.data() + from, to - from);
    };
    return before.stated && after.stated &&
           std::ranges::equal(range(then.areas, before.from, before.to),
                              range(now.areas, after.from, after.to), sameArea) &&
           std::ranges::equal(range(then.states, before.stateFrom, before.stateTo),
                              range(now.states, after.stateFrom, after.stateTo));
}

bool Chart::TopInk::sameRenderers(const TopInk& other) const {
    return std::ranges::equal(parts, other.parts, [](const Part& a, const Part& b) {
        return a.renderer == b.renderer && a.window == b.window;
    });
}

// The pixels to repaint when one ink replaces the other. A changed part adds its old pixels, which
// have to be erased, and its new ones. Two lists of different renderers cannot be compared by
// index, so then both drawings count in full.
QRegion Chart::topInkChanged(const TopInk& then, const TopInk& now) const {
    if (!then.sameRenderers(now)) {
        return then.region() + now.region();
    }
    QRegion changed;
    for (std::size_t i = 0; i < now.parts.size(); ++i) {
        if (!topInkStays(then, now, i)) {
            changed += then.partRegion(i);
            changed += now.partRegion(i);
        }
    }
    return changed;
}

// Lists the renderers that the coming top pass can leave out: those whose drawing stays the same
// and lies clear of the region being repainted. What they would draw is clipped away anyway.
// Without two inks of the same renderers the list stays empty and each renderer draws.
void Chart::markTopUndrawn(const QRegion& region) {
    topUndrawn_.clear();
    if (!askedInk_ || !topInk_ || !topInk_->sameRenderers(*askedInk_)) {
        return;
    }
    const TopInk& then = *topInk_;
    const TopInk& now = *askedInk_;
    for (std::size_t i = 0; i < now.parts.size(); ++i) {
        const TopInk::Part& part = now.parts[i];
        if (topInkStays(then, now, i) && !now.partRegion(i).intersects(region)) {
            topUndrawn_.emplace_back(part.renderer, part.window);
        }
    }
}

// The parts of the view that lie under other widgets: its own visible children and, at each level
// up to the window, the siblings stacked above. Widgets of one window share its backing store, so
// these places may hold the other widget's pixels and not the last frame of the chart.
// lowerLayersToRestore must not rely on them.
QRegion Chart::coveredByOtherWidgets() const {
    QRegion covered;
    const QRect view = rect();
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // A child that is a window of its own, such as a popup, has its own surface and covers
        // nothing of this one.
        if (widget != nullptr && !widget->isWindow() && widget->isVisible()) {
            covered += widget->geometry() & view;
        }
    }
    // Later siblings are stacked above, up to the window.
    for (const QWidget* level = this; level->parentWidget() != nullptr && !level->isWindow();
         level = level->parentWidget()) {
        const QWidget* parent = level->parentWidget();
        const QObjectList& siblings = parent->children();
        const auto at = std::find(siblings.begin(), siblings.end(), level);
        for (auto next = at == siblings.end() ? at : std::next(at); next != siblings.end(); ++next) {
            const auto* widget = qobject_cast<const QWidget*>(*next);
            if (widget == nullptr || widget->isWindow() || !widget->isVisible()) {
                continue;
            }
            // The sibling's geometry is in its parent's coordinates, so it is mapped into the view
            // before it is cut to the view's rectangle.
            const QRect over(mapFrom(parent, widget->geometry().topLeft()), widget->size());
            covered += over & view;
        }
    }
    return covered;
}

QRegion Chart::lowerLayersToRestore(const QRegion& region) const {
    // Qt's region must be the one asked: anything it added (a widget gone
    // from over the view, an expose) shows pixels of its own.
    if (!lowerShownOutsideInk_ || !topInk_ || !askedInk_ || !(region - askedPixels_).isEmpty()) {
        return region;
    }
    // Elsewhere in the region the view already shows the lower layers as they are. They are put
    // back only under the ink of the last top pass and where another widget may have painted.
    return region & (topInk_->region() + coveredByOtherWidgets());
}

void Chart::updateTopLayer() {
    // The lower layers are kept composed and stay: only what the top layer
    // drew last and what it will draw now are repainted, of the renderers
    // whose drawing changes.
    bool lowerDue = belowDirty_;
    for (std::size_t i = 0; i < static_cast<std::size_t>(ChartLayerKind::top); ++i) {
        lowerDue = lowerDue || layers_[i].needsDisplay;
    }
    // With a lower layer due the whole view is composed anyway, and without the last pass's ink
    // there is nothing to compare with. In both cases the ink is not worked out.
    std::optional<TopInk> now = lowerDue || !topInk_ ? std::nullopt : topInkNow();
    if (!now) {
        update();
        return;
    }
    // After frames drawn straight the strips are composed from the layer
    // images, drawn again first: at the strips' paint their drawing would
    // leave the rest of the view to a whole repaint.
    rebuildStaleLayerImages();
    QRegion changed = topInkChanged(*topInk_, *now);
    if (changed.isEmpty()) {
        // Nothing tells a change: the repaint asked is made all the same.
        changed = topInk_->region() + now->region();
    }
    // The ink and the pixels asked for are kept for the paint to come, which checks them against
    // what it draws. A second call before that paint replaces both, while Qt joins the two
    // regions. If the joined region is larger than the last one asked, lowerLayersToRestore
    // notices and restores all of it.
    update(changed);
    askedInk_ = std::move(now);
    askedPixels_ = changed;
}

void Chart::applyBackingScale(double scale) {
    if (scale != layerScale_) {
        layerScale_ = scale;
        remakeLayers();
    }
}

void Chart::remakeLayers() {
    // A scale of 0 or less stands for none taken yet, and the screen's is read then.
    if (layerScale_ <= 0) {
        layerScale_ = devicePixelRatioF();
    }
    // Rounded up, so that the last, partly covered pixel belongs to the image: 801 by 600 points
    // at a scale of 1.25 need 1002 by 750 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * layerScale_)),
                       static_cast<int>(std::ceil(height() * layerScale_)));
    // Images of the size already held are kept and only marked. The top
    // layer, repainted most often (the crosshair follows the pointer), keeps
    // no image: it is painted straight over the composed lower layers.
    const QImage& sample = heldLayer(ChartLayerKind::mainChart).image;
    // The main chart's image stands for the others. It is made here whenever the size or scale
    // changes, while some layers have no image until they first draw.
    const bool remake = sample.size() != pixels || sample.devicePixelRatio() != layerScale_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        ChartLayer& each = layers_[i];
        const auto kind = static_cast<ChartLayerKind>(i);
        if (remake && kind != ChartLayerKind::top) {
            if (madeAtFirstDraw(kind)) {
                // Made again by the first pass that draws (the memory is
                // kept for it).
                each.image = QImage();
                each.painted.clear();
                each.runs.clear();
            } else {
                makeLayerImage(kind, pixels);
            }
        }
        each.needsDisplay = true;
    }
    // below_ follows at the first top-only repaint that needs it: frames
    // while the size changes compose straight onto the view.
    belowDirty_ = true;
    belowHeld_ = false;
    update();
}

void Chart::makeLayerImage(ChartLayerKind kind, QSize pixels) {
    ChartLayer& each = heldLayer(kind);
    // New memory is transparent; reused memory holds an older frame.
    const bool fresh = ChartLayerPixels::makeImageOver(each.image, each.pixelBuffer, pixels,
                                                       QImage::Format_ARGB32_Premultiplied, layerScale_);
    each.painted.clear();
    each.runs.clear();
    // An image in reused memory is recorded as inked all over. The next repaint clears what is
    // recorded, and so removes the older frame before it draws.
    if (!fresh && !each.image.isNull()) {
        each.painted.push_back(each.image.rect());
    }
}

// Draws one lower layer into its image and finds out where its ink lies, so that clearing and
// composing later touch little else. The ink of the last pass is cleared, the layer is painted,
// and the new extent is taken from the pass's own report or, failing that, by reading the pixels.
// The layer's needsDisplay flag is left to the caller.
void Chart::repaintLayerImage(ChartLayerKind kind) {
    ChartLayer& each = heldLayer(kind);
    if (each.image.isNull() && madeAtFirstDraw(kind)) {
        // Not made yet: the pass runs over a one-pixel image first, and the
        // layer's image is made only when it tells it may have drawn.
        const QSize pixels = heldLayer(ChartLayerKind::mainChart).image.size();
        if (pixels.isEmpty()) {
            return;
        }
        layerPassDrewNothing = false;
        {
            // This pass is run for what it reports in layerPassDrewNothing. Its pixels are thrown
            // away, and a layer that may have drawn is painted again in full further down.
            QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
            probe.setDevicePixelRatio(layerScale_);
            QPainter painter(&probe);
            paintLayer(kind, painter);
        }
        if (layerPassDrewNothing) {
            each.painted.clear();
            layerPassDrewNothing = false;
            return;
        }
        makeLayerImage(kind, pixels);
        if (each.image.isNull()) {
            return;
        }
    }
    // Nothing but the recorded ink is cleared. painted and runs must therefore cover all that the
    // last pass drew, or its remains would show through the new drawing.
    for (const QRect& area : each.painted) {
        ChartLayerPixels::clearPixels(each.image, area);
    }
    ChartLayerPixels::clearRuns(each.image, each.runs);
    each.runs.clear();
    forgetPassInk();
    {
        // The block ends the painter before the image's pixels are read below.
        QPainter painter(&each.image);
        paintLayer(kind, painter);
    }
    if (layerPassDrewNothing) {
        each.painted.clear();
    } else if (kind == ChartLayerKind::mainChart) {
        std::vector<QRect> parts;
        bool bounded = false;
        if (mainInkAreas &&
            ChartInkAreas::fewTallInkAreas(*mainInkAreas, each.image.deviceIndependentSize().height())) {
            // Where the renderers told they may have drawn, in bands of rows
            // (the candles' slots from high to low, the strips, the grid
            // columns): the rest is not cleared, read or composed.
            parts =
                ChartInkAreas::coverInkAreas(*mainInkAreas, each.image.devicePixelRatio(), each.image.rect());
            bounded = ChartInkAreas::inkPartsPayOff(parts, each.image.rect());
        }
        if (bounded) {
            // The grid's dots outside the parts as the runs they set: only
            // their rows are cleared, and they are composed from their
            // colours.
            ChartInkAreas::keepRunsOutside(mainInkRuns, parts, each.image.rect());
            each.runs = std::move(mainInkRuns);
            mainInkRuns.clear();
            each.painted = std::move(parts);
        } else {
            // The whole image, not read back: its transparent pixels compose
            // to what lies under them.
            each.painted.assign(1, each.image.rect());
        }
    } else if (kind == ChartLayerKind::priceScale) {
        if (priceScaleInkAreas) {
            // Where the renderers told they may have drawn (in pixels, a
            // pixel to spare round each), taken as it is: the layer is not
            // read back. The parts do not overlap, so none is composed twice.
            const double scale = each.image.devicePixelRatio();
            QRegion inked;
            for (const QRectF& area : *priceScaleInkAreas) {
                inked += QRectF(area.topLeft() * scale, area.size() * scale)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1) &
                         each.image.rect();
            }
            each.painted.assign(inked.begin(), inked.end());
        } else {
            // Grid rows across the pane beside a narrow strip: kept apart.
            ChartLayerPixels::findPaintedAreas(each.image, each.painted);
        }
    } else {
        // Session shading and drawings: one rectangle, found without reading
        // most rows.
        const QRect area = ChartLayerPixels::paintedPixels(each.image);
        each.painted.clear();
        if (!area.isEmpty()) {
            each.painted.push_back(area);
        }
    }
    // The report describes one pass. Left in place, it could make the next layer pass for one that
    // drew nothing, or lend it ink areas that are not its own.
    forgetPassInk();
}

void Chart::composeLowerLayers(QPainter& painter) const {
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    for (std::size_t i = 0; i < top; ++i) {
        const ChartLayer& each = layers_[i];
        const double scale = each.image.devicePixelRatio();
        for (const QRect& area : each.painted) {
            // The recorded areas are in image pixels and the painter works in points. At a scale
            // of 2 the area starting at (20, 40) is drawn at (10, 20), with half the width and
            // height.
            const QRectF source(area);
            painter.drawImage(QRectF(source.topLeft() / scale, source.size() / scale), each.image, source);
        }
        // The runs a column at a time where nothing lies between them: one
        // image drawn per dot would be thousands a frame.
        for (const QRect& column : ChartLayerPixels::runColumns(each.runs, each.painted)) {
            const QRectF source(column);
            painter.drawImage(QRectF(source.topLeft() / scale, source.size() / scale), each.image, source);
        }
    }
}

bool Chart::priceScaleLayerStale() const {
    if (!showsBars()) {
        // Without bars no layer draws: what the scale drew over bars (a
        // chart gone back to loading) is cleared.
        return !heldLayer(ChartLayerKind::priceScale).painted.empty();
    }
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            const auto* scale =
                window ? dynamic_cast<const ChartPriceScaleRenderer*>(window->priceScaleRenderer.get())
                       : nullptr;
            // The scale renderer remembers the range it was drawn with. If the pane has another by
            // now, its labels would stand beside bars placed by different prices.
            if (scale != nullptr && (scale->drawnMinFloatY != window->fMinFloatY ||
                                     scale->drawnMaxFloatY != window->fMaxFloatY)) {
                return true;
            }
        }
    }
    return false;
}

// Brings the layer images to the view's size, puts the lower layers back where the region needs
// it, draws the top layer over them and records the ink drawn for the next top-only repaint. If
// that ink changed outside the region, the rest is asked for at the end.
void Chart::paintEvent(QPaintEvent* event) {
    // The screen's scale is checked at each paint: a window moved to another
    // screen gets layers of its scale.
    applyBackingScale(devicePixelRatioF());
    // Qt does not fill the background first: layers of another size than the
    // view would leave pixels unpainted.
    const QSize pixels(static_cast<int>(std::ceil(width() * layerScale_)),
                       static_cast<int>(std::ceil(height() * layerScale_)));
    if (heldLayer(ChartLayerKind::mainChart).image.size() != pixels) {
        remakeLayers();
    }
    // Without an image, as in a view of no size, nothing is painted. The flag falls, so that the
    // next paint restores the whole region it is given.
    if (heldLayer(ChartLayerKind::mainChart).image.isNull()) {
        lowerShownOutsideInk_ = false;
        return;
    }
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    // What Qt repaints: the whole view, or for a repaint of the top layer
    // alone the strips it drew and will draw (Qt clips the painter to them).
    const QRegion region = event != nullptr ? event->region() : QRegion(rect());
    // Tested with regions and not with bounding rectangles: two strips at opposite edges span the
    // view without covering it.
    const bool whole = (QRegion(rect()) - region).isEmpty();
    const QRegion restore = whole ? region : lowerLayersToRestore(region);
    // Lowered only after lowerLayersToRestore has read the answer of the last paint. It is raised
    // again at the end if this paint left the view in a known state.
    lowerShownOutsideInk_ = false;
    QPainter painter(this);
    if (whole && lowerLayersDrawnAnew() &&
        ChartLayerPixels::writesByRows(painter, backgroundColor.currentColor(), layerScale_)) {
        // Every lower layer is drawn anew over the whole view: straight onto
        // it, in layer order, instead of into the layer images and composed
        // from them (clearing their old ink and reading them back costs as
        // much again). The images follow at the first repaint composed from
        // them.
        paintLowerLayersStraight(painter);
    } else {
        paintLowerLayerImages(painter, pixels, restore, whole);
    }
    // Raised by the top pass only when there are bars to draw over. Without them no ink is
    // recorded, and the next change of the top layer repaints the whole view.
    topPassTold = false;
    if (!whole) {
        markTopUndrawn(region);
    }
    paintLayer(ChartLayerKind::top, painter);
    topUndrawn_.clear();
    layers_[top].needsDisplay = false;
    ++paintCounts_[top];
    // Where and what the pass drew, for the next repaint of the top layer
    // alone. Ink that changed since the last pass outside the strips (a
    // state changed with no repaint asked) follows.
    std::optional<TopInk> drawn = topPassTold ? topInkNow() : std::nullopt;
    // When the pass drew the very ink that was asked for, on the same pixels, the region worked
    // out for the request still holds and need not be made again.
    const bool asAsked = drawn && askedInk_ && *askedInk_ == *drawn && askedInk_->pixels == drawn->pixels;
    QRegion outside;
    if (drawn && !whole) {
        // What changed is what was asked when the pass drew the ink asked
        // for (against the same last pass).
        const QRegion changed = asAsked   ? askedPixels_
                                : topInk_ ? topInkChanged(*topInk_, *drawn)
                                          : drawn->region();
        outside = changed - region;
    }
    // The ink asked for keeps the regions made for it.
    topInk_ = asAsked ? std::move(askedInk_) : std::move(drawn);
    // Raised only with the ink known and nothing waiting outside the region. Then the lower layers
    // are what shows wherever there is no top ink, and the next paint may leave those pixels
    // alone.
    lowerShownOutsideInk_ = topInk_.has_value() && outside.isEmpty();
    askedInk_.reset();
    askedPixels_ = QRegion();
    // update() queues another paint and does not paint at once, so asking for it from within a
    // paint does not recurse.
    if (!outside.isEmpty()) {
        update(outside);
    }
}

// The common test for whether the layers draw at all: a series with at least one bar and no load
// under way. While a load runs, bars already held are hidden too, and the empty view takes their
// place.
bool Chart::showsBars() const {
    return mainCashItemSeries && !mainCashItemSeries->indexList().empty() && !loadingNow;
}

void Chart::keepEmptyViewInStep(bool painting) {
    if (!emptyView) {
        return;
    }
    const bool bars = showsBars();
    // isHidden() is the view's own state. isVisible() would also be false while a parent is
    // hidden, and the comparison would then ask for changes that are not needed. The view should
    // be hidden exactly when there are bars, so a difference means a change is due.
    const bool changes = emptyView->isHidden() != bars;
    if (changes) {
        emptyView->setVisible(!bars);
    }
    // Shown, its solid background hides the view: Qt paints neither the view
    // nor anything under it there. Not when a paint shows it, the only place
    // a change made without a refresh is caught: the view's paints must go
    // on, to hide it again.
    ColoredView* cover = emptyView->backgroundColoredView();
    // A paint that changes nothing skips this, so that it does not undo the opaque setting made by
    // the last refresh.
    if (cover != nullptr && (changes || !painting)) {
        cover->setOpaqueWhenSolid(!bars && !painting);
    }
}

bool Chart::lowerLayersDrawnAnew() const {
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    // An earlier frame drawn straight left every image stale: each is drawn
    // again before it is composed.
    if (layerImagesStale_) {
        return true;
    }
    // Without bars no pass draws, and the price scale's old ink is cleared
    // all the same: the frame is the ground once no other layer left as it
    // is holds ink to compose.
    const bool bars = showsBars();
    for (std::size_t i = 0; i < top; ++i) {
        const ChartLayer& each = layers_[i];
        const bool cleared = !bars && (static_cast<ChartLayerKind>(i) == ChartLayerKind::priceScale ||
                                       (each.painted.empty() && each.runs.empty()));
        // One layer that is neither due nor free of ink is enough to refuse: its image has to be
        // composed into the frame.
        if (!each.needsDisplay && !cleared) {
            return false;
        }
    }
    return true;
}

void Chart::paintLowerLayersStraight(QPainter& painter) {
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    const QColor ground = backgroundColor.currentColor();
    // Only the passes of the layers due are counted: the others are drawn
    // again as they were.
    std::array<bool, top> due{};
    for (std::size_t i = 0; i < top; ++i) {
        due[i] = layers_[i].needsDisplay;
    }
    // At most two passes. The second draws with the ranges that the first one settled; should they
    // move once more, the loop still ends.
    for (int pass = 0; pass < 2; ++pass) {
        // The main pass places the bars and runs the auto-scale, which the
        // shading (the screen record) and the price scale below it read:
        // both are done first, as that pass would do them.
        if (showsBars() && !disablePainting) {
            // The flag tells drawMainLayer that the preparation has been made, so that it is not
            // repeated within this pass. It is lowered after the layers are drawn, since it holds
            // for this pass only.
            mainPassPrepared_ = prepareMainPass();
        }
        painter.fillRect(QRect(QPoint(0, 0), size()), ground);
        for (std::size_t i = 0; i < top; ++i) {
            const auto kind = static_cast<ChartLayerKind>(i);
            forgetPassInk();
            painter.save();
            // As a painter on a layer image starts.
            painter.setPen(QPen());
            painter.setBrush(QBrush());
            painter.setFont(QFont());
            paintLayer(kind, painter);
            painter.restore();
            layers_[i].needsDisplay = false;
            paintCounts_[i] += due[i] ? 1 : 0;
        }
        mainPassPrepared_ = false;
        forgetPassInk();
        // The main pass moved a range the scale was drawn with: once more
        // with the settled one.
        if (!priceScaleLayerStale()) {
            break;
        }
    }
    // Not read back: a copy of the whole view costs a third of this frame
    // again. The images and below_ follow when first needed.
    layerImagesStale_ = true;
    belowDirty_ = false;
    belowHeld_ = false;
}

// Brings the layer images up to the frame that straight painting has put on the view.
// updateTopLayer calls it before asking for strips, because strips are composed from these images.
// The layers' needsDisplay flags are not touched.
void Chart::rebuildStaleLayerImages() {
    if (!layerImagesStale_) {
        return;
    }
    layerImagesStale_ = false;
    // Drawn into again in the order of a layered repaint; the passes are
    // those of the frame already shown, so they are not counted again.
    for (const ChartLayerKind kind : {ChartLayerKind::mainChart, ChartLayerKind::priceScale,
                                      ChartLayerKind::extendedSession, ChartLayerKind::tools}) {
        repaintLayerImage(kind);
    }
    if (priceScaleLayerStale()) {
        repaintLayerImage(ChartLayerKind::priceScale);
    }
    // below_ is composed from them when a top-only repaint first needs it.
    belowDirty_ = false;
    belowHeld_ = false;
}

// Repaints the layer images that are due and puts their composition on the view. The first paint
// after a change composes straight onto the view. Only a further paint without a new change fills
// below_, which then serves top-only repaints until a lower layer changes again.
void Chart::paintLowerLayerImages(QPainter& painter, QSize pixels, const QRegion& region, bool whole) {
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    // The main layer goes first: its pass places the bars and runs the
    // auto-scale, which the price scale draws and the shading reads (the
    // screen record). Composed in layer order all the same.
    constexpr std::array<ChartLayerKind, top> paintOrder{
        ChartLayerKind::mainChart, ChartLayerKind::priceScale, ChartLayerKind::extendedSession,
        ChartLayerKind::tools};
    // After a straight repaint the images hold an older frame: those not
    // due are drawn again too (passes of the frame already shown, so not
    // counted).
    const bool rebuild = layerImagesStale_;
    if (rebuild) {
        layerImagesStale_ = false;
        belowDirty_ = true;
    }
    for (const ChartLayerKind kind : paintOrder) {
        const auto i = static_cast<std::size_t>(kind);
        const bool due = layers_[i].needsDisplay;
        if (!due && !rebuild) {
            continue;
        }
        repaintLayerImage(kind);
        layers_[i].needsDisplay = false;
        paintCounts_[i] += due ? 1 : 0;
    }
    // A range moved since the price-scale layer was drawn (the main layer
    // was not repainted with it): it is drawn again with the new one.
    if (priceScaleLayerStale()) {
        repaintLayerImage(ChartLayerKind::priceScale);
        belowDirty_ = true;
    }
    // belowDirty_ and belowHeld_ together make three states. Dirty: compose onto the view. Neither
    // dirty nor held: compose into below_ and copy from it. Held: just copy. The buffer is checked
    // here in the middle state alone, where it is about to be filled.
    if (!belowDirty_ && !belowHeld_ &&
        (below_.size() != pixels || below_.devicePixelRatio() != layerScale_)) {
        // Filled whole before anything is composed into it.
        ChartLayerPixels::makeImageOver(below_, belowBuffer_, pixels, QImage::Format_RGB32, layerScale_,
                                        false);
    }
    if (belowDirty_ || below_.isNull()) {
        // Straight onto the view: composing into below_ and blitting it
        // would touch every pixel twice more.
        if (!ChartLayerPixels::composeLowerLayersByRows(layers_, backgroundColor.currentColor(), layerScale_,
                                                        painter)) {
            painter.fillRect(QRect(QPoint(0, 0), size()), backgroundColor.currentColor());
            composeLowerLayers(painter);
        }
        belowDirty_ = false;
        belowHeld_ = false;
        if (!whole) {
            // The lower layers changed at the paint itself (another scale):
            // what lies outside the strips follows at once.
            update();
        }
    } else {
        if (!belowHeld_) {
            if (!ChartLayerPixels::composeLowerLayersByRows(layers_, backgroundColor.currentColor(),
                                                            below_)) {
                below_.fill(backgroundColor.currentColor());
                QPainter compose(&below_);
                composeLowerLayers(compose);
            }
            belowHeld_ = true;
        }
        if (whole) {
            painter.drawImage(QPointF(0, 0), below_);
        } else if (!ChartLayerPixels::copyByRows(below_, region, backgroundColor.currentColor(), layerScale_,
                                                 painter)) {
            // Part by part, each as the painter's only clip: the image is
            // copied row by row as a whole blit does, not span by span
            // through the strips' outline.
            const double scale = below_.devicePixelRatio();
            for (const QRect& part : region) {
                const QRectF target(part);
                painter.setClipRect(part);
                painter.drawImage(target, below_,
                                  QRectF(target.topLeft() * scale, target.size() * scale).toAlignedRect());
            }
            // The top layer is drawn next with the same painter, so the clip must not stay on the
            // last part. Qt's own clip to the repainted region still holds.
            painter.setClipping(false);
        }
    }
}

// ---- History

std::optional<ReloadHistoryParams> Chart::makeReloadHistoryParams() {
    // Account, symbol and time frame are all needed; loadHistory takes an empty answer as a reason
    // to end the loading state.
    if (!model || !model->account() || !model->symbol() || !model->timeFrameInfo()) {
        return std::nullopt;
    }
    ReloadHistoryParams params;
    // The request carries the main account of the services, which is read apart from the model's
    // account checked above. An unknown one is sent as -1.
    const std::optional<std::int64_t> account =
        services_.mainAccountID ? services_.mainAccountID() : std::optional<std::int64_t>();
    params.accountId = account.value_or(-1);
    params.symbolID = model->symbol()->symbolID();
    params.timeFrameInfo = model->timeFrameInfo()->copy();
    params.useDefaultInstrumentHistoryType = model->chartHistoryType == ChartHistoryTypeEnum::default_;
    params.fromTime = millisecondsSince1970(model->historyFrom);
    params.toTime = millisecondsSince1970(model->historyTo());
    return params;
}

// Ends the hold on loading and runs the load asked for in the meantime, if there was one. The flag
// falls first, or loadHistory would only put the request back. The stored request is taken out
// before the call, so a second release does not repeat it.
void Chart::releaseHistory() {
    historyHeld_ = false;
    if (const std::optional<bool> asked = std::exchange(heldLoad_, std::nullopt)) {
        loadHistory(*asked);
    }
}

// Starts a new history for the model's account, symbol and time frame. The CashItem is replaced at
// once, but its bars come later through cashItemListener_ to historyLoaded, and until then
// loadingNow hides the bars of the old series. Without a symbol, a ready session or complete
// parameters no request is made, and the loading state is ended.
void Chart::loadHistory(bool forceReload) {
    if (historyHeld_) {
        // Requests made during a hold merge into one, which is forced if any of them was: a plain
        // request followed by a forced one leaves true.
        heldLoad_ = heldLoad_.value_or(false) || forceReload;
        return;
    }
    if (!model || !model->timeFrameInfo()) {
        std::cout << "Try load chart on unknown time frame" << std::endl;
        return;
    }
    const std::shared_ptr<const SymbolInfo> symbol = model->symbol();
    if (!symbol) {
        scheduleEndLoading();
        return;
    }
    if (!services_.sessionReady || !services_.sessionReady()) {
        scheduleEndLoading();
        return;
    }
    std::optional<ReloadHistoryParams> params = makeReloadHistoryParams();
    if (!params || !model->account()) {
        scheduleEndLoading();
        return;
    }
    loadingNow = true;
    if (emptyView) {
        emptyView->setLoading(true);
    }
    updateEmptyLabel();
    keepEmptyViewInStep(false);
    params->forceReload = forceReload;
    params->needCheckSequenceNum = true;

    // The series' own time frame: the model's for this symbol, untagged by
    // any chart. An ask-bid instrument is shown by its bid bars except on a
    // tick chart; the shared instrument record is left as it is.
    TimeFrameInfo timeFrame = *model->timeFrameInfo();
    timeFrame.symbolId = symbol->symbolID();
    timeFrame.chartId = -1;
    const std::shared_ptr<const Instrument> instrument = symbol->instrument();
    if (instrument && instrument->chartBarType == QuoteBarType::askBid && timeFrame.period != 0) {
        timeFrame.historyType = QuoteBarType::bid;
    }
    // Replaces the copy that makeReloadHistoryParams took from the model, so that the request and
    // the CashItem made below use the same time frame.
    params->timeFrameInfo = timeFrame;
    const bool showExtendedSession =
        extendedSessionRenderer ? extendedSessionRenderer->showExtendedSession : true;

    // The main series never belongs to the series made here: older history
    // starts afresh.
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->enable = false;
        paddingHistoryStrategy->updateProgressIndicator();
        paddingHistoryStrategy->lastCashItemCount = -1;
        paddingHistoryStrategy->desireAmount = 0;
        paddingHistoryStrategy->attemptCount = 0;
    }
    cashItem = makeCashItem(timeFrame, symbol->symbolID(), showExtendedSession, services_.barSeries);
    QPointer<Chart> self(this);
    cashItemListener_ =
        std::make_shared<ChartCashItemListener>([self](const std::weak_ptr<CashItem>& series, bool failed) {
            assertOnMainThread();
            if (self) {
                self->historyLoaded(series, failed);
            }
        });
    // The listener and the indicators' data sources are set up before reloadHistory at the end, so
    // an answer cannot arrive ahead of those who wait for it.
    cashItem->setDelegate(cashItemListener_);
    for (const auto& renderer : indicatorRenderers()) {
        attachIndicatorData(renderer->indicator);
    }
    refreshTimeFrameInfo = model->timeFrameInfo();
    if (params->fromTime < 1) {
        // Nothing to ask for: the request would cover all history.
        std::cout << std::string(62, '/') << '\n'
                  << "////////    DANGER - HISTORY REQUEST LIMIT EXCEEDED   ////////" << '\n'
                  << std::string(62, '/') << std::endl;
        scheduleEndLoading();
        return;
    }
    // Raised before the request goes out. refresh reads loading() to decide whether the loading
    // view has to be shown, and should not find it down while a request is under way.
    cashItemListener_->setLoading(true);
    cashItem->reloadHistory(*params);
}

void Chart::historyLoaded(const std::weak_ptr<CashItem>& series, bool failed) {
    // Answers of a series this chart has replaced are dropped.
    const std::shared_ptr<CashItem> source = series.lock();
    // Compared by identity. After two quick changes of symbol two requests may still be answered,
    // but only the one whose series the chart now holds is used. An expired pointer is refused by
    // the same test.
    if (!source || source != cashItem) {
        return;
    }
    processLoadedHistory(failed);
}

// Takes arrived bars into the chart, then shows them or asks for more. If older history is wanted
// and the series is still empty, the loading view stays and the next step back begins. Otherwise
// the bars are shown, and a step back follows only when more is wanted.
void Chart::processLoadedHistory(bool failed) {
    if (!cashItem) {
        return;
    }
    const std::shared_ptr<CashItem> item = cashItem;
    // Steps into older history have moved the start of the series further back than the model's.
    // The model follows before rebuildMainSeries, which takes the range from it.
    if (model && paddingHistoryStrategy && paddingHistoryStrategy->availableDragging) {
        std::int64_t requested = 0;
        // The series is read inside perform and the result is used on the next line, so this
        // relies on the block having run when perform returns.
        item->perform([&] { requested = item->lastRequestedFromTime(); });
        if (requested > 0) {
            model->historyFrom = dateFromMilliseconds(requested);
        }
    }
    const bool more = rebuildMainSeries(item, failed);
    if (mainWindow && mainCashItemSeries && mainCashItemSeries->count() > 0 && !loadingNow &&
        needSetDefaultDataRange) {
        // Renderers that set the main pane's range themselves do so now.
        std::vector<ISetDefaultRange*> ranged;
        ChartAdopters::collect(*mainWindow, ranged);
        for (ISetDefaultRange* renderer : ranged) {
            renderer->setDefaultRange(*mainWindow);
        }
        needSetDefaultDataRange = false;
    }
    bool empty = false;
    if (more) {
        item->perform([&] { empty = item->count() == 0; });
    }
    if (!(more && empty)) {
        // Only a load that had hidden the bars goes to the end of the chart. Older bars that
        // arrive while the chart is on show leave the user's position alone.
        if (loadingNow) {
            scrollToEnd();
            if (mainWindow && !mainWindow->autoScale) {
                mainWindow->needRecalcAutoScale = true;
            }
        }
        if (mainCashItemSeries) {
            mainCashItemSeries->recalculateIndices(false);
        }
        loadingNow = false;
        if (emptyView) {
            emptyView->setLoading(false);
        }
        updateEmptyLabel();
        refresh(true, false);
        if (!more) {
            return;
        }
    } else {
        // Nothing to show yet: loadingNow stays as it is while the next step back is asked for
        // below.
        refresh(true, false);
    }
    // Older history follows, a larger step back.
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->startingReason = StartingReason::dragging;
        paddingHistoryStrategy->startLoading(true);
    }
}

// Builds the main series over the given CashItem for the model's range and puts it in place of the
// old one, keeping the visible bars where they are. The answer tells whether older history should
// be asked for; it is also false when a needed part is missing, and then nothing has been
// replaced.
bool Chart::rebuildMainSeries(const std::shared_ptr<CashItem>& series, bool failed) {
    if (!mainWindow || !windowContainer || !cashItemSeriesSettings || !model || !series) {
        return false;
    }
    // The date marks fall on the days of the zone the times are shown in, and
    // weeks start as the terminal's locale starts them (the dates' own locale).
    const std::string zone = FormatType::globalTimeZone();
    const std::string locale = FormatType::currentLocale();
    // The calendar is kept while zone and locale stay the same. On a change a new one is made and
    // the old one left untouched, since the series on show may still share it.
    if (!calendar_ || calendarZone_ != zone || calendarLocale_ != locale) {
        calendar_ = std::make_shared<const ChartCalendar>(zone, locale);
        calendarZone_ = zone;
        calendarLocale_ = locale;
    }
    QPointer<Chart> self(this);
    ChartCashItemSeries::ChartLink link;
    link.loadingNow = [self]() -> std::optional<bool> {
        return self ? std::optional<bool>(self->loadingNow) : std::nullopt;
    };
    link.refresh = [self] {
        if (self) {
            self->refresh(false, false);
        }
    };
    auto made = std::make_shared<ChartCashItemSeries>(
        series, millisecondsSince1970(model->historyFrom), millisecondsSince1970(model->historyTo()),
        cashItemSeriesSettings, calendar_, std::move(link), seriesScheduler);
    // Older history may follow; the space still missing shows as padding.
    const bool more = paddingHistoryStrategy && paddingHistoryStrategy->availableDragging &&
                      paddingHistoryStrategy->needMoreHistory(*made, *model, failed);
    // i1 grows by the number of entries added: from 500 entries to 800, a position of 499 becomes
    // 799. A shorter list does not move it. The old series is needed for this, so it is replaced
    // only afterwards.
    if (mainCashItemSeries) {
        // Older bars come first: the same bars stay on screen.
        mainWindow->i1 += static_cast<double>(
            std::max<std::int64_t>(0, static_cast<std::int64_t>(made->indexList().size()) -
                                          static_cast<std::int64_t>(mainCashItemSeries->indexList().size())));
    }
    mainCashItemSeries = made;
    keepEmptyViewInStep(false);
    if (cashItemListener_) {
        cashItemListener_->setSeries(made);
    }
    for (const auto& window : windowContainer->windows) {
        if (window) {
            // A converter keeps the series it was made with, so a new series needs a new converter
            // in each pane. An old one would go on answering from the replaced bars.
            window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, made);
        }
    }
    return more;
}

// ---- Indicators and panes

namespace {

// A damaged record's share (not finite, or not above 0) counts as 100, so
// the layout never divides by zero.
double validHeightCoeff(double value) { return std::isfinite(value) && value > 0 ? value : 100.0; }

// Casting a null renderer gives null, so for these helpers a missing renderer and one of another
// type are the same answer, and callers make one check.
ChartIndicatorStorageRenderer* storageOf(const ChartWindow& window) {
    return dynamic_cast<ChartIndicatorStorageRenderer*>(window.indicatorStorageRenderer.get());
}

ChartToolRenderer* toolsOf(const ChartWindow& window) {
    return dynamic_cast<ChartToolRenderer*>(window.toolRenderer.get());
}

ChartPlateRenderer* platesOf(const ChartWindow& window) {
    for (const ChartWindow::RendererList* list :
         {&window.mainThreadBottomRenderers, &window.mainThreadTopRenderers}) {
        for (const auto& renderer : *list) {
            if (auto* plates = dynamic_cast<ChartPlateRenderer*>(renderer.get())) {
                return plates;
            }
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<ChartIndicatorRenderer>
Chart::makeIndicatorRenderer(const std::shared_ptr<BaseIndicator>& indicator, int windowsNumber) {
    return std::make_shared<ChartIndicatorRenderer>(indicator, indicatorChart_, windowsNumber);
}

void Chart::attachIndicatorData(const std::shared_ptr<BaseIndicator>& indicator) {
    // Before the first load there is no series to attach to. loadHistory attaches the indicators
    // of all panes to each CashItem it makes.
    if (!cashItem || !indicator) {
        return;
    }
    // Chart and indicator held weakly; the block never waits for the main
    // thread (the chart is only compared, never touched, there).
    const std::weak_ptr<CashItem> series = cashItem;
    const std::weak_ptr<BaseIndicator> weakIndicator = indicator;
    const QPointer<Chart> self(this);
    const CashItem* expected = cashItem.get();
    cashItem->perform([series, weakIndicator, self, expected] {
        const std::shared_ptr<BaseIndicator> target = weakIndicator.lock();
        const std::shared_ptr<CashItem> item = series.lock();
        if (!self || !target || !item || item.get() != expected) {
            return;
        }
        target->createDataSource(item);
    });
}

// An indicator without its own window joins the main pane. One with a window goes through a record
// with a single entry, so that new and restored panes are built by the same code in addWindow,
// which also attaches the data. False is answered only for a null indicator.
bool Chart::addIndicator(const std::shared_ptr<BaseIndicator>& indicator) {
    if (!indicator) {
        return false;
    }
    if (!indicator->separatedWindow) {
        if (mainWindow) {
            if (auto* storage = storageOf(*mainWindow)) {
                storage->indicators.push_back(makeIndicatorRenderer(indicator, 0));
            }
        }
        attachIndicatorData(indicator);
    } else {
        ChartWindowEncoder record;
        IndicatorEncoder entry;
        entry.indicator = indicator;
        record.indicators.push_back(entry);
        record.isMain = false;
        addWindow(record, true);
    }
    panesChanged();
    return true;
}

void Chart::removeIndicator(const std::shared_ptr<ChartIndicatorRenderer>& renderer) {
    if (!windowContainer) {
        return;
    }
    // The pane to drop is noted and removed after the loop, because erasing it here would
    // invalidate the iteration over the panes.
    std::shared_ptr<ChartWindow> emptied;
    for (const auto& window : windowContainer->windows) {
        ChartIndicatorStorageRenderer* storage = window ? storageOf(*window) : nullptr;
        if (storage == nullptr) {
            continue;
        }
        const auto found = std::find(storage->indicators.begin(), storage->indicators.end(), renderer);
        if (found != storage->indicators.end()) {
            storage->indicators.erase(found);
        }
        // The main pane stays even without indicators. Another pane with none left is dropped, and
        // the drawings in it go with it.
        if (!window->isMainWindow && window != mainWindow && storage->indicators.empty()) {
            emptied = window;
        }
    }
    if (emptied) {
        removeWindow(emptied);
    }
    panesChanged();
}

std::vector<std::shared_ptr<ChartIndicatorRenderer>> Chart::indicatorRenderers() const {
    std::vector<std::shared_ptr<ChartIndicatorRenderer>> all;
    if (!windowContainer) {
        return all;
    }
    for (const auto& window : windowContainer->windows) {
        if (const ChartIndicatorStorageRenderer* storage = window ? storageOf(*window) : nullptr) {
            for (const auto& renderer : storage->indicators) {
                if (renderer) {
                    all.push_back(renderer);
                }
            }
        }
    }
    return all;
}

void Chart::addStoredIndicators(ChartWindow& window, const ChartWindowEncoder& record) {
    ChartIndicatorStorageRenderer* storage = storageOf(window);
    if (storage == nullptr) {
        return;
    }
    // The main pane counts as 0 whatever its windowNumber says, the same number that addIndicator
    // uses for it.
    const int number = window.isMainWindow ? 0 : window.windowNumber;
    for (const auto& entry : record.indicators) {
        if (entry.indicator) {
            storage->indicators.push_back(makeIndicatorRenderer(entry.indicator, number));
            attachIndicatorData(entry.indicator);
        } else if (entry.unknown) {
            // An indicator that could not be read is handed over as its raw record instead of
            // being dropped.
            storage->keepRecord(*entry.unknown);
        }
    }
}

void Chart::addStoredTools(ChartToolRenderer* renderer, const ChartWindowEncoder& record) {
    if (renderer == nullptr) {
        return;
    }
    // One at a time, so that a kept record keeps its place among them.
    for (const auto& entry : record.tools) {
        if (entry.tool) {
            addTools({entry.tool}, renderer);
        } else if (entry.unknown) {
            renderer->keepRecord(*entry.unknown);
        }
    }
}

// Builds a pane for indicators from a record and adds it after the existing ones. With isNew the
// height share is worked out from the other panes; otherwise the stored one stays. The caller has
// to call panesChanged afterwards, since neither plates nor layout are touched here.
std::shared_ptr<ChartWindow> Chart::addWindow(const ChartWindowEncoder& record, bool isNew) {
    // An indicator pane's scales label the indicators' values, not prices
    // of the price pane's kind (no percent or logarithmic labels).
    auto priceScale = std::make_shared<ChartPriceScaleRenderer>(timeScaleRendererSettings,
                                                                ChartPriceScaleRendererWindowType::indicator);
    auto leftPriceScale = std::make_shared<ChartPriceScaleRenderer>(
        timeScaleRendererSettings, ChartPriceScaleRendererWindowType::indicator);
    leftPriceScale->aligment = ChartPriceScaleRendererAligment::left;
    priceScale->chart = ChartRendererLinks::priceScaleLink(*this);
    leftPriceScale->chart = ChartRendererLinks::priceScaleLink(*this);
    auto window = std::make_shared<ChartPanelWindow>();
    window->priceScaleRenderer = priceScale;
    window->leftPriceScaleRenderer = leftPriceScale;
    window->renderers.push_back(leftPriceScale);
    window->collapsed = record.collapsed;
    window->autoScale = record.autoScale;
    window->heightCoeff = validHeightCoeff(record.heightCoeff);
    // The number of panes before this one is added, which is the index it gets when it is pushed
    // back below.
    window->windowNumber = windowContainer ? static_cast<int>(windowContainer->windows.size()) : 0;
    // The main series may still be null here, and the converter then answers 0 for times.
    // rebuildMainSeries hands out a new converter once there are bars.
    window->pointConverter = std::make_shared<CashItemSeriesPointConverter>(window, mainCashItemSeries);
    window->windowContainer = windowContainer;
    auto storage = std::make_shared<ChartIndicatorStorageRenderer>(indicatorChart_, false);
    window->indicatorStorageRenderer = storage;
    window->renderers.push_back(storage);
    // No new-tool strategy yet, hence no new-tool renderer; the tool renderer
    // keeps the pane's stored drawings.
    auto tools = std::make_shared<ChartToolRenderer>();
    tools->symbol = model ? model->symbol() : nullptr;
    ChartRendererLinks::linkToolRenderer(*this, *tools);
    window->toolRenderer = tools;
    window->newToolRenderer = newToolRenderer;
    addStoredTools(tools.get(), record);
    tools->instanceWindow = window;
    addStoredIndicators(*window, record);
    // Must come before the pane joins the list. assignNewWindowHeight divides the height among the
    // panes it finds there and would count this one twice.
    if (isNew) {
        assignNewWindowHeight(*window);
    }
    if (windowContainer) {
        windowContainer->windows.push_back(window);
    }
    priceScale->window = window;
    leftPriceScale->window = window;
    return window;
}

// Takes a pane out of the container. The main pane is refused, as the rest of the chart takes its
// position and scale from it, and a pane that is not in the list changes nothing.
void Chart::removeWindow(const std::shared_ptr<ChartWindow>& window) {
    if (!windowContainer || !window || window == mainWindow) {
        return;
    }
    auto& windows = windowContainer->windows;
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found != windows.end()) {
        windows.erase(found);
    }
}

// Works out the height share of a pane that is not in the list yet, and may lower the others'
// shares. Only the ratios between shares matter, so all are first brought to a scale on which the
// main pane has 100.
void Chart::assignNewWindowHeight(ChartWindow& window) {
    if (!windowContainer || !windowContainer->mainWindow) {
        return;
    }
    const auto& windows = windowContainer->windows;
    ChartWindow& main = *windowContainer->mainWindow;
    main.heightCoeff = validHeightCoeff(main.heightCoeff);
    // For example, shares of 200 for the main pane and 100 for another become 100 and 50. The
    // factor is taken before the loop changes the main pane's own share.
    const double factor = 100.0 / main.heightCoeff;
    for (const auto& each : windows) {
        if (each) {
            each->heightCoeff = validHeightCoeff(each->heightCoeff) * factor;
        }
    }
    const std::size_t n = windows.size();
    // Beside the main pane alone the new one gets 50 to its 100, a third of the total.
    if (n == 1) {
        window.heightCoeff = main.heightCoeff * 0.5;
        return;
    }
    if (n == 0) {
        return;
    }
    double sum = 0;
    for (const auto& each : windows) {
        if (each && each.get() != &main) {
            sum += each->heightCoeff;
        }
    }
    // With more panes the new one gets the average of those other than the main one.
    window.heightCoeff = sum / static_cast<double>(n - 1);
    // Together the panes below the limit may take 100 when the new one is the second of them, and
    // 200 from the third on. Two panes of 80 give the new one 80; their 240 exceed 200, so all
    // three shrink to about 66.7 while the main pane keeps 100.
    const double limit = n == 2 ? 100.0 : 200.0;
    const double total = sum + window.heightCoeff;
    if (limit < total) {
        const double scale = limit / total;
        for (const auto& each : windows) {
            if (each && each.get() != &main) {
                each->heightCoeff *= scale;
            }
        }
        window.heightCoeff *= scale;
    }
}

// Replaces the panes with the stored ones, in the order of the records. The main pane is emptied
// and reused, because mainWindow and the objects linked to it refer to that very pane; the others
// are dropped and built anew. Plates, layout and repaint follow once at the end.
void Chart::restoreWindows(const std::vector<ChartWindowEncoder>& records) {
    if (windowContainer) {
        if (mainWindow) {
            if (auto* storage = storageOf(*mainWindow)) {
                storage->indicators.clear();
                storage->unknownRecords.clear();
            }
            if (auto* tools = toolsOf(*mainWindow)) {
                tools->tools.clear();
                tools->movingTools.clear();
                tools->pendingTools.clear();
                tools->unknownRecords.clear();
            }
        }
        auto& windows = windowContainer->windows;
        windows.erase(
            std::remove_if(windows.begin(), windows.end(),
                           [this](const std::shared_ptr<ChartWindow>& each) { return each != mainWindow; }),
            windows.end());
    }
    for (const auto& record : records) {
        if (!record.isMain) {
            // Not new: the pane keeps its stored height share, and the shares of the other panes
            // are not recomputed.
            addWindow(record, false);
            continue;
        }
        if (!mainWindow) {
            continue;
        }
        // A stored collapse of the main pane is not applied.
        mainWindow->autoScale = record.autoScale;
        mainWindow->heightCoeff = validHeightCoeff(record.heightCoeff);
        addStoredIndicators(*mainWindow, record);
        addStoredTools(toolsOf(*mainWindow), record);
    }
    panesChanged();
}

void Chart::restoreTools(const std::map<int, std::vector<std::shared_ptr<DataCacheTool>>>& byWindow) {
    if (!windowContainer) {
        return;
    }
    const auto& windows = windowContainer->windows;
    for (const auto& [number, drawings] : byWindow) {
        // The numbers come from outside and may name a pane that does not exist. Negative ones are
        // refused before the cast, which would turn them into huge indexes.
        if (number < 0 || static_cast<std::size_t>(number) >= windows.size() || !windows[number]) {
            continue;
        }
        if (ChartToolRenderer* tools = toolsOf(*windows[number])) {
            addTools(drawings, tools);
        }
    }
}

void Chart::restoreAutoScale(const std::map<int, bool>& byWindow) {
    if (!windowContainer) {
        return;
    }
    const auto& windows = windowContainer->windows;
    for (const auto& [number, value] : byWindow) {
        if (number >= 0 && static_cast<std::size_t>(number) < windows.size() && windows[number]) {
            windows[number]->autoScale = value;
        }
    }
}

// A null renderer stands for that of the main pane. If there is none either, the drawings are
// dropped without a message.
void Chart::addTools(const std::vector<std::shared_ptr<DataCacheTool>>& tools, ChartToolRenderer* renderer) {
    ChartToolRenderer* target =
        renderer != nullptr ? renderer : (mainWindow ? toolsOf(*mainWindow) : nullptr);
    if (target == nullptr) {
        return;
    }
    target->addTools(tools);
}

void Chart::connectPlateRenderer(ChartPlateRenderer& plates) {
    const QPointer<Chart> self(this);
    plates.chart.isIndicatorPlate = [](const PlateBase& plate) {
        return dynamic_cast<const PlateIndicator*>(&plate) != nullptr;
    };
    plates.chart.removePlate = [self](PlateBase& plate) {
        auto* indicatorPlate = dynamic_cast<PlateIndicator*>(&plate);
        const std::shared_ptr<ChartIndicatorRenderer> renderer =
            indicatorPlate != nullptr ? indicatorPlate->renderer.lock() : nullptr;
        if (!self || !renderer) {
            return;
        }
        // After the click: removing the pane's last indicator removes the
        // pane, and with it the plate row that is handling the click.
        QTimer::singleShot(0, self.data(), [self, weak = std::weak_ptr<ChartIndicatorRenderer>(renderer)] {
            // Both may have gone by the time the timer fires. The renderer is held weakly, so that
            // the waiting click does not keep a removed indicator alive.
            if (const auto target = weak.lock(); self && target) {
                self->removeIndicator(target);
            }
        });
    };
    plates.chart.editPlate = [self](PlateBase& plate) {
        auto* indicatorPlate = dynamic_cast<PlateIndicator*>(&plate);
        if (!self || indicatorPlate == nullptr || !indicatorPlate->indicator) {
            return;
        }
        if (ChartDelegate* panel = self->delegate()) {
            panel->showPropertiesOf(*indicatorPlate->indicator);
        }
    };
    // A plate's hover look is drawn on the top layer only.
    plates.chart.refresh = [self] {
        if (self) {
            self->setNeedsDisplay(ChartLayerKind::top);
        }
    };
    plates.series = [self]() -> std::shared_ptr<ChartCashItemSeries> {
        return self ? self->mainCashItemSeries : nullptr;
    };
    plates.hoverBar = [self]() -> std::int64_t {
        if (!self || !self->mainCashItemSeries || !self->mainWindow || !self->mainWindow->pointConverter) {
            return -1;
        }
        const std::int64_t count = self->mainCashItemSeries->count();
        if (count <= 0) {
            return -1;
        }
        // The pointer off the chart, or no move yet: the last bar.
        if (!self->mouseIn || !self->lastMouseMoveEvent ||
            self->lastMouseMoveEvent->location == QPointF(0, 0)) {
            return count - 1;
        }
        const double index = self->mainWindow->pointConverter->indexFromTime(self->hoverWindowXValue);
        // Tested before the cast, because converting NaN or a number beyond the integer's range is
        // undefined. The index may lie past the last bar; it is not cut here.
        if (!std::isfinite(index) || index < 0 ||
            index >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
            // No bar: the plates show "---".
            return -1;
        }
        return static_cast<std::int64_t>(index);
    };
}

// Brings the plates of each pane in line with its indicators, in their order. A plate that already
// stands for a renderer is taken over, so what it holds survives; missing ones are made, and those
// that are not collected again are dropped.
void Chart::rebuildIndicatorPlates() {
    if (!windowContainer) {
        return;
    }
    for (const auto& window : windowContainer->windows) {
        ChartIndicatorStorageRenderer* storage = window ? storageOf(*window) : nullptr;
        if (storage == nullptr) {
            continue;
        }
        ChartPlateRenderer* plates = platesOf(*window);
        // A pane without indicators keeps its plate row, but emptied. A row that was never made is
        // not made for this.
        if (storage->indicators.empty()) {
            if (plates != nullptr) {
                plates->platesIndicator.clear();
                plates->updatePlates();
            }
            continue;
        }
        ChartPlateRenderer::PlateList collected;
        for (const auto& renderer : storage->indicators) {
            if (!renderer) {
                continue;
            }
            // The row is made with the first indicator that needs it. Its renderer goes into the
            // pane's list, which owns it; plates only points to it.
            if (plates == nullptr) {
                auto made = std::make_shared<ChartPlateRenderer>();
                connectPlateRenderer(*made);
                window->mainThreadBottomRenderers.push_back(made);
                plates = made.get();
            }
            std::shared_ptr<PlateBase> plate;
            for (const auto& existing : plates->platesIndicator) {
                const auto* indicatorPlate = dynamic_cast<const PlateIndicator*>(existing.get());
                if (indicatorPlate != nullptr && indicatorPlate->renderer.lock() == renderer) {
                    plate = existing;
                    break;
                }
            }
            if (!plate) {
                plate = std::make_shared<PlateIndicator>(renderer, renderer->indicator);
            }
            collected.push_back(plate);
        }
        plates->platesIndicator = std::move(collected);
        plates->updatePlates();
    }
}

// To be called after a change of the panes or their indicators: it renews the plates, lays out the
// panes and asks for a repaint. Changes made together can share one call, as in restoreWindows.
void Chart::panesChanged() {
    rebuildIndicatorPlates();
    layoutContainers();
    refresh(false, false);
}

void Chart::timeZoneChanged() {
    // The calendar in use already has this zone, so the date marks are right. Without a calendar
    // there is nothing to compare, and the chart is refreshed.
    if (calendar_ && calendarZone_ == FormatType::globalTimeZone()) {
        return;
    }
    // The series splits its bars in the new zone's days.
    if (cashItem && mainCashItemSeries) {
        // Built from the bars already held; no history is requested.
        rebuildMainSeries(cashItem, false);
    }
    refresh(true, true);
}

// From here until endBatchUpdate refreshes are only collected. There is no count of nested
// batches: a second begin keeps what has been asked so far, and the first end closes the batch.
void Chart::beginBatchUpdate() {
    if (!windowContainer || !chartController || !model) {
        return;
    }
    chartController->suspendRefreshChart = true;
    model->propertyInitialization = true;
    if (!batchRefresh_) {
        batchRefresh_ = BatchRefresh{};
    }
}

void Chart::endBatchUpdate() {
    if (!windowContainer) {
        batchRefresh_.reset();
        return;
    }
    // Both flags fall before the time frame is set again, so that it takes effect. The batch
    // itself is still open at that point, so the refresh it causes is collected with the others
    // and not made separately.
    if (chartController) {
        chartController->suspendRefreshChart = false;
    }
    if (model) {
        model->propertyInitialization = false;
        // The whole batch's time frame, applied once.
        model->setTimeFrameInfo(model->timeFrameInfo());
    }
    // The refreshes of the batch (that of the time frame too) as one.
    const std::optional<BatchRefresh> asked = std::exchange(batchRefresh_, std::nullopt);
    if (asked) {
        refresh(asked->forcePriceScale, asked->forceToolsLayer);
    }
}

// ---- Painting

void Chart::recomputeYScale(ChartWindow& window) {
    const double range = window.fMaxFloatY - window.fMinFloatY;
    const double height = window.rectangle.height() - window.paddingTop - window.paddingBottom -
                          window.rendPaddingTop - window.rendPaddingBottom;
    // A flat range gives 0, which the converters take as having no scale. With 400 pixels left
    // after the paddings and a range from 50 to 250, a unit is 2 pixels high.
    window.yScale = range == 0 ? 0 : height / range;
}

std::shared_ptr<ChartRendererDrawingAdvancedParams> Chart::makeDrawingParams() {
    auto params = std::make_shared<ChartRendererDrawingAdvancedParams>();
    params->layoutInfo = std::make_shared<ChartPriceScaleLayoutInfo>();
    const std::shared_ptr<const SymbolInfo> symbol = model ? model->symbol() : nullptr;
    if (windowContainer) {
        // One width serves all panes, that of the widest scale, so their plots end at the same x
        // and the bars line up from pane to pane.
        double widest = 0;
        for (const auto& window : windowContainer->windows) {
            auto* scale =
                window ? dynamic_cast<ChartPriceScaleRenderer*>(window->priceScaleRenderer.get()) : nullptr;
            if (scale != nullptr) {
                widest = std::max(widest, scale->preferredWidth(mainCashItemSeries.get(), symbol.get()));
            }
        }
        params->layoutInfo->preferredWidthScales = widest;
    }
    params->symbol = symbol;
    params->account = model ? model->account() : nullptr;
    params->mainPriceRenderer = mainPriceRenderer.get();
    params->hoverWindowXValue = hoverWindowXValue;
    params->hoverWindowYValue = hoverWindowYValue;
    params->chart = this;
    params->cursorPosition = cursorPosition;
    return params;
}

void Chart::clampI1(ChartWindow& window, const ChartCashItemSeries& series, std::int64_t barsToRight) {
    // The furthest position to the right: 500 bars with 10 free slots after them give 499 + 10 =
    // 509.
    const double right = static_cast<double>(series.count() - 1 + barsToRight);
    const double visible = window.xScale > 0 ? window.clientRectangle().width() / window.xScale : 0;
    if (window.i1 > right) {
        window.i1 = right;
    }
    if (window.i1 < visible) {
        window.i1 = visible - 1;
    }
    // Comes last, so that a pane that follows the newest bar ends there whatever the limits above
    // have made of its position.
    if (window.stickToEnd) {
        window.i1 = right;
    }
}

void Chart::prepareScreenData(ChartCashItemSeries& series, double left, ChartWindow& window) {
    series.updateScreenData(static_cast<std::int64_t>(left), static_cast<std::int64_t>(window.i1) + 3);
    // The indicators get the same index range as the series, so their screen points match its
    // bars.
    for (const auto& renderer : indicatorRenderers()) {
        if (renderer->indicator) {
            renderer->indicator->updateScreenSeries(series, static_cast<std::int64_t>(left),
                                                    static_cast<std::int64_t>(window.i1) + 3);
        }
    }
}

void Chart::correctI1() {
    // refresh raises the flag, and the first pass that needs the positions lowers it, so the work
    // is done once for a refresh. While the main pane or the series is missing the flag stays up,
    // and a later pass does it.
    if (!needCorrectI1 || !mainWindow || !mainCashItemSeries) {
        return;
    }
    needCorrectI1 = false;
    barsToRight_Bars = barsForPercent(barsToRight_Percent);
    clampI1(*mainWindow, *mainCashItemSeries, barsToRight_Bars);
    if (windowContainer) {
        for (const auto& window : windowContainer->windows) {
            if (window) {
                window->mainDrawPointers.clear();
                // The main pane leads: the others take its position and scale, so that a bar has
                // the same x in each of them.
                window->i1 = mainWindow->i1;
                window->xScale = mainWindow->xScale;
            }
        }
    }
    const double visible =
        mainWindow->xScale > 0 ? mainWindow->clientRectangle().width() / mainWindow->xScale : 0;
    // One slot further left than what fits, for the bar that the left edge cuts through. It may be
    // negative when there is free space before the first bar.
    const double left = mainWindow->i1 - visible - 1;
    if (mainCashItemSeries->cashItem()) {
        prepareScreenData(*mainCashItemSeries, left, *mainWindow);
    }
    updateIndicatorTestObject();
}

bool Chart::prepareMainPass() {
    correctI1();
    if (disablePainting) {
        return false;
    }
    // Comes after correctI1, which gives the series the range of bars on screen; the scale of a
    // pane is then worked out for those bars.
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (window) {
                window->calculateAutoScale();
            }
        }
    }
    return true;
}

void Chart::forgetPassInk() {
    layerPassDrewNothing = false;
    priceScaleInkAreas.reset();
    mainInkAreas.reset();
    mainInkRuns.clear();
}

void Chart::drawMainLayer(QPainter& painter) {
    if (disablePainting) {
        // An empty list says that the pass drew nothing. No list at all would say nothing about
        // it, and the whole image would count as inked.
        mainInkAreas.emplace();
        return;
    }
    if (!mainPassPrepared_ && !prepareMainPass()) {
        mainInkAreas.emplace();
        return;
    }
    // The pass's renderers hand in the price pointers it draws: those of the
    // last pass go, or a repaint of this layer alone (with no range to
    // correct) would draw each once more.
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (window) {
                window->mainDrawPointers.clear();
            }
        }
    }
    const std::shared_ptr<ChartRendererDrawingAdvancedParams> params = makeDrawingParams();
    for (const auto& container : windowContainers) {
        container->draw(painter, params.get());
    }
    // Asked after the drawing, so that the areas and runs told are those of the pass just made and
    // not of an earlier one.
    mainInkAreas = ChartInkAreas::mainPassInkAreas(windowContainers, painter.font(), &mainInkRuns);
}

// Draws, pane by pane, the drawing being made, the finished drawings, the trading tools and lastly
// their price labels. The answer may be true although no pixel was set. A false one is relied on:
// repaintLayerImage then records no ink, or does not even make the image, so a renderer that
// cannot tell has to count as having drawn.
bool Chart::paintTools(QPainter& painter) {
    correctI1();
    // Whether anything may have been drawn: a tool renderer without
    // drawings draws nothing.
    bool drew = false;
    const std::shared_ptr<ChartRendererDrawingAdvancedParams> params = makeDrawingParams();
    for (const auto& container : windowContainers) {
        for (const auto& window : container->windows) {
            if (!window) {
                continue;
            }
            // This layer can be painted when the main one is not, so the pane's range and scale
            // are brought up to date here as well.
            window->calculateAutoScale();
            recomputeYScale(*window);
            // The renderers below fill the list again. Labels left from the last pass would be
            // drawn a second time, at old prices too.
            window->toolsDrawPointers.clear();
            if (const std::shared_ptr<ChartBaseRenderer> making = window->newToolRenderer.lock()) {
                // It draws only while a drawing is being made in this pane.
                const auto* newTool = dynamic_cast<const ChartNewToolRenderer*>(making.get());
                drew = drew || newTool == nullptr || newTool->acceptsPoint(window.get(), QPointF(0, 0));
                painter.save();
                making->draw(painter, window.get(), *container, params.get());
                painter.restore();
            }
            if (window->toolRenderer && mainCashItemSeries) {
                const auto* tools = dynamic_cast<const ChartToolRenderer*>(window->toolRenderer.get());
                drew = drew || tools == nullptr || !tools->tools.empty();
                painter.save();
                // Keeps drawings that reach beyond the pane out of its scales and its neighbours.
                // The restore after the drawing lifts the clip, so the trading tools and price
                // labels are not bound by it.
                painter.setClipRect(window->clientRectangle());
                window->toolRenderer->draw(painter, window.get(), *container, params.get());
                painter.restore();
            }
            if (window->tradingToolRenderer) {
                const auto* trading =
                    dynamic_cast<const TradingToolsRenderer*>(window->tradingToolRenderer.get());
                drew = drew || trading == nullptr || trading->drawsAnything();
                painter.save();
                window->tradingToolRenderer->draw(painter, window.get(), *container, params.get());
                painter.restore();
            }
            // The labels come after the pane's tools, so that no tool drawn in this pane covers
            // them.
            DrawPointer::drawingOrder(window->toolsDrawPointers);
            drew = drew || !window->toolsDrawPointers.empty();
            for (const DrawPointer& label : window->toolsDrawPointers) {
                ChartWindowContainerBase::drawPricePointer(
                    painter, *window, label.backgroundBrush, label.formatPriceValue, label.font,
                    label.borderPen, label.priceValue, label.yLocation, label.textColor);
            }
        }
    }
    return drew;
}

// Draws one layer with the painter given, be it on the layer's image or straight on the view. What
// the pass tells about its ink is left in members, and callers that go on to another lower layer
// must forget it first. Without bars nothing is drawn, but the test snapshot and the tooltip are
// still brought up to date.
void Chart::paintLayer(ChartLayerKind kind, QPainter& painter) {
    // Kept in step where bars come and go; a change made without a refresh
    // is caught here.
    keepEmptyViewInStep(true);
    if (showsBars()) {
        switch (kind) {
        case ChartLayerKind::extendedSession: {
            bool shaded = false;
            for (const auto& container : windowContainers) {
                for (const auto& window : container->windows) {
                    if (window && window->extendedSessionRenderer) {
                        painter.save();
                        window->extendedSessionRenderer->draw(painter, window.get(), *container, nullptr);
                        painter.restore();
                        const auto* sessions = dynamic_cast<const ChartExtendedSessionRenderer*>(
                            window->extendedSessionRenderer.get());
                        // A renderer of another type cannot say whether it shaded anything, so it
                        // counts as having done so.
                        shaded = shaded || sessions == nullptr || sessions->shadedLastPass;
                    }
                }
            }
            layerPassDrewNothing = !shaded;
            break;
        }
        case ChartLayerKind::tools: layerPassDrewNothing = !paintTools(painter); break;
        case ChartLayerKind::priceScale: {
            const std::shared_ptr<ChartRendererDrawingAdvancedParams> params = makeDrawingParams();
            // Where the renderers tell they may have drawn.
            std::vector<QRectF> inked;
            bool told = true;
            for (const auto& container : windowContainers) {
                for (const auto& window : container->windows) {
                    if (!window) {
                        continue;
                    }
                    recomputeYScale(*window);
                    window->layoutHeader(params->layoutInfo.get());
                    // The scale is drawn before the main layer lays the panes out.
                    if (window->priceScaleRenderer) {
                        window->priceScaleRenderer->rectangle = window->priceScaleRectangle();
                    }
                    for (ChartBaseRenderer* renderer :
                         {window->watermarkRenderer.get(), window->priceScaleRenderer.get()}) {
                        if (renderer != nullptr) {
                            painter.save();
                            renderer->draw(painter, window.get(), *container, params.get());
                            painter.restore();
                            // After one renderer that cannot tell, no more are asked and the list
                            // is not handed on. repaintLayerImage then finds the ink by reading
                            // the image.
                            told = told && ChartInkAreas::addInkAreas(*renderer, inked);
                        }
                    }
                }
            }
            if (told) {
                priceScaleInkAreas = std::move(inked);
            }
            break;
        }
        case ChartLayerKind::mainChart: drawMainLayer(painter); break;
        case ChartLayerKind::top: {
            const std::shared_ptr<ChartRendererDrawingAdvancedParams> params = makeDrawingParams();
            // The plate rows' value texts, read for all rows at once.
            std::vector<ChartPlateRenderer*> plateRows;
            for (const auto& container : windowContainers) {
                for (const auto& window : container->windows) {
                    if (ChartPlateRenderer* row = window ? platesOf(*window) : nullptr) {
                        plateRows.push_back(row);
                    }
                }
            }
            ChartPlateRenderer::readRows(plateRows);
            forEachTopRenderer([&](ChartBaseRenderer& renderer, ChartWindow* window,
                                   ChartWindowContainerBase& container) {
                // Left out are the renderers that markTopUndrawn found to be unchanged and clear
                // of the strips. On a paint of the whole view the list is empty.
                if (!topUndrawn_.empty() && std::find(topUndrawn_.begin(), topUndrawn_.end(),
                                                      std::pair<const ChartBaseRenderer*, const ChartWindow*>(
                                                          &renderer, window)) != topUndrawn_.end()) {
                    return;
                }
                painter.save();
                renderer.draw(painter, window, container, params.get());
                painter.restore();
            });
            topPassTold = true;
            break;
        }
        }
    } else {
        // The background alone: every frame composes the layers over it, so
        // no layer draws it (and none has ink to clear when bars come).
        layerPassDrewNothing = true;
    }
    if (chartTestObject) {
        // The snapshot UI tests read off the view.
        chartTestObject->chartStyle = model ? chartStyleText(model->chartDrawingType) : "nil";
        chartTestObject->chartAggregation = chartAggregationText(aggregationType);
        const QString snapshot = QString::fromStdString(chartTestObject->toJsonString());
        setAccessibleName(QStringLiteral("ChartAccessibilityID"));
        if (accessibleDescription() != snapshot) {
            setAccessibleDescription(snapshot);
        }
    }
    updateTooltip(nullptr);
}

// Marks what has to be drawn again after a change of bars, panes or positions; the drawing itself
// happens in the next paint. The price scale is spared unless it is forced, a pane's range has
// moved or the watermark is out of date. The tools layer is spared while it holds no drawings and
// is not forced.
void Chart::refresh(bool forcePriceScale, bool forceToolsLayer) {
    if (batchRefresh_) {
        // Inside a batch update: one refresh at its end, forced as any
        // asked for.
        batchRefresh_->forcePriceScale = batchRefresh_->forcePriceScale || forcePriceScale;
        batchRefresh_->forceToolsLayer = batchRefresh_->forceToolsLayer || forceToolsLayer;
        return;
    }
    // Puts the loading view up when the series on show is itself being loaded and the view does
    // not say so yet. Steps into older history are excepted, as the bars already there should stay
    // visible during them.
    if (emptyView && !emptyView->isLoading() && mainCashItemSeries && cashItemListener_ &&
        mainCashItemSeries->cashItem() && mainCashItemSeries->cashItem() == cashItem &&
        cashItemListener_->loading() && paddingHistoryStrategy && !paddingHistoryStrategy->enable) {
        loadingNow = true;
        emptyView->setLoading(true);
        updateEmptyLabel();
    }
    keepEmptyViewInStep(false);
    needCorrectI1 = true;
    setNeedsDisplay(ChartLayerKind::mainChart);
    setNeedsDisplay(ChartLayerKind::extendedSession);
    redrawToolsLayer(forceToolsLayer);
    bool moved = false;
    for (const auto& container : windowContainers) {
        if (dynamic_cast<ChartWindowContainer*>(container.get()) == nullptr) {
            continue;
        }
        for (const auto& window : container->windows) {
            // Compares with the ranges noted at the last refresh. A range that only the coming
            // main pass will move is not seen here; priceScaleLayerStale catches that one during
            // the paint.
            if (window && (window->fMaxFloatY != window->lastPriceScaleMaxFloatY ||
                           window->fMinFloatY != window->lastPriceScaleMinFloatY)) {
                window->lastPriceScaleMaxFloatY = window->fMaxFloatY;
                window->lastPriceScaleMinFloatY = window->fMinFloatY;
                moved = true;
            }
        }
    }
    if (forcePriceScale || moved || isWatermarkLogoOutdated()) {
        setNeedsDisplay(ChartLayerKind::priceScale);
    }
    setNeedsDisplay(ChartLayerKind::top);
    double allowance = 0;
    // A scroller that takes up room lifts the data source button by its height. One that lies over
    // the chart, or is hidden, leaves the allowance at 0.
    if (windowContainer && windowContainer->scrollerRenderer &&
        windowContainer->scrollerRenderer->visible() &&
        !(windowContainer->overlayScrollers && windowContainer->overlayScrollers())) {
        allowance = ChartScrollerRenderer::height;
    }
    if (allowance != dswAllowance_) {
        dswAllowance_ = allowance;
        placeDataSourceButton();
    }
}

// ---- Navigation

std::int64_t Chart::barsForPercent(double percent) const {
    // The same rule as in updateBarsToRight, but for any percentage and without changing the
    // stored one.
    if (!mainWindow || mainWindow->xScale == 0) {
        return 0;
    }
    return static_cast<std::int64_t>(
        std::llround(mainWindow->clientRectangle().width() / mainWindow->xScale * percent / 100));
}

// Moves a pane to a position within the limits and answers whether it changed. A drag by the user
// may go past the right limit, and the free space there is then adjusted to it; any other move is
// cut at the limit. Null arguments stand for the main pane and the main series. Nothing is
// repainted here.
bool Chart::moveTo(ChartWindow* window, ChartCashItemSeries* series, bool userInitiated, double i1) {
    ChartWindow* target = window != nullptr ? window : mainWindow.get();
    ChartCashItemSeries* bars = series != nullptr ? series : mainCashItemSeries.get();
    if (!mainWindow || target == nullptr || bars == nullptr) {
        return false;
    }
    const double visible = target->xScale > 0 ? target->clientRectangle().width() / target->xScale : 0;
    const double last = static_cast<double>(bars->count() - 1);
    double rightEnd = last + static_cast<double>(barsToRight_Bars);
    // A position smaller than the number of bars that fit leaves free space before the first bar,
    // a sign that older history may be wanted.
    if (userInitiated && visible > i1 && paddingHistoryStrategy) {
        paddingHistoryStrategy->dragPastLeftEdge(i1);
    }
    if (userInitiated && i1 > rightEnd && visible > 0) {
        // The free space as a percentage of the bars that fit. With the last bar at 499, 100 bars
        // visible and a drag to 529 the ratio is 30, and the right limit becomes 529. Dragging on
        // to 600 would give 101, so the space stays at 90 and the position at 589.
        const double ratio = (i1 - last) / visible * 100;
        if (ratio > 90) {
            barsToRight_Percent = 90;
            updateBarsToRight();
            i1 = last + static_cast<double>(barsToRight_Bars);
        } else {
            barsToRight_Percent = ratio;
            updateBarsToRight();
        }
        rightEnd = last + static_cast<double>(barsToRight_Bars);
    }
    if (!userInitiated && i1 > rightEnd) {
        i1 = rightEnd;
    }
    if (i1 < visible && visible < rightEnd) {
        i1 = visible - 1;
    }
    // Too few bars to fill the pane: it stays at the right limit whatever was asked, so such a
    // chart cannot be scrolled.
    if (rightEnd < visible) {
        i1 = rightEnd;
    }
    if (target->i1 != i1) {
        // Set only by a move that lands exactly on the right limit; any other move clears it.
        // While it is set, clampI1 keeps the pane at the end as bars are added.
        target->stickToEnd = i1 == rightEnd;
        target->i1 = i1;
        return true;
    }
    return false;
}

bool Chart::isScrolledPastEnd() const {
    if (!mainCashItemSeries || !mainWindow) {
        return true;
    }
    // Measured with 10 percent of free space, what scrollToEnd leaves, and not with the percentage
    // that a drag may have set since.
    const double end = static_cast<double>(mainCashItemSeries->count() - 1 + barsForPercent(10));
    return mainWindow->i1 > end;
}

bool Chart::isScrolledBack() const {
    if (!mainCashItemSeries || !mainWindow) {
        return true;
    }
    const double end = static_cast<double>(mainCashItemSeries->count() - 1 + barsForPercent(10));
    return mainWindow->i1 < end;
}

void Chart::scrollToEnd() {
    if (!mainCashItemSeries) {
        return;
    }
    // The free space goes back to 10 percent before the target is computed, since moveTo cuts the
    // position by barsToRight_Bars.
    barsToRight_Percent = 10;
    updateBarsToRight();
    moveTo(mainWindow.get(), mainCashItemSeries.get(), false,
           static_cast<double>(mainCashItemSeries->count() - 1 + barsToRight_Bars));
    refresh(false, false);
}

void Chart::zoomToRectangle(const QRectF& rectangle, QPointF point) {
    if (!mainWindow || !mainCashItemSeries || !mainWindow->pointConverter ||
        rectangle.width() < mainWindow->xScale || mainWindow->xScale <= 0) {
        return;
    }
    // The bar at the rectangle's right edge is found before xScale changes, because the converter
    // reads the pane's scale at the call.
    const double time = mainWindow->pointConverter->timeFromX(rectangle.right());
    const double index = mainCashItemSeries->indexForTime(time);
    const double slots = rectangle.width() / mainWindow->xScale;
    // The slots inside the rectangle are spread over the whole pane. A rectangle 200 pixels wide
    // at scale 10 holds 20 slots, so a pane of 1000 pixels gets a scale of 50. Rounding down makes
    // room for slightly more rather than less than was selected, unless a limit applies.
    mainWindow->xScale = std::clamp(std::trunc(mainWindow->clientRectangle().width() / slots),
                                    mainWindow->minXScale, mainWindow->maxXScale);
    moveTo(mainWindow.get(), mainCashItemSeries.get(), false, index - 1);
    const std::shared_ptr<ChartWindow> target = windowAt(point);
    if (target && windowContainer) {
        for (const auto& window : windowContainer->windows) {
            if (!window) {
                continue;
            }
            if (window == target) {
                window->autoScale = false;
                if (window->pointConverter) {
                    // Qt's y grows downwards: the rectangle's top is its highest value.
                    window->fMaxFloatY = window->pointConverter->valueFromY(rectangle.top());
                    // Set after the maximum, and the order matters: valueFromY reads fMinFloatY,
                    // so changing the minimum first would shift the value found for the top.
                    window->fMinFloatY = window->pointConverter->valueFromY(rectangle.bottom());
                }
            } else if (!window->autoScale) {
                window->needRecalcAutoScale = true;
            }
        }
    }
    refresh(false, false);
}

void Chart::magnify(double magnification, bool began) {
    if (!mainWindow) {
        return;
    }
    if (began || magnifyXScale == 0) {
        magnifyXScale = mainWindow->xScale;
    }
    // The product is gathered without limits and only the pane's scale is clamped. With a maximum
    // of 50, going from 40 by +0.5 gathers 60 and shows 50; a following -0.25 gives 45. Gathered
    // from the clamped scale it would give 37.5.
    magnifyXScale *= 1 + magnification;
    mainWindow->xScale = std::clamp(magnifyXScale, mainWindow->minXScale, mainWindow->maxXScale);
}

bool Chart::handleMagnify(ChartMouseEvent& event) {
    if (const auto* gesture = dynamic_cast<const QNativeGestureEvent*>(event.baseEvent)) {
        // The first step after a begin starts from the pane's present scale, and the flag then
        // falls, so that the later steps build on one another.
        magnify(gesture->value(), pinchBegan_);
        pinchBegan_ = false;
    }
    return ChartBase::handleMagnify(event);
}

bool Chart::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            // Only noted here. The start is used when the first zoom step arrives in
            // handleMagnify.
            pinchBegan_ = true;
        }
    }
    return ChartBase::event(event);
}

bool Chart::handleMouseDown(ChartMouseEvent& event) {
    lastMouseDownLocation = event.location;
    if (ChartBase::handleMouseDown(event)) {
        return true;
    }
    for (const auto& renderer : mainThreadRenderers) {
        if (renderer && renderer->processMouseDown(event)) {
            return true;
        }
    }
    const std::shared_ptr<ChartWindow> hover = hoverWindow.lock();
    if (!hover) {
        return false;
    }
    // Nobody has taken the press, so it may become a scroll. Position and range are kept as they
    // are now, because handleMouseDragged works out each step from the press and not from the step
    // before, and rounding does not add up. The answer stays false although the state has changed.
    if (mainPriceRenderer && hover->clientRectangle().contains(event.location) && mainCashItemSeries &&
        mainWindow) {
        lastMouseDownI1 = mainWindow->i1;
        lastMouseDownMaxY = hover->fMaxFloatY;
        lastMouseDownMinY = hover->fMinFloatY;
        mouseState = ChartMouseState::moving;
        if (paddingHistoryStrategy) {
            paddingHistoryStrategy->wasDragging = false;
            paddingHistoryStrategy->lastMouseDownLeftPadding = mainCashItemSeries->paddingBarsCount();
        }
    }
    return false;
}

bool Chart::handleMouseDragged(ChartMouseEvent& event) {
    bool handled = ChartBase::handleMouseDragged(event);
    lastMouseMoveEvent = event;
    // Qt's event lives only as long as this call, so the copy that is kept must not point to it.
    lastMouseMoveEvent->baseEvent = nullptr;
    if (!handled && mouseState == ChartMouseState::moving) {
        if (mainWindow && !loadingNow && mainWindow->xScale > 0) {
            const double dx = event.location.x() - lastMouseDownLocation.x();
            if (dx != 0 && windowContainer && windowContainer->scrollerRenderer) {
                windowContainer->scrollerRenderer->isScrolling = true;
            }
            // Dragging to the right shows older bars: 50 pixels at xScale 10 take 5 from the
            // position at the press. moveTo may limit the result and, when the drag passes the
            // right end, change the free space.
            moveTo(mainWindow.get(), mainCashItemSeries.get(), true,
                   lastMouseDownI1 - dx / mainWindow->xScale);
            const std::shared_ptr<ChartWindow> hover = hoverWindow.lock();
            // Only a pane with a fixed range can be dragged up and down, as auto-scaling would set
            // the range again. Equal bounds are left out because the division below needs a height
            // for the range.
            if (hover && !hover->autoScale && hover->fMaxFloatY != hover->fMinFloatY) {
                const double dy = lastMouseDownLocation.y() - event.location.y();
                const double delta =
                    dy / (hover->clientRectangle().height() / (hover->fMaxFloatY - hover->fMinFloatY));
                std::function<double(double)> revert;
                // On a logarithmic series the range is in converted values, and setPriceRange is
                // given the way back to prices. The function refers to the settings' converter and
                // must not outlive this call.
                if (mainCashItemSeries &&
                    mainCashItemSeries->settings().dataType == ChartCashItemSeriesDataType::log) {
                    const ChartSeriesLogDataConverter& log = mainCashItemSeries->settings().logDataConverter;
                    revert = [&log](double value) { return log.convertBack(value); };
                }
                // Dragging down shows higher prices: the range moves up.
                hover->setPriceRange(lastMouseDownMaxY - delta, lastMouseDownMinY - delta, revert);
            }
        }
        newCursor = cursorFor(event);
        applyCursor();
        event.needRedraw = true;
        handled = true;
    }
    if (event.needRedrawDrawingsLayer) {
        redrawToolsLayer(false);
    }
    // A drag that changed the chart marks the layers through refresh. Otherwise the top layer
    // alone follows the pointer, which can be done with strips.
    if (event.needRedraw) {
        refresh(event.forceRedrawPriceScale, false);
    } else {
        setNeedsDisplay(ChartLayerKind::top);
    }
    return handled;
}

bool Chart::handleMouseUp(ChartMouseEvent& event) {
    bool handled = ChartBase::handleMouseUp(event);
    if (!handled) {
        for (const auto& renderer : mainThreadRenderers) {
            if (renderer) {
                handled = renderer->processMouseUp(event);
            }
        }
    }
    mouseState = ChartMouseState::none;
    refresh(false, false);
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->mouseReleased();
    }
    return handled;
}

bool Chart::handleDoubleClick(ChartMouseEvent& event) {
    const bool handled = ChartBase::handleDoubleClick(event);
    // The second release ends a drag as any release does.
    mouseState = ChartMouseState::none;
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->mouseReleased();
    }
    return handled;
}

bool Chart::handleMouseMove(ChartMouseEvent& event) {
    lastMouseMoveEvent = event;
    lastMouseMoveEvent->baseEvent = nullptr;
    bool handled = ChartBase::handleMouseMove(event);
    if (!handled) {
        for (const auto& renderer : mainThreadRenderers) {
            if (renderer) {
                handled = renderer->processMouseMove(event);
            }
        }
    }
    if (event.needRedrawDrawingsLayer) {
        redrawToolsLayer(false);
    }
    // Drawn again whoever handled the move, since the plates on this layer read their values from
    // the pointer's position.
    setNeedsDisplay(ChartLayerKind::top);
    return handled;
}

bool Chart::handleScrollWheel(ChartMouseEvent& event) {
    const bool handled = ChartBase::handleScrollWheel(event);
    const auto* wheel = dynamic_cast<const QWheelEvent*>(event.baseEvent);
    // A plain mouse wheel reports no phases, so this is reached by devices such as touchpads that
    // mark the end of a scroll.
    if (paddingHistoryStrategy && wheel != nullptr && wheel->phase() == Qt::ScrollEnd) {
        paddingHistoryStrategy->scrollEnded();
    }
    return handled;
}

std::optional<QCursor> Chart::cursorFor(ChartMouseEvent& event) {
    // The chart's own renderers are asked before the panes' ones, and the first that names a
    // cursor decides.
    for (const auto& renderer : mainThreadRenderers) {
        if (renderer) {
            if (auto cursor = renderer->getCursor(event)) {
                return cursor;
            }
        }
    }
    return ChartBase::cursorFor(event);
}

std::optional<CustomTooltip> Chart::tooltipFor(ChartMouseEvent& event) {
    for (const auto& renderer : mainThreadRenderers) {
        if (renderer) {
            if (auto text = renderer->getTooltip(event)) {
                return CustomTooltip{*text, PopoverEdge::maxY, renderer->rectangle};
            }
        }
    }
    return ChartBase::tooltipFor(event);
}

ChartToolBarItem::ChartLink Chart::toolBarItemLink() { return ChartRendererLinks::toolBarItemLink(*this); }

bool Chart::cancelAction(CancelActionContext context) {
    if (!chartActionProcessor) {
        return false;
    }
    return chartActionProcessor->execute(
        ChartAction(ChartActionEnum::cancel, QVariant::fromValue(context), true));
}

// Collects the settings rows of the renderers. Their order is that of the walk: the chart's own,
// the container's, then pane by pane.
DynPropertyList Chart::getProperties() {
    DynPropertyList out;
    if (!windowContainer) {
        return out;
    }
    const auto append = [&out](ChartBaseRenderer* renderer) {
        if (renderer != nullptr) {
            DynPropertyList more = renderer->properties();
            out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
    };
    for (const auto& renderer : mainThreadRenderers) {
        append(renderer.get());
    }
    for (const auto& renderer : windowContainer->renderers) {
        append(renderer.get());
    }
    for (const auto& window : windowContainer->windows) {
        if (window) {
            for (ChartBaseRenderer* renderer : window->allRenderers()) {
                append(renderer);
            }
        }
    }
    return out;
}

void Chart::redrawOnNavigationKey(int key) {
    if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Escape) {
        setNeedsDisplay(ChartLayerKind::top);
    }
}

void Chart::keyPressEvent(QKeyEvent* event) {
    ChartBase::keyPressEvent(event);
    // Comes after the base class has handled the key, so that the repaint shows what it changed.
    redrawOnNavigationKey(event->key());
}

void Chart::keyDown(QKeyEvent* event) { keyPressEvent(event); }

void Chart::keyReleaseEvent(QKeyEvent* event) {
    // Passed on to the parents as any widget does.
    ChartBase::keyReleaseEvent(event);
    redrawOnNavigationKey(event->key());
}

} // namespace quantelo
