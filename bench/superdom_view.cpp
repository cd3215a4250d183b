// The price ladder's repaint.
// (1) The main layer of a 600 × 1,080 ladder (63 rows with every special
//     row, the last-price box and the day-range strip) painted again and the
//     four layers composed, against a hand-written QPainter loop that paints
//     the same fills and pre-made texts, and against a plain QTableView of
//     4 × 1,000 cells whose visible cells are set, its viewport rendered.
//     Goal: at most 1.5× the loop, at most 0.5× the table view, under 4 ms a
//     repaint.

#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "market/depth/DepthText.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "platform/BundleResources.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStaticText>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr QSize kSuperdomViewLadderSize(600, 1080);
constexpr int kSuperdomViewRows = 63;

DepthText ladderBenchText(const QString& text, const QColor& colour) {
    return DepthText(text, Font::face(Font::regularFaceName(), 12), colour, Qt::AlignRight);
}

std::shared_ptr<SymbolInfo> superdomViewBenchSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->barType = QuoteBarType::trade;
    SymbolInfo::Fields fields;
    fields.name = "ES";
    fields.instrument = instrument;
    auto symbol = std::make_shared<SymbolInfo>(fields);
    Quote quote;
    quote.highTrade = 5010;
    quote.lowTrade = 4990;
    quote.setLastPrice(5000.25);
    auto live = std::make_shared<Quote>(quote);
    live->setSymbol(symbol);
    symbol->liveQuote()->publish(live);
    return symbol;
}

// A ladder of 63 rows around 5000 with the special rows a busy day shows.
std::unique_ptr<SuperDOMView> makeBenchLadder() {
    bench::widgetBenchApplication();
    // The captions the user reads, not their keys (which the header would
    // cut at their tails).
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    auto view = std::make_unique<SuperDOMView>();
    view->symbol = superdomViewBenchSymbol();
    view->account = std::make_shared<Account>();
    view->resize(kSuperdomViewLadderSize);
    view->updateAll();
    const QColor ink = Colors::shared().tableBlackTextColor();
    double top = view->superDomTableRenderer->rectangle.top();
    for (int i = 0; i < kSuperdomViewRows; ++i) {
        auto row = std::make_shared<SuperDomRow>(20031 - i);
        row->rowRect = QRectF(0, top, kSuperdomViewLadderSize.width(), view->rowHeight);
        top += view->rowHeight;
        const QString price = QString::number((20031 - i) * 0.25, 'f', 2);
        row->attributedPrice = ladderBenchText(price, ink);
        switch (i) {
        case 0:
            row->rowType = SuperDomRowType::high;
            row->attributedHigh = ladderBenchText("H " + price, ink);
            break;
        case 10:
            row->rowType = SuperDomRowType::settlement;
            row->attributedSettlement = ladderBenchText("S " + price, ink);
            break;
        case 30:
            row->rowType = SuperDomRowType::ask;
            row->attributedBestAskPrice = ladderBenchText(price, ink);
            break;
        case 31:
            row->isSpread = true;
            row->attributedSpread = ladderBenchText(price, ink);
            break;
        case 32:
            row->rowType = SuperDomRowType::bid;
            row->attributedBestBidPrice = ladderBenchText(price, ink);
            break;
        case 50:
            row->rowType = SuperDomRowType::prevSettlement;
            row->attributedPrevSettlemnt = ladderBenchText("PS " + price, ink);
            break;
        case kSuperdomViewRows - 1:
            row->rowType = SuperDomRowType::low;
            row->attributedLow = ladderBenchText("L " + price, ink);
            break;
        default: break;
        }
        view->series->superDomRows.push_back(row);
    }
    view->series->lastInTicks = 20031 - 32;
    view->series->lastAttributedString = DepthText("5000.25", view->rowFont, Qt::white, Qt::AlignHCenter);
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

// The anchor: the same fills and pre-made texts straight onto the target.
void BM_PlainLadderLoop(benchmark::State& state) {
    auto view = makeBenchLadder();
    struct PlainRow {
        QRectF rowRect;
        QRectF cell;
        QColor cellColour;
        bool spread = false;
        QStaticText text;
        QPointF textAt;
    };
    std::vector<PlainRow> rows;
    const double buyWidth = view->buyColumn->width;
    for (const auto& row : view->series->superDomRows) {
        const DepthText* shown = view->superDomTableRenderer->priceText(*row, *view);
        PlainRow plain;
        plain.rowRect = row->rowRect;
        plain.cell = QRectF(buyWidth, row->rowRect.top(), view->priceColumn->width, view->rowHeight);
        plain.cellColour = row->rowType == SuperDomRowType::none ? QColor() : QColor(0x1F, 0x8F, 0x4E);
        plain.spread = row->isSpread;
        plain.text = QStaticText(shown->text());
        plain.text.prepare(QTransform(), shown->font());
        plain.textAt =
            QPointF(buyWidth + view->priceColumn->width - 4 - shown->width(), row->rowRect.top() + 1);
        rows.push_back(plain);
    }
    const QFont font = Font::face(Font::regularFaceName(), 12);
    const QColor background = view->backgroundColor().currentColor();
    QImage target(kSuperdomViewLadderSize, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(QRect(QPoint(0, 0), kSuperdomViewLadderSize), background);
        painter.fillRect(view->buyRect, view->buyColumn->backgroundColor.currentColor());
        painter.fillRect(view->sellRect, view->sellColumn->backgroundColor.currentColor());
        painter.fillRect(QRectF(0, 0, kSuperdomViewLadderSize.width(), 30),
                         view->domBackgroundColor.currentColor());
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (const PlainRow& row : rows) {
            if (row.spread) {
                painter.fillRect(row.rowRect, view->spreadBackgroundColor);
            }
            if (row.cellColour.isValid()) {
                painter.fillRect(row.cell, row.cellColour);
            }
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.drawStaticText(row.textAt, row.text);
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
    {"BM_SuperDomMainLayerRepaint", "BM_PlainLadderLoop"},
    {"BM_SuperDomMainLayerRepaint", "BM_QTableViewLadder"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kSuperdomViewRatios)
