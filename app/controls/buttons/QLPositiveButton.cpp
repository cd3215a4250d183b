/*
 * Turns the base button into a buy button by overwriting three palette colours once the base has
 * set its own.
 */
#include "controls/buttons/QLPositiveButton.h"

#include "theme/Colors.h"

namespace quantelo {

QLPositiveButton::QLPositiveButton(QWidget* parent) : QLPositiveButton(QString(), parent) {}

QLPositiveButton::QLPositiveButton(const QString& title, QWidget* parent) : QLButton(title, parent) {
    // The base constructor cannot reach this override, so the colours are applied here.
    QLPositiveButton::applyStyle();
}

void QLPositiveButton::applyStyle() {
    QLButton::applyStyle();
    const Colors& colors = Colors::shared();
    backgroundColor = colors.buyButtonColor();
    backgroundFocusedColor = colors.buyButtonFocusedColor();
    highlightedBackgroundColor = colors.buyButtonColorHighlighted();
}

} // namespace quantelo
