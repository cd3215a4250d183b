/*
 * Paints from the bottom up: the table background, then line by line a group band or a row colour,
 * then cell colours over the row's. draw fills one Run with the scroll position and the colours of
 * the frame and hands it to drawRowBackgrounds, once for a flat table and once per open group. The
 * Run carries the line index, the y position and the count of painted rows from call to call, so
 * groups must be walked in table order. cellBackground settles which colour a cell has of its own.
 */
#include "tables/engine/view/QuickTableBackRenderer.h"

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "theme/Colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// A fully transparent colour counts as none, so the next source gets its turn instead of an
// invisible fill.
bool backRendererHasColour(const std::optional<QColor>& color) { return color && color->alpha() != 0; }

} // namespace

QuickTableBackRenderer::QuickTableBackRenderer(QuickTable& table)
    : QuickTableBaseRenderer(table),
      groupByRowBackgroundColor(Colors::shared().color(ColorEntry::groupByRowBackgroundColor)) {}

void QuickTableBackRenderer::applyAppearance() {
    groupByRowBackgroundColor = Colors::shared().color(ColorEntry::groupByRowBackgroundColor);
}

void QuickTableBackRenderer::draw(QPainter& painter) {
    QuickTable* table = quickTable.data();
    if (table == nullptr) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    // Scrolling puts rows at fractional heights; with antialiasing their edges would blend and
    // show as seams between the bands.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, table->backgroundColor.currentColor());
    const auto adapter = table->adapter();
    if (table->visibleColumns().empty() || !adapter) {
        painter.restore();
        return;
    }
    const double start = table->startPoint();
    Run run;
    // A height of 220 gives 220 / 22 + 1 = 11. Painting stops once drawn exceeds this, so up to 12
    // rows are filled, enough for one cut off at the top and one at the bottom.
    run.visible = static_cast<int>(rectangle.height() / rowHeight) + 1;
    // The cast truncates towards zero: a start of -0.5 gives first 0 and a y half a row below the
    // top.
    run.first = static_cast<int>(start);
    // A start point of 3.25 moves the rows a quarter row up.
    run.y = rectangle.top() - (start - run.first) * rowHeight;
    run.normal = table->rowBackgroundColor.currentColor();
    run.alternative = table->rowAlternativeBackgroundColor.currentColor();
    run.selected = table->selectedRowBackgroundColor.currentColor();
    run.right = table->rightClickSelectedRowBackgroundColor.currentColor();
    // The rows are walked in place: a frame copies none of them.
    const bool trades = table->displayTrades && adapter->showsTradeSubRows();
    if (!table->isGrouped()) {
        if (trades) {
            // The band's rows alone, a row's trades after it; those above are counted.
            run.index = std::max(run.first, 0) - 1;
            // The index starts one before the first painted line, so nothing of this shorter list
            // is skipped and a row keeps its shade while scrolling: with first at 7 the index
            // starts at 6 and the first row gets 7.
            drawRowBackgrounds(painter, run, table->displayRows(run.first, run.visible + 2));
        } else {
            drawRowBackgrounds(painter, run, adapter->filteredArrayRowItems);
        }
    } else {
        for (const auto& group : table->tableGroups()) {
            // Headers share one numbering with the rows. A header above the first line is counted
            // but must not move y.
            run.index += 1;
            if (run.index >= run.first) {
                // The group's own colour, else the theme's.
                painter.fillRect(QRectF(rectangle.left(), run.y, rectangle.width(), rowHeight),
                                 group.groupByRowBackgroundColor.isValid() ? group.groupByRowBackgroundColor
                                                                           : groupByRowBackgroundColor);
                run.y += rowHeight;
            }
            if (!group.isOpen) {
                continue;
            }
            if (trades) {
                drawRowBackgrounds(painter, run, QuickTable::withSubRows(group.objects));
            } else {
                drawRowBackgrounds(painter, run, group.objects);
            }
        }
    }
    painter.restore();
}

// A decimal cell is settled first, by its change colour and then the column's. A null cell fails
// the cast and falls through to the rules below.
std::optional<QColor> QuickTableBackRenderer::cellBackground(RowItem& row, ColumnItem& column) const {
    const auto cell = row.cellItem(column);
    const auto* decimalColumn = dynamic_cast<const DecimalColumnItem*>(&column);
    const auto* decimalCell = dynamic_cast<const DecimalCellItem*>(cell.get());
    const std::optional<QColor> own = column.backgroundColor.currentColor();
    if (decimalColumn != nullptr && decimalCell != nullptr) {
        const auto change = decimalColumn->backgroundColorForCell(*decimalCell);
        if (backRendererHasColour(change)) {
            return change;
        }
        return backRendererHasColour(own) ? own : std::nullopt;
    }
    if (row.dualRow()) {
        if (column.identifier == "panel.dualRow.name") {
            return row.nameBackgroundColor();
        }
        if (column.identifier == "panel.dualRow.value") {
            return row.valueBackgroundColor();
        }
        // The other columns of a dual row stay plain, even when the column has a colour.
        return std::nullopt;
    }
    return backRendererHasColour(own) ? own : std::nullopt;
}

// Needs a living table, which draw has checked, and leaves the Run ready for the next group.
void QuickTableBackRenderer::drawRowBackgrounds(QPainter& painter, Run& run,
                                                std::span<const RowItemPtr> rows) {
    QuickTable& table = *quickTable;
    const auto delegate = table.delegate();
    // Rows above the first line cost only an index step.
    const auto count = static_cast<int>(rows.size());
    // With first at 3 and a header at index 0, two rows are skipped: the index becomes 2 and the
    // first painted row gets 3.
    const int skipped = std::clamp(run.first - (run.index + 1), 0, count);
    run.index += skipped;
    for (auto at = rows.begin() + skipped; at != rows.end(); ++at) {
        RowItem& row = **at;
        run.index += 1;
        // By now y lies below the rectangle, so headers that draw still fills after this return
        // are clipped away.
        if (run.drawn > run.visible) {
            return;
        }
        QColor rowColor = run.normal;
        if (row.isSelectedRight) {
            rowColor = run.right;
        } else if (row.isSelected) {
            rowColor = run.selected;
        } else if (run.index % 2 == 0 && table.allowAlternativeRows) {
            rowColor = run.alternative;
        }
        painter.fillRect(QRectF(rectangle.left(), run.y, rectangle.width(), rowHeight), rowColor);
        // Selected rows keep one even colour; cell colours would break up the highlight.
        if (!row.isSelected && !row.isSelectedRight) {
            for (const auto& visible : table.visibleColumns()) {
                std::optional<QColor> color;
                if (delegate) {
                    color = delegate->quickTableCellColors(table, *visible.column, row).second;
                }
                // The cell's own colour wins over the delegate's.
                if (const auto own = cellBackground(row, *visible.column); backRendererHasColour(own)) {
                    color = own;
                }
                if (backRendererHasColour(color)) {
                    painter.fillRect(QRectF(visible.x, run.y, visible.width, rowHeight), *color);
                }
            }
        }
        run.y += rowHeight;
        run.drawn += 1;
    }
}

} // namespace quantelo
