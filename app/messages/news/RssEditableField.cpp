#include "messages/news/RssEditableField.h"

#include "theme/Colors.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>

namespace quantelo {

RssEditableField::RssEditableField(QWidget* parent)
    : QLineEdit(parent), focusRingColor(Colors::shared().color(ColorEntry::ecStrokeSelectColor)) {
    setFrame(false);
    applicationState_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                                [this](Qt::ApplicationState) { endEditingIfLeft(); });
}

RssEditableField::~RssEditableField() { disconnect(applicationState_); }

void RssEditableField::endEditingIfLeft() {
    const bool editing = hasFocus() && QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (editing) {
        return;
    }
    if (RssEditableFieldDelegate* delegate = delegate_.get()) {
        delegate->editingEnded();
    }
}

void RssEditableField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(focusRingColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void RssEditableField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A pop-up of the field's own (its context menu) keeps the editing.
    if (event->reason() == Qt::PopupFocusReason) {
        return;
    }
    endEditingIfLeft();
}

} // namespace quantelo
