#pragma once

#include "controls/formatters/ValueData.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <vector>

namespace quantelo {

// One text made of coloured segments: the segments joined, and one colour range
// per segment that was found in the joined text.
struct AttributedSegments {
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

// Builds one coloured text out of coloured segments. Stateless.
class AttrsMaker {
public:
    // The segments' texts joined with no separator; then each segment, in order,
    // colours the first occurrence of its text in the joined text (a segment
    // equal to an earlier one colours the earlier's place again) in its
    // colour, white without one. An empty segment adds no range. No font.
    static AttributedSegments makeAttributedText(const std::vector<ValueData>& segments);
};

} // namespace quantelo
