/*
 * Turns the table's scroll position into a walk over display lines and strokes each line's borders
 * as it passes. `draw` sets up a `Walk` and feeds it rows from one of three sources: the flat
 * filtered rows, a ready-cut band of rows with their trades, or the open groups one after another.
 * `drawRows` continues the same `Walk` on each call, so index, height and row count carry over
 * from group to group, and groups must be passed in display order.
 */
#include "tables/engine/view/QuickTableGridRenderer.h"

#include "tables/engine/model/ColumnItem.h"

#include <QPainter>

#include <algorithm>

namespace quantelo {

// `index` is the display line last passed, so it starts at -1. `drawn` counts rows only; group
// headers advance `index` and `y` but not `drawn`.
struct QuickTableGridRenderer::Walk {
    int first = 0;
    int visible = 0;
    int index = -1;
    int drawn = 0;
    // The top of the next line drawn.
    double y = 0;
    bool vertical = false;
    bool horizontal = false;
    bool showTotal = false;
    std::vector<double> columnLines;
};

void QuickTableGridRenderer::draw(QPainter& painter) {
    QuickTable* table = quickTable.data();
    // Written as a negation so that a NaN height is refused along with zero and negative ones; the
    // height is a divisor below.
    if (table == nullptr || !(rowHeight > 0)) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(table->gridColor.currentColor());
    const auto& columns = table->visibleColumns();
    if (columns.empty()) {
        painter.restore();
        return;
    }
    const double start = table->startPoint();
    Walk walk;
    walk.first = static_cast<int>(start);
    walk.visible = static_cast<int>(rectangle.height() / rowHeight) + 1;
    // The scrolled-off fraction of the first line lifts the start above the rectangle. With
    // `start` 3.5 and 22 high rows, `first` is 3 and `y` begins 11 above the top; the clip cuts
    // the rest.
    walk.y = rectangle.top() - (start - walk.first) * rowHeight;
    walk.vertical = gridType == GridType::verticalHorizontal || gridType == GridType::vertical;
    walk.horizontal = gridType == GridType::verticalHorizontal || gridType == GridType::horizontal;
    walk.showTotal = table->showTotal();
    // The first column's left edge gets no line.
    double x = 0;
    for (std::size_t at = 0; at < columns.size(); ++at) {
        if (at > 0) {
            walk.columnLines.push_back(x);
        }
        x += columns[at].width;
    }
    // The rows are walked in place: a frame copies none of them.
    const auto adapter = table->adapter();
    const bool trades = table->displayTrades && adapter && adapter->showsTradeSubRows();
    if (!table->isGrouped()) {
        if (trades) {
            // The band's rows alone, a row's trades after it; those above are counted.
            walk.index = std::max(walk.first, 0) - 1;
            drawRows(painter, walk, table->displayRows(walk.first, walk.visible + 2));
        } else if (adapter) {
            drawRows(painter, walk, adapter->filteredArrayRowItems);
        }
    } else {
        for (const auto& group : table->tableGroups()) {
            walk.index += 1;
            if (walk.index >= walk.first) {
                const double bottom = walk.y + rowHeight;
                painter.drawLine(QPointF(rectangle.left(), bottom), QPointF(rectangle.right(), bottom));
                walk.y = bottom;
            }
            if (!group.isOpen) {
                continue;
            }
            if (trades) {
                drawRows(painter, walk, QuickTable::withSubRows(group.objects));
            } else {
                drawRows(painter, walk, group.objects);
            }
        }
    }
    painter.restore();
}

void QuickTableGridRenderer::drawRows(QPainter& painter, Walk& walk, std::span<const RowItemPtr> rows) const {
    // The rows above the first shown are passed over at once.
    const auto count = static_cast<int>(rows.size());
    // With `first` 5 and a header at index 0 over three rows, clamp(4, 0, 3) skips all three and
    // leaves `index` at 3, ready for the next header.
    const int skipped = std::clamp(walk.first - walk.index - 1, 0, count);
    walk.index += skipped;
    for (int at = skipped; at < count; ++at) {
        walk.index += 1;
        if (walk.drawn > walk.visible) {
            return;
        }
        const double bottom = walk.y + rowHeight;
        if (walk.vertical) {
            for (const double x : walk.columnLines) {
                painter.drawLine(QPointF(x, walk.y), QPointF(x, bottom));
            }
        }
        // A row under the totals row gets no line.
        if (walk.horizontal && !(walk.showTotal && bottom > rectangle.bottom() - rowHeight)) {
            painter.drawLine(QPointF(rectangle.left(), bottom), QPointF(rectangle.right(), bottom));
        }
        walk.y = bottom;
        walk.drawn += 1;
    }
}

} // namespace quantelo
