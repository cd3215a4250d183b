/*
 * Makes a see-through button whose outline, disabled outline and highlighted fill are one palette
 * colour at opacities 0.8, 0.3 and 0.2, and widens the base size hint by the padding.
 */
#include "controls/buttons/AlternativeButton.h"

#include "theme/Colors.h"

#include <cmath>

namespace quantelo {

namespace {

QColor alternativeButtonShade(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

AlternativeButton::AlternativeButton(QWidget* parent) : AlternativeButton(QString(), parent) {}

AlternativeButton::AlternativeButton(const QString& title, QWidget* parent) : QLButton(title, parent) {
    AlternativeButton::applyStyle();
}

void AlternativeButton::applyStyle() {
    // Runs first so that the colours set below win over whatever the base style sets.
    QLButton::applyStyle();
    const Colors& colors = Colors::shared();
    backgroundColor = Qt::transparent;
    borderColor = alternativeButtonShade(colors.hotButtonColor(), 0.8);
    disabledBorder = alternativeButtonShade(colors.hotButtonColor(), 0.3);
    disabledBackground = colors.disabledAlternativeButtonBackground();
    highlightedBackgroundColor = alternativeButtonShade(colors.hotButtonColor(), 0.2);
}

QSize AlternativeButton::sizeHint() const {
    const QSize own = QLButton::sizeHint();
    // Rounding up keeps a fractional padding from being cut short: a padding of 4.3 gives 8.6 and
    // adds 9.
    return QSize(own.width() + static_cast<int>(std::ceil(2 * padding)), own.height() + 4);
}

void AlternativeButton::sizeToFit() { resize(sizeHint()); }

} // namespace quantelo
