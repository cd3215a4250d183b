/*
 * Picks one of two stored colours by the theme at the call.
 */
#include "theme/KXColor.h"

#include "theme/ColorTheme.h"

namespace quantelo {

KXColor::KXColor(const QColor& color) : light(color), dark(color) {}

const QColor& KXColor::currentColor() const { return currentColorTheme() == ColorTheme::dark ? dark : light; }

} // namespace quantelo
