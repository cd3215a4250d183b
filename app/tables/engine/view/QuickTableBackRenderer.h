#pragma once

#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTableBaseRenderer.h"

#include <QColor>
#include <QPointer>
#include <QRectF>

#include <span>
#include <vector>

class QPainter;

namespace quantelo {

class QuickTable;

// Paints what lies behind a table's texts: the table background, the bands of
// group header lines and the backgrounds of the visible rows and their cells
// (alternating, selected and right-click rows; decimal change colours, column
// colours, name/value row colours and the delegate's colours). The rows
// renderer draws its texts over it. Main thread only.
class QuickTableBackRenderer : public QuickTableBaseRenderer {
public:
    static constexpr double kRowHeight = 22;

    explicit QuickTableBackRenderer(QuickTable& table);

    const double rowHeight = kRowHeight;
    // Taken from the theme in force when the renderer is made, and again at
    // each theme change (applyAppearance).
    QColor groupByRowBackgroundColor;

    void applyAppearance();

    void draw(QPainter& painter) override;

private:
    struct Run {
        int first = 0;
        int visible = 0;
        int index = -1;
        int drawn = 0;
        double y = 0;
        QColor normal;
        QColor alternative;
        QColor selected;
        QColor right;
    };
    void drawRowBackgrounds(QPainter& painter, Run& run, std::span<const RowItemPtr> rows);
    std::optional<QColor> cellBackground(RowItem& row, ColumnItem& column) const;
};

} // namespace quantelo
