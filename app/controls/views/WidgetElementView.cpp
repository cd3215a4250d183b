#include "controls/views/WidgetElementView.h"

#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace quantelo {

WidgetElementView::WidgetElementView(QWidget* parent) : ColoredView(parent) {
    setBackgroundColor(Qt::transparent);
    setAcceptDrops(true);
}

void WidgetElementView::setNotifications(const std::shared_ptr<NotificationCenter>& center) {
    startObserver_ = {};
    endObserver_ = {};
    if (center) {
        startObserver_ =
            observe(center, kStartDraggingNotification, [this](const Notification&) { startDragging(); });
        endObserver_ =
            observe(center, kEndDraggingNotification, [this](const Notification&) { endDragging(); });
    }
}

void WidgetElementView::startDragging() {
    assertOnMainThread();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
    }
    startedDragging = true;
    update();
}

void WidgetElementView::endDragging() {
    assertOnMainThread();
    isHovered = false;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->show();
    }
    startedDragging = false;
    update();
}

void WidgetElementView::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kPasteboardType))) {
        event->ignore();
        return;
    }
    isHovered = true;
    update();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void WidgetElementView::dragLeaveEvent(QDragLeaveEvent* event) {
    isHovered = false;
    update();
    event->accept();
}

// Accepted in every case; only a delegate does something with it.
void WidgetElementView::dropEvent(QDropEvent* event) {
    if (WidgetElementViewDelegate* delegate = delegate_.get()) {
        const QByteArray data = event->mimeData()->data(QString::fromLatin1(kPasteboardType));
        delegate->widgetElementDropped(*this, QString::fromUtf8(data));
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void WidgetElementView::paintEvent(QPaintEvent* event) {
    ColoredView::paintEvent(event);
    if (!startedDragging) {
        return;
    }
    const Colors& colors = Colors::shared();
    QPainter painter(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(box, colors.toolbarDraggingWidgetBackground());
    const QColor stroke =
        isHovered ? colors.toolbarDraggingWidgetStrokeActive() : colors.toolbarDraggingWidgetStroke();
    QPen pen(stroke);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.drawRect(box);
    const QPointF mid = QRectF(rect()).center();
    painter.drawLine(QPointF(mid.x() - plusSize, mid.y()), QPointF(mid.x() + plusSize, mid.y()));
    painter.drawLine(QPointF(mid.x(), mid.y() - plusSize), QPointF(mid.x(), mid.y() + plusSize));
}

} // namespace quantelo
