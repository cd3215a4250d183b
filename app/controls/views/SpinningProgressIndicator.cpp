#include "controls/views/SpinningProgressIndicator.h"

#include <QPainter>

#include <algorithm>

namespace quantelo {

namespace {
constexpr int kSpokeCount = 12;
}

SpinningProgressIndicator::SpinningProgressIndicator(const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % kSpokeCount;
        update();
    });
    hide();
}

void SpinningProgressIndicator::startAnimation() {
    timer_.start();
    show();
    raise();
}

void SpinningProgressIndicator::stopAnimation() {
    timer_.stop();
    hide();
}

void SpinningProgressIndicator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = side / 2;
    const double inner = outer * 0.45;
    const double thickness = std::max(1.0, side / 12);
    for (int spoke = 0; spoke < kSpokeCount; ++spoke) {
        QColor shade = color_;
        const int age = (step_ - spoke + kSpokeCount) % kSpokeCount;
        shade.setAlphaF(static_cast<float>(1.0 - age / static_cast<double>(kSpokeCount)));
        painter.setPen(QPen(shade, thickness, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + thickness / 2));
        painter.rotate(360.0 / kSpokeCount);
    }
}

} // namespace quantelo
