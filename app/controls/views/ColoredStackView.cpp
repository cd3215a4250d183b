/*
 * Wraps a box layout in a widget that paints its own background and border. The setters only store
 * a value and schedule a repaint, and paintEvent reads what they stored.
 */
#include "controls/views/ColoredStackView.h"

#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

ColoredStackView::ColoredStackView(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), backgroundColor_(Colors::shared().tableBackgroundColor()),
      borderedColor_(Colors::shared().borderColor()) {
    stack_ = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                            this);
    stack_->setContentsMargins(0, 0, 0, 0);
}

void ColoredStackView::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void ColoredStackView::setIsBordered(bool bordered) {
    isBordered_ = bordered;
    update();
}

void ColoredStackView::setBorderedColor(const QColor& color) {
    borderedColor_ = color;
    update();
}

void ColoredStackView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
    if (isBordered_) {
        painter.setPen(QPen(borderedColor_, 1));
        // The half-pixel inset puts the middle of the one-wide pen on pixel centres: at width 100
        // the line runs from 0.5 to 99.5 and covers columns 0 and 99 without being cut off.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

} // namespace quantelo
