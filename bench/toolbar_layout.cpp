// A panel toolbar of 24 buttons and a search field resized through 500
// widths, against a QToolBar with the same 24 actions and its extension
// button, in the same program. Goal: at most 1.5x the QToolBar time per
// relayout (both do 500 relayouts per iteration, so the ratio is per relayout).

#include "controls/inputs/FilterView.h"
#include "workspace/panel/ToolBarView.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

#include <benchmark/benchmark.h>

namespace quantelo {
namespace {

constexpr int kToolbarLayoutButtons = 24;
constexpr int kWidths = 500;

QString buttonTitle(int index) { return QStringLiteral("Action %1").arg(index + 1); }

// The width of relayout `step`: sweeps between 200 and 1700 points, so the
// overflow takes and gives back buttons all the way.
int widthAt(int step) { return 200 + (step * 3) % 1500; }

struct ToolbarBars {
    QApplication& application = bench::widgetBenchApplication(); // before any widget
    ToolBarView toolBar;
    QToolBar qtBar;

    ToolbarBars() {
        for (int index = 0; index < kToolbarLayoutButtons; ++index) {
            toolBar.appendMenuItemForControl(new QPushButton(buttonTitle(index)));
            qtBar.addAction(buttonTitle(index));
        }
        toolBar.showFilter = true;
        toolBar.updateFilterVisibility();
        qtBar.addWidget(new FilterView);
        toolBar.resize(800, ToolBarView::barHeight);
        qtBar.resize(800, ToolBarView::barHeight);
        toolBar.show();
        qtBar.show();
        QApplication::processEvents();
    }
};

ToolbarBars& toolbarBars() {
    static auto* made = new ToolbarBars;
    return *made;
}

void resizeThroughWidths(benchmark::State& state, QWidget& bar) {
    for (auto _ : state) {
        for (int step = 0; step < kWidths; ++step) {
            bar.resize(widthAt(step), ToolBarView::barHeight);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidths);
}

void BM_ToolBarViewRelayouts(benchmark::State& state) { resizeThroughWidths(state, toolbarBars().toolBar); }
BENCHMARK(BM_ToolBarViewRelayouts)->Unit(benchmark::kMillisecond);

void BM_QToolBarRelayouts(benchmark::State& state) { resizeThroughWidths(state, toolbarBars().qtBar); }
BENCHMARK(BM_QToolBarRelayouts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kToolbarLayoutRatios = {
    {"BM_ToolBarViewRelayouts", "BM_QToolBarRelayouts", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kToolbarLayoutRatios)
