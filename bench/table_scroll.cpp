// Scrolling a table of 100,000 rows × 10 columns one page per frame for 200
// frames, every visible cell painted each frame, offscreen, in the light
// palette. The table is also run at 10,000 and 1,000,000 rows: a frame paints
// the same page whatever the row count, so its time must not grow with it. Two anchors over a
// QAbstractTableModel holding the same rows: a plain QTableView, and a QTableView whose delegate only draws
// the text (the fastest way Qt's views paint such a page). Goal: a frame at most the text-only view's and at
// least 2× faster than the plain view. Each run reports the median and p99 frame times as counters
// (milliseconds). Below both, as the floor, a hand loop drawing the same page
// from static texts laid out once per cell; its ratio is reported too.
// Two more runs of the table: grouped into 100 open groups with group and
// table totals, and the same while a worker changes 1,000 rows a second
// (goal: p99 under 16 ms, the main queue keeping up with the worker).

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"

#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include "BenchRatios.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

constexpr int kTableScrollRows = 100000;
constexpr int kTableScrollColumns = 10;
constexpr int kTableScrollFrames = 200;
constexpr int kTableScrollWidth = 1000;
constexpr int kTableScrollHeight = 600;

QApplication& tableScrollBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        // The tables read their colours from the palette: without a theme
        // every colour is clear and the frames paint nothing.
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

double valueAt(int row, int column) { return row * 0.25 + column * 1.5; }

std::string tableScrollColumnKey(int column) {
    std::string key = "c";
    key += std::to_string(column);
    return key;
}

class ScrollAdapter : public QuickTableAdapter {
public:
    explicit ScrollAdapter(int rows) : rows_(rows) {}
    void createColumns() override {
        for (int column = 0; column < kTableScrollColumns; ++column) {
            const std::string number = std::to_string(column);
            columnsDictionary.append(std::make_shared<ColumnItem>("c" + number, "Column " + number, 100));
        }
    }
    void loadRows() override {
        const auto columns = columnsDictionary.orderedColumns();
        arrayRowItems.reserve(static_cast<std::size_t>(rows_));
        for (int row = 0; row < rows_; ++row) {
            auto item = std::make_shared<RowItem>(std::make_shared<int>(row));
            item->makeCells(columnsDictionary);
            for (int column = 0; column < kTableScrollColumns; ++column) {
                item->cellItem(*columns[static_cast<std::size_t>(column)])
                    ->configure(valueAt(row, column), 2, 2, std::nullopt, std::nullopt, false);
            }
            arrayRowItems.push_back(std::move(item));
        }
        applyFilter();
    }

private:
    int rows_;
};

// Ten totalling columns plus a hidden group column (a thousand rows a group);
// the first column reads a number a worker may change.
class GroupedScrollAdapter : public QuickTableAdapter {
public:
    GroupedScrollAdapter() : live(kTableScrollRows) {
        for (int row = 0; row < kTableScrollRows; ++row) {
            live[static_cast<std::size_t>(row)].store(valueAt(row, 0), std::memory_order_relaxed);
        }
    }

    void createColumns() override {
        for (int column = 0; column < kTableScrollColumns; ++column) {
            const std::string number = std::to_string(column);
            auto item = std::make_shared<TotalDecimalColumnItem>("c" + number, "Column " + number, 100);
            item->showTotal = true;
            if (column == 0) {
                // Totals rows hold no record: they keep the sum written into them.
                item->realValue = [this, self = item.get()](const RowItem& row) -> std::optional<double> {
                    if (!row.object) {
                        const auto* cell = row.cellFor(*self);
                        return cell ? cell->realValue() : std::nullopt;
                    }
                    return live[static_cast<std::size_t>(*static_cast<const int*>(row.object.get()))].load(
                        std::memory_order_relaxed);
                };
            }
            columnsDictionary.append(item);
            totalColumns_.push_back(item);
        }
        auto group = std::make_shared<ColumnItem>("group", "Group", 0);
        group->hidden = true;
        group->groupingValue = [](const RowItem& row) -> std::optional<std::string> {
            const int index = *static_cast<const int*>(row.object.get()) / (kTableScrollRows / 100);
            std::string name = index < 10 ? "G0" : "G";
            name += std::to_string(index);
            return name;
        };
        columnsDictionary.append(group);
    }
    void loadRows() override {
        const auto columns = columnsDictionary.orderedColumns();
        arrayRowItems.reserve(kTableScrollRows);
        for (int row = 0; row < kTableScrollRows; ++row) {
            auto item = std::make_shared<RowItem>(std::make_shared<int>(row));
            item->makeCells(columnsDictionary);
            for (int column = 0; column < kTableScrollColumns; ++column) {
                item->cellItem(*columns[static_cast<std::size_t>(column)])
                    ->configure(valueAt(row, column), 2, 2, std::nullopt, std::nullopt, false);
            }
            arrayRowItems.push_back(std::move(item));
        }
        applyFilter();
    }
    RowItemPtr makeTotalRow(const RowItemPtr& /*sample*/) override {
        auto row = std::make_shared<RowItem>();
        row->makeCells(columnsDictionary);
        return row;
    }
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override {
        for (int column = 0; column < kTableScrollColumns; ++column) {
            const auto item = std::static_pointer_cast<TotalDecimalColumnItem>(
                columnsDictionary.column(tableScrollColumnKey(column)));
            double total = 0;
            for (const auto& row : rows) {
                TotalDecimalColumnItem::addValue(total,
                                                 item->totalValue(row->cellItem(*item)->realValue(), false));
            }
            item->finishTotal(total);
            totalRow.cellItem(*item)->configure(total, 2, 2, std::nullopt, std::nullopt, false);
        }
    }
    void updateTotals() override {
        if (!totalRowItem) {
            totalRowItem = makeTotalRow(nullptr);
        }
        calculateTotals(filteredArrayRowItems, *totalRowItem);
    }
    // Every column sums: a changed row is followed in its totals rows.
    bool totalsAddUp() const override { return true; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override {
        for (int column = 0; column < kTableScrollColumns; ++column) {
            const auto& item = *totalColumns_[static_cast<std::size_t>(column)];
            const auto cell = totalRow.cellItem(item);
            const double total =
                cell->realValue().value_or(0) + sign * row.cellItem(item)->realValue().value_or(0);
            cell->configure(total, 2, 2, std::nullopt, std::nullopt, false);
        }
    }

    std::vector<std::atomic<double>> live;

private:
    std::vector<std::shared_ptr<ColumnItem>> totalColumns_;
};

class ScrollModel : public QAbstractTableModel {
public:
    ScrollModel() {
        texts_.reserve(static_cast<std::size_t>(kTableScrollRows) * kTableScrollColumns);
        for (int row = 0; row < kTableScrollRows; ++row) {
            for (int column = 0; column < kTableScrollColumns; ++column) {
                texts_.push_back(QString::number(valueAt(row, column), 'f', 2));
            }
        }
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kTableScrollRows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kTableScrollColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            return texts_[static_cast<std::size_t>(index.row() * kTableScrollColumns + index.column())];
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
            return QString("Column %1").arg(section);
        }
        return {};
    }

private:
    std::vector<QString> texts_;
};

// With QUANTELO_BENCH_PICTURES naming a folder, the last frame of a run is
// left there as `name`.png, to look at what the frames paint.
void keepLastFrame(const QImage& image, const char* name) {
    const QString folder = qEnvironmentVariable("QUANTELO_BENCH_PICTURES");
    if (!folder.isEmpty()) {
        image.save(folder + '/' + QString::fromLatin1(name) + QStringLiteral(".png"));
    }
}

// Runs the frames, reports median and p99 and uses the total as the iteration time.
template <typename Frame>
void runFrames(benchmark::State& state, Frame frame) {
    std::vector<double> frameMs;
    for (auto _ : state) {
        frameMs.clear();
        double total = 0;
        for (int index = 0; index < kTableScrollFrames; ++index) {
            const auto start = std::chrono::steady_clock::now();
            frame(index);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frameMs.push_back(seconds * 1000);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
}

void BM_QuickTableScroll(benchmark::State& state) {
    tableScrollBenchApplication();
    auto adapter = std::make_shared<ScrollAdapter>(static_cast<int>(state.range(0)));
    adapter->setUp();
    QuickTable table;
    table.setAdapter(adapter);
    table.resize(kTableScrollWidth, kTableScrollHeight);
    table.layoutColumns();
    QImage image(kTableScrollWidth, kTableScrollHeight, QImage::Format_ARGB32_Premultiplied);
    const int page = table.visibleRowCount();
    runFrames(state, [&](int index) {
        table.setStartPoint(index * page);
        table.render(&image);
    });
    keepLastFrame(image, "table-scroll");
}
BENCHMARK(BM_QuickTableScroll)
    ->Arg(10000)
    ->Arg(kTableScrollRows)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The grouped table with every group open, laid out and totalled once.
struct GroupedTable {
    GroupedTable() {
        adapter->setUp();
        table.setAdapter(adapter);
        table.resize(kTableScrollWidth, kTableScrollHeight);
        table.setGroupByIdentifier("group");
        table.setIsGrouped(true);
        table.reloadData(false, true, true);
        for (const auto& group : table.tableGroups()) {
            const_cast<TableGroup&>(group).isOpen = true;
        }
        table.reloadData(false, true, false);
    }
    QApplication& application = tableScrollBenchApplication(); // before the table
    std::shared_ptr<GroupedScrollAdapter> adapter = std::make_shared<GroupedScrollAdapter>();
    QuickTable table;
};

void BM_QuickTableScrollGrouped(benchmark::State& state) {
    GroupedTable grouped;
    QImage image(kTableScrollWidth, kTableScrollHeight, QImage::Format_ARGB32_Premultiplied);
    const int page = grouped.table.visibleRowCount();
    runFrames(state, [&](int index) {
        grouped.table.setStartPoint(index * page);
        grouped.table.render(&image);
    });
    keepLastFrame(image, "table-scroll-grouped");
}
BENCHMARK(BM_QuickTableScrollGrouped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A worker changes one row a millisecond and asks the table to refresh it;
// each frame first runs what reached the main thread. The run fails when the
// main queue falls behind the worker (changes left over after the frames).
void BM_QuickTableScrollGroupedWithChanges(benchmark::State& state) {
    GroupedTable grouped;
    QImage image(kTableScrollWidth, kTableScrollHeight, QImage::Format_ARGB32_Premultiplied);
    const int page = grouped.table.visibleRowCount();
    const auto rows = grouped.adapter->arrayRowItems;
    std::atomic<bool> running{true};
    std::atomic<long> changes{0};
    long passes = 0;
    QObject::connect(&grouped.table, &QuickTable::reloaded, [&passes](bool) { ++passes; });
    std::thread worker([&] {
        auto next = std::chrono::steady_clock::now();
        for (std::size_t step = 0; running.load(); ++step) {
            const std::size_t row = (step * 7919) % rows.size();
            grouped.adapter->live[row].store(static_cast<double>(step), std::memory_order_relaxed);
            grouped.table.reloadRowsIfNeeded({rows[row]});
            changes.fetch_add(1, std::memory_order_relaxed);
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
        }
    });
    const auto start = std::chrono::steady_clock::now();
    runFrames(state, [&](int index) {
        QCoreApplication::sendPostedEvents();
        grouped.table.setStartPoint(index * page);
        grouped.table.render(&image);
    });
    running.store(false);
    worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // What the worker queued after the last frame is one pass at most.
    const auto drainStart = std::chrono::steady_clock::now();
    QCoreApplication::sendPostedEvents();
    const double drainMs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - drainStart).count() * 1000;
    state.counters["changes_per_s"] = static_cast<double>(changes.load()) / seconds;
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["left_over_ms"] = drainMs;
    if (drainMs > 16) {
        state.SkipWithError("the main queue fell behind the worker");
    }
}
BENCHMARK(BM_QuickTableScrollGroupedWithChanges)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Draws the display text right-aligned and nothing else: no style panel,
// focus frame or decoration.
class TextOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
};

void runTableView(benchmark::State& state, bool textOnly) {
    tableScrollBenchApplication();
    ScrollModel model;
    QTableView view;
    TextOnlyDelegate delegate;
    if (textOnly) {
        view.setItemDelegate(&delegate);
    }
    view.setModel(&model);
    view.verticalHeader()->setDefaultSectionSize(22);
    view.verticalHeader()->hide();
    view.resize(kTableScrollWidth, kTableScrollHeight);
    for (int column = 0; column < kTableScrollColumns; ++column) {
        view.setColumnWidth(column, 98);
    }
    QImage image(kTableScrollWidth, kTableScrollHeight, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const int page = std::max(1, view.viewport()->height() / 22);
    runFrames(state, [&](int index) {
        view.verticalScrollBar()->setValue(index * page);
        view.render(&image);
    });
    keepLastFrame(image, textOnly ? "table-view-text-only" : "table-view");
}

void BM_QTableViewScroll(benchmark::State& state) { runTableView(state, false); }
BENCHMARK(BM_QTableViewScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QTableViewTextOnlyScroll(benchmark::State& state) { runTableView(state, true); }
BENCHMARK(BM_QTableViewTextOnlyScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: a hand loop that fills the page and draws each visible cell's
// text right-aligned from a static text laid out the first time the cell
// shows and kept, the same texts as the views' model.
void BM_StaticTextScroll(benchmark::State& state) {
    tableScrollBenchApplication();
    constexpr int kRowHeight = 22;
    constexpr double kColumnWidth = 98;
    const int page = kTableScrollHeight / kRowHeight;
    std::vector<std::optional<QStaticText>> laidOut(static_cast<std::size_t>(kTableScrollRows) *
                                                    kTableScrollColumns);
    QImage image(kTableScrollWidth, kTableScrollHeight, QImage::Format_ARGB32_Premultiplied);
    const QFont font;
    runFrames(state, [&](int index) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int first = (index * page) % (kTableScrollRows - page);
        for (int row = first; row < first + page; ++row) {
            const double top = (row - first) * kRowHeight;
            for (int column = 0; column < kTableScrollColumns; ++column) {
                auto& line = laidOut[static_cast<std::size_t>(row * kTableScrollColumns + column)];
                if (!line) {
                    line.emplace(QString::number(valueAt(row, column), 'f', 2));
                    line->setTextFormat(Qt::PlainText);
                    line->prepare(painter.transform(), font);
                }
                const QSizeF size = line->size();
                painter.drawStaticText(QPointF((column + 1) * kColumnWidth - 2 - size.width(),
                                               top + (kRowHeight - size.height()) / 2),
                                       *line);
            }
        }
    });
    keepLastFrame(image, "static-text-floor");
}
BENCHMARK(BM_StaticTextScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kTableScrollRatios = {
    {"BM_QuickTableScroll/100000/iterations:3/manual_time", "BM_QTableViewScroll/iterations:3/manual_time",
     0.5},
    {"BM_QuickTableScroll/100000/iterations:3/manual_time", "BM_StaticTextScroll/iterations:3/manual_time"},
    {"BM_QTableViewTextOnlyScroll/iterations:3/manual_time", "BM_StaticTextScroll/iterations:3/manual_time"},
    {"BM_QuickTableScroll/10000/iterations:3/manual_time",
     "BM_QTableViewTextOnlyScroll/iterations:3/manual_time", 1},
    {"BM_QuickTableScroll/100000/iterations:3/manual_time",
     "BM_QTableViewTextOnlyScroll/iterations:3/manual_time", 1},
    {"BM_QuickTableScroll/1000000/iterations:3/manual_time",
     "BM_QTableViewTextOnlyScroll/iterations:3/manual_time", 1},
    {"BM_QuickTableScrollGrouped/iterations:3/manual_time", "BM_QTableViewScroll/iterations:3/manual_time"},
    {"BM_QuickTableScrollGroupedWithChanges/iterations:3/manual_time",
     "BM_QTableViewScroll/iterations:3/manual_time"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kTableScrollRatios)
