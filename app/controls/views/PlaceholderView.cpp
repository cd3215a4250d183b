#include "controls/views/PlaceholderView.h"

#include "theme/Colors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quantelo {

PlaceholderView::PlaceholderView(QWidget* parent) : QWidget(parent) { fillParent(); }

void PlaceholderView::fillParent() {
    if (QWidget* above = parentWidget()) {
        setGeometry(above->rect());
        above->installEventFilter(this);
    }
}

void PlaceholderView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if ((event->button() == Qt::LeftButton || event->button() == Qt::RightButton) && onClickHandler) {
        onClickHandler();
    }
}

void PlaceholderView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QColor veil = Colors::shared().windowsBackground();
    veil.setAlphaF(0.85);
    painter.fillRect(rect(), veil);
}

bool PlaceholderView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void PlaceholderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        fillParent();
    }
}

} // namespace quantelo
