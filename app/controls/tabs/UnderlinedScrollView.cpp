#include "controls/tabs/UnderlinedScrollView.h"

#include "controls/views/InvisibleScroller.h"

#include <QWheelEvent>

namespace quantelo {

UnderlinedScrollView::UnderlinedScrollView(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBar(new InvisibleScroller(Qt::Horizontal, this));
    // Neither bar is ever laid out; the hidden horizontal one still scrolls
    // with the wheel, the keys and ensureVisible.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setViewportMargins(0, 0, 0, 0);
}

void UnderlinedScrollView::wheelEvent(QWheelEvent* event) {
    const bool fromMouseWheel = event->phase() == Qt::NoScrollPhase && event->pixelDelta().isNull();
    if (!fromMouseWheel) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // The vertical turn of the wheel becomes the horizontal one.
    const QPoint angle(event->angleDelta().y(), 0);
    QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(), angle, event->buttons(),
                         event->modifiers(), event->phase(), event->inverted(), event->source(),
                         event->pointingDevice());
    QScrollArea::wheelEvent(&sideways);
    event->setAccepted(sideways.isAccepted());
}

} // namespace quantelo
