// One frame of 200 terminal pop-up buttons against one frame of 200
// QComboBoxes with the same items, both panels in the same window, painted
// offscreen into an image. Goal: at most 1.5× the QComboBox frame time.

#include "controls/inputs/KXPopUpButton.h"
#include "theme/ColorManager.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace quantelo {
namespace {

constexpr int kPopUps = 200;
constexpr int kColumns = 10;

QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

// The window: the terminal's pop-ups on the left, the anchor's on the right.
struct PopUpWindow {
    QWidget window;
    QWidget* styled = nullptr;
    QWidget* plain = nullptr;

    PopUpWindow() {
        auto* row = new QHBoxLayout(&window);
        styled = new QWidget;
        plain = new QWidget;
        auto* styledGrid = new QGridLayout(styled);
        auto* plainGrid = new QGridLayout(plain);
        for (int index = 0; index < kPopUps; ++index) {
            const QStringList items{QStringLiteral("Day %1").arg(index), QStringLiteral("GTC"),
                                    QStringLiteral("IOC")};
            auto* popUp = new KXPopUpButton;
            popUp->addItems(items);
            popUp->setFixedSize(96, 22);
            styledGrid->addWidget(popUp, index / kColumns, index % kColumns);
            auto* anchor = new QComboBox;
            anchor->addItems(items);
            anchor->setFixedSize(96, 22);
            plainGrid->addWidget(anchor, index / kColumns, index % kColumns);
        }
        row->addWidget(styled);
        row->addWidget(plain);
        window.resize(2200, 600);
        window.show();
        QApplication::processEvents();
    }
};

PopUpWindow& popUpWindow() {
    benchApplication();
    static auto* made = new PopUpWindow;
    return *made;
}

void paintPopUpFrames(benchmark::State& state, QWidget* panel) {
    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    panel->render(&image);
    for (auto _ : state) {
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_KXPopUpButtonFrame(benchmark::State& state) { paintPopUpFrames(state, popUpWindow().styled); }
BENCHMARK(BM_KXPopUpButtonFrame)->Unit(benchmark::kMillisecond);

void BM_QComboBoxFrame(benchmark::State& state) { paintPopUpFrames(state, popUpWindow().plain); }
BENCHMARK(BM_QComboBoxFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kRatios = {
    {"BM_KXPopUpButtonFrame", "BM_QComboBoxFrame"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kRatios)
