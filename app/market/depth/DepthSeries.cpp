/*
 * Builds the cell texts of the depth series as DepthText values; measuring and laying out wait
 * until a text is first used.
 */
#include "market/depth/DepthSeries.h"

namespace quantelo {

DepthText DepthSeries::attributedText(const QString& text, const QFont& font, const QColor& color,
                                      Qt::Alignment alignment) {
    return DepthText(text, font, color, alignment);
}

DepthText DepthSeries::mutableAttributedText(const QString& text, const QFont& font, const QColor& color) {
    return DepthText(text, font, color, Qt::AlignLeft);
}

} // namespace quantelo
