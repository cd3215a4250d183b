// The crosshair on a 4-pane chart of 1,600 × 1,000 showing 2,000 of
// 1,000,000 one-minute bars.
// (1) 10,000 pointer moves along a path through all panes, each routed
//     through the chart view and repainting the top layer (the crosshair's
//     lines and labels), against a hand-written QPainter repaint of the same
//     top-layer image: clear, the same dashed vertical line through the four
//     panes, the cached horizontal line and two filled labels with
//     preformatted text. Goal: at most 1.3× and under 2 ms a move (p99 is
//     reported as p99_us).
// (2) The application's own road: the same moves on the chart shown as a
//     window, each followed by the repaint Qt makes of what the chart asked
//     to repaint (Chart::paintEvent into the window's backing store),
//     against the same road by hand (BM_StripCrossHairWidget): a plain
//     widget shown as a window asks Qt to repaint the last crosshair's
//     strips and the new one's, and its paintEvent restores them row by row
//     from the composed lower layers and draws the new crosshair (the dashes
//     set as pixels). Qt's repaint road (dirty region, update request,
//     backing store, painter on the widget) is work the chart cannot leave
//     out: such a widget took 59 µs a move where the image-only repaint
//     (BM_StripCrossHairMoves, which leaves the road out and draws over
//     kept pixels; reported beside it as a floor) takes 45 µs (medians of
//     5 interleaved runs on one core). Goal: at most 2× and p99 under 1 ms;
//     the pixels repainted a move are reported as painted_px.
// (3) A watermark repaint without a change: reported with the count of
//     title lines laid out during the run (goal: none).

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWatermarkRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "history/bars/BarRecords.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "theme/Pen.h"

#include "BenchRatios.h"
#include "PaintedArea.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kCrossMinute = 60'000;
constexpr std::int64_t kCrossStart = 1'800'000'000'000 / 86'400'000 * 86'400'000;
constexpr int kCrossBars = 1'000'000;
constexpr int kCrossMoves = 10'000;
const QSize kCrossSize(1600, 1000);

double crossPrice(int i) { return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1; }

class CrossBars : public CashItem {
public:
    static std::shared_ptr<CrossBars> make(int count) {
        const TimeFrameInfo info(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr);
        std::shared_ptr<CrossBars> made(new CrossBars(info));
        made->perform([&] {
            std::vector<std::shared_ptr<BaseInterval>> bars;
            bars.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                auto bar = BaseInterval::withRange(kCrossStart + i * kCrossMinute,
                                                   kCrossStart + (i + 1) * kCrossMinute, 1);
                bar->open = crossPrice(i);
                bar->close = crossPrice(i + 1);
                bar->high = std::max(bar->open, bar->close) + 0.3;
                bar->low = std::min(bar->open, bar->close) - 0.3;
                bar->volume = 1;
                bars.push_back(std::move(bar));
            }
            BaseIntervalHolder holder(1);
            holder.setArray(std::move(bars));
            made->setBars(std::move(holder));
        });
        return made;
    }

private:
    explicit CrossBars(const TimeFrameInfo& info) : CashItem(info, SymbolID(1, 7), false, nullptr) {}
};

// The chart with its top layer reachable.
class CrossChart : public Chart {
public:
    using Chart::Chart;
    using Chart::paintLayer;
};

std::unique_ptr<CrossChart> crossChart() {
    bench::widgetBenchApplication();
    auto chart = std::make_unique<CrossChart>();
    chart->emptyView->hide();
    chart->resize(kCrossSize);
    for (int i = 0; i < 3; ++i) {
        auto pane = std::make_shared<ChartWindow>();
        auto scale = std::make_shared<ChartPriceScaleRenderer>(chart->timeScaleRendererSettings,
                                                               ChartPriceScaleRendererWindowType::indicator);
        scale->window = pane;
        pane->priceScaleRenderer = scale;
        pane->heightCoeff = 20;
        pane->pointConverter = chart->mainWindow->pointConverter;
        pane->setPriceRange(-1, 1);
        chart->windowContainer->windows.push_back(pane);
    }
    chart->layoutContainers();
    ChartMVCModel& model = *chart->model;
    auto symbol = std::make_shared<SymbolInfo>(SymbolInfo::make("ACME", std::nullopt, SymbolID(1, 7), 1));
    symbol->setDefaultFullSymbolName("ACME");
    model.setSymbol(symbol);
    model.setTimeFrameInfo(TimeFrameInfo(SymbolID(1, 7), 1, QuoteBarType::bid, nullptr));
    model.rangeMode = ChartHistoryRangeMode::custom;
    model.historyFrom = dateFromMilliseconds(kCrossStart);
    model.storedHistoryTo = dateFromMilliseconds(kCrossStart + (kCrossBars + 10) * kCrossMinute);
    static const std::shared_ptr<CrossBars> bars = CrossBars::make(kCrossBars);
    chart->cashItem = bars;
    chart->rebuildMainSeries(chart->cashItem, false);
    chart->mainWindow->xScale = chart->mainWindow->clientRectangle().width() / 2000;
    chart->scrollToEnd();
    chart->grab();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(chart.get(), &enter);
    chart->mouseIn = true;
    return chart;
}

// A path through the four panes: a zigzag from the top left to the bottom
// right of the client area.
QPointF pathPoint(int i, const QRectF& area) {
    const double t = static_cast<double>(i % 1000) / 1000;
    const double y = area.top() + 5 + (area.height() - 10) * t;
    const double x = area.left() + 5 + (area.width() - 10) * (0.5 + 0.45 * std::sin(i * 0.05));
    return {x, y};
}

QRectF chartArea(Chart& chart) {
    QRectF area = chart.windowContainer->windows.front()->clientRectangle();
    for (const auto& pane : chart.windowContainer->windows) {
        area = area.united(pane->clientRectangle());
    }
    return area;
}

// The chart's panes' client rectangles, top to bottom.
std::vector<QRectF> paneRectangles(const Chart& chart) {
    std::vector<QRectF> panes;
    for (const auto& pane : chart.windowContainer->windows) {
        panes.push_back(pane->clientRectangle());
    }
    return panes;
}

void BM_ChartCrossHairMoves(benchmark::State& state) {
    const auto chart = crossChart();
    const QRectF area = chartArea(*chart);
    QImage top(kCrossSize, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> perMove;
    perMove.reserve(kCrossMoves);
    for (auto _ : state) {
        perMove.clear();
        QElapsedTimer timer;
        for (int i = 0; i < kCrossMoves; ++i) {
            timer.start();
            const QPointF at = pathPoint(i, area);
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart.get(), &event);
            top.fill(Qt::transparent);
            QPainter painter(&top);
            chart->paintLayer(ChartLayerKind::top, painter);
            painter.end();
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    std::sort(perMove.begin(), perMove.end());
    state.counters["p99_us"] = perMove.empty() ? 0 : perMove[perMove.size() * 99 / 100];
    state.counters["hline_cached"] = chart->crossHairRenderer->hLineImage ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kCrossMoves);
}
BENCHMARK(BM_ChartCrossHairMoves)->Unit(benchmark::kMillisecond);

// The same top-layer image painted by hand.
void BM_HandCrossHairMoves(benchmark::State& state) {
    const auto chart = crossChart();
    const QRectF area = chartArea(*chart);
    const std::vector<QRectF> panes = paneRectangles(*chart);
    const Pen pen = Pen::make(QColor(95, 102, 115), 1, DashStyle::shaped);
    QImage line(static_cast<int>(panes.front().width()), 1, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter painter(&line);
        painter.setPen(pen.qPen());
        painter.drawLine(QPointF(0, 0.5), QPointF(line.width(), 0.5));
    }
    const QString price = QStringLiteral("104.25");
    const QString time = QStringLiteral("1/15/27, 9:40 AM");
    const QFont font = chart->timeScaleRendererSettings->scaleFont;
    const QRectF timeScale = chart->windowContainer->timeScaleRenderer->rectangle;
    QImage top(kCrossSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int i = 0; i < kCrossMoves; ++i) {
            const QPointF at = pathPoint(i, area);
            top.fill(Qt::transparent);
            QPainter painter(&top);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(pen.qPen());
            for (const QRectF& pane : panes) {
                painter.drawLine(QPointF(at.x(), pane.top()), QPointF(at.x(), pane.bottom()));
            }
            const auto hovered = std::find_if(panes.begin(), panes.end(),
                                              [&](const QRectF& pane) { return pane.contains(at); });
            const QRectF pane = hovered == panes.end() ? panes.front() : *hovered;
            painter.drawImage(QPointF(pane.left(), std::trunc(at.y())), line);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            const QRectF priceRect(pane.right(), at.y() - 8, 40, 16);
            painter.fillRect(priceRect, pen.color);
            painter.setPen(Qt::white);
            painter.drawText(priceRect, Qt::AlignCenter, price);
            const QRectF timeRect(at.x() - 50, timeScale.top() + 2, 100, timeScale.height() - 4);
            painter.fillRect(timeRect, pen.color);
            painter.drawText(timeRect, Qt::AlignCenter, time);
            painter.end();
        }
        benchmark::DoNotOptimize(top.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kCrossMoves);
}
BENCHMARK(BM_HandCrossHairMoves)->Unit(benchmark::kMillisecond);

void BM_ChartCrossHairRoad(benchmark::State& state) {
    const auto chart = crossChart();
    chart->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(chart.get(), QEvent::UpdateRequest);
    const QRectF area = chartArea(*chart);
    bench::PaintedArea painted;
    chart->installEventFilter(&painted);
    std::vector<double> perMove;
    perMove.reserve(kCrossMoves);
    for (auto _ : state) {
        perMove.clear();
        QElapsedTimer timer;
        for (int i = 0; i < kCrossMoves; ++i) {
            timer.start();
            const QPointF at = pathPoint(i, area);
            QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(chart.get(), &event);
            // What the event loop would deliver next, the repaint included.
            QCoreApplication::sendPostedEvents();
            perMove.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000);
        }
    }
    chart->removeEventFilter(&painted);
    if (painted.paints < static_cast<int>(state.iterations()) * kCrossMoves * 9 / 10) {
        state.SkipWithError("the chart did not repaint after each move");
        return;
    }
    std::sort(perMove.begin(), perMove.end());
    state.counters["p99_us"] = perMove.empty() ? 0 : perMove[perMove.size() * 99 / 100];
    state.counters["painted_px"] = painted.pixels / std::max(1, painted.paints);
    state.SetItemsProcessed(state.iterations() * kCrossMoves);
}
BENCHMARK(BM_ChartCrossHairRoad)->Unit(benchmark::kMillisecond);

// By hand: the composed lower layers kept, the last crosshair's strips
// restored from them, the new crosshair drawn (straight over the kept
// pixels: its strips are not restored first, which a widget's repaint of a
// region, possibly widened by Qt, cannot rely on).
void BM_StripCrossHairMoves(benchmark::State& state) {
    const auto chart = crossChart();
    const QRectF area = chartArea(*chart);
    const std::vector<QRectF> panes = paneRectangles(*chart);
    const Pen pen = Pen::make(QColor(95, 102, 115), 1, DashStyle::shaped);
    QImage line(static_cast<int>(panes.front().width()), 1, QImage::Format_ARGB32_Premultiplied);
    line.fill(Qt::transparent);
    {
        QPainter painter(&line);
        painter.setPen(pen.qPen());
        painter.drawLine(QPointF(0, 0.5), QPointF(line.width(), 0.5));
    }
    const QString price = QStringLiteral("104.25");
    const QString time = QStringLiteral("1/15/27, 9:40 AM");
    const QFont font = chart->timeScaleRendererSettings->scaleFont;
    const QRectF timeScale = chart->windowContainer->timeScaleRenderer->rectangle;
    const QImage below = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage view = below.copy();
    std::vector<QRect> strips;
    // The pixels of the strips restored and drawn anew, as painted_px of
    // the chart's road counts them.
    double pixels = 0;
    const auto add = [&pixels](const std::vector<QRect>& list) {
        for (const QRect& strip : list) {
            pixels += static_cast<double>(strip.width()) * strip.height();
        }
    };
    for (auto _ : state) {
        for (int i = 0; i < kCrossMoves; ++i) {
            const QPointF at = pathPoint(i, area);
            QPainter painter(&view);
            for (const QRect& strip : strips) {
                painter.drawImage(strip.topLeft(), below, strip);
            }
            add(strips);
            strips.clear();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(pen.qPen());
            for (const QRectF& pane : panes) {
                painter.drawLine(QPointF(at.x(), pane.top()), QPointF(at.x(), pane.bottom()));
            }
            strips.push_back(QRectF(at.x() - 1, area.top(), 3, area.height()).toAlignedRect());
            const auto hovered = std::find_if(panes.begin(), panes.end(),
                                              [&](const QRectF& pane) { return pane.contains(at); });
            const QRectF pane = hovered == panes.end() ? panes.front() : *hovered;
            painter.drawImage(QPointF(pane.left(), std::trunc(at.y())), line);
            strips.push_back(QRectF(pane.left(), std::trunc(at.y()), line.width(), 1).toAlignedRect());
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            const QRectF priceRect(pane.right(), at.y() - 8, 40, 16);
            painter.fillRect(priceRect, pen.color);
            painter.setPen(Qt::white);
            painter.drawText(priceRect, Qt::AlignCenter, price);
            const QRectF timeRect(at.x() - 50, timeScale.top() + 2, 100, timeScale.height() - 4);
            painter.fillRect(timeRect, pen.color);
            painter.drawText(timeRect, Qt::AlignCenter, time);
            strips.push_back(priceRect.toAlignedRect());
            strips.push_back(timeRect.toAlignedRect());
            add(strips);
            painter.end();
        }
        benchmark::DoNotOptimize(view.constBits());
    }
    state.counters["painted_px"] =
        pixels / std::max<double>(1, static_cast<double>(state.iterations()) * kCrossMoves);
    state.SetItemsProcessed(state.iterations() * kCrossMoves);
}
BENCHMARK(BM_StripCrossHairMoves)->Unit(benchmark::kMillisecond);

// The same road by hand for a widget: a plain opaque widget of the chart's
// size, shown as a window, asks Qt to repaint the last crosshair's strips and
// the new one's (QWidget::update), and its paintEvent restores the region Qt
// hands it from the composed lower layers and draws the new crosshair there.
// This is the work the application's road cannot leave out: the repaint
// manager's dirty region, the posted update request, the backing store's
// paint and flush, a painter begun on the widget, and the new strips restored
// before they are drawn (Qt may widen the region, so kept pixels cannot be
// drawn over). BM_StripCrossHairMoves above leaves all of it out.
class StripCrossHairView : public QWidget {
public:
    StripCrossHairView(QImage below, std::vector<QRectF> panes, QRectF timeScale, QFont font)
        : below_(std::move(below)), panes_(std::move(panes)), timeScale_(timeScale), font_(std::move(font)) {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        setAttribute(Qt::WA_NoSystemBackground, true);
        resize(below_.size());
        line_ = QImage(static_cast<int>(panes_.front().width()), 1, QImage::Format_ARGB32_Premultiplied);
        line_.fill(Qt::transparent);
        QPainter painter(&line_);
        painter.setPen(pen_.qPen());
        painter.drawLine(QPointF(0, 0.5), QPointF(line_.width(), 0.5));
        painter.end();
        // The vertical line's dashes through the panes, stroked once into a
        // column of the view's height and kept as the rows it lights.
        QImage column(1, below_.height(), QImage::Format_ARGB32_Premultiplied);
        column.fill(Qt::transparent);
        QPainter stroke(&column);
        stroke.setPen(pen_.qPen());
        for (const QRectF& pane : panes_) {
            stroke.drawLine(QPointF(0.5, pane.top()), QPointF(0.5, pane.bottom()));
        }
        stroke.end();
        for (int y = 0; y < column.height(); ++y) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(column.constScanLine(y))[0];
            if (qAlpha(pixel) != 0) {
                dashRows_.push_back(y);
                dashColour_ = pixel;
            }
        }
    }

    // The strips the crosshair at `at` covers, in the order drawn.
    std::vector<QRect> stripsAt(QPointF at, const QRectF& area) const {
        const QRectF pane = paneAt(at);
        return {QRectF(at.x() - 1, area.top(), 3, area.height()).toAlignedRect(),
                QRectF(pane.left(), std::trunc(at.y()), line_.width(), 1).toAlignedRect(),
                priceRect(at, pane).toAlignedRect(), timeRect(at).toAlignedRect()};
    }

    void moveTo(QPointF at, const QRectF& area) {
        QRegion dirty;
        for (const QRect& strip : strips_) {
            dirty += strip;
        }
        strips_ = stripsAt(at, area);
        for (const QRect& strip : strips_) {
            dirty += strip;
        }
        at_ = at;
        update(dirty);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // Restored row by row into the backing store's memory (a blit through
        // the painter hands a tall strip to Qt's blending threads).
        QPaintEngine* engine = painter.paintEngine();
        QImage* target = nullptr;
        if (engine->paintDevice()->devType() == QInternal::Image && engine->paintDevice()->depth() == 32 &&
            painter.deviceTransform().type() == QTransform::TxNone) {
            target = static_cast<QImage*>(engine->paintDevice());
        }
        const QRegion& region = event->region();
        uchar* bits = target != nullptr ? target->bits() : nullptr;
        const qsizetype line = target != nullptr ? target->bytesPerLine() : 0;
        if (target != nullptr) {
            const uchar* source = below_.constBits();
            const qsizetype sourceLine = below_.bytesPerLine();
            const QRect within = below_.rect() & target->rect();
            for (const QRect& each : region) {
                const QRect part = each & within;
                const auto bytes = static_cast<std::size_t>(part.width()) * 4;
                for (int y = part.top(); y <= part.bottom(); ++y) {
                    std::memcpy(bits + y * line + part.left() * 4, source + y * sourceLine + part.left() * 4,
                                bytes);
                }
            }
        } else {
            for (const QRect& part : region) {
                painter.drawImage(part.topLeft(), below_, part);
            }
        }
        if (!at_) {
            return;
        }
        const QPointF at = *at_;
        const int x = static_cast<int>(std::floor(at.x()));
        if (target != nullptr && x >= 0 && x < target->width()) {
            // The dashes' pixels set straight, within the region Qt clips to.
            const QRect column(x, 0, 1, target->height());
            for (const QRect& each : region) {
                const QRect part = each & column;
                if (part.isEmpty()) {
                    continue;
                }
                const auto from = std::lower_bound(dashRows_.begin(), dashRows_.end(), part.top());
                for (auto row = from; row != dashRows_.end() && *row <= part.bottom(); ++row) {
                    reinterpret_cast<QRgb*>(bits + *row * line)[x] = dashColour_;
                }
            }
        } else {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(pen_.qPen());
            for (const QRectF& pane : panes_) {
                painter.drawLine(QPointF(at.x(), pane.top()), QPointF(at.x(), pane.bottom()));
            }
        }
        const QRectF pane = paneAt(at);
        painter.drawImage(QPointF(pane.left(), std::trunc(at.y())), line_);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setFont(font_);
        const QRectF price = priceRect(at, pane);
        painter.fillRect(price, pen_.color);
        painter.setPen(Qt::white);
        painter.drawText(price, Qt::AlignCenter, priceText_);
        const QRectF time = timeRect(at);
        painter.fillRect(time, pen_.color);
        painter.drawText(time, Qt::AlignCenter, timeText_);
    }

private:
    QRectF paneAt(QPointF at) const {
        const auto hovered =
            std::find_if(panes_.begin(), panes_.end(), [&](const QRectF& pane) { return pane.contains(at); });
        return hovered == panes_.end() ? panes_.front() : *hovered;
    }
    static QRectF priceRect(QPointF at, const QRectF& pane) { return {pane.right(), at.y() - 8, 40, 16}; }
    QRectF timeRect(QPointF at) const {
        return {at.x() - 50, timeScale_.top() + 2, 100, timeScale_.height() - 4};
    }

    QImage below_;
    std::vector<QRectF> panes_;
    QRectF timeScale_;
    QFont font_;
    const Pen pen_ = Pen::make(QColor(95, 102, 115), 1, DashStyle::shaped);
    QImage line_;
    const QString priceText_ = QStringLiteral("104.25");
    const QString timeText_ = QStringLiteral("1/15/27, 9:40 AM");
    std::vector<int> dashRows_;
    QRgb dashColour_ = 0;
    std::vector<QRect> strips_;
    std::optional<QPointF> at_;
};

void BM_StripCrossHairWidget(benchmark::State& state) {
    const auto chart = crossChart();
    const QRectF area = chartArea(*chart);
    const std::vector<QRectF> panes = paneRectangles(*chart);
    StripCrossHairView view(chart->grab().toImage().convertToFormat(QImage::Format_RGB32), panes,
                            chart->windowContainer->timeScaleRenderer->rectangle,
                            chart->timeScaleRendererSettings->scaleFont);
    view.show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);
    bench::PaintedArea painted;
    view.installEventFilter(&painted);
    for (auto _ : state) {
        for (int i = 0; i < kCrossMoves; ++i) {
            view.moveTo(pathPoint(i, area), area);
            // What the event loop would deliver next, the repaint included.
            QCoreApplication::sendPostedEvents();
        }
    }
    view.removeEventFilter(&painted);
    if (painted.paints < static_cast<int>(state.iterations()) * kCrossMoves * 9 / 10) {
        state.SkipWithError("the view did not repaint after each move");
        return;
    }
    state.counters["painted_px"] = painted.pixels / std::max(1, painted.paints);
    state.SetItemsProcessed(state.iterations() * kCrossMoves);
}
BENCHMARK(BM_StripCrossHairWidget)->Unit(benchmark::kMillisecond);

// A watermark repaint without a change: the cached lines are drawn again.
void BM_WatermarkRepaint(benchmark::State& state) {
    const auto chart = crossChart();
    auto watermark = std::dynamic_pointer_cast<ChartWatermarkRenderer>(chart->mainWindow->watermarkRenderer);
    QImage layer(kCrossSize, QImage::Format_ARGB32_Premultiplied);
    auto params = chart->makeDrawingParams();
    {
        QPainter painter(&layer);
        watermark->drawWatermark(painter, chart->mainWindow.get(), params.get());
    }
    const QString* laidOut = watermark->topAttributedString ? &watermark->topAttributedString->text : nullptr;
    const QFont before = watermark->topAttributedString ? watermark->topAttributedString->font : QFont();
    int relaidOut = 0;
    for (auto _ : state) {
        QPainter painter(&layer);
        watermark->drawWatermark(painter, chart->mainWindow.get(), params.get());
        relaidOut += watermark->topAttributedString && watermark->topAttributedString->font != before ? 1 : 0;
    }
    benchmark::DoNotOptimize(laidOut);
    state.counters["relaid_out"] = relaidOut;
    state.counters["title_chars"] = laidOut ? laidOut->size() : 0;
}
BENCHMARK(BM_WatermarkRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kChartCrosshairRatios = {
    {"BM_ChartCrossHairMoves", "BM_HandCrossHairMoves", 1.3},
    {"BM_ChartCrossHairRoad", "BM_StripCrossHairWidget", 2},
    {"BM_ChartCrossHairRoad", "BM_StripCrossHairMoves"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kChartCrosshairRatios)
