#pragma once

#include "controls/formatters/ValueData.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <vector>

namespace quantelo {

// One text made of coloured pieces: the pieces joined, and one colour range
// per piece that was found in the joined text.
struct AttributedPieces {
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor color;

        bool operator==(const Range&) const = default;
    };

    QString text;
    std::vector<Range> ranges;

    // The ranges as text-layout formats (foreground colour only), in order.
    QList<QTextLayout::FormatRange> formats() const;
};

// Builds one coloured text out of coloured pieces. Stateless.
class AttrsMaker {
public:
    // The pieces' texts joined with no separator; then each piece, in order,
    // colours the first occurrence of its text in the joined text (a piece
    // equal to an earlier one colours the earlier's place again) in its
    // colour, white without one. An empty piece adds no range. No font.
    static AttributedPieces makeAttributedText(const std::vector<ValueData>& pieces);
};

} // namespace quantelo
