/*
 * Builds a check box and its label in one pass, sizing each before placing it, because the
 * positions depend on the adjusted sizes.
 */
#include "controls/views/CheckButton.h"

#include <QCheckBox>
#include <QLabel>

namespace quantelo {

CheckButton::CheckButton(bool startsChecked, const QString& text, QWidget* parent)
    : QWidget(parent), value(startsChecked), title(text) {
    resize(200, 18);
    button = new QCheckBox(this);
    labelView = new QLabel(this);
    layoutContent();
}

void CheckButton::layoutContent() {
    const int h = height();
    button->setText(QString());
    button->adjustSize();
    button->move(button->x(), (h - button->height()) / 2);
    button->setChecked(value);
    labelView->setAutoFillBackground(false);
    labelView->setTextInteractionFlags(Qt::NoTextInteraction);
    labelView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    labelView->setText(title);
    labelView->adjustSize();
    // QRect::right() is the last pixel inside the box, so 1 is added: a box at x 0 and 16 wide has
    // right 15, and the label starts at 16.
    labelView->move(button->geometry().right() + 1, (h - labelView->height()) / 2);
}

} // namespace quantelo
