/*
 * Paints a list row and turns the mouse's moves and clicks into one emphasis flag and calls to a
 * delegate. Entering, leaving and appearing under the mouse set the flag first and tell the
 * delegate after, so the delegate finds the cell in its new state.
 */
#include "lookup/suggest/IntellisenseTableCellView.h"

#include "theme/Colors.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace quantelo {

IntellisenseTableCellView::IntellisenseTableCellView(QWidget* parent)
    : QWidget(parent), selectedColor(Colors::shared().tableRowSelectedColor()) {
    setAttribute(Qt::WA_Hover);
}

void IntellisenseTableCellView::setEmphasized(bool emphasized) {
    if (emphasized_ != emphasized) {
        emphasized_ = emphasized;
        update();
    }
}

// The cast goes across from QObject to the interface, so an object that does not implement it
// unsets the delegate, as nullptr does. The QPointer stands beside the raw pointer because it
// alone turns null when the object is destroyed; delegate() asks it first.
void IntellisenseTableCellView::setDelegate(QObject* delegate) {
    delegate_ = dynamic_cast<IntellisenseTableCellViewDelegate*>(delegate);
    delegateObject_ = delegate_ != nullptr ? delegate : nullptr;
}

IntellisenseTableCellViewDelegate* IntellisenseTableCellView::delegate() const {
    return delegateObject_.isNull() ? nullptr : delegate_;
}

void IntellisenseTableCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colors::shared().tableCellBackgroundColor());
    if (emphasized_) {
        painter.fillRect(rect(), selectedColor);
    }
}

void IntellisenseTableCellView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setEmphasized(true);
    if (auto* told = delegate()) {
        told->intellisenseCellMouseEntered(*this);
    }
}

void IntellisenseTableCellView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setEmphasized(false);
    if (auto* told = delegate()) {
        told->intellisenseCellMouseExited(*this);
    }
}

void IntellisenseTableCellView::mousePressEvent(QMouseEvent* event) {
    // A row is picked by a whole click on it (its release), not by the press.
    event->accept();
}

void IntellisenseTableCellView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The cell that took the press also gets the release, wherever the mouse is by then, so
    // dragging off the row before letting go picks nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        if (auto* told = delegate()) {
            told->intellisenseCellClicked(*this);
        }
    }
}

void IntellisenseTableCellView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A row that appears under a resting mouse gets no enter event.
    if (rect().contains(mapFromGlobal(QCursor::pos())) && !emphasized_) {
        setEmphasized(true);
        if (auto* told = delegate()) {
            told->intellisenseCellMouseEntered(*this);
        }
    }
}

} // namespace quantelo
