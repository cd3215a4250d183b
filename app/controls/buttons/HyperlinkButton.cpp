/*
 * Draws a text link and handles the mouse itself. setTitle() builds a plain and an underlined
 * title, updateTextRect() places the text, and mouse moves compare the pointer with that place to
 * set isHovered. That flag picks the title to paint and decides whether a release becomes a click,
 * which reaches the delegate and then onClick through the clicked signal.
 */
#include "controls/buttons/HyperlinkButton.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace quantelo {

HyperlinkButton::HyperlinkButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt sends moves without a held button only with tracking on; otherwise hovering would go
    // unnoticed.
    setMouseTracking(true);
    connect(this, &QAbstractButton::clicked, this, [this] { notifyClicked(); });
}

void HyperlinkButton::setTitle(const QString& title) {
    titleString = title;
    setText(title);
    updateTitle();
}

void HyperlinkButton::setIdentifier(const QString& identifier) {
    identifier_ = identifier;
    setObjectName(identifier);
    setAccessibleName(identifier);
}

void HyperlinkButton::updateTitle() {
    const QColor color = Colors::shared().hyperlinkTextColor();
    attributedTitleString = AttributedTitle{titleString, Font::hyperlink(), color, false};
    attributedHoveredString = AttributedTitle{titleString, Font::hyperlink(), color, true};
    // Forgets the last frame, since updateTextRect() would otherwise return early and keep the
    // place of the old title.
    lastRect = QRect();
    updateTextRect();
    updateGeometry();
    update();
}

void HyperlinkButton::updateTextRect() {
    if (geometry() == lastRect) {
        return;
    }
    if (attributedTitleString) {
        const QSize size = QFontMetrics(attributedTitleString->font).size(Qt::TextSingleLine, titleString);
        // A text of 40 by 14 in a widget of 100 by 20 is placed at (30, 3).
        textRect =
            QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    }
    lastRect = geometry();
}

QSize HyperlinkButton::sizeHint() const {
    return QFontMetrics(Font::hyperlink()).size(Qt::TextSingleLine, titleString) + QSize(4, 4);
}

void HyperlinkButton::paintEvent(QPaintEvent*) {
    // Nothing here reacts to a resize, so the place is brought up to date just before it is used,
    // here and on mouse moves.
    updateTextRect();
    const std::optional<AttributedTitle>& title = isHovered ? attributedHoveredString : attributedTitleString;
    if (!title) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = title->font;
    font.setUnderline(title->underlined);
    painter.setFont(font);
    painter.setPen(title->color);
    painter.drawText(
        textRect, Qt::AlignCenter | Qt::TextSingleLine,
        QFontMetrics(font).elidedText(title->text, Qt::ElideRight, std::max(textRect.width(), width())));
}

void HyperlinkButton::mouseEntered() {
    isHovered = true;
    setCursor(Qt::PointingHandCursor);
    update();
}

void HyperlinkButton::mouseExited() {
    isHovered = false;
    setCursor(Qt::ArrowCursor);
    update();
}

void HyperlinkButton::mouseMoveEvent(QMouseEvent* event) {
    updateTextRect();
    // Only the text is sensitive, and only once a title was built.
    const bool over = attributedTitleString && textRect.contains(event->position().toPoint());
    // Acts only when the pointer crosses the text's edge, so moves within the text neither reset
    // the cursor nor repaint.
    if (over && !isHovered) {
        mouseEntered();
    } else if (!over && isHovered) {
        mouseExited();
    }
}

void HyperlinkButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (isHovered) {
        mouseExited();
    }
}

// The press is taken without the base class, so the button never goes down by mouse; the release
// handler makes the click.
void HyperlinkButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void HyperlinkButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && isHovered) {
        // click() does nothing on a disabled button and otherwise emits clicked, which runs
        // notifyClicked().
        click();
    }
}

void HyperlinkButton::notifyClicked() {
    if (auto* owner = delegate_.get()) {
        owner->hyperlinkButtonClicked(*this);
    }
    if (onClick) {
        onClick(*this);
    }
}

} // namespace quantelo
