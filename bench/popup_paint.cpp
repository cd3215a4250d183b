// One frame of 200 terminal pop-up buttons against one frame of 200
// QComboBoxes with the same items, both panels in the same window, painted
// offscreen into an image. Goal: at most 1.5× the QComboBox frame time.

#include "controls/inputs/KXPopUpButton.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace quantelo {
namespace {

constexpr int kPopUps = 200;
constexpr int kPopupPaintColumns = 10;

QStringList popUpItems(int index) {
    return {QStringLiteral("Day %1").arg(index), QStringLiteral("GTC"), QStringLiteral("IOC")};
}

// The terminal's pop-ups on the left, the anchor's on the right.
bench::SideBySidePanels& popUpWindow() {
    static auto* made = new bench::SideBySidePanels(
        kPopUps, kPopupPaintColumns,
        [](int index) {
            auto* popUp = new KXPopUpButton;
            popUp->addItems(popUpItems(index));
            popUp->setFixedSize(96, 22);
            return popUp;
        },
        [](int index) {
            auto* anchor = new QComboBox;
            anchor->addItems(popUpItems(index));
            anchor->setFixedSize(96, 22);
            return anchor;
        });
    return *made;
}

void BM_KXPopUpButtonFrame(benchmark::State& state) { bench::paintWidgetFrames(state, popUpWindow().styled); }
BENCHMARK(BM_KXPopUpButtonFrame)->Unit(benchmark::kMillisecond);

void BM_QComboBoxFrame(benchmark::State& state) { bench::paintWidgetFrames(state, popUpWindow().plain); }
BENCHMARK(BM_QComboBoxFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kPopupPaintRatios = {
    {"BM_KXPopUpButtonFrame", "BM_QComboBoxFrame", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kPopupPaintRatios)
