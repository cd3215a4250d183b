/*
 * Gives a line edit one of several outlines by style and reports focus changes and Tab to others.
 * The style is applied once at construction; after that paintEvent draws the outline under the
 * text, using the error and focus flags where the style shows them. Tab is taken away from Qt in
 * two places, focusNextPrevChild and keyPressEvent, and acts on release in handleTabKey, which
 * posts a notification instead of moving the focus itself.
 */
#include "controls/inputs/KXTextEdit.h"

#include "controls/inputs/CentredTextFieldCell.h"
#include "controls/inputs/FocusNotification.h"
#include "platform/NotificationCenter.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {

KXTextEdit::KXTextEdit(KXColoringStyle style, QWidget* parent)
    : QLineEdit(parent), defaultStrokeColor(Colors::shared().ecStrokeDefaultColor()),
      strokeSelectColor(Colors::shared().ecStrokeSelectColor()),
      strokeErrorColor(Colors::shared().ecStrokeErrorColor()), style_(style) {
    KXTextEdit::applyStyle();
    // The text and the outline take the new theme's colours.
    ThemeFollower::follow(*this, [this] {
        const Colors& colors = Colors::shared();
        defaultStrokeColor = colors.ecStrokeDefaultColor();
        strokeSelectColor = colors.ecStrokeSelectColor();
        strokeErrorColor = colors.ecStrokeErrorColor();
        // Starts from the current palette and changes only the text colour, so the transparent
        // base set by applyStyle survives a theme change.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, colors.textFieldTextColor());
        setPalette(palette);
        update();
    });
}

void KXTextEdit::applyStyle() {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The classic style keeps the native frame and fill. The others need a transparent base, or
    // QLineEdit would paint over the outline drawn beneath it.
    if (style_ != KXColoringStyle::classic) {
        setFrame(false);
        setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        setPalette(palette);
    }
    if (style_ == KXColoringStyle::connectionTextField) {
        setFixedHeight(22);
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    setPalette(palette);
    updateTextMargins();
}

void KXTextEdit::setError(bool error) {
    isError_ = error;
    update();
}

QColor KXTextEdit::strokeColor() const {
    // An error outranks focus, so a failed field keeps the error colour while it is being edited,
    // until setError(false).
    if (isError_) {
        return strokeErrorColor;
    }
    return isInFocus_ ? strokeSelectColor : defaultStrokeColor;
}

void KXTextEdit::paintEvent(QPaintEvent* event) {
    if (style_ != KXColoringStyle::classic) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = rect();
        QPainterPath path;
        if (style_ == KXColoringStyle::kxColoring) {
            // The margins are uneven: a 100 by 24 field gets an outline from (3, 2) to (98, 23).
            path.addRoundedRect(
                QRectF(bounds.x() + 3, bounds.y() + 2, bounds.width() - 5, bounds.height() - 3), 3, 3);
            painter.fillPath(path, Colors::shared().ecBackgroundColor());
            painter.strokePath(path, QPen(strokeColor(), 1));
        } else {
            // The half-pixel inset keeps the 1-wide stroke inside the widget. This branch does not
            // use strokeColor, so its border looks the same in error and in focus.
            path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            const bool dark = currentColorTheme() == ColorTheme::dark;
            QColor border = Colors::shared().borderColor();
            if (!dark) {
                border.setAlphaF(0.6f);
            }
            painter.fillPath(path, dark ? Colors::shared().buttonBackground() : QColor(Qt::white));
            painter.strokePath(path, QPen(border, 1));
        }
    }
    QLineEdit::paintEvent(event);
}

void KXTextEdit::handleTabKey(QKeyEvent& event) {
    if (event.key() != Qt::Key_Tab) {
        return;
    }
    // The receiver gets the next view when there is one, and otherwise this edit with the "self"
    // entry, from which it can tell the two cases apart.
    if (nextView_) {
        focusNotifications_.post(Notification(FocusNotification::focusNextView(), nextView_.data()));
    } else {
        focusNotifications_.post(Notification(FocusNotification::focusNextView(), static_cast<QWidget*>(this),
                                              UserInfo{{std::string(), std::string("self")}}));
    }
}

void KXTextEdit::keyPressEvent(QKeyEvent* event) {
    // Tab acts on release; its press goes nowhere, so no parent moves the focus.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KXTextEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    handleTabKey(*event);
}

void KXTextEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (fullSelectable) {
        // Runs after the base handler, which places the cursor and would drop a selection made
        // earlier.
        selectAll();
    }
}

void KXTextEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Set before the delegate is called, so strokeColor already answers for the new focus state
    // during the call.
    isInFocus_ = true;
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidGainFocus(*this);
    }
    update();
}

void KXTextEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    isInFocus_ = false;
    if (auto* delegate = focusDelegate_.get()) {
        delegate->textEditDidLoseFocus(*this);
    }
    update();
}

void KXTextEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    updateTextMargins();
}

bool KXTextEdit::focusNextPrevChild(bool /*next*/) { return false; }

void KXTextEdit::updateTextMargins() {
    if (style_ == KXColoringStyle::classic) {
        return;
    }
    const QRectF bounds = rect();
    const QRectF text = CentredTextFieldCellWithPadding().centredRect(bounds, font());
    // Only the sides get margins, as QLineEdit centres its text vertically by default. A text
    // rectangle inset by 3.5 on both sides gives 3 on the left, cut down, and 4 on the right,
    // rounded up.
    setTextMargins(static_cast<int>(text.left() - bounds.left()), 0,
                   static_cast<int>(std::ceil(bounds.right() - text.right())), 0);
}

} // namespace quantelo
