/*
 * Builds the error pop-up and works out where it goes. Placement tries the right of the control
 * first, then below it, then above it, and finally pushes the result onto the screen. Sizes come
 * from the label's text, so a message set after showing does not move the pop-up; only another
 * showRelativeTo places it again.
 */
#include "controls/views/ErrorPopover.h"

#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QScreen>

#include <algorithm>

namespace quantelo {

ErrorPopover::ErrorPopover() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing deletes the object, so an owner that keeps a pointer past close() needs a QPointer.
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

namespace {

// The rectangle moved into the area, as far as it fits.
QRect keptIn(QRect shown, const QRect& area) {
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0 to 99, a width of
    // 30 allows a left of at most 70. The max keeps the clamp's limits in order when the rectangle
    // is wider than the area; its left edge then wins.
    shown.moveLeft(
        std::clamp(shown.left(), area.left(), std::max(area.left(), area.right() - shown.width() + 1)));
    shown.moveTop(
        std::clamp(shown.top(), area.top(), std::max(area.top(), area.bottom() - shown.height() + 1)));
    return shown;
}

// The gap between the control and the popover.
constexpr int kGap = 2;

} // namespace

void ErrorPopover::showRelativeTo(QWidget* control) { showRelativeTo(control, QRect()); }

void ErrorPopover::showRelativeTo(QWidget* control, const QRect& bounds) {
    adjustSize();
    // With no control there is nothing to align to, so the window is shown without being placed.
    if (control == nullptr) {
        show();
        return;
    }
    const QRect field(control->mapToGlobal(QPoint(0, 0)), control->size());
    QRect shown(QPoint(field.right() + 1, field.center().y() - height() / 2), size());
    if (bounds.isValid() && !bounds.contains(shown)) {
        // Under the control, its right edge at the control's: on one line
        // where the bounds allow it, else wrapped to their width.
        const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
        const int oneLine =
            label_->fontMetrics().size(0, label_->text()).width() + margins.left() + margins.right() + 1;
        // Bounds 300 wide leave 296: a line needing 400 wraps at 296, while one needing 180 keeps
        // its 180.
        const int width = std::min(std::max(oneLine, shown.width()), std::max(bounds.width() - 2 * kGap, 1));
        // A wrapping label makes the layout's height depend on its width; without wrapping the
        // current height still holds.
        const int height = layout() != nullptr && layout()->hasHeightForWidth()
                               ? layout()->totalHeightForWidth(width)
                               : shown.height();
        shown = QRect(field.right() + 1 - width, field.bottom() + 1 + kGap, width, height);
        if (shown.bottom() > bounds.bottom()) {
            shown.moveBottom(field.top() - 1 - kGap);
        }
        shown = keptIn(shown, bounds.adjusted(kGap, kGap, -kGap, -kGap));
    }
    if (const QScreen* screen = control->screen()) {
        // Done last, so the screen overrules the bounds where the two disagree.
        shown = keptIn(shown, screen->availableGeometry());
    }
    setGeometry(shown);
    show();
}

InlineErrorPopover::InlineErrorPopover() { label_->setWordWrap(false); }

void InlineErrorPopover::setMessage(const QString& title, const QString& message) {
    ErrorPopover::setMessage(title, message);
    // Refits at once, so a message changed while the pop-up is visible gets its new size without
    // being shown again.
    label_->adjustSize();
    adjustSize();
}

} // namespace quantelo
