#pragma once

// A header cell of the feed settings table's kind: the cell filled with its
// background (or the painter's current brush), a one-point separator at its
// right edge unless it ends at the header's edge, and the title centred (a
// wider title overflows on both sides). Nothing in the terminal uses it yet;
// a header that wants the look paints its cells with it. Main thread only.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quantelo {

class RssPropertyHeaderCell {
public:
    explicit RssPropertyHeaderCell(QString title);

    QString title;
    QFont font;
    QColor textColor;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> separatorColor;

    // Paints the cell in `frame` of a header `headerWidth` wide.
    void draw(QPainter& painter, const QRectF& frame, double headerWidth) const;
    // Where the title goes: its measured size, centred in the frame.
    QRectF titleRect(const QRectF& frame) const;
};

} // namespace quantelo
