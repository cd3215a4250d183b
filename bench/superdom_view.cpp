// The price ladder's repaint.
// (1) The main layer of a 600 × 1,080 ladder (61 rows that its series builds
//     from a quote: every special row, the spread, the last-price box and the
//     day-range strip) painted again and the four layers composed, against a
//     hand-written QPainter loop that paints the same fills and pre-made texts
//     in the same faces and inks, and against a plain QTableView of
//     4 × 1,000 cells whose visible cells are set, its viewport rendered.
//     Goal: at most 1.5× the loop, at most 0.5× the table view, under 4 ms a
//     repaint.

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/depth/DepthText.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "platform/BundleResources.h"
#include "tables/engine/model/CustomColumnItem.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStaticText>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

constexpr QSize kSuperdomViewLadderSize(600, 1080);
constexpr int kSuperdomViewRows = 63;

// The ladder's ticks: ES by quarters, a row a tick.
constexpr double kSuperdomViewTick = 0.25;
// The day's high in ticks (5007.50), on the top row the table shows whole;
// the rows run down from it to the day's low on the bottom row.
constexpr std::int64_t kSuperdomViewTopTicks = 20030;
constexpr int kSuperdomViewLowRow = 60;

double superdomViewBenchPrice(int rowFromTop) {
    return static_cast<double>(kSuperdomViewTopTicks - rowFromTop) * kSuperdomViewTick;
}

// ES by quarters with a busy day's quote: the day's high on the top row and
// its low near the bottom, the settlements, the best ask and bid around a
// one-tick spread, and the last trade (down, 4 lots) at the bid.
std::shared_ptr<SymbolInfo> superdomViewBenchSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->barType = QuoteBarType::trade;
    instrument->chartBarType = QuoteBarType::trade;
    VariableTickGroup ticks;
    ticks.setTickSize(kSuperdomViewTick);
    ticks.setTickCost(kSuperdomViewTick);
    ticks.setPrecision(2);
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.instrument = instrument;
    fields.defaultTickGroup = ticks;
    auto symbol = std::make_shared<SymbolInfo>(fields);
    Quote quote;
    quote.highTrade = superdomViewBenchPrice(0);
    quote.settlementPrice = superdomViewBenchPrice(10);
    quote.setRealAsk(superdomViewBenchPrice(30));
    quote.setRealBid(superdomViewBenchPrice(32));
    quote.setLastPrice(superdomViewBenchPrice(31));
    quote.setLastPrice(superdomViewBenchPrice(32));
    quote.lastSize = 4;
    quote.prevSettlementPrice = superdomViewBenchPrice(50);
    quote.lowTrade = superdomViewBenchPrice(kSuperdomViewLowRow);
    auto live = std::make_shared<Quote>(quote);
    live->setSymbol(symbol);
    symbol->liveQuote()->publish(live);
    return symbol;
}

// The ladder of that quote around 5000, its rows and texts made by the
// ladder's own series (as a panel's ladder gets them): every special row,
// the spread, the last-price box and the day-range strip.
std::unique_ptr<SuperDOMView> makeBenchLadder() {
    bench::widgetBenchApplication();
    // The captions the user reads, not their keys (which the header would
    // cut at their tails).
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    auto view = std::make_unique<SuperDOMView>();
    view->symbol = superdomViewBenchSymbol();
    view->account = std::make_shared<Account>();
    view->showSettlementPrice = true;
    view->showPrevSettlementPrice = true;
    view->autocentring = false;
    view->compressSpread = false;
    view->resize(kSuperdomViewLadderSize);
    view->updateAll();
    // The bottom row's price: the rows above it reach the day's high.
    view->series->startPriceInTicks = static_cast<double>(kSuperdomViewTopTicks - kSuperdomViewLowRow);
    view->series->clear(false);
    view->redraw();
    return view;
}

void BM_SuperDomMainLayerRepaint(benchmark::State& state) {
    auto view = makeBenchLadder();
    QImage target(kSuperdomViewLadderSize, QImage::Format_RGB32);
    view->render(&target); // every layer, once
    for (auto _ : state) {
        view->setLayerNeedsDisplay(DepthView::Layer::main);
        view->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_SuperDomMainLayerRepaint)->Unit(benchmark::kMicrosecond);

// The anchor: the same fills and pre-made texts (the series' own, in their
// faces and inks) straight onto the target.
void BM_PlainLadderLoop(benchmark::State& state) {
    auto view = makeBenchLadder();
    struct PlainText {
        QStaticText text;
        QColor ink;
        QPointF at;
    };
    struct PlainRow {
        QRectF rowRect;
        QRectF cell;
        QColor cellColour;
        bool spread = false;
        std::optional<PlainText> text;
        std::optional<QPainterPath> lastBox;
        std::optional<PlainText> lastText;
    };
    const QFont& font = view->rowFont;
    const auto plainText = [&font](const DepthText& made, QPointF at) {
        PlainText plain{QStaticText(made.text()), made.color(), at};
        plain.text.setTextFormat(Qt::PlainText);
        plain.text.prepare(QTransform(), font);
        return plain;
    };
    const auto cellColour = [&view](SuperDomRowType type) {
        switch (type) {
        case SuperDomRowType::none: break;
        case SuperDomRowType::bid: return view->bidBackground.currentColor();
        case SuperDomRowType::ask: return view->askBackground.currentColor();
        case SuperDomRowType::low: return view->lowBackground.currentColor();
        case SuperDomRowType::high: return view->highBackground.currentColor();
        case SuperDomRowType::settlement: return view->settlementBackground.currentColor();
        case SuperDomRowType::prevSettlement: return view->prevSettlementBackground.currentColor();
        }
        return QColor();
    };
    std::vector<PlainRow> rows;
    const SuperDomTableRenderer& table = *view->superDomTableRenderer;
    const double buyWidth = view->buyColumn->width;
    const double textRight = std::round(buyWidth) + view->priceColumn->width - table.textPadding;
    for (const auto& row : view->series->superDomRows) {
        const DepthText* shown = table.priceText(*row, *view);
        PlainRow plain;
        plain.rowRect = row->rowRect;
        plain.cell = QRectF(buyWidth, row->rowRect.top(), view->priceColumn->width, view->rowHeight);
        plain.cellColour = cellColour(row->rowType);
        plain.spread = row->isSpread;
        const double top = row->rowRect.top() + (view->rowHeight - (shown ? shown->height() : 0)) / 2 - 1;
        if (shown != nullptr && !shown->text().isEmpty()) {
            plain.text = plainText(*shown, QPointF(textRight - shown->width(), top));
        }
        if (const auto last = table.lastPriceBox(*row, shown, *view)) {
            plain.lastBox.emplace();
            plain.lastBox->addRoundedRect(last->box, 3, 3);
            if (last->text != nullptr && !last->text->text().isEmpty()) {
                plain.lastText =
                    plainText(*last->text, QPointF(last->box.center().x() - last->text->width() / 2, top));
            }
        }
        rows.push_back(std::move(plain));
    }
    const QColor background = view->backgroundColor().currentColor();
    const QColor lastFill = view->lastBackground.currentColor();
    QImage target(kSuperdomViewLadderSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(QRect(QPoint(0, 0), kSuperdomViewLadderSize), background);
        painter.fillRect(view->buyRect, view->buyColumn->backgroundColor.currentColor());
        painter.fillRect(view->sellRect, view->sellColumn->backgroundColor.currentColor());
        painter.fillRect(QRectF(0, 0, kSuperdomViewLadderSize.width(), 30),
                         view->domBackgroundColor.currentColor());
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        QColor ink;
        const auto draw = [&](const PlainText& text) {
            if (text.ink != ink) {
                ink = text.ink;
                painter.setPen(ink);
            }
            painter.drawStaticText(text.at, text.text);
        };
        for (const PlainRow& row : rows) {
            if (row.spread) {
                painter.fillRect(row.rowRect, view->spreadBackgroundColor);
            }
            if (row.cellColour.isValid()) {
                painter.fillRect(row.cell, row.cellColour);
            }
            if (row.text) {
                draw(*row.text);
            }
            if (row.lastBox) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.fillPath(*row.lastBox, lastFill);
                painter.setRenderHint(QPainter::Antialiasing, false);
            }
            if (row.lastText) {
                draw(*row.lastText);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PlainLadderLoop)->Unit(benchmark::kMicrosecond);

// The other anchor: a plain table view of the ladder's cells.
void BM_QTableViewLadder(benchmark::State& state) {
    bench::widgetBenchApplication();
    constexpr int kTableRows = 1000;
    QStandardItemModel model(kTableRows, 4);
    QTableView table;
    table.setModel(&model);
    table.resize(kSuperdomViewLadderSize);
    table.verticalHeader()->setDefaultSectionSize(17);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table.verticalHeader()->hide();
    for (int row = 0; row < kSuperdomViewRows; ++row) {
        model.setItem(row, 1, new QStandardItem(QString::number((20031 - row) * 0.25, 'f', 2)));
        model.setItem(row, 2, new QStandardItem(QString::number(row * 3)));
    }
    QImage target(kSuperdomViewLadderSize, QImage::Format_RGB32);
    table.render(&target);
    for (auto _ : state) {
        table.viewport()->update();
        table.viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_QTableViewLadder)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kSuperdomViewRatios = {
    {"BM_SuperDomMainLayerRepaint", "BM_PlainLadderLoop", 1.5},
    {"BM_SuperDomMainLayerRepaint", "BM_QTableViewLadder", 0.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kSuperdomViewRatios)
