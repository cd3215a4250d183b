/*
 * Gives a scroll bar no thickness and an empty paint while its scrolling stays that of QScrollBar.
 */
#include "controls/views/InvisibleScroller.h"

namespace quantelo {

InvisibleScroller::InvisibleScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

QSize InvisibleScroller::sizeHint() const {
    const QSize hint = QScrollBar::sizeHint();
    // Only the thickness is dropped: a vertical hint of 14 by 60 becomes 0 by 60, so the length
    // still counts in layouts.
    return orientation() == Qt::Vertical ? QSize(0, hint.height()) : QSize(hint.width(), 0);
}

QSize InvisibleScroller::minimumSizeHint() const {
    const QSize hint = QScrollBar::minimumSizeHint();
    return orientation() == Qt::Vertical ? QSize(0, hint.height()) : QSize(hint.width(), 0);
}

void InvisibleScroller::paintEvent(QPaintEvent* /*event*/) {}

} // namespace quantelo
