/*
 * Draws a rounded frame behind a transparent QLineEdit and keeps one current state that picks the
 * frame's colour and width. Gaining focus and typing go through activate, while focus loss and
 * enabling or disabling set the state directly. setState is the single place that changes it: it
 * keeps the state before and asks for a repaint, and paintEvent then reads the new look through
 * frameColor, frameWidth and frameRect. Text placement is separate and is worked out in
 * resizeEvent.
 */
#include "controls/inputs/FocusTextField.h"

#include "theme/Colors.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

FocusTextField::FocusTextField(QWidget* parent) : QLineEdit(parent) {
    const Colors& colors = Colors::shared();
    borderColor = colors.mediumBackgroundColor();
    focusColor = colors.lightBackgroundColor();
    errorColor = QColor(Qt::red);
    disabledColor = colors.loginFieldDisabledColor();
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The frame's fill is the field's background; the edit draws only the text.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    // textEdited fires for the user's edits but not for setText, so filling the field from code
    // neither shows the focused look nor tells the delegate. Typing after a failed check replaces
    // the error look with the focused one.
    connect(this, &QLineEdit::textEdited, this, [this] {
        activate();
        if (FocusTextFieldDelegate* delegate = focusDelegate_.get()) {
            delegate->focusTextFieldTextDidChange();
        }
    });
}

void FocusTextField::setState(FocusTextFieldState state) {
    previousState_ = state_;
    state_ = state;
    update();
}

void FocusTextField::setFieldEnabled(bool enabled) {
    // The state goes first: setEnabled sends EnabledChange, and changeEvent then finds the wanted
    // state in place, so previousState_ is not overwritten by a second setState.
    setState(enabled ? FocusTextFieldState::normal : FocusTextFieldState::disabled);
    setEnabled(enabled);
}

void FocusTextField::activate() {
    setState(FocusTextFieldState::focused);
    if (FocusTextFieldDelegate* delegate = focusDelegate_.get()) {
        delegate->focusTextFieldDidActivate();
    }
}

void FocusTextField::focusInEvent(QFocusEvent* event) {
    activate();
    QLineEdit::focusInEvent(event);
}

// Tab, Backtab and a click or any other move away end the editing; a window
// losing its activation keeps the look.
void FocusTextField::focusOutEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::OtherFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::NoFocusReason:
        // Disabling a focused field also takes its focus away; the check keeps the disabled look
        // from turning back to normal.
        if (isEnabled()) {
            setState(FocusTextFieldState::normal);
        }
        if (FocusTextFieldDelegate* delegate = focusDelegate_.get()) {
            delegate->focusTextFieldDidEndEditing();
        }
        break;
    case Qt::ActiveWindowFocusReason: break;
    }
    QLineEdit::focusOutEvent(event);
}

void FocusTextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // Catches enabling that bypasses setFieldEnabled, such as a parent being disabled.
    if (event->type() == QEvent::EnabledChange) {
        const auto wanted = isEnabled() ? FocusTextFieldState::normal : FocusTextFieldState::disabled;
        if (state_ != wanted) {
            setState(wanted);
        }
    }
}

QColor FocusTextField::frameColor() const {
    switch (state_) {
    case FocusTextFieldState::normal: return borderColor;
    case FocusTextFieldState::focused: return focusColor;
    case FocusTextFieldState::error: return errorColor;
    case FocusTextFieldState::disabled: return disabledColor;
    }
    return borderColor;
}

double FocusTextField::frameWidth() const {
    switch (state_) {
    case FocusTextFieldState::normal: return borderWidth;
    case FocusTextFieldState::focused: return focusBorderWidth;
    case FocusTextFieldState::error: return errorBorderWidth;
    case FocusTextFieldState::disabled: return disabledBorderWidth;
    }
    return borderWidth;
}

QRectF FocusTextField::frameRect() const {
    const double w = frameWidth();
    // A stroke is centred on its path, so half its width is kept inside: 100 by 30 with width 1
    // gives a 99 by 29 rectangle at (0.5, 0.5).
    return QRectF(w / 2, w / 2, width() - w, height() - w);
}

QRectF FocusTextField::centredRect(const QRectF& r, const QFont& font, double paddingLeftRight) {
    const double h = QFontMetricsF(font).height();
    const double d = (r.height() - h) / 2;
    if (d <= 0) {
        return r;
    }
    // Rounded outwards so that no glyph row is cut: 100 by 30 with font height 15.5 and padding 3
    // gives d = 7.25, and top 7.25 and bottom 22.75 become 7 and 23.
    const QRectF inset = r.adjusted(paddingLeftRight, d, -paddingLeftRight, -d);
    return QRectF(QPointF(std::floor(inset.left()), std::floor(inset.top())),
                  QPointF(std::ceil(inset.right()), std::ceil(inset.bottom())));
}

void FocusTextField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const QRectF text = centredRect(QRectF(rect()), font(), paddingLeftRight);
    // The same example gives margins 3, 7, 3, 7. A field too low for its font gets 0 on each side.
    setTextMargins(int(text.left()), int(text.top()), int(width() - text.right()),
                   int(height() - text.bottom()));
}

void FocusTextField::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before QLineEdit opens its own on the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(frameRect(), cornerRadius, cornerRadius);
        painter.fillPath(path,
                         backgroundColor.isValid() ? backgroundColor : Colors::shared().windowsBackground());
        painter.strokePath(path, QPen(frameColor(), frameWidth()));
    }
    QLineEdit::paintEvent(event);
}

} // namespace quantelo
