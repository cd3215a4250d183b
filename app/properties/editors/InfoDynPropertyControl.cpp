/*
 * Lays out two labels on one line and refits them whenever the values change. The constructor
 * builds them with a provisional 70/30 split; setValues then shrinks the caption to its text and
 * gives the value the remaining width. The strings and colours are kept as fields, so buildLabels
 * can recreate the labels from them.
 */
#include "properties/editors/InfoDynPropertyControl.h"

#include "theme/Colors.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

#include <cmath>

namespace quantelo {

namespace {

// Picks the given colour, else the theme's, else black when the theme's is not valid.
void paintInfoLabel(QLabel& label, const std::optional<QColor>& color) {
    QPalette palette = label.palette();
    const QColor themed = Colors::shared().textFieldTextColor();
    palette.setColor(QPalette::WindowText, color ? *color : (themed.isValid() ? themed : QColor(Qt::black)));
    label.setPalette(palette);
}

} // namespace

InfoDynPropertyControl::InfoDynPropertyControl(const QRect& frame)
    : rect(0, 0, frame.width(), frame.height()) {
    setGeometry(frame);
    setMinimumSize(frame.size());
    buildLabels();
}

QLabel* InfoDynPropertyControl::makeLabel(const QString& text, Qt::Alignment alignment) {
    const bool left = alignment & Qt::AlignLeft;
    // At a width of 200 the left label gets x 0 and width 140, the right one x 140 and width 60.
    const int x = left ? rect.x() : static_cast<int>(std::lround(0.7 * rect.width()));
    const int width = static_cast<int>(std::lround((left ? 0.7 : 0.3) * rect.width()));
    auto* label = new QLabel(text, this);
    label->setGeometry(x, rect.y() + 2, width, rect.height());
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(false);
    QFont font("Trebuchet MS");
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

void InfoDynPropertyControl::buildLabels() {
    QLabel* first = makeLabel(string1, Qt::AlignLeft);
    first->resize(first->sizeHint().width(), first->height());
    QLabel* second = makeLabel(string2, Qt::AlignRight);
    // Old labels are deleted only after their object names have been copied, so lookups by name
    // still work after a rebuild.
    if (label1) {
        first->setObjectName(label1->objectName());
        delete label1.data();
    }
    if (label2) {
        second->setObjectName(label2->objectName());
        delete label2.data();
    }
    label1 = first;
    label2 = second;
    paintInfoLabel(*label1, color1);
    paintInfoLabel(*label2, color2);
}

void InfoDynPropertyControl::setValues(const QString& text1, const QString& text2,
                                       std::optional<QColor> colour1, std::optional<QColor> colour2) {
    color1 = colour1;
    color2 = colour2;
    string1 = text1;
    if (label1) {
        label1->setText(string1);
        // Measured after setText, because the size hint depends on the new text.
        const int fitted = label1->sizeHint().width();
        label1->setGeometry(label1->x(), rect.y() + 2, fitted, rect.height());
        paintInfoLabel(*label1, color1);
    }
    string2 = text2;
    if (label2) {
        // A provisional cut; when both labels exist it is redone below at the final width. The
        // tooltip keeps the full text.
        label2->setText(fontMetrics().elidedText(string2, Qt::ElideRight, label2->width()));
        label2->setToolTip(string2);
    }
    if (label1 && label2) {
        // QRect::right() is left + width - 1, hence the + 1: a caption 80 wide at x 0 ends at 79,
        // so in a 200 wide control the value starts at 80 and gets 120.
        label2->setGeometry(label1->geometry().right() + 1, label2->y(), width() - label1->width(),
                            label2->height());
        label2->setText(label2->fontMetrics().elidedText(string2, Qt::ElideRight, label2->width()));
        paintInfoLabel(*label2, color2);
    }
}

} // namespace quantelo
