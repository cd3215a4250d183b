/*
 * Wires two radio buttons so that a click chooses a side and reports it, while a call from the
 * owner only changes the state. Clicks reach selectSide through the clicked signal; setIsLeft uses
 * setChecked, which does not emit that signal, so no report follows. Both paths keep the buttons
 * and isLeft_ in step by hand.
 */
#include "controls/inputs/DoubleRadioBox.h"

#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace quantelo {

DoubleRadioBox::DoubleRadioBox(const QString& leftTitle, const QString& rightTitle, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft);
    leftButton = new QRadioButton(leftTitle, this);
    rightButton = new QRadioButton(rightTitle, this);
    for (QRadioButton* button : {leftButton, rightButton}) {
        // The box keeps the two exclusive itself, so a click of the chosen
        // button is still reported.
        button->setAutoExclusive(false);
        ThemeFollower::keepColor(*button, QPalette::WindowText, ColorEntry::textFieldTextColor);
        ThemeFollower::keepColor(*button, QPalette::ButtonText, ColorEntry::textFieldTextColor);
        layout->addWidget(button);
        connect(button, &QRadioButton::clicked, this, [this, button] { selectSide(button); });
    }
    leftButton->setChecked(true);
    rightButton->setChecked(false);
}

void DoubleRadioBox::setIsLeft(bool left) {
    isLeft_ = left;
    // When the left button already matches, neither button is touched. Otherwise both are set as a
    // pair: false in the initial state turns the left off and the right on.
    if (leftButton->isChecked() != left) {
        leftButton->setChecked(left);
        rightButton->setChecked(!left);
    }
}

void DoubleRadioBox::selectSide(QRadioButton* clicked) {
    if (clicked == leftButton) {
        isLeft_ = true;
        rightButton->setChecked(false);
    } else {
        isLeft_ = false;
        leftButton->setChecked(false);
    }
    // A click of the chosen button keeps it chosen.
    clicked->setChecked(true);
    if (auto* owner = sideDelegate_.get()) {
        owner->doubleRadioBoxChanged(isLeft_);
    }
}

} // namespace quantelo
