#pragma once

// Shared by the widget paint benchmarks: the application they run in, a
// window holding the measured panel beside its anchor panel, and the timed
// loop that paints one panel offscreen per iteration.

#include "theme/ColorManager.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>

namespace quantelo::bench {

inline QApplication& widgetBenchApplication() {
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

// The window: `count` measured widgets on the left, as many anchor widgets on
// the right, each panel a grid of `columns`; made from the widget's index.
struct SideBySidePanels {
    QApplication& application = widgetBenchApplication(); // before any widget
    QWidget window;
    QWidget* styled = nullptr;
    QWidget* plain = nullptr;

    SideBySidePanels(int count, int columns, const std::function<QWidget*(int)>& makeStyled,
                     const std::function<QWidget*(int)>& makePlain) {
        auto* row = new QHBoxLayout(&window);
        styled = new QWidget;
        plain = new QWidget;
        auto* styledGrid = new QGridLayout(styled);
        auto* plainGrid = new QGridLayout(plain);
        for (int index = 0; index < count; ++index) {
            styledGrid->addWidget(makeStyled(index), index / columns, index % columns);
            plainGrid->addWidget(makePlain(index), index / columns, index % columns);
        }
        row->addWidget(styled);
        row->addWidget(plain);
        window.resize(2200, 600);
        window.show();
        QApplication::processEvents();
    }
};

// One frame of the panel per iteration, painted into an image of its size.
inline void paintWidgetFrames(benchmark::State& state, QWidget* panel) {
    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    panel->render(&image);
    for (auto _ : state) {
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace quantelo::bench
