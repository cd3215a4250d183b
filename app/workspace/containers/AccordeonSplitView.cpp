/*
 * Provides a vertical splitter with custom-drawn dividers whose drags can be adjusted by a hook.
 * The handles forward painting to the split view, which keeps the theme colours, and pass each
 * proposed position through the hook before the normal splitter code moves anything.
 */
#include "workspace/containers/AccordeonSplitView.h"

#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace quantelo {

namespace {

// A divider that paints itself through its split view and offers each drag
// position to the split view's hook before the split view moves.
class AccordeonSplitHandle final : public QSplitterHandle {
public:
    AccordeonSplitHandle(Qt::Orientation orientation, AccordeonSplitView* parent)
        : QSplitterHandle(orientation, parent), view_(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        view_->drawDivider(painter, QRectF(rect()));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Remembers where in the handle the drag began, so that later moves can be turned into the
        // position of its top edge, not of the cursor.
        pressOffset_ = event->position().y();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) != 0 && view_->constrainSplitPosition) {
            // Splitter handle 0 is never visible, so handle 1 is the first divider and gets index
            // 0 for the hook.
            const int index = view_->indexOf(this) - 1;
            const int proposed = static_cast<int>(mapToParent(event->position()).y() - pressOffset_);
            const int position = view_->constrainSplitPosition(proposed, index);
            // The correction is made by moving the event, not the handle. Grabbed 3 down with the
            // cursor at 103, the divider proposes 100; if the hook answers 120, both event
            // positions shift by 20 and the base class moves it to 120, within its own limits.
            const QPointF shift(0, position - proposed);
            QMouseEvent moved(event->type(), event->position() + shift, event->globalPosition() + shift,
                              event->button(), event->buttons(), event->modifiers());
            QSplitterHandle::mouseMoveEvent(&moved);
            return;
        }
        QSplitterHandle::mouseMoveEvent(event);
    }

private:
    AccordeonSplitView* view_;
    double pressOffset_ = 0;
};

} // namespace

AccordeonSplitView::AccordeonSplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setHandleWidth(thickness);
    // Keeps a drag from squeezing a section down to nothing.
    setChildrenCollapsible(false);
    updateColors();
    themeObserver_ = observeColorTheme([this](const Notification&) {
        updateColors();
        update();
        for (int i = 1; i < count(); ++i) {
            handle(i)->update();
        }
    });
}

void AccordeonSplitView::updateColors() {
    color = Colors::shared().darkBackgroundColor();
    circleColor = Colors::shared().accordionCircleColor();
}

void AccordeonSplitView::drawDivider(QPainter& painter, const QRectF& rect) const {
    painter.fillRect(rect, color);
    // The dot leaves one pixel free on both sides of the divider's thickness and is centred along
    // its length; a thickness of 8 would give a dot 6 across.
    const double diameter = thickness - 2;
    const QPointF origin = rect.width() > rect.height()
                               ? QPointF(rect.center().x() - diameter / 2, rect.top() + 1)
                               : QPointF(rect.left() + 1, rect.center().y() - diameter / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor);
    painter.drawEllipse(QRectF(origin, QSizeF(diameter, diameter)));
    painter.restore();
}

// The splitter calls this itself when a widget is added, so each divider gets the custom handle.
QSplitterHandle* AccordeonSplitView::createHandle() { return new AccordeonSplitHandle(orientation(), this); }

} // namespace quantelo
