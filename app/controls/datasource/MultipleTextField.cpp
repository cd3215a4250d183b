#include "controls/datasource/MultipleTextField.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quantelo {

MultipleTextField::MultipleTextField(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    titleColor = palette().color(QPalette::WindowText);
    valueColor = titleColor;
    // The face of the moment, kept as it is: a later font of the label does
    // not change the parts.
    QFont face = font();
    face.setResolveMask(QFont::AllPropertiesResolved);
    titleFont = face;
    valueFont = face;
    updateText();
}

void MultipleTextField::updateText() {
    if (title.isEmpty()) {
        shownTitle_.clear();
        shownValue_.clear();
        setText(QString());
        return;
    }
    shownTitle_ = title + QStringLiteral(": ");
    shownValue_ = value;
    shownTitleColor_ = titleColor.value_or(palette().color(QPalette::WindowText));
    shownValueColor_ = valueColor.value_or(palette().color(QPalette::WindowText));
    const QFont newTitleFont = titleFont.value_or(font());
    const QFont newValueFont = valueFont.value_or(font());
    const bool newFaces = newTitleFont != shownTitleFont_ || newValueFont != shownValueFont_;
    shownTitleFont_ = newTitleFont;
    shownValueFont_ = newValueFont;
    const QString plain = shownTitle_ + shownValue_;
    if (text() == plain) {
        // Only a colour or a face changed: repaint; a new face may need
        // another size.
        if (newFaces) {
            updateGeometry();
        }
        update();
        return;
    }
    setText(plain);
}

QSize MultipleTextField::sizeHint() const {
    if (shownTitle_.isEmpty()) {
        return QLabel::sizeHint();
    }
    // A face set nowhere in particular takes the label's, as the painter
    // would resolve it.
    const QFont titleFace = shownTitleFont_.resolve(font());
    const QFont valueFace = shownValueFont_.resolve(font());
    const QFontMetricsF titleMetrics(titleFace, this);
    const QFontMetricsF valueMetrics(valueFace, this);
    const QMargins margins = contentsMargins();
    const double width =
        titleMetrics.horizontalAdvance(shownTitle_) + valueMetrics.horizontalAdvance(shownValue_);
    const double height = std::max(titleMetrics.height(), valueMetrics.height());
    return {static_cast<int>(std::ceil(width)) + margins.left() + margins.right() + 2 * margin(),
            static_cast<int>(std::ceil(height)) + margins.top() + margins.bottom() + 2 * margin()};
}

QSize MultipleTextField::minimumSizeHint() const { return sizeHint(); }

void MultipleTextField::paintEvent(QPaintEvent*) {
    if (shownTitle_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    const QRectF area = QRectF(contentsRect()).adjusted(margin(), margin(), -margin(), -margin());
    // A face set nowhere in particular takes the label's, as the painter
    // would resolve it.
    const QFont titleFace = shownTitleFont_.resolve(font());
    const QFont valueFace = shownValueFont_.resolve(font());
    const QFontMetricsF titleMetrics(titleFace, this);
    const QFontMetricsF valueMetrics(valueFace, this);
    // One base line for both runs, centred like the label's own text.
    const double ascent = std::max(titleMetrics.ascent(), valueMetrics.ascent());
    const double descent = std::max(titleMetrics.descent(), valueMetrics.descent());
    const double baseline = area.top() + (area.height() - ascent - descent) / 2 + ascent;
    painter.setFont(titleFace);
    painter.setPen(shownTitleColor_);
    painter.drawText(QPointF(area.left(), baseline), shownTitle_);
    painter.setFont(valueFace);
    painter.setPen(shownValueColor_);
    painter.drawText(QPointF(area.left() + titleMetrics.horizontalAdvance(shownTitle_), baseline),
                     shownValue_);
}

} // namespace quantelo
