// One frame of 200 styled buttons (a title and one image each) against one
// frame of 200 QPushButtons with the same titles and icon, both panels in the
// same window, painted offscreen into an image. Goal: at most 1.5× the
// QPushButton frame time.

#include "controls/buttons/QLButton.h"
#include "theme/ColorManager.h"

#include "BenchRatios.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace quantelo {
namespace {

constexpr int kButtons = 200;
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

QImage buttonIcon() {
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(40, 120, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return icon;
}

// The window: the styled panel on the left, the anchor's on the right.
struct ButtonWindow {
    QWidget window;
    QWidget* styled = nullptr;
    QWidget* plain = nullptr;

    ButtonWindow() {
        auto* row = new QHBoxLayout(&window);
        styled = new QWidget;
        plain = new QWidget;
        auto* styledGrid = new QGridLayout(styled);
        auto* plainGrid = new QGridLayout(plain);
        const QImage icon = buttonIcon();
        const QIcon plainIcon(QPixmap::fromImage(icon));
        for (int index = 0; index < kButtons; ++index) {
            const QString title = QStringLiteral("Order %1").arg(index);
            auto* button = new QLButton(title);
            button->setImage(icon);
            button->setImagePosition(ImagePosition::imageLeft);
            button->setFixedSize(96, 24);
            styledGrid->addWidget(button, index / kColumns, index % kColumns);
            auto* anchor = new QPushButton(plainIcon, title);
            anchor->setFixedSize(96, 24);
            plainGrid->addWidget(anchor, index / kColumns, index % kColumns);
        }
        row->addWidget(styled);
        row->addWidget(plain);
        window.resize(2200, 600);
        window.show();
        QApplication::processEvents();
    }
};

ButtonWindow& buttonWindow() {
    benchApplication();
    static auto* made = new ButtonWindow;
    return *made;
}

void paintFrames(benchmark::State& state, QWidget* panel) {
    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    panel->render(&image);
    for (auto _ : state) {
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QLButtonFrame(benchmark::State& state) { paintFrames(state, buttonWindow().styled); }
BENCHMARK(BM_QLButtonFrame)->Unit(benchmark::kMillisecond);

void BM_QPushButtonFrame(benchmark::State& state) { paintFrames(state, buttonWindow().plain); }
BENCHMARK(BM_QPushButtonFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kRatios = {
    {"BM_QLButtonFrame", "BM_QPushButtonFrame"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kRatios)
