/*
 * Builds the whole line once, from the constructor: two labels sit in a horizontal layout with
 * equal stretch, so each takes half of the width left after the 4 pixel gap.
 */
#include "trading/quote/CenterInfoView.h"

#include "controls/views/Font.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {

CenterInfoView::CenterInfoView(const QRect& frame, QWidget* parent) : QWidget(parent) { setupView(frame); }

void CenterInfoView::setupView(const QRect& frame) {
    setGeometry(frame);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    leftLabel = new QLabel(this);
    rightLabel = new QLabel(this);
    leftLabel->setFont(Font::face(Font::regularFaceName(), 12));
    rightLabel->setFont(Font::face(Font::regularFaceName(), 11));
    leftLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rightLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The explicit minimum of 1 lets the layout make a label narrower than its text, and plain
    // text keeps markup characters in a value as typed.
    for (QLabel* label : {leftLabel, rightLabel}) {
        label->setMinimumWidth(1);
        label->setTextFormat(Qt::PlainText);
    }
    line->addWidget(leftLabel, 1);
    line->addWidget(rightLabel, 1);
}

} // namespace quantelo
