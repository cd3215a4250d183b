// The depth view's event path, redraw throttle and header drawing.
// (1) 10,000 pointer moves handed to a depth view's move entry (Qt's
//     making and delivery of the events left out), translated into the
//     renderers' event and offered to four renderers that claim nothing.
//     Anchor: an inline loop over the same moves that reads each one's
//     position and buttons (a drag is told apart) and makes the same four
//     virtual calls at that position. A loop over positions made by hand
//     leaves out reading the events, which no view can do without: in the
//     view's profile a quarter of the time is QEventPoint::position, Qt's
//     out-of-line walk through the event's point list to the point's data.
//     Goal: at most 1.5x the anchor, under 20 us a move. Beside them, for
//     reading that ratio: the hand-made loop (no events read), the
//     positions and buttons read and nothing else, and the anchor's work
//     from a function called once a move, as Qt calls the view's entry,
//     which also lets the move go on: the least any view's entry can take
//     for these events.
// (2) 10,000 redraw requests from four threads at once (2,500 each), the
//     main thread running what they post. Goal: at most 4 redraws a second
//     of main-thread work (one immediate and one deferred per burst), under
//     1 µs a request on the caller.
// (3) Both headers of a Level 2 view of ten columns a side drawn, against a
//     hand-written QPainter loop of the same fills, lines and captions.
//     Goal: at most 1.3× the loop, under 1 ms.

#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/depth/DepthView.h"
#include "market/level2/MarketDepthView.h"
#include "platform/QtMainQueue.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// A renderer that looks at every move and claims none.
class WatchingBenchRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
    double seen = 0;
    bool processMouseMove(ChartMouseEvent& event) override {
        seen += event.location.x();
        return false;
    }
};

class EventBenchView : public DepthView {
public:
    std::vector<std::unique_ptr<WatchingBenchRenderer>> renderers;
    std::atomic<int> redraws{0};
    EventBenchView() {
        for (int i = 0; i < 4; ++i) {
            renderers.push_back(std::make_unique<WatchingBenchRenderer>(this));
            renderers.back()->rectangle = QRectF(0, i * 50, 400, 50);
        }
        // Given as the depth views give theirs, made with the renderers.
        std::vector<DepthBaseRenderer*> interactive;
        for (const auto& renderer : renderers) {
            interactive.push_back(renderer.get());
        }
        setInteractiveRenderers(std::move(interactive));
    }
    void redraw() override { ++redraws; }
    // The view's own entry for a move, past Qt's delivery.
    using DepthView::mouseMoveEvent;
};

constexpr int kDepthViewMoves = 10000;

// The pointer moves over a 400 x 200 view, one allocation each as Qt makes
// them.
std::vector<std::unique_ptr<QMouseEvent>> makeBenchMoves() {
    std::vector<std::unique_ptr<QMouseEvent>> moves;
    moves.reserve(kDepthViewMoves);
    for (int i = 0; i < kDepthViewMoves; ++i) {
        const QPointF at(i % 400, (i / 400) % 200);
        moves.push_back(std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton,
                                                      Qt::NoModifier));
    }
    return moves;
}

void BM_DepthViewPointerMoves(benchmark::State& state) {
    bench::widgetBenchApplication();
    EventBenchView view;
    view.resize(400, 200);
    // The moves Qt hands the view, made once: their making and delivery
    // are Qt's, the translation and the walk are the view's.
    const std::vector<std::unique_ptr<QMouseEvent>> moves = makeBenchMoves();
    for (auto _ : state) {
        for (const std::unique_ptr<QMouseEvent>& event : moves) {
            view.mouseMoveEvent(event.get());
        }
    }
    benchmark::DoNotOptimize(view.renderers[0]->seen);
    state.counters["us_per_move"] = benchmark::Counter(
        kDepthViewMoves, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DepthViewPointerMoves)->Unit(benchmark::kMillisecond);

void BM_MovePositionsOnly(benchmark::State& state) {
    bench::widgetBenchApplication();
    const std::vector<std::unique_ptr<QMouseEvent>> moves = makeBenchMoves();
    double sum = 0;
    for (auto _ : state) {
        for (const std::unique_ptr<QMouseEvent>& event : moves) {
            sum += event->position().x() + ((event->buttons() & Qt::LeftButton) != 0 ? 1 : 0);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_MovePositionsOnly)->Unit(benchmark::kMillisecond);

// The anchor of the moves: each move's position and buttons read from its
// event, inline, and the four calls made at the position.
void BM_MovePositionsAndFourCalls(benchmark::State& state) {
    bench::widgetBenchApplication();
    EventBenchView view;
    const std::vector<std::unique_ptr<QMouseEvent>> moves = makeBenchMoves();
    const std::vector<DepthBaseRenderer*> renderers(view.interactiveRenderers().begin(),
                                                    view.interactiveRenderers().end());
    for (auto _ : state) {
        for (const std::unique_ptr<QMouseEvent>& event : moves) {
            if ((event->buttons() & Qt::LeftButton) != 0) {
                continue;
            }
            ChartMouseEvent made;
            made.location = event->position();
            for (DepthBaseRenderer* renderer : renderers) {
                if (renderer->processMouseMove(made)) {
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(view.renderers[0]->seen);
}
BENCHMARK(BM_MovePositionsAndFourCalls)->Unit(benchmark::kMillisecond);

// A view's entry at its least: called out of line for each move, as Qt
// calls the view's, the move ignored so that it goes on to the parent, the
// buttons told apart from a drag, and the four calls made at the position.
[[gnu::noinline]] void leastMoveEntry(QMouseEvent* event, std::span<DepthBaseRenderer* const> renderers) {
    event->ignore();
    if ((event->buttons() & Qt::LeftButton) != 0) {
        return;
    }
    ChartMouseEvent made;
    made.location = event->position();
    for (DepthBaseRenderer* renderer : renderers) {
        if (renderer->processMouseMove(made)) {
            break;
        }
    }
}

void BM_LeastMoveEntry(benchmark::State& state) {
    bench::widgetBenchApplication();
    EventBenchView view;
    const std::vector<std::unique_ptr<QMouseEvent>> moves = makeBenchMoves();
    const std::vector<DepthBaseRenderer*> renderers(view.interactiveRenderers().begin(),
                                                    view.interactiveRenderers().end());
    for (auto _ : state) {
        for (const std::unique_ptr<QMouseEvent>& event : moves) {
            leastMoveEntry(event.get(), renderers);
        }
    }
    benchmark::DoNotOptimize(view.renderers[0]->seen);
}
BENCHMARK(BM_LeastMoveEntry)->Unit(benchmark::kMillisecond);

void BM_PlainFourRendererLoop(benchmark::State& state) {
    bench::widgetBenchApplication();
    EventBenchView view;
    const std::vector<DepthBaseRenderer*> renderers(view.interactiveRenderers().begin(),
                                                    view.interactiveRenderers().end());
    for (auto _ : state) {
        for (int i = 0; i < kDepthViewMoves; ++i) {
            ChartMouseEvent event;
            event.location = QPointF(i % 400, (i / 400) % 200);
            for (DepthBaseRenderer* renderer : renderers) {
                if (renderer->processMouseMove(event)) {
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(view.renderers[0]->seen);
}
BENCHMARK(BM_PlainFourRendererLoop)->Unit(benchmark::kMillisecond);

void BM_DepthViewRedrawRequestsFromFourThreads(benchmark::State& state) {
    bench::widgetBenchApplication();
    // What the workers post runs on the main thread, as in the terminal.
    static ScopedQtMainQueue mainQueue;
    constexpr int kThreads = 4;
    constexpr int kEach = 2500;
    double callerNs = 0;
    int redraws = 0;
    for (auto _ : state) {
        EventBenchView view;
        std::atomic<long long> spent{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < kThreads; ++t) {
            workers.emplace_back([&view, &spent] {
                const auto begin = std::chrono::steady_clock::now();
                for (int i = 0; i < kEach; ++i) {
                    view.requestRedraw();
                }
                spent += std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count();
            });
        }
        for (auto& worker : workers) {
            worker.join();
        }
        // The main thread runs what was posted, the deferred redraw included.
        while (view.updateTimerScheduled) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QCoreApplication::processEvents();
        callerNs = static_cast<double>(spent.load()) / (kThreads * kEach);
        redraws = view.redraws;
    }
    state.counters["ns_per_request"] = callerNs;
    // The burst lasts far less than a quarter second: one immediate redraw
    // and one deferred, which a steady stream repeats at most every 0.25 s.
    state.counters["redraws"] = redraws;
}
BENCHMARK(BM_DepthViewRedrawRequestsFromFourThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

constexpr QSize kHeaderSize(1213, 40);

std::unique_ptr<MarketDepthView> makeBenchLevel2() {
    bench::widgetBenchApplication();
    auto view = std::make_unique<MarketDepthView>(std::vector<MarketDepthInfoData>{});
    view->allowTimeColumn = view->allowPriceColumn = view->allowSizeColumn = true;
    view->_allowSourceColumn = view->allowMpidColumn = view->allowTotalSizeColumn = true;
    view->allowVwapColumn = view->allowCounterCcyValueColumn = true;
    view->allowCounterCcyTotalValueColumn = view->allowNumberOfOrdersColumn = true;
    view->createColumns();
    view->resize(kHeaderSize);
    view->updateAll();
    return view;
}

void BM_Level2HeadersDraw(benchmark::State& state) {
    auto view = makeBenchLevel2();
    QImage target(kHeaderSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        view->headerRendererBid->draw(painter);
        view->headerRendererAsk->draw(painter);
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_Level2HeadersDraw)->Unit(benchmark::kMicrosecond);

void BM_PlainHeaderLoop(benchmark::State& state) {
    auto view = makeBenchLevel2();
    QImage target(kHeaderSize, QImage::Format_ARGB32_Premultiplied);
    const QColor back = Colors::shared().tableHeaderColor();
    const QColor grid = Colors::shared().tableGridColor();
    const QColor ink = Colors::shared().textFieldTextColor();
    std::vector<std::pair<QRectF, QString>> captions;
    for (const auto* list : {&view->columnsBid, &view->columnsAsk}) {
        for (const auto& column : *list) {
            captions.emplace_back(column->rect, QString::fromStdString(column->title));
        }
    }
    const QRectF bid = view->headerRendererBid->rectangle;
    const QRectF ask = view->headerRendererAsk->rectangle;
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setFont(view->font);
        for (const QRectF& band : {bid, ask}) {
            painter.save();
            painter.setClipRect(band);
            painter.fillRect(band, back);
            painter.setPen(grid);
            painter.drawLine(QPointF(band.left(), band.bottom() - 0.5),
                             QPointF(band.right(), band.bottom() - 0.5));
            for (const auto& [rect, text] : captions) {
                painter.setPen(grid);
                painter.drawLine(QPointF(rect.left() + 0.5, band.top()),
                                 QPointF(rect.left() + 0.5, band.bottom()));
                painter.setPen(ink);
                const QRectF inset = rect.adjusted(3, 0, -3, 0);
                painter.drawText(inset, Qt::AlignHCenter | Qt::AlignTop,
                                 painter.fontMetrics().elidedText(text, Qt::ElideRight, int(inset.width())));
            }
            painter.restore();
        }
    }
    benchmark::DoNotOptimize(target.constBits());
}
BENCHMARK(BM_PlainHeaderLoop)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kDepthViewRatios = {
    {"BM_DepthViewPointerMoves", "BM_MovePositionsAndFourCalls", 1.5},
    {"BM_DepthViewPointerMoves", "BM_PlainFourRendererLoop"},
    {"BM_Level2HeadersDraw", "BM_PlainHeaderLoop", 1.3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kDepthViewRatios)
