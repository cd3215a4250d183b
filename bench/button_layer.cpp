// The table's button layer over a table of 1,000 rows × 12 columns, every
// cell an image (details, close and check-box images in turn): one frame is a
// draw pass that records the images' places and one hit-test of a pointer
// move. The argument is the height of the visible band in rows: 27 (a
// 600-point table) and all 1,000. The anchor is a QTableView whose
// QStyledItemDelegate paints the same icons (as decorations) for the same
// rows, columns and band, rendered into an image of the same size.
// Goal: at most 1.5× the anchor and under 4 ms a frame.
// Then the wheel over a table of 100,000 rows: one frame is a wheel step
// through the table's renderers and the drawing of the header and the scroll
// bar. Goal: under 2 ms a frame. An iteration is one frame.

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableHeaderRenderer.h"
#include "tables/engine/view/QuickTableScrollRenderer.h"

#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kBandRows = 1000;
constexpr int kButtonLayerColumns = 12;
constexpr int kColumnWidth = 40;
constexpr int kRowHeight = 22;
constexpr int kScrollRows = 100000;

// "c" and the column's number.
std::string columnKey(int column) {
    std::string key = "c";
    key += std::to_string(column);
    return key;
}

QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

InformativeColumnType kindOf(int column) {
    switch (column % 3) {
    case 0: return InformativeColumnType::details;
    case 1: return InformativeColumnType::close;
    default: return InformativeColumnType::checkbox;
    }
}

const char* imageOf(int column) {
    switch (column % 3) {
    case 0: return "message";
    case 1: return "closeBlue";
    default: return "checkboxNotActive";
    }
}

class ImagesAdapter : public QuickTableAdapter {
public:
    explicit ImagesAdapter(int rows) : rows_(rows) {}
    void createColumns() override {
        for (int column = 0; column < kButtonLayerColumns; ++column) {
            auto item = std::make_shared<InformativeColumnItem>(columnKey(column), "C", kColumnWidth);
            item->type = [column](const RowItem&) { return kindOf(column); };
            columnsDictionary.append(item);
        }
    }
    void loadRows() override {
        arrayRowItems.reserve(static_cast<std::size_t>(rows_));
        for (int row = 0; row < rows_; ++row) {
            auto item = std::make_shared<RowItem>(std::make_shared<int>(row));
            item->makeCells(columnsDictionary);
            arrayRowItems.push_back(std::move(item));
        }
        applyFilter();
    }

private:
    int rows_;
};

struct ImagesTable {
    explicit ImagesTable(int rows, QSize size) : adapter(std::make_shared<ImagesAdapter>(rows)) {
        adapter->setUp();
        table.setShowTotal(false);
        table.setAdapter(adapter);
        table.resize(size);
        table.layoutColumns();
    }
    std::shared_ptr<ImagesAdapter> adapter;
    QuickTable table;
};

void BM_ButtonLayerFrame(benchmark::State& state) {
    benchApplication();
    const int band = static_cast<int>(state.range(0));
    const QSize size(kButtonLayerColumns * kColumnWidth, kRowHeight * (band + 1));
    ImagesTable made(kBandRows, size);
    auto& buttons = made.table.buttonRenderer();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    ChartMouseEvent move;
    move.location = QPointF(kColumnWidth * 6.5, kRowHeight * (band / 2 + 0.5));
    image.fill(Qt::transparent);
    for (auto _ : state) {
        // The layer draws over what the layer below left, as in a table.
        QPainter painter(&image);
        buttons.draw(painter);
        painter.end();
        benchmark::DoNotOptimize(buttons.processMouseMove(move));
    }
    // The band, and the row the pass starts above it for a fractional start.
    if (buttons.cellImgRects.size() < static_cast<std::size_t>(band * kButtonLayerColumns)) {
        state.SkipWithError("not every image of the band was drawn");
    }
}
BENCHMARK(BM_ButtonLayerFrame)->Arg(27)->Arg(kBandRows)->Unit(benchmark::kMillisecond);

void BM_QTableViewIconsFrame(benchmark::State& state) {
    benchApplication();
    const int band = static_cast<int>(state.range(0));
    QStandardItemModel model(kBandRows, kButtonLayerColumns);
    std::vector<QPixmap> icons;
    for (int column = 0; column < kButtonLayerColumns; ++column) {
        icons.push_back(QPixmap::fromImage(namedImage(imageOf(column))));
    }
    for (int row = 0; row < kBandRows; ++row) {
        for (int column = 0; column < kButtonLayerColumns; ++column) {
            auto* item = new QStandardItem;
            item->setData(icons[static_cast<std::size_t>(column)], Qt::DecorationRole);
            model.setItem(row, column, item);
        }
    }
    QTableView view;
    QStyledItemDelegate delegate;
    view.setItemDelegate(&delegate);
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.verticalHeader()->hide();
    view.horizontalHeader()->hide();
    view.setShowGrid(false);
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize size(kButtonLayerColumns * kColumnWidth, kRowHeight * band);
    view.resize(size);
    for (int column = 0; column < kButtonLayerColumns; ++column) {
        view.setColumnWidth(column, kColumnWidth);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&image);
    for (auto _ : state) {
        view.viewport()->render(&image);
        // The same hit-test a pointer move costs the view.
        benchmark::DoNotOptimize(view.indexAt(QPoint(kColumnWidth * 6 + 20, kRowHeight * (band / 2) + 11)));
    }
}
BENCHMARK(BM_QTableViewIconsFrame)->Arg(27)->Arg(kBandRows)->Unit(benchmark::kMillisecond);

void BM_WheelHeaderAndScrollBarFrame(benchmark::State& state) {
    benchApplication();
    const QSize size(1000, 600);
    ImagesTable made(kScrollRows, size);
    QuickTable& table = made.table;
    auto& header = table.headerRenderer();
    auto& scroller = table.scrollRenderer();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QPointF at(500, 300);
    QWheelEvent down(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                     false);
    QWheelEvent up(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    const double last = kScrollRows - 30;
    bool goingDown = true;
    for (auto _ : state) {
        if (table.startPoint() >= last) {
            goingDown = false;
        } else if (table.startPoint() <= 0) {
            goingDown = true;
        }
        ChartMouseEvent event = table.makeMouseEvent(goingDown ? down : up);
        table.dispatchScrollWheel(event);
        QPainter painter(&image);
        header.draw(painter);
        scroller.draw(painter);
    }
    if (scroller.knobRect.isNull()) {
        state.SkipWithError("no knob was drawn");
    }
}
BENCHMARK(BM_WheelHeaderAndScrollBarFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kButtonLayerRatios = {
    {"BM_ButtonLayerFrame/27", "BM_QTableViewIconsFrame/27", 1.5},
    {"BM_ButtonLayerFrame/1000", "BM_QTableViewIconsFrame/1000", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kButtonLayerRatios)
