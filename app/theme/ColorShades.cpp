/*
 * Lightens or darkens by adding one step to red, green and blue.
 */
#include "theme/ColorShades.h"

#include <algorithm>

namespace quantelo {

QColor lighter(const QColor& color, double percent) {
    const QColor rgb = color.toRgb();
    const double d = percent / 100.0;
    // With percent 20 the step is 0.2: 0.5 becomes 0.7, while 0.9 is held at 1.
    const auto shade = [d](float component) {
        return static_cast<float>(std::clamp(component + d, 0.0, 1.0));
    };
    return QColor::fromRgbF(shade(rgb.redF()), shade(rgb.greenF()), shade(rgb.blueF()), rgb.alphaF());
}

QColor darker(const QColor& color, double percent) { return lighter(color, -percent); }

} // namespace quantelo
