#pragma once

#include "market/depth/DepthText.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace quantelo {

// The common base of the two depth series (the Level 2 table's and the price
// ladder's). It holds nothing; it gives both the way their cell texts are
// made.
class DepthSeries {
public:
    virtual ~DepthSeries() = default;

    // A text in the face and colour, set in its box by the alignment and cut
    // at its tail when wider.
    static DepthText attributedText(const QString& text, const QFont& font, const QColor& color,
                                    Qt::Alignment alignment);
    // The same left-aligned: the cell texts of the Level 2 table.
    static DepthText mutableAttributedText(const QString& text, const QFont& font, const QColor& color);
};

} // namespace quantelo
