#include "TestChartView.h"

#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "theme/Colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace quantelo::test {

namespace {

std::shared_ptr<ChartWindow> makePane(bool main, const std::shared_ptr<ChartPriceScaleRenderer>& scale) {
    auto pane = std::make_shared<ChartWindow>();
    pane->isMainWindow = main;
    pane->headerVisible = !main;
    pane->heightCoeff = main ? 300 : 100;
    pane->priceScaleRenderer = scale;
    pane->fMinFloatY = 80;
    pane->fMaxFloatY = 120;
    pane->pointConverter = std::make_shared<PanePointConverter>(pane);
    return pane;
}

} // namespace

TestChartView::TestChartView(QSize size) {
    mainScale = std::make_shared<ChartPriceScaleRenderer>();
    indicatorScale = std::make_shared<ChartPriceScaleRenderer>();
    mainPane = makePane(true, mainScale);
    indicatorPane = makePane(false, indicatorScale);
    const Colors& palette = Colors::shared();
    const auto faint = [](QColor colour) {
        colour.setAlpha(45);
        return colour;
    };
    mainA = std::make_shared<RecordingRenderer>("mainA", log);
    mainB = std::make_shared<RecordingRenderer>("mainB", log);
    indicatorA = std::make_shared<RecordingRenderer>("indicatorA", log);
    indicatorB = std::make_shared<RecordingRenderer>("indicatorB", log);
    mainA->fill = faint(palette.chart_BarsUpColor());
    mainA->line = Pen::make(palette.chart_BarsUpColor(), 1, DashStyle::shaped);
    mainB->line = Pen::make(palette.chart_TextSeparateColor(), 3, DashStyle::dotLine);
    mainB->lineAt = 0.25;
    DrawPointer price;
    price.drawPointerTypeEnum = DrawPointerTypeEnum::bidAsk;
    price.priceValue = 100;
    price.backgroundBrush = palette.chart_buyColor();
    price.formatPriceValue = "100.00";
    mainB->label = price;
    indicatorA->fill = faint(palette.chart_BarsDownColor());
    indicatorA->line = Pen::make(palette.chart_BarsDownColor(), 1, DashStyle::isoDot);
    indicatorB->line = Pen::make(palette.chart_drawingsLineColor(), 2, DashStyle::solid);
    indicatorB->lineAt = 0.25;
    mainPane->renderers = {mainA, mainB};
    indicatorPane->renderers = {indicatorA, indicatorB};
    chartRenderer = std::make_shared<RecordingRenderer>("chart", log);
    topRenderer = std::make_shared<RecordingRenderer>("top", log);
    container.renderers = {chartRenderer};
    container.topRenderers = {topRenderer};
    container.windows = {mainPane, indicatorPane};
    container.mainWindow = mainPane;
    resize(size);
    container.rectangle = QRectF(QPointF(0, 0), QSizeF(size));
    container.layoutWindows();
    setMouseTracking(true);
}

QPointF TestChartView::indicatorHeaderPoint() const {
    const ChartWindow::HeaderRectangles header = indicatorPane->headerRectangles();
    return {header.header.left() + 20, header.header.center().y()};
}

QPointF TestChartView::indicatorCollapserPoint() const {
    return indicatorPane->headerRectangles().collapser.center();
}

ChartMouseEvent TestChartView::eventAt(QPointF location, std::optional<Qt::MouseButton> button) const {
    ChartMouseEvent event;
    event.location = QPointF(std::abs(location.x()), location.y());
    event.button = button;
    for (const auto& pane : container.windows) {
        if (pane->rectangle.contains(event.location)) {
            event.chartWindow = pane.get();
            break;
        }
    }
    return event;
}

void TestChartView::resizeEvent(QResizeEvent*) {
    container.rectangle = QRectF(rect());
    container.layoutWindows();
}

void TestChartView::paintEvent(QPaintEvent*) {
    QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
    const Colors& palette = Colors::shared();
    layer.fill(palette.chart_BackgroundColor());
    {
        QPainter painter(&layer);
        ChartRendererDrawingAdvancedParams params;
        params.layoutInfo = std::make_shared<ChartPriceScaleLayoutInfo>();
        params.layoutInfo->preferredWidthScales = 48;
        params.chart = this;
        for (const auto& pane : container.windows) {
            pane->mainDrawPointers.clear();
        }
        // The price-scale bands under the pass, as the scale would paint them.
        for (const auto& pane : container.windows) {
            pane->layoutHeader(params.layoutInfo.get());
            painter.fillRect(pane->priceScaleRectangle(), palette.chart_ScaleBackColor());
        }
        container.draw(painter, &params);
        // The headers and dividers, as the plates would show them.
        for (const auto& pane : container.windows) {
            const ChartWindow::HeaderRectangles header = pane->headerRectangles();
            if (!header.header.isEmpty()) {
                painter.fillRect(header.header, palette.chart_headerBackground());
                painter.setPen(palette.chart_plateTextColorActive());
                painter.drawText(header.header.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 "Indicator");
                painter.drawText(header.collapser, Qt::AlignCenter, pane->collapsed ? "+" : "-");
            }
            painter.setPen(palette.chart_plateDivider());
            painter.drawLine(pane->rectangle.bottomLeft(), pane->rectangle.bottomRight());
        }
        for (const auto& renderer : container.topRenderers) {
            renderer->draw(painter, container.mainWindow.get(), container, &params);
        }
    }
    QPainter widgetPainter(this);
    widgetPainter.drawImage(0, 0, layer);
}

void TestChartView::mousePressEvent(QMouseEvent* event) {
    ChartMouseEvent chartEvent = eventAt(event->position(), event->button());
    chartEvent.baseEvent = event;
    container.processMouseDown(chartEvent);
    update();
}

void TestChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    doubleClickPending_ = true;
    mousePressEvent(event);
}

void TestChartView::mouseReleaseEvent(QMouseEvent* event) {
    ChartMouseEvent chartEvent = eventAt(event->position(), event->button());
    chartEvent.baseEvent = event;
    if (doubleClickPending_) {
        doubleClickPending_ = false;
        container.processDoubleClick(chartEvent);
    } else {
        container.processMouseUp(chartEvent);
    }
    update();
}

void TestChartView::mouseMoveEvent(QMouseEvent* event) {
    const bool left = (event->buttons() & Qt::LeftButton) != 0;
    ChartMouseEvent chartEvent =
        eventAt(event->position(), left ? std::optional(Qt::LeftButton) : std::nullopt);
    chartEvent.baseEvent = event;
    if (left) {
        container.processMouseDragged(chartEvent);
    } else {
        container.trackMouseInRenderers(chartEvent);
        container.processMouseMove(chartEvent);
    }
    update();
}

} // namespace quantelo::test
