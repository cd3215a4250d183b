#include "chart/view/Chart.h"

#include "chart/core/ChartMVCController.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartMVCModelItem.h"
#include "chart/renderers/ChartActionProcessor.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartCreateAlertRenderer.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartExtendedSessionRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartIndicatorStorageRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRulerRenderer.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartSpreadRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/renderers/PaddingHistoryStrategy.h"
#include "chart/view/CashItemSeriesPointConverter.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/datasource/DataSourceArrowButtonView.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "messages/ProductMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "trading/Product.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <random>

namespace quantelo {

namespace {

KXColor chartBackground() { return KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)); }

std::int64_t randomChartId() {
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::int64_t>(0, 999'999)(generator);
}

} // namespace

Chart::Chart(ChartServices services, QWidget* parent, Clock clock)
    : ChartBase(chartBackground(), parent, std::move(clock)),
      timeScaleRendererSettings(std::make_shared<ChartTimeScaleRendererSettings>()),
      services_(std::move(services)) {
    setUp();
}

Chart::~Chart() {
    observers_.clear();
    // The containers go before the renderers they hold on to.
    windowContainers.clear();
    windowContainer.reset();
}

void Chart::setUp() {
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
    model->modelItemChanged.add(this);
    cashItemSeriesSettings = std::make_shared<ChartCashItemSeriesSettings>();
    chartId = randomChartId();
    if (const std::optional<Date> end = endOfDay(model->now())) {
        model->storedHistoryTo = *end;
    }
    chartActionProcessor = std::make_unique<ChartActionProcessor>();
    paddingHistoryStrategy = std::make_unique<PaddingHistoryStrategy>(this);
    createRenderers();

    const std::shared_ptr<NotificationCenter>& center = NotificationCenter::defaultCenter();
    observers_.push_back(
        observe(center, SessionNotification::historyLimitReached(), [self](const Notification&) {
            // Posted from the session's queues: the flag is set on the main thread.
            MainQueue::async([self] {
                if (self) {
                    self->isHistoryLimitReached = true;
                }
            });
        }));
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

void Chart::createRenderers() {
    auto priceScale = std::make_shared<ChartPriceScaleRenderer>();
    // Without a new-tool strategy no tool, new-tool or trading renderer is made.
    extendedSessionRenderer = std::make_shared<ChartExtendedSessionRenderer>();
    auto watermark = std::make_shared<ChartWatermarkRenderer>();
    mainWindow = std::make_shared<ChartWindow>();
    mainWindow->priceScaleRenderer = priceScale;
    mainWindow->watermarkRenderer = watermark;
    mainWindow->extendedSessionRenderer = extendedSessionRenderer;
    mainWindow->isMainWindow = true;
    mainWindow->pointConverter = std::make_shared<CashItemSeriesPointConverter>(mainWindow, nullptr);

    mainPriceRenderer = std::make_shared<ChartMainPriceRenderer>();
    mainPriceRenderer->chart.series = [chart =
                                           QPointer<Chart>(this)]() -> std::shared_ptr<ChartCashItemSeries> {
        return chart ? chart->mainCashItemSeries : nullptr;
    };
    mainPriceRenderer->chart.model = [chart = QPointer<Chart>(this)]() -> ChartMVCModel* {
        return chart ? chart->model.get() : nullptr;
    };
    mainPriceRenderer->chart.refresh = [chart = QPointer<Chart>(this)] {
        if (chart) {
            chart->refresh(true, true);
        }
    };
    windowContainer =
        std::make_shared<ChartWindowContainer>(*chartActionProcessor, timeScaleRendererSettings, mainWindow);
    // One point below the view, as wide and high as it once laid out.
    windowContainer->rectangle = QRectF(0, 1, 100, 100);
    windowContainer->windows.push_back(mainWindow);

    auto storage = std::make_shared<ChartIndicatorStorageRenderer>(true);
    mainWindow->indicatorStorageRenderer = storage;
    // Indicators under the bars, the bars, then the indicators over them.
    mainWindow->renderers.push_back(storage);
    volumeBarsRenderer = std::make_shared<ChartVolumeBarsRenderer>();
    mainWindow->renderers.push_back(volumeBarsRenderer);
    mainWindow->renderers.push_back(mainPriceRenderer);
    mainWindow->renderers.push_back(storage);
    chartScalingByRectangleRenderer = std::make_shared<ChartScalingByRectangleRenderer>();
    mainWindow->renderers.push_back(chartScalingByRectangleRenderer);
    indicativeLinesRenderer = std::make_shared<ChartIndicativeLinesRenderer>();
    mainWindow->renderers.push_back(indicativeLinesRenderer);
    timeToNextBarRenderer = std::make_shared<ChartTimeToNextBarRenderer>();
    mainWindow->renderers.push_back(timeToNextBarRenderer);
    mainWindow->renderers.push_back(std::make_shared<ChartSpreadRenderer>());

    windowContainers.push_back(windowContainer);
    mainWindow->windowContainer = windowContainer;
    infoWindowRenderer = std::make_shared<ChartInfoWindowRenderer>();
    mainWindow->mainThreadBottomRenderers.push_back(infoWindowRenderer);
    rulerRenderer = std::make_shared<ChartRulerRenderer>();
    mainWindow->mainThreadBottomRenderers.push_back(rulerRenderer);
    crossHairRenderer = std::make_shared<ChartCrossHairRenderer>();
    mainThreadRenderers.push_back(crossHairRenderer);
    alertCreateRenderer = std::make_shared<ChartCreateAlertRenderer>();
    mainThreadRenderers.push_back(alertCreateRenderer);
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
    dswView->move(0, height() - static_cast<int>(dswVwBottomPadding) - dswView->height());
}

ChartDelegate* Chart::delegate() const { return dynamic_cast<ChartDelegate*>(delegateObject_.data()); }

void Chart::setDelegate(QObject* panel) { delegateObject_ = panel; }

std::optional<TimeFrameInfo> Chart::timeFrameInfo() const {
    return model ? model->timeFrameInfo() : std::nullopt;
}

void Chart::setSnapToCandle(bool snap) {
    const bool previous = snapToCandle_;
    snapToCandle_ = snap;
    updateScreenPointsConverter(previous);
}

void Chart::updateScreenPointsConverter(bool previous) {
    // The main pane's tool and new-tool renderers take the converter that
    // matches; this chart makes neither yet, so there is nothing to renew.
    (void)previous;
}

bool Chart::mouseTradeEnabled() const {
    // No trading renderer is made yet: mouse trading is off.
    return false;
}

void Chart::setMouseTradeEnabled(bool enabled) {
    (void)enabled;
    ChartDelegate* panel = delegate();
    if (panel == nullptr) {
        return;
    }
    Chart* shown = panel->delegateChart();
    QAbstractButton* button = panel->mouseTradingButton();
    if (shown != nullptr && button != nullptr) {
        button->setChecked(shown->mouseTradeEnabled());
    }
}

void Chart::updateBarsToRight() {
    if (!mainWindow || mainWindow->xScale == 0) {
        barsToRight_Bars = 0;
        return;
    }
    const double bars = mainWindow->clientRectangle().width() / mainWindow->xScale;
    barsToRight_Bars = static_cast<std::int64_t>(std::llround(barsToRight_Percent * bars / 100));
}

void Chart::redrawToolsLayer(bool force) {
    if (!windowContainer) {
        return;
    }
    // No pane carries tools yet: the layer is marked only when forced.
    if (force) {
        setNeedsDisplay(ChartLayerKind::tools);
    }
}

void Chart::cancelHistoryLoading() {
    if (paddingHistoryStrategy) {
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

void Chart::endLoading() {
    loadingNow = false;
    if (emptyView) {
        emptyView->setLoading(false);
    }
    updateEmptyLabel();
}

void Chart::productStatusChanged(const Notification& notification) {
    using Message = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
    const Message* message = std::any_cast<Message>(&notification.object);
    if (message == nullptr || !*message || !model || !model->symbol() || !services_.productByID) {
        return;
    }
    const std::int64_t productID = (*message)->productID.value_or(-1);
    const std::shared_ptr<const Product> product = services_.productByID(productID);
    if (!product || (*message)->productRequestStatus != ProductRequestStatus::approved) {
        return;
    }
    if (services_.productCoversSymbol && services_.productCoversSymbol(*product, *model->symbol())) {
        loadHistory(true);
    }
}

void Chart::loadHistory(bool /*forceReload*/) {}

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

void Chart::updateIndicatorTestObject() {
    if (!services_.testMode || !windowContainer || !accessControl_) {
        return;
    }
    // No pane carries plates yet: the snapshot lists none.
    accessControl_->setAccessibleName(QStringLiteral("IndicatorPlates"));
    accessControl_->setAccessibleDescription(QStringLiteral("{\"plates\":[]}"));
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
    if (dswView) {
        dswView->move(0, height() - static_cast<int>(dswVwBottomPadding) - dswView->height());
    }
    if (paddingHistoryStrategy) {
        paddingHistoryStrategy->checkNeedMoreHistory();
    }
}

void Chart::layoutContainers() {
    if (windowContainer) {
        windowContainer->rectangle.setSize(QSizeF(width(), height()));
    }
    ChartBase::layoutContainers();
}

std::unique_ptr<QMenu> Chart::contextMenu() {
    ChartDelegate* panel = delegate();
    return panel != nullptr ? panel->chartContextMenu() : nullptr;
}

void Chart::modelItemDidChange(const MVCModelItemBase<ModelDataType>& /*item*/) {}

void Chart::setNeedsDisplay(ChartLayerKind kind) {
    layer(kind).needsDisplay = true;
    if (kind != ChartLayerKind::top) {
        belowDirty_ = true;
    }
    update();
}

void Chart::applyBackingScale(double scale) {
    if (scale != layerScale_) {
        layerScale_ = scale;
        remakeLayers();
    }
}

void Chart::remakeLayers() {
    if (layerScale_ <= 0) {
        layerScale_ = devicePixelRatioF();
    }
    const QSize pixels(static_cast<int>(std::ceil(width() * layerScale_)),
                       static_cast<int>(std::ceil(height() * layerScale_)));
    // Images of the size already held are kept and only marked. The top
    // layer, repainted most often (the crosshair follows the pointer), keeps
    // no image: it is painted straight over the composed lower layers.
    const bool remake = below_.size() != pixels || below_.devicePixelRatio() != layerScale_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        ChartLayer& each = layers_[i];
        if (remake && i != static_cast<std::size_t>(ChartLayerKind::top)) {
            each.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            each.image.setDevicePixelRatio(layerScale_);
        }
        each.needsDisplay = true;
    }
    if (remake) {
        below_ = QImage(pixels, QImage::Format_RGB32);
        below_.setDevicePixelRatio(layerScale_);
    }
    belowDirty_ = true;
    update();
}

void Chart::paintLayer(ChartLayerKind /*kind*/, QPainter& /*painter*/) {}

void Chart::paintEvent(QPaintEvent* /*event*/) {
    // The screen's scale is checked at each paint: a window moved to another
    // screen gets layers of its scale.
    applyBackingScale(devicePixelRatioF());
    if (below_.isNull()) {
        return;
    }
    constexpr std::size_t top = static_cast<std::size_t>(ChartLayerKind::top);
    for (std::size_t i = 0; i < top; ++i) {
        ChartLayer& each = layers_[i];
        if (!each.needsDisplay) {
            continue;
        }
        each.image.fill(Qt::transparent);
        QPainter painter(&each.image);
        paintLayer(static_cast<ChartLayerKind>(i), painter);
        each.needsDisplay = false;
        ++paintCounts_[i];
    }
    if (belowDirty_) {
        below_.fill(backgroundColor.currentColor());
        QPainter compose(&below_);
        for (std::size_t i = 0; i < top; ++i) {
            compose.drawImage(QPointF(0, 0), layers_[i].image);
        }
        belowDirty_ = false;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), below_);
    paintLayer(ChartLayerKind::top, painter);
    layers_[top].needsDisplay = false;
    ++paintCounts_[top];
}

} // namespace quantelo
