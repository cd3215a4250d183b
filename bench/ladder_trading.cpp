// The ladder's trading drawing and pointer, on a 600 × 1,080 ladder of 63
// rows holding 40 markers.
// (1) The trading layer against a hand-written QPainter loop of the same
//     boxes, images and texts. Goal: at most 1.5× the loop, under 3 ms.
// (2) A pointer move between two cells (hover update, the cursor layer, the
//     four layers composed) against the loop's cursor layer and the same
//     composition. Goal: at most 1.5×, under 2 ms at the 99th percentile
//     (counter "p99_ms").
// (3) The whole ladder repainted, four layers, against the hand loops of
//     all four and against a plain QTableView of 4 × 1,000 cells rendered.
//     Goal: at most 1.5× the loops and 0.5× the table view, under 6 ms.

#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/depth/DepthText.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomCursorRenderer.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "trading/Order.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Times the ladder's painting and pointer handling offscreen, each beside a hand-written QPainter
// version. Every ladder benchmark makes its own LadderTradingBenchLadder, which fills a view with
// a symbol, a book and orders; the hand functions then read rows, boxes, widths and colours from
// that view, so both versions paint the same content. The hand versions draw into separate layer
// images and merge them with compose, while the view's own layers are reached through render. The
// ratio table at the end links the benchmarks by name.
constexpr QSize kLadderTradingLadderSize(600, 1080);
constexpr int kLadderTradingRows = 63;
constexpr int kLadderTradingLevels = 1000;
constexpr int kLadderTradingMarkers = 40;
// In ticks of 0.25, so the best bid is 5000.00 and the best ask, one tick higher, is 5000.25.
constexpr std::int64_t kLadderTradingBid = 20000;

std::shared_ptr<SymbolInfo> ladderTradingBenchSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->barType = QuoteBarType::trade;
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.symbolID = SymbolID(7, 1001);
    fields.instrument = instrument;
    VariableTickGroup ticks;
    ticks.setTickSize(0.25);
    ticks.setTickCost(0.25);
    ticks.setPrecision(2);
    fields.defaultTickGroup = ticks;
    auto symbol = std::make_shared<SymbolInfo>(fields);
    Quote quote;
    quote.highTrade = 5010;
    quote.lowTrade = 4990;
    quote.setRealBid(static_cast<double>(kLadderTradingBid) * 0.25);
    quote.setRealAsk(static_cast<double>(kLadderTradingBid + 1) * 0.25);
    quote.setLastPrice(5000.25);
    auto live = std::make_shared<Quote>(quote);
    live->setSymbol(symbol);
    symbol->liveQuote()->publish(live);
    return symbol;
}

std::shared_ptr<const QuoteLevel2Book> ladderTradingBenchBook() {
    auto book = std::make_shared<QuoteLevel2Book>();
    for (int level = 0; level < kLadderTradingLevels; ++level) {
        auto bid = std::make_shared<QuoteLevel2>();
        // Three levels share each tick, so a row's size is a sum: tick 20,000 holds 1 + 2 + 3 = 6.
        // The bids reach down to tick 19,667.
        bid->price = static_cast<double>(kLadderTradingBid - level / 3) * 0.25;
        bid->size = 1 + level % 17;
        book->bids.push_back(bid);
        auto ask = std::make_shared<QuoteLevel2>();
        ask->price = static_cast<double>(kLadderTradingBid + 1 + level / 3) * 0.25;
        ask->size = 1 + level % 13;
        book->asks.push_back(ask);
    }
    return book;
}

// Working orders on both sides around the market: 40 markers.
struct LadderTradingBenchLadder {
    QApplication& application = bench::widgetBenchApplication();
    std::unique_ptr<SuperDOMView> view = std::make_unique<SuperDOMView>();
    std::shared_ptr<const QuoteLevel2Book> book = ladderTradingBenchBook();

    LadderTradingBenchLadder() {
        view->symbol = ladderTradingBenchSymbol();
        auto account = std::make_shared<Account>();
        account->accountID = 5;
        view->account = account;
        LadderServices services;
        services.level2Book = [this](const SymbolID&) { return book; };
        view->setServices(services);
        view->autocentring = false;
        view->mouseTradingEnabled = true;
        view->resize(kLadderTradingLadderSize);
        view->updateAll();
        for (int marker = 0; marker < kLadderTradingMarkers; ++marker) {
            auto order = std::make_shared<Order>();
            order->orderID = marker + 1;
            order->accountID = 5;
            order->account = account;
            order->setSymbol(view->symbol);
            // Even markers buy and odd ones sell, 20 of each.
            const bool buy = marker % 2 == 0;
            order->operationType = buy ? MarketOperationType::buy : MarketOperationType::sell;
            order->orderType = OrderType::limit;
            order->isOpen = true;
            order->setAmount(Decimal(1));
            // Each side has an order on every other tick, away from the market: buys run from
            // 19,999 down to 19,961 and sells from 20,003 up to 20,041. No buy shares a row with a
            // sell.
            const std::int64_t ticks = buy ? kLadderTradingBid - 1 - marker : kLadderTradingBid + 2 + marker;
            order->setPrice(Decimal::fromDouble(static_cast<double>(ticks) * 0.25));
            view->tradingRenderer->addObject(DomTradingObject::makeOrder(order, TradingObjectType::order));
        }
        view->series->startPriceInTicks = kLadderTradingBid - kLadderTradingRows / 2;
        // A second pass, since the markers and the start price were set after the first one. The
        // depth is updated last, on the rows of this layout.
        view->updateAll();
        view->series->updateDepthAsync();
    }
    // Takes a position in the view's own coordinates and derives the global one from it. No button
    // is given, so the event is a hover and not a drag.
    void move(const QPointF& at) {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack and has been handled when move returns.
        QCoreApplication::sendEvent(view.get(), &event);
    }
};

// ---- Hand loops

struct HandImages {
    QImage order = QImage(12, 12, QImage::Format_ARGB32_Premultiplied);
    QImage close = QImage(12, 12, QImage::Format_ARGB32_Premultiplied);
    HandImages() {
        order.fill(Qt::blue);
        close.fill(Qt::red);
    }
};

// The boxes of every row, each with its background, image, caption, divider
// and information text; then the grid.
void handTradingLayer(QPainter& painter, const SuperDOMView& view, const HandImages& images) {
    const SuperDomTradingRenderer& trading = *view.tradingRenderer;
    const QFont& font = view.rowFont;
    painter.setClipRect(trading.rectangle);
    const QString caption = QStringLiteral("Lmt");
    for (const auto& row : view.series->superDomRows) {
        for (const auto& box : {row->buyOrderBox, row->sellOrderBox}) {
            // A row may have no box on a side, or a box without operations; neither is drawn.
            if (!box || box->marketOperations.empty()) {
                continue;
            }
            const bool buy = box->isBuy();
            // Buy boxes start at the left edge, and sell boxes after the buy, price and size
            // columns. With columns of 150 each, a sell box would start at 450.
            const double left =
                buy ? 0 : view.buyColumn->width + view.priceColumn->width + view.sizeColumn->width;
            const QRectF rect(left, row->rowRect.top(), buy ? view.buyColumn->width : view.sellColumn->width,
                              view.rowHeight);
            painter.save();
            // Replaces the layer's clip so that long text cannot spill into the next column. The
            // restore at the end of the box brings the layer's clip back, along with the pen, font
            // and render hints.
            painter.setClipRect(rect);
            painter.fillRect(rect, buy ? trading.buyNotActiveBkg : trading.sellNotActiveBkg);
            // From the box's left edge, the image covers 3 to 15, the caption 18 to 48, the
            // divider is at 50.5 and the information text takes the rest from 51.
            painter.drawImage(QPointF(rect.left() + 3, rect.top() + 3), images.order);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setFont(font);
            painter.setPen(buy ? trading.buyTextColor : trading.sellTextColor);
            painter.drawText(QRectF(rect.left() + 18, rect.top(), 30, rect.height()), Qt::AlignHCenter,
                             caption);
            // Switched off again before the divider: a line one pixel wide centred on a half
            // coordinate should fill a single pixel column without smoothing.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(trading.buyDividerColor, 1));
            painter.drawLine(QPointF(rect.left() + 50.5, rect.top()),
                             QPointF(rect.left() + 50.5, rect.bottom()));
            painter.setPen(trading.plainContentTextColor);
            painter.drawText(QRectF(rect.left() + 51, rect.top(), rect.width() - 51, rect.height()),
                             Qt::AlignHCenter, box->infoText());
            painter.restore();
        }
    }
    painter.setPen(QPen(view.gridColor.currentColor(), 1));
    double x = 0;
    for (std::size_t index = 0; index < view.columns.size(); ++index) {
        // Lines go between columns only, so the left edge of the first and the right edge of the
        // last get none. Widths of 150 would give lines at 150, 300 and 450.
        if (index > 0) {
            painter.drawLine(QPointF(x, trading.rectangle.top()), QPointF(x, trading.rectangle.bottom()));
        }
        x += view.columns[index]->width;
    }
    for (const auto& row : view.series->superDomRows) {
        // Rounding and then adding a half puts the line in the middle of a pixel row: a top of
        // 17.14 gives 17.5. Without it, fractional row heights would make the lines uneven.
        const double y = std::round(row->rowRect.top()) + 0.5;
        painter.drawLine(QPointF(0.5, y), QPointF(view.width() + 0.5, y));
    }
}

// A frame round the hovered cell and a label under the pointer.
void handCursorLayer(QPainter& painter, const SuperDOMView& view, const QPointF& at) {
    const SuperDomRow* hovered = nullptr;
    for (const auto& row : view.series->superDomRows) {
        // The search runs through all rows. QRectF::contains includes the edges, so a point on a
        // shared edge matches both neighbours and the later row is kept.
        if (row->rowRect.contains(at)) {
            hovered = row.get();
        }
    }
    if (hovered == nullptr) {
        return;
    }
    painter.setPen(view.hoverPen.qPen());
    painter.drawRect(hovered->buyRect.adjusted(1, 0, -1, 0));
    // Uses the view's own prepared text, so both versions draw the same label.
    const DepthText& label = view.cursorRenderer->limitString;
    // Placed 16 below the pointer and on whole coordinates. The width leaves 6 extra for the text.
    // A label height of 14.4 rounds to 14 and makes a fill of 12; the text rectangle below gets
    // one back above and below, which is 14 again.
    const QRectF fill(std::round(at.x()), std::round(at.y() + 16), label.width() + 6,
                      std::round(label.height()) - 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(fill, 2, 2);
    painter.fillPath(path, Qt::red);
    label.draw(painter, fill.adjusted(0, -1, 0, 1));
}

// The ladder's main layer by hand: background, price texts, grid.
void handMainLayer(QPainter& painter, const SuperDOMView& view) {
    // Covers the whole view first, so a caller that repaints the layer need not clear it.
    painter.fillRect(QRectF(0, 0, view.width(), view.height()), view.backgroundColor().currentColor());
    painter.fillRect(view.buyRect, view.buyColumn->backgroundColor.currentColor());
    painter.fillRect(view.sellRect, view.sellColumn->backgroundColor.currentColor());
    for (const auto& row : view.series->superDomRows) {
        // Rows without a prepared price text are passed over. The texts come ready from the rows,
        // so only their drawing is timed.
        if (row->attributedPrice) {
            row->attributedPrice->draw(painter, QRectF(view.priceRect.left() + 4, row->rowRect.top(),
                                                       view.priceRect.width() - 8, view.rowHeight));
        }
    }
}

void handSizeLayer(QPainter& painter, const SuperDOMView& view) {
    // At least 1, so the division below never meets 0 when the book is empty.
    const double most = std::max(1.0, view.series->maxSize);
    for (const auto& row : view.series->superDomRows) {
        if (!row->attributedSize) {
            continue;
        }
        // Capped at the column's width. Size 3 with a largest size of 12 fills a quarter, or 50 of
        // a width of 200.
        const double bar = view.sizeRect.width() * std::min(1.0, row->size / most);
        painter.fillRect(QRectF(view.sizeRect.left(), row->rowRect.top(), bar, view.rowHeight),
                         row->sizeBarColor.value_or(Qt::gray));
        row->attributedSize->draw(painter, QRectF(view.sizeRect.left() + 3, row->rowRect.top(),
                                                  view.sizeRect.width() - 6, view.rowHeight));
    }
}

// Expects at least one layer, the bottom one first, all as large as the target.
void compose(QPainter& painter, const std::vector<const QImage*>& layers) {
    // Source mode overwrites the target's pixels, alpha included, so nothing from the previous
    // pass shows through. The layers above are then blended, which keeps the lower ones visible
    // where those are transparent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, *layers.front());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (std::size_t index = 1; index < layers.size(); ++index) {
        painter.drawImage(0, 0, *layers[index]);
    }
}

QImage layerImage() {
    QImage image(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before it can be blended.
    image.fill(Qt::transparent);
    return image;
}

// ---- (1) The trading layer

void BM_TradingLayer(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    QImage target = layerImage();
    for (auto _ : state) {
        // Without this, translucent colours and smoothed text would build up from pass to pass.
        // The hand version clears too, so the cost is on both sides.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        ladder.view->tradingRenderer->draw(painter);
        // The grid is a separate call on the renderer, made after the boxes; handTradingLayer also
        // ends with its grid.
        ladder.view->tradingRenderer->drawGrid(painter);
    }
}
BENCHMARK(BM_TradingLayer)->Unit(benchmark::kMicrosecond);

void BM_HandTradingLayer(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    const HandImages images;
    QImage target = layerImage();
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        handTradingLayer(painter, *ladder.view, images);
    }
}
BENCHMARK(BM_HandTradingLayer)->Unit(benchmark::kMicrosecond);

// ---- (2) A pointer move

void BM_PointerMove(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    SuperDOMView& view = *ladder.view;
    // Two empty cells (the buy orders rest below the market): the markers'
    // layer stays as it is.
    const QPointF cells[2] = {QPointF(view.buyRect.center().x(), view.height() * 0.3),
                              QPointF(view.buyRect.center().x(), view.height() * 0.3 + view.rowHeight)};
    QImage target(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    // Done once before timing, so that the first full painting of all layers does not count as a
    // pointer move.
    view.render(&target);
    std::vector<double> times;
    int next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ladder.move(cells[next]);
        next = 1 - next;
        // Inside the measured span, so a sample covers the event's handling and the repaint that
        // follows from it.
        view.render(&target);
        // The clock is read before push_back runs, so growth of the vector does not enter the
        // sample, though it does count in the benchmark's own time.
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // The index works on sorted samples: 200 of them give index 198, the second largest, and 100
    // give index 99, the largest. It stays below the size for any count above zero.
    state.counters["p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

void BM_HandPointerMove(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    SuperDOMView& view = *ladder.view;
    QImage first(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    // The image itself is not read. The call makes the view paint once before the hand functions
    // take its rows and label.
    view.render(&first);
    // Two empty cells (the buy orders rest below the market): the markers'
    // layer stays as it is.
    const QPointF cells[2] = {QPointF(view.buyRect.center().x(), view.height() * 0.3),
                              QPointF(view.buyRect.center().x(), view.height() * 0.3 + view.rowHeight)};
    QImage main = layerImage();
    QImage l2 = layerImage();
    QImage trading = layerImage();
    QImage cursor = layerImage();
    {
        QPainter painter(&main);
        // Painted once, as a pointer move leaves this layer unchanged. The l2 and trading images
        // stay transparent and are still passed to compose, so each pass merges four images as the
        // ladder does.
        handMainLayer(painter, view);
    }
    QImage target(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    int next = 0;
    for (auto _ : state) {
        cursor.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before
            // compose reads it.
            QPainter painter(&cursor);
            handCursorLayer(painter, view, cells[next]);
        }
        next = 1 - next;
        QPainter painter(&target);
        compose(painter, {&main, &l2, &trading, &cursor});
    }
}
BENCHMARK(BM_HandPointerMove)->Unit(benchmark::kMicrosecond);

// ---- (3) The whole ladder

void BM_WholeLadder(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    SuperDOMView& view = *ladder.view;
    QImage target(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (const auto layer : {DepthView::Layer::main, DepthView::Layer::l2, DepthView::Layer::trading,
                                 DepthView::Layer::cursor}) {
            // Marks all four layers as needing display, so that render has to paint each one anew
            // and does not just merge what it has.
            view.setLayerNeedsDisplay(layer);
        }
        view.render(&target);
    }
}
BENCHMARK(BM_WholeLadder)->Unit(benchmark::kMicrosecond);

void BM_HandWholeLadder(benchmark::State& state) {
    LadderTradingBenchLadder ladder;
    SuperDOMView& view = *ladder.view;
    const HandImages images;
    // Not cleared, unlike the other layers, because handMainLayer starts by filling the whole
    // area.
    QImage main(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    QImage l2 = layerImage();
    QImage trading = layerImage();
    QImage cursor = layerImage();
    QImage target(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    const QPointF at(view.buyRect.center().x(), view.height() * 0.3);
    for (auto _ : state) {
        {
            QPainter painter(&main);
            handMainLayer(painter, view);
        }
        // The upper three must be transparent again before each pass, or their old contents would
        // remain under the new drawing.
        for (QImage* image : {&l2, &trading, &cursor}) {
            image->fill(Qt::transparent);
        }
        {
            QPainter painter(&l2);
            // Each layer gets its own painter in its own block, closed before compose uses the
            // images.
            handSizeLayer(painter, view);
        }
        {
            QPainter painter(&trading);
            handTradingLayer(painter, view, images);
        }
        {
            QPainter painter(&cursor);
            handCursorLayer(painter, view, at);
        }
        QPainter painter(&target);
        compose(painter, {&main, &l2, &trading, &cursor});
    }
}
BENCHMARK(BM_HandWholeLadder)->Unit(benchmark::kMicrosecond);

void BM_TableViewCells(benchmark::State& state) {
    // Makes sure the application exists before the table is constructed; the reference is
    // otherwise not needed.
    QApplication& application = bench::widgetBenchApplication();
    (void)application;
    // Declared before the table so that it is destroyed after it, since setModel does not take
    // ownership.
    QStandardItemModel model(1000, 4);
    for (int row = 0; row < 1000; ++row) {
        for (int column = 0; column < 4; ++column) {
            model.setItem(row, column,
                          new QStandardItem(QString::number(5000 + row * 0.25 + column, 'f', 2)));
        }
    }
    QTableView table;
    table.setModel(&model);
    table.resize(kLadderTradingLadderSize);
    // 1,080 / 17 is about 63, so the table shows nearly as many rows as the ladder, less the space
    // its header takes. Only visible cells are painted, not all 1,000 rows.
    table.verticalHeader()->setDefaultSectionSize(17);
    QImage target(kLadderTradingLadderSize, QImage::Format_ARGB32_Premultiplied);
    // A first rendering outside the loop keeps the table's initial layout out of the time.
    table.render(&target);
    for (auto _ : state) {
        table.viewport()->update();
        table.render(&target);
    }
}
BENCHMARK(BM_TableViewCells)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kLadderTradingRatios = {
    {"BM_TradingLayer", "BM_HandTradingLayer", 1.5},
    {"BM_PointerMove", "BM_HandPointerMove", 1.5},
    {"BM_WholeLadder", "BM_HandWholeLadder", 1.5},
    {"BM_WholeLadder", "BM_TableViewCells", 0.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kLadderTradingRatios)
