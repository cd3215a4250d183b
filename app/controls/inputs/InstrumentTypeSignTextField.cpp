/*
 * Paints a short text on a rounded plate and uses the alpha of the stored fill colour as its hover
 * feedback. The setters ask for a repaint only on a real change, and the pointer handlers change
 * or report something only while a delegate is set.
 */
#include "controls/inputs/InstrumentTypeSignTextField.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quantelo {

InstrumentTypeSignTextField::InstrumentTypeSignTextField(QWidget* parent)
    : QWidget(parent), textColor_(Colors::shared().itTextColor()) {
    setFont(Font::instrumentTypeSign());
}

void InstrumentTypeSignTextField::setText(const QString& text) {
    // Rows of one type refill their plates with the same text: no repaint then.
    if (text == text_) {
        return;
    }
    text_ = text;
    update();
}

void InstrumentTypeSignTextField::setBkgColor(const QColor& color) {
    // The comparison includes alpha, so giving the opaque colour again under the pointer counts as
    // a change.
    if (color == bkgColor_) {
        return;
    }
    bkgColor_ = color;
    update();
}

QRectF InstrumentTypeSignTextField::textRect() const {
    const double textHeight = QFontMetricsF(font()).height();
    // Plate height 20 with text height 14 starts the text at 3; plate height 10 would give -2 and
    // starts at 0. The rectangle keeps the full plate height, so only its top edge places the
    // text, through AlignTop.
    return QRectF(0, std::max(0.0, (height() - textHeight) / 2), width(), height());
}

void InstrumentTypeSignTextField::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(0, 0, width(), height()), 2, 2);
    painter.fillPath(plate, bkgColor_);
    painter.setPen(textColor_);
    painter.setFont(font());
    painter.drawText(textRect(), static_cast<int>(alignment | Qt::AlignTop), text_);
}

void InstrumentTypeSignTextField::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (delegate_.get() != nullptr) {
        bkgColor_.setAlphaF(0.6f);
        update();
    }
}

void InstrumentTypeSignTextField::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (delegate_.get() != nullptr) {
        bkgColor_.setAlphaF(1.0f);
        update();
    }
}

void InstrumentTypeSignTextField::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (auto* delegate = delegate_.get()) {
        delegate->instrumentTypeSignClicked();
    }
}

} // namespace quantelo
