/*
 * Colours a button for the side it remembers. applyStyle lets the base take its colours, then goes
 * through the virtual setBuyStyle or setSellStyle, so a subclass's changes to a side's look return
 * with each restyle. Both setters end in applySideStyle, which stores the side before it writes
 * the colours.
 */
#include "controls/buttons/QLTradeButton.h"

#include "theme/Colors.h"

namespace quantelo {

QLTradeButton::QLTradeButton(QWidget* parent) : QLTradeButton(QString(), parent) {}

QLTradeButton::QLTradeButton(const QString& title, QWidget* parent) : QLButton(title, parent) {
    QLTradeButton::applyStyle();
}

void QLTradeButton::applyStyle() {
    QLButton::applyStyle();
    if (side_ == Side::buy) {
        setBuyStyle();
    } else {
        setSellStyle();
    }
    borderColor = Qt::transparent;
    hasBorder = false;
}

void QLTradeButton::setBuyStyle() { applySideStyle(Side::buy); }

void QLTradeButton::setSellStyle() { applySideStyle(Side::sell); }

void QLTradeButton::applySideStyle(Side side) {
    side_ = side;
    const Colors& colors = Colors::shared();
    const bool buy = side == Side::buy;
    backgroundColor = buy ? colors.buyButtonColor() : colors.sellButtonColor();
    backgroundFocusedColor = buy ? colors.buyButtonFocusedColor() : colors.sellButtonFocusedColor();
    highlightedBackgroundColor =
        buy ? colors.buyButtonColorHighlighted() : colors.sellButtonColorHighlighted();
    disabledBackground = buy ? colors.buyButtonColorDisable() : colors.sellButtonColorDisable();
    disabledBorder = colors.disabledBorderColor();
    buttonTextColor = Qt::white;
    setTitleColor(Qt::white);
    update();
}

QLModifyButton::QLModifyButton(QWidget* parent) : QLModifyButton(QString(), parent) {}

QLModifyButton::QLModifyButton(const QString& title, QWidget* parent) : QLTradeButton(title, parent) {
    // While the base constructor ran, its virtual calls stopped at QLTradeButton's setters; this
    // second pass reaches the overrides below.
    applyStyle();
}

void QLModifyButton::setBuyStyle() {
    QLTradeButton::setBuyStyle();
    // Must follow the base call, which has just written white. The update() made there only
    // schedules a paint, so that paint already finds this colour.
    buttonTextColor = Colors::shared().textFieldTextColor();
    disabledTextColor = Colors::shared().disabledButtonText();
}

void QLModifyButton::setSellStyle() {
    QLTradeButton::setSellStyle();
    buttonTextColor = Colors::shared().textFieldTextColor();
    disabledTextColor = Colors::shared().disabledButtonText();
}

} // namespace quantelo
