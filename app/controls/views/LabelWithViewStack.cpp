/*
 * Lays a caption and an optional control out in one box, side by side or stacked, and recolours
 * the caption at each theme notification. The constructor builds the label first, since
 * changeColorTheme works on it.
 */
#include "controls/views/LabelWithViewStack.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QBoxLayout>
#include <QLabel>

namespace quantelo {

LabelWithViewStack::LabelWithViewStack(const QString& label, std::optional<QColor> colour,
                                       QWidget* contentView, Qt::Orientation orientation,
                                       bool leaveLabelTopFree, QWidget* parent)
    : QWidget(parent), labelColor(colour), contentView_(contentView) {
    const bool horizontal = orientation == Qt::Horizontal;
    auto* stack = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(horizontal ? 4 : 0);
    labelView_ = new QLabel(label, this);
    labelView_->setTextInteractionFlags(Qt::NoTextInteraction);
    labelView_->setAlignment((horizontal ? Qt::AlignRight : Qt::AlignLeft) |
                             (leaveLabelTopFree ? Qt::AlignVCenter : Qt::AlignTop));
    labelView_->setFont(horizontal ? Font::propertyEditor() : Font::verticalStackLabel());
    // Vertical: the caption spans the stack's width.
    stack->addWidget(labelView_, 0, horizontal && !leaveLabelTopFree ? Qt::AlignTop : Qt::Alignment());
    if (contentView != nullptr) {
        stack->addWidget(contentView);
    }
    // Takes the spare room at the end, so caption and control stay together at the start.
    stack->addStretch();
    themeObserver_ = observeColorTheme([this](const Notification&) { changeColorTheme(); });
    changeColorTheme();
}

void LabelWithViewStack::changeColorTheme() {
    if (labelView_ == nullptr) {
        return;
    }
    QPalette text = labelView_->palette();
    // The caption's own colour wins over the theme's. A labelColor assigned later shows only once
    // this method runs again.
    text.setColor(QPalette::WindowText, labelColor.value_or(Colors::shared().tabLabelColor()));
    labelView_->setPalette(text);
}

} // namespace quantelo
