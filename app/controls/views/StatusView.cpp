#include "controls/views/StatusView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace quantelo {
namespace {

constexpr double kSquareLimit = 3.0;
constexpr double kRadius = 1.5;

} // namespace

StatusView::StatusView(QWidget* parent) : QWidget(parent) {}

QColor StatusView::currentColor() const {
    switch (style) {
    case StatusViewStyle::connected: return connectedColor;
    case StatusViewStyle::received: return receivedColor;
    case StatusViewStyle::disconnected: return disconnectedColor;
    case StatusViewStyle::reconnecting: return reconnectingColor;
    }
    return connectedColor;
}

double StatusView::cornerRadius(const QRectF& rect) {
    return rect.width() <= kSquareLimit || rect.height() <= kSquareLimit ? 0.0 : kRadius;
}

void StatusView::drawLamp(QPainter& painter, const QRectF& rect) const {
    const double radius = cornerRadius(rect);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, currentColor());
}

// Only the part asked for is drawn.
void StatusView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLamp(painter, QRectF(event->rect()));
}

} // namespace quantelo
