/*
 * Paints a caption and a rule in the space after it, taking up a changed label at the next paint.
 */
#include "properties/editors/LabelControl.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quantelo {

LabelControl::LabelControl(const QRect& frame, QWidget* parent)
    : QWidget(parent), colorLine(Colors::shared().lineColor()) {
    setGeometry(frame);
}

void LabelControl::updateAttributedLabel() {
    shown_ = label;
    textColor_ = Colors::shared().textFieldTextColor();
    update();
}

void LabelControl::paintEvent(QPaintEvent*) {
    if (label.isEmpty() || shown_ != label) {
        updateAttributedLabel();
    }
    QPainter painter(this);
    const QFont font = Font::face(Font::regularFaceName(), 13);
    painter.setFont(font);
    painter.setPen(textColor_);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown_);
    // Measured once: a later label keeps this width until the owner resets length. A caption 80
    // wide with offset 10 starts the rule at 90.
    if (!length) {
        length = QFontMetricsF(font).horizontalAdvance(shown_);
    }
    const double left = ruleStart();
    // A height of 25 gives 12.5, rounded to 13.
    const double middle = std::round(height() / 2.0);
    painter.setPen(QPen(colorLine, 1));
    painter.drawLine(QPointF(left, middle), QPointF(width(), middle));
}

} // namespace quantelo
