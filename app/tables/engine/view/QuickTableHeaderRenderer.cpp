/*
 * Paints the header cell by cell and records where each cell, title and resize handle landed; the
 * mouse handlers then test against those recorded rectangles, so they work with the geometry of
 * the last draw. A press arms either a resize or a column move, drag events carry it out, and the
 * release disarms it or, if no drag image was showing, may sort. Positions in `rects` match
 * positions in the table's visible columns, and the handlers check indexes because the columns can
 * change between a draw and an event.
 */
#include "tables/engine/view/QuickTableHeaderRenderer.h"

#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/FilteringModel.h"
#include "theme/Colors.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace quantelo {

namespace {

// Room between an image and the cell's edge, and between an image and the title.
constexpr double kImageInset = 6;
// The title's own inset on each side.
constexpr double kTitleInset = 3;

// Keeps the image at its own size and centres it vertically: a 10 high image in a 24 high cell at
// top 0 starts at 7. Dividing by 2.0 keeps the half pixel of an odd height.
QRectF imageRectAt(double left, const QRectF& cell, const QImage& image) {
    return {left, cell.center().y() - image.height() / 2.0, static_cast<double>(image.width()),
            static_cast<double>(image.height())};
}

} // namespace

// The glyphs are built from the image members, so the images must stay declared before them in the
// class.
QuickTableHeaderRenderer::QuickTableHeaderRenderer(QuickTable& table)
    : QuickTableBaseRenderer(table), arrowUpImage(namedImage("arrowUp")),
      arrowDownImage(namedImage("arrowDown")), arrowUpGlyph_(arrowUpImage), arrowDownGlyph_(arrowDownImage) {}

void QuickTableHeaderRenderer::draw(QPainter& painter) {
    if (quickTable.isNull() || !quickTable->showHeader()) {
        return;
    }
    QuickTable& table = *quickTable;
    const QColor background = table.headerBackgroundColor.currentColor();
    const QColor titleColour = table.headerTextColor.currentColor();
    const QColor lineColour = table.gridColor.currentColor();
    // The three lists are rebuilt on each draw; without clearing, old cells would still answer to
    // the mouse.
    rects.clear();
    draggingRects.clear();
    titleRects.clear();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, background);
    painter.setPen(QPen(lineColour, 1));
    const double right = table.width();
    painter.drawLine(QPointF(rectangle.left(), rectangle.top() + 0.5), QPointF(right, rectangle.top() + 0.5));
    painter.drawLine(QPointF(rectangle.left(), rectangle.bottom() - 0.5),
                     QPointF(right, rectangle.bottom() - 0.5));

    painter.setFont(table.headerFont);
    const QFontMetricsF metrics(table.headerFont);
    const QImage filterImage = namedImage("filterTableIconLight");
    const auto& descriptor = table.sortDescriptor();
    double x = 0;
    bool first = true;
    for (const auto& visible : table.visibleColumns()) {
        const ColumnItem& column = *visible.column;
        const QRectF cell(x, rectangle.top(), visible.width, rectangle.height());
        rects.push_back(cell);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Reset for each column, because their widths enter the title's width below. An empty
        // rectangle has width 0 and takes no room.
        arrowImageRect = QRectF();
        filterImageRect = QRectF();
        if (column.identifier == descriptor.key && column.allowSorting) {
            // The arrow is a template glyph in the theme's grey text colour,
            // read as it is drawn: a switch of the theme repaints it.
            arrowImg =
                (descriptor.ascending ? arrowUpGlyph_ : arrowDownGlyph_).in(Colors::shared().grayTextColor());
            if (!arrowImg->isNull()) {
                // Measured from the right edge: in a cell ending at 100, an 8 wide arrow starts at
                // 86.
                arrowImageRect = imageRectAt(cell.right() - arrowImg->width() - kImageInset, cell, *arrowImg);
                painter.drawImage(arrowImageRect, *arrowImg);
            }
        }
        if (column.filterState == ColumnItemFilterState::active && !filterImage.isNull()) {
            filterImageRect = imageRectAt(cell.left() + kImageInset, cell, filterImage);
            painter.drawImage(filterImageRect, filterImage);
        }
        if (!first) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(lineColour, 1));
            painter.drawLine(QPointF(x, rectangle.top()), QPointF(x, rectangle.bottom()));
            // Centred on the boundary: with x at 120 and a padding of 2 the handle covers 118 to
            // 122. The first column adds none, so handle 0 lies between columns 0 and 1.
            draggingRects.emplace_back(x - draggingPadding, rectangle.top(), 2 * draggingPadding,
                                       rectangle.height());
        }
        first = false;
        const double filterWidth = filterImageRect.width();
        // In a 100 wide cell at 0, a 12 wide filter mark gives a title from 18 to 100, and 21 to
        // 97 after the insets. With only an 8 wide arrow the title runs from 3 to 83, clear of the
        // arrow at 86.
        QRectF title(cell.left() + (filterWidth > 0 ? filterWidth + kImageInset : 0), cell.top(),
                     visible.width - filterWidth - arrowImageRect.width() - kImageInset,
                     table.headerHeight());
        title.adjust(kTitleInset, 0, -kTitleInset, 0);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QString text = QString::fromStdString(column.title);
        const double textHeight = metrics.height();
        // Text taller than the header starts at its top instead of above it, and a column too
        // narrow for its images gets a title of width 0, not a negative one.
        const double dy = std::max(0.0, (title.height() - textHeight) / 2);
        const QRectF drawn(title.left(), title.top() + dy, std::max(0.0, title.width()), textHeight);
        titleRects.push_back(drawn);
        painter.setPen(titleColour);
        painter.drawText(drawn, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(text, Qt::ElideRight, drawn.width()));
        x += visible.width;
    }

    // `imgDelta` keeps the grabbed point of the image under the pointer. The opacity lasts until
    // the `restore` below.
    if (showDraggingImg && draggingImg && draggingImgRect && mouseLocation) {
        painter.setOpacity(0.7);
        painter.drawImage(QRectF(mouseLocation->x() - imgDelta, rectangle.top(), draggingImgRect->width(),
                                 draggingImgRect->height()),
                          *draggingImg);
    }
    painter.restore();
}

// Handles are tested before titles, so a press on a boundary resizes even though it also lies in a
// header cell. Returns true when a resize or a move was armed.
bool QuickTableHeaderRenderer::processMouseDown(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return false;
    }
    QuickTable& table = *quickTable;
    const auto& columns = table.visibleColumns();
    if (table.allowResizeColumns) {
        for (std::size_t at = 0; at < draggingRects.size(); ++at) {
            // A handle lies left of column at + 1; both columns must still be shown.
            if (!draggingRects[at].contains(event.location) || at + 1 >= columns.size()) {
                continue;
            }
            // The columns take the widths they are drawn with, so that the
            // layout's scaling moves no other column while these two change.
            for (const auto& visible : columns) {
                visible.column->width = visible.width;
            }
            firstDraggingColumn = columns[at].column;
            secondDraggingColumn = columns[at + 1].column;
            // The drag computes widths from these starting values rather than from the previous
            // event, so clamping at a minimum leaves no accumulated error.
            firstWidthInStartDragging = firstDraggingColumn->width;
            secondWidthInStartDragging = secondDraggingColumn->width;
            startDraggingLocation = event.location;
            return true;
        }
    }
    if (!table.allowResortColumns) {
        return false;
    }
    const auto found = std::find_if(rects.begin(), rects.end(),
                                    [&event](const QRectF& cell) { return cell.contains(event.location); });
    if (found == rects.end()) {
        return false;
    }
    // Copied before the table is grabbed: grabbing renders the widget, and a draw of this header
    // rebuilds `rects`, which would leave `found` dangling.
    const QRectF cell = *found;
    movingColumnIndex = static_cast<int>(found - rects.begin());
    // For a cell from 100 to 200 pressed at 130, `movingDelta` is 20, from pointer to centre, and
    // `imgDelta` is 30, from left edge to pointer.
    movingDelta = cell.center().x() - event.location.x();
    imgDelta = event.location.x() - cell.left();
    draggingImg = table.grab(cell.toAlignedRect()).toImage();
    draggingImgRect = cell;
    // Only arms the drag image; it appears with the first drag event. A press and release without
    // a drag therefore still counts as a click.
    allowDraggingImg = true;
    table.renderer().makeDraggingImage(cell);
    return true;
}

bool QuickTableHeaderRenderer::processMouseDragged(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return false;
    }
    QuickTable& table = *quickTable;
    if (allowDraggingImg) {
        showDraggingImg = true;
    }
    // Stored before `movingDelta` is added to the event below, since the drag image follows the
    // real pointer.
    mouseLocation = event.location;

    if (firstDraggingColumn && secondDraggingColumn) {
        const double delta = event.location.x() - startDraggingLocation.x();
        const double both = firstWidthInStartDragging + secondWidthInStartDragging;
        double first = firstWidthInStartDragging + delta;
        double second = secondWidthInStartDragging - delta;
        // The sum of both widths stays fixed. From 100 and 80 with a delta of 70 and a second
        // minimum of 30, the raw 170 and 10 become 150 and 30.
        if (first < firstDraggingColumn->minWidth) {
            first = firstDraggingColumn->minWidth;
            second = both - first;
        } else if (second < secondDraggingColumn->minWidth) {
            second = secondDraggingColumn->minWidth;
            first = both - second;
        }
        firstDraggingColumn->width = first;
        secondDraggingColumn->width = second;
        table.layoutColumns();
        event.needRedraw = true;
        return false;
    }

    const auto& columns = table.visibleColumns();
    // Covers both a drag with no move armed (-1) and an index left too large after columns were
    // hidden.
    if (movingColumnIndex < 0 || static_cast<std::size_t>(movingColumnIndex) >= columns.size()) {
        return false;
    }
    movingColumn = columns[static_cast<std::size_t>(movingColumnIndex)].column;
    // Changes the caller's event in place: from here on its x is the centre of the dragged column,
    // not the pointer.
    event.location.setX(event.location.x() + movingDelta);
    const double centre = event.location.x();
    bool moved = false;
    for (std::size_t at = 0; at < rects.size() && at < columns.size(); ++at) {
        if (static_cast<int>(at) == movingColumnIndex) {
            continue;
        }
        if (rects[at].left() < centre && centre < rects[at].right()) {
            // Exchanges just the two order numbers. Going from the first to the third column in
            // one event turns 0, 1, 2 into 2, 1, 0 instead of shifting the middle one.
            std::swap(movingColumn->columnOrder, columns[at].column->columnOrder);
            movingColumnIndex = static_cast<int>(at);
            moved = true;
        }
    }
    // Sorting waits until the loop is done, so the visible columns are not reordered while they
    // are being indexed.
    if (moved) {
        table.sortColumnsByOrder();
    }
    if (showDraggingImg) {
        table.renderer().draggingLocation = QPointF(mouseLocation->x() - imgDelta, 0);
        event.needRedraw = true;
    }
    return false;
}

// Ends whatever the press armed, even if the table is gone. Returns true only when the release
// changed the sort.
bool QuickTableHeaderRenderer::processMouseUp(ChartMouseEvent& event) {
    movingColumnIndex = -1;
    allowDraggingImg = false;
    firstDraggingColumn.reset();
    secondDraggingColumn.reset();
    // A drag image on show means a column was being moved, so this release must not sort as well.
    if (showDraggingImg) {
        showDraggingImg = false;
        if (!quickTable.isNull()) {
            quickTable->renderer().draggingLocation.reset();
        }
        return false;
    }
    if (quickTable.isNull()) {
        return false;
    }
    QuickTable& table = *quickTable;
    // A release on a resize handle belongs to the boundary and is not taken as a click on the
    // title.
    for (const auto& handle : draggingRects) {
        if (handle.contains(event.location)) {
            return false;
        }
    }
    if (!table.allowHeaderSelection) {
        return false;
    }
    const auto& columns = table.visibleColumns();
    for (std::size_t at = 0; at < rects.size() && at < columns.size(); ++at) {
        const auto& column = columns[at].column;
        if (!rects[at].contains(event.location) || !column->allowSorting) {
            continue;
        }
        column->ascending = !column->ascending;
        table.setSortDescriptor({column->localizabeStringKey, column->ascending});
        return true;
    }
    return false;
}

bool QuickTableHeaderRenderer::processRightMouseDown(ChartMouseEvent& event) {
    if (!rectangle.contains(event.location) || quickTable.isNull()) {
        return false;
    }
    const auto& columns = quickTable->visibleColumns();
    // Without a one-to-one match a cell cannot be traced to its column, so the menu opens with the
    // selected column left as it was.
    if (columns.size() != rects.size() || columns.empty()) {
        showHeaderMenu(event);
        return true;
    }
    for (std::size_t at = 0; at < rects.size(); ++at) {
        if (rects[at].contains(event.location)) {
            selectedRightColumn = columns[at].column;
        }
    }
    showHeaderMenu(event);
    return true;
}

// The delegate is told first, before the menu is fetched and its filtering item set up. With no
// column selected yet, the filtering item is left untouched.
void QuickTableHeaderRenderer::showHeaderMenu(ChartMouseEvent& event) {
    if (quickTable.isNull()) {
        return;
    }
    QuickTable& table = *quickTable;
    if (const auto delegate = table.delegate()) {
        delegate->quickTableWillShowHeaderMenu(table);
    }
    QMenu* headerMenu = table.headerMenu();
    if (selectedRightColumn) {
        QAction* item = table.filteringMenu();
        const auto adapter = table.adapter();
        std::shared_ptr<ColumnItemFilter> filter;
        if (adapter) {
            const auto& filters = adapter->filteringManager.columnFilters;
            if (const auto found = filters.find(selectedRightColumn->identifier); found != filters.end()) {
                filter = found->second;
            }
        }
        FilteringModel* model = filter ? filter->filteringModel.get() : nullptr;
        // The previous submenu goes with its item's new one.
        QMenu* previous = item->menu();
        if (model != nullptr) {
            auto menu = model->filterMenu(headerMenu);
            // `popup` below returns at once, so the submenu has to outlive this function;
            // `release` gives it up from the local pointer.
            item->setMenu(menu.release());
            item->setVisible(true);
        } else {
            item->setMenu(nullptr);
            item->setVisible(false);
        }
        // `setMenu` does not delete the menu it replaces. The comparison spares a menu that is
        // still in use, and `deleteLater` puts the deletion off until control returns to the event
        // loop.
        if (previous != nullptr && previous != item->menu()) {
            previous->deleteLater();
        }
        const bool hasRows = adapter && !adapter->arrayRowItems.empty();
        const bool active = model != nullptr && model->isActive();
        // An active filter keeps the item enabled even with no rows, so that the user can still
        // reach it to change it. With neither rows nor an active filter, `alwaysFilterColumns`
        // decides.
        item->setEnabled(adapter && (hasRows || active) ? true : table.alwaysFilterColumns);
    }
    QPoint at = table.mapToGlobal(event.location.toPoint());
    // The original mouse event, when there is one, gives the screen position directly; the mapped
    // location serves otherwise.
    if (event.baseEvent != nullptr) {
        at = event.baseEvent->globalPosition().toPoint();
    }
    headerMenu->popup(at);
}

// Follows the handles of the last draw, so the list is empty before the first one and after
// drawing fewer than two columns.
std::vector<std::pair<QRectF, QCursor>> QuickTableHeaderRenderer::cursorRects() const {
    std::vector<std::pair<QRectF, QCursor>> pairs;
    pairs.reserve(draggingRects.size());
    for (const auto& handle : draggingRects) {
        pairs.emplace_back(handle, QCursor(Qt::SplitHCursor));
    }
    return pairs;
}

} // namespace quantelo
