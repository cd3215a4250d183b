#include "controls/views/ErrorPopover.h"

#include "theme/Colors.h"

#include <QHBoxLayout>

namespace quantelo {

ErrorPopover::ErrorPopover() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setAccessibleName(QStringLiteral("errorContentMessageAccessibilityID"));
    layout->addWidget(label_);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Colors::shared().windowsBackground());
    colours.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    setPalette(colours);
}

void ErrorPopover::setMessage(const QString& /*title*/, const QString& message) {
    message_ = message;
    label_->setText(message);
}

void ErrorPopover::showRelativeTo(QWidget* control) {
    adjustSize();
    if (control != nullptr) {
        const QPoint edge = control->mapToGlobal(QPoint(control->width(), control->height() / 2));
        move(edge.x(), edge.y() - height() / 2);
    }
    show();
}

InlineErrorPopover::InlineErrorPopover() { label_->setWordWrap(false); }

void InlineErrorPopover::setMessage(const QString& title, const QString& message) {
    ErrorPopover::setMessage(title, message);
    label_->adjustSize();
    adjustSize();
}

} // namespace quantelo
