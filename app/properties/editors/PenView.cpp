/*
 * Draws a pen as a sample line and hands that pen to the delegate on a mouse release. setPen
 * stores the pen beside a white copy, and the hover state, set by the enter, leave and resize
 * handlers, decides which of the two paintEvent draws. setPen and setSelected both schedule a
 * repaint, so callers need not call update themselves.
 */
#include "properties/editors/PenView.h"

#include "theme/Colors.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace quantelo {

PenView::PenView(const Pen& pen, const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setPen(pen);
    setMouseTracking(true);
}

void PenView::setPen(const Pen& pen) {
    pen_ = pen;
    Pen white = pen;
    white.color = Qt::white;
    selectedPen_ = white;
    update();
}

void PenView::setSelected(bool selected) {
    isSelected_ = selected;
    update();
}

void PenView::pick() {
    if (delegate != nullptr) {
        // The pen as it was set goes out, not the white hover copy.
        delegate->penViewPicked(pen_);
    }
    setSelected(false);
}

void PenView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const Pen& drawn = isSelected_ && selectedPen_ ? *selectedPen_ : pen_;
    if (isSelected_) {
        painter.fillRect(rect(), Colors::shared().tableSelectedRowBackgroundColor());
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(drawn.qPen());
    // Rounding keeps the line on a whole coordinate when the height is odd: 21 gives 10.5, drawn
    // at 11.
    const double middle = std::round(height() / 2.0);
    painter.drawLine(QPointF(5, middle), QPointF(width() - 5, middle));
}

void PenView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setSelected(true);
}

void PenView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setSelected(false);
}

void PenView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    pick();
}

void PenView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        setSelected(rect().contains(mapFromGlobal(QCursor::pos())));
    }
}

} // namespace quantelo
