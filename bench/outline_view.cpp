// The lookup's outline over 6 groups × 50,000 leaves, every group open,
// scrolled one row a step for 1,000 steps and painted each step, offscreen,
// against a plain QTreeView over a QStandardItemModel of the same texts, all
// expanded (goal: at most 1.5× its time, every step under 16.7 ms; the runs
// report median and p99 step times in milliseconds).
// Then 10,000 quantity cells assigned and asked for their texts against the
// same quantities kept in flat records with what a cell keeps of them (the
// shown number, its direction, the stale text) and formatted directly by the
// instrument (goal: at most 1.3×); the formatting alone is reported beside it.

#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolInfo.h"
#include "tables/engine/model/QuantityCellItem.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kGroups = 6;
constexpr int kLeaves = 50000;
constexpr int kOutlineViewSteps = 1000;
constexpr int kOutlineViewWidth = 400;
constexpr int kOutlineViewHeight = 600;
constexpr int kCells = 10000;

QApplication& outlineViewBenchApplication() {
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

struct Node {
    QString name;
    std::vector<Node> children;
};

Node makeTree() {
    Node root;
    root.children.resize(kGroups);
    for (int g = 0; g < kGroups; ++g) {
        Node& group = root.children[static_cast<std::size_t>(g)];
        group.name = QStringLiteral("Group %1").arg(g);
        group.children.resize(kLeaves);
        for (int l = 0; l < kLeaves; ++l) {
            group.children[static_cast<std::size_t>(l)].name = QStringLiteral("Leaf %1.%2").arg(g).arg(l);
        }
    }
    return root;
}

const Node& sharedTree() {
    static const Node tree = makeTree();
    return tree;
}

class TreeDelegate : public QObject, public KXOutlineDelegate {
public:
    explicit TreeDelegate(const Node& root) : root_(root) {}
    const Node& node(OutlineItem item) const { return item ? *static_cast<const Node*>(item) : root_; }
    int outlineNumberOfChildren(KXOutlineView&, OutlineItem item) override {
        return static_cast<int>(node(item).children.size());
    }
    OutlineItem outlineChild(KXOutlineView&, int index, OutlineItem parent) override {
        return const_cast<Node*>(&node(parent).children[static_cast<std::size_t>(index)]);
    }
    bool outlineIsItemExpandable(KXOutlineView&, OutlineItem item) override {
        return !node(item).children.empty();
    }
    QWidget* outlineViewForItem(KXOutlineView&, ColumnItem*, OutlineItem item) override {
        return new QLabel(node(item).name);
    }
    void outlineWillDisplayView(KXOutlineView&, QWidget*, ColumnItem*, OutlineItem) override {}
    void outlineDoubleClicked(KXOutlineView&, OutlineItem) override {}
    double outlineHeightOfRow(KXOutlineView&, OutlineItem) override { return 0; }

private:
    const Node& root_;
};

// Runs the steps, reports median and p99 and uses the total as the iteration time.
template <typename Step>
void runSteps(benchmark::State& state, Step step) {
    std::vector<double> stepMs;
    for (auto _ : state) {
        stepMs.clear();
        double total = 0;
        for (int index = 1; index <= kOutlineViewSteps; ++index) {
            const auto start = std::chrono::steady_clock::now();
            step(index);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            stepMs.push_back(seconds * 1000);
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    std::sort(stepMs.begin(), stepMs.end());
    state.counters["median_ms"] = stepMs[stepMs.size() / 2];
    state.counters["p99_ms"] = stepMs[std::min(stepMs.size() - 1, stepMs.size() * 99 / 100)];
    state.counters["max_ms"] = stepMs.back();
}

void BM_OutlineViewScroll(benchmark::State& state) {
    outlineViewBenchApplication();
    const Node& tree = sharedTree();
    TreeDelegate delegate(tree);
    KXOutlineView view;
    view.resize(kOutlineViewWidth, kOutlineViewHeight);
    view.setDelegate(&delegate, &delegate);
    for (const Node& group : tree.children) {
        view.expandItem(const_cast<Node*>(&group));
    }
    view.outlineView()->doItemsLayout();
    QImage image(kOutlineViewWidth, kOutlineViewHeight, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.outlineView()->verticalScrollBar();
    runSteps(state, [&](int index) {
        bar->setValue(index);
        view.render(&image);
    });
}
BENCHMARK(BM_OutlineViewScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QTreeViewScroll(benchmark::State& state) {
    outlineViewBenchApplication();
    const Node& tree = sharedTree();
    QStandardItemModel model;
    for (const Node& group : tree.children) {
        auto* item = new QStandardItem(group.name);
        QList<QStandardItem*> leaves;
        leaves.reserve(kLeaves);
        for (const Node& leaf : group.children) {
            leaves.push_back(new QStandardItem(leaf.name));
        }
        item->appendRows(leaves);
        model.appendRow(item);
    }
    QTreeView view;
    view.setModel(&model);
    view.resize(kOutlineViewWidth, kOutlineViewHeight);
    view.expandAll();
    view.doItemsLayout();
    QImage image(kOutlineViewWidth, kOutlineViewHeight, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = view.verticalScrollBar();
    runSteps(state, [&](int index) {
        bar->setValue(index);
        view.render(&image);
    });
}
BENCHMARK(BM_QTreeViewScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

class UnitsFormatting : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return false; }
};

std::shared_ptr<const SymbolInfo> lotSymbol() {
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(1, 1);
    auto symbol = std::make_shared<SymbolInfo>(std::move(fields));
    symbol->setLotSize(Decimal::fromString("100000"));
    symbol->setLotStep(Decimal::fromString("1"));
    return symbol;
}

double quantityAt(int index) { return 1 + index % 97; }

void BM_QuantityCellAssignAndText(benchmark::State& state) {
    FormattingSettings::install(std::make_shared<UnitsFormatting>());
    const auto symbol = lotSymbol();
    std::vector<std::unique_ptr<QuantityCellItem>> cells;
    for (int index = 0; index < kCells; ++index) {
        cells.push_back(
            std::make_unique<QuantityCellItem>(std::weak_ptr<RowItem>(), std::weak_ptr<ColumnItem>()));
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int index = 0; index < kCells; ++index) {
            auto& cell = *cells[static_cast<std::size_t>(index)];
            cell.setQuantity(quantityAt(index + round), MarketOperationType::sell, symbol, false);
            benchmark::DoNotOptimize(cell.formattedText());
        }
    }
}
BENCHMARK(BM_QuantityCellAssignAndText)->Unit(benchmark::kMillisecond);

// The anchor: the instrument's own quantity text of the same quantities, in
// the installed number locale as the thread keeps it (no lock per text), as
// a caller formatting them directly does.
void BM_QuantityFormattingAlone(benchmark::State& state) {
    FormattingSettings::install(std::make_shared<UnitsFormatting>());
    const auto symbol = lotSymbol();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int index = 0; index < kCells; ++index) {
            benchmark::DoNotOptimize(symbol->formatLots(quantityAt(index + round), MarketOperationType::sell,
                                                        false, FormattingSettings::installedNumberLocale()));
        }
    }
}
BENCHMARK(BM_QuantityFormattingAlone)->Unit(benchmark::kMillisecond);

// What a quantity cell keeps between assignments, in a flat record: the
// quantity as given, the number it shows (signed by side, in units), the one
// before it and the direction between them, and whether its text is stale.
struct PlainQuantityCell {
    double quantity = 0;
    double shown = 0;
    double before = 0;
    int direction = 0;
    bool stale = true;
};

// The anchor doing the cells' work the fastest known way: each quantity kept
// in a flat record with the shown number, its direction and the stale flag,
// then the instrument's own text of it, as BM_QuantityFormattingAlone makes
// it. The lots preference is read for each quantity, as the thread keeps it:
// a cell is assigned on its own (a row's update), with no pass over the
// cells to read it once for.
void BM_QuantityPlainCells(benchmark::State& state) {
    FormattingSettings::install(std::make_shared<UnitsFormatting>());
    const auto symbol = lotSymbol();
    std::vector<PlainQuantityCell> cells(kCells);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int index = 0; index < kCells; ++index) {
            const bool inLots = FormattingSettings::installedShowsQuantityInLots();
            const double factor = !inLots && symbol->isLotBased() && symbol->lotSizeDoubleValue() > 0
                                      ? symbol->lotSizeDoubleValue()
                                      : 1.0;
            PlainQuantityCell& cell = cells[static_cast<std::size_t>(index)];
            const double quantity = quantityAt(index + round);
            const double shown = -quantity * factor; // a sell, signed
            if (shown != cell.shown) {
                cell.before = cell.shown;
                cell.direction = shown < cell.before ? -1 : 1;
                cell.shown = shown;
                cell.stale = true;
            }
            cell.quantity = quantity;
            benchmark::DoNotOptimize(symbol->formatLots(cell.quantity, MarketOperationType::sell, false,
                                                        FormattingSettings::installedNumberLocale()));
            cell.stale = false;
        }
        benchmark::DoNotOptimize(cells.data());
    }
}
BENCHMARK(BM_QuantityPlainCells)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kOutlineViewRatios = {
    {"BM_OutlineViewScroll/iterations:3/manual_time", "BM_QTreeViewScroll/iterations:3/manual_time", 1.5},
    {"BM_QuantityCellAssignAndText", "BM_QuantityPlainCells", 1.3},
    {"BM_QuantityCellAssignAndText", "BM_QuantityFormattingAlone"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kOutlineViewRatios)
