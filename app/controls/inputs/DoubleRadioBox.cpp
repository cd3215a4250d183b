#include "controls/inputs/DoubleRadioBox.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace quantelo {

DoubleRadioBox::DoubleRadioBox(const QString& leftTitle, const QString& rightTitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    leftButton = new QRadioButton(leftTitle, this);
    rightButton = new QRadioButton(rightTitle, this);
    // The box keeps the two exclusive itself, so a click of the chosen button
    // is still reported.
    leftButton->setAutoExclusive(false);
    rightButton->setAutoExclusive(false);
    layout->addWidget(leftButton);
    layout->addWidget(rightButton);
    connect(leftButton, &QRadioButton::clicked, this, [this] { sideClick(true); });
    connect(rightButton, &QRadioButton::clicked, this, [this] { sideClick(false); });
    setIsLeft(false);
}

void DoubleRadioBox::setIsLeft(bool left) {
    isLeft_ = left;
    leftButton->setChecked(left);
    rightButton->setChecked(!left);
}

void DoubleRadioBox::sideClick(bool left) {
    setIsLeft(left);
    if (sideChanged) {
        sideChanged(left);
    }
}

} // namespace quantelo
