/*
 * Places two equal buttons side by side and forwards their clicks to a delegate, doing nothing
 * when none is set or it is gone. The buttons carry no meaning here; the owner sets their titles
 * and decides what left and right do. Colours are applied at construction and again whenever
 * applyColors is called.
 */
#include "messages/alerts/AlortButtonsView.h"

#include "controls/buttons/QLButton.h"
#include "theme/Colors.h"

#include <QHBoxLayout>

namespace quantelo {

AlortButtonsView::AlortButtonsView(QWidget* parent) : QWidget(parent) {
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    leftButton = new QLButton(this);
    rightButton = new QLButton(this);
    for (QLButton* button : {leftButton, rightButton}) {
        button->setFixedSize(95, 20);
        stack->addWidget(button);
    }
    connect(leftButton, &QAbstractButton::clicked, this, [this] { leftClick(); });
    connect(rightButton, &QAbstractButton::clicked, this, [this] { rightClick(); });
    applyColors();
}

void AlortButtonsView::applyColors() {
    const Colors& colors = Colors::shared();
    for (QLButton* button : {leftButton, rightButton}) {
        // The title is matched to the resting background only; the highlighted one plays no part
        // in the choice.
        button->buttonTextColor = titleColorOn(colors.alortBackgroundColor4());
        button->backgroundColor = colors.alortBackgroundColor4();
        button->highlightedBackgroundColor = colors.alortBackgroundColor2();
        button->update();
    }
}

QColor AlortButtonsView::titleColorOn(const QColor& background) {
    // Perceived brightness of the background, 0 to 255.
    const double brightness =
        0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    // Green weighs most and blue least. Yellow (255, 255, 0) gives about 226 and gets the dark
    // title; pure green gives about 150 and gets white, as does pure blue with about 29.
    return brightness > 160 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
}

void AlortButtonsView::leftClick() {
    if (auto* delegate = delegate_.get()) {
        delegate->leftButtonClicked();
    }
}

void AlortButtonsView::rightClick() {
    if (auto* delegate = delegate_.get()) {
        delegate->rightButtonClicked();
    }
}

} // namespace quantelo
