/*
 * Joins coloured text pieces into one string, records where the colours apply, and converts those
 * records into Qt layout formats for drawing.
 */
#include "controls/formatters/AttrsMaker.h"

#include <QTextCharFormat>

namespace quantelo {

QList<QTextLayout::FormatRange> AttributedSegments::formats() const {
    QList<QTextLayout::FormatRange> out;
    out.reserve(static_cast<qsizetype>(ranges.size()));
    for (const Range& range : ranges) {
        QTextLayout::FormatRange format;
        format.start = static_cast<int>(range.start);
        format.length = static_cast<int>(range.length);
        format.format.setForeground(range.color);
        out.push_back(format);
    }
    return out;
}

AttributedSegments AttrsMaker::makeAttributedText(const std::vector<ValueData>& segments) {
    AttributedSegments made;
    for (const ValueData& segment : segments) {
        made.text += QString::fromStdString(segment.value);
    }
    // The ranges need a second pass because each search runs over the complete joined text.
    // Positions and lengths count UTF-16 units of the QString, not bytes of the source string.
    for (const ValueData& segment : segments) {
        if (segment.value.empty()) {
            continue;
        }
        const QString text = QString::fromStdString(segment.value);
        const qsizetype at = made.text.indexOf(text, 0, Qt::CaseSensitive);
        if (at < 0) {
            continue;
        }
        made.ranges.push_back({at, text.size(), segment.color.value_or(QColor(Qt::white))});
    }
    return made;
}

} // namespace quantelo
