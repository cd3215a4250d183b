#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quantelo {

// A column header of the price-alert table: flat in its background colour, a
// one-point separator at the right edge of every column but the last, the
// title centred both ways. The alert panel gives it its colours; the cell
// only draws. Main thread only.
class AlortHeaderCell {
public:
    explicit AlortHeaderCell(QString title = {}) : title(std::move(title)) {}

    QString title;
    QFont font;
    QColor textColor = Qt::black;
    // None draws no background.
    std::optional<QColor> backgroundColor;

    // Draws into `frame` of a header `headerWidth` wide; the separator takes the
    // table's grid colour, gray without a table. The title is centred
    // vertically in the header's height measured from its top, and may
    // overflow a narrow column on both sides.
    void drawWithFrame(QPainter& painter, const QRectF& frame, double headerWidth,
                       const std::optional<QColor>& gridColor) const;
};

} // namespace quantelo
