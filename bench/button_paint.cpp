// One frame of 200 styled buttons (a title and one image each) against one
// frame of 200 QPushButtons with the same titles and icon, both panels in the
// same window, painted offscreen into an image. Goal: at most 1.5× the
// QPushButton frame time.

#include "controls/buttons/QLButton.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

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
constexpr int kButtonPaintColumns = 10;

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

// The styled buttons on the left, the anchor's on the right.
bench::SideBySidePanels& buttonWindow() {
    static auto* made = [] {
        bench::widgetBenchApplication();
        const QImage icon = buttonIcon();
        const QIcon plainIcon(QPixmap::fromImage(icon));
        return new bench::SideBySidePanels(
            kButtons, kButtonPaintColumns,
            [icon](int index) {
                auto* button = new QLButton(QStringLiteral("Order %1").arg(index));
                button->setImage(icon);
                button->setImagePosition(ImagePosition::imageLeft);
                button->setFixedSize(96, 24);
                return button;
            },
            [plainIcon](int index) {
                auto* anchor = new QPushButton(plainIcon, QStringLiteral("Order %1").arg(index));
                anchor->setFixedSize(96, 24);
                return anchor;
            });
    }();
    return *made;
}

void BM_QLButtonFrame(benchmark::State& state) { bench::paintWidgetFrames(state, buttonWindow().styled); }
BENCHMARK(BM_QLButtonFrame)->Unit(benchmark::kMillisecond);

void BM_QPushButtonFrame(benchmark::State& state) { bench::paintWidgetFrames(state, buttonWindow().plain); }
BENCHMARK(BM_QPushButtonFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kButtonPaintRatios = {
    {"BM_QLButtonFrame", "BM_QPushButtonFrame", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kButtonPaintRatios)
