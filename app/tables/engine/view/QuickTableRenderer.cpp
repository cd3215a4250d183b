/*
 * Paints the rows, group lines, cells and totals of a table and turns mouse input into selection
 * changes, group toggles and delegate calls. A draw pass begins at the scroll position, measured
 * in rows, walks downwards with one shared pass state and records the rectangles of the rows,
 * groups and clickable cells it meets. The mouse handlers look points up in those records, so they
 * answer for the last frame drawn. Selection is kept as flags on the rows and as maps by key, and
 * both have to change together. Texts cut to a column's width are cached in the cells and in two
 * map generations, valid for one font.
 */
#include "tables/engine/view/QuickTableRenderer.h"

#include "controls/views/ImageUtils.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/DisclosureArrow.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/cells/SymbolColumnItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/NamedImage.h"
#include "tables/engine/model/TablePanelHooks.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/TableSnapshot.h"
#include "theme/Colors.h"
#include "trading/Position.h"

#include <QAnyStringView>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QStaticText>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quantelo {

// The state of one draw pass, shared by the rows, cells and groups it walks.
struct QuickTableRenderer::Pass {
    // Taken from the handle that draw holds in a local for the whole pass; null when the table has
    // no delegate.
    QuickTableDelegate* delegate = nullptr;
    QRectF rect;
    // Index of the line visited last, group lines included. It starts at -1 because each step adds
    // one before using it.
    int rowIndex = -1;
    // Counts drawn rows only; a group line moves y and rowIndex but not this.
    int drawn = 0;
    int startRow = 0;
    int bandRows = 0;
    double y = 0; // the top edge of the next row to draw
    double textOffset = 0;
    QColor textColour;
    QString filter;
    QFontMetricsF metrics{QFont()};
    // The snapshot of the pass, collected only for a table that publishes one.
    bool collect = false;
    bool firstRow = true;
    double screenTop = 0;
    std::vector<TableTestColumn> testColumns;
    std::vector<TableTestRow> testRows;
    std::vector<TableTestCell> rowCells;
};

namespace {

// The bundle's disclosure arrows of a group and the drop-down cell's arrow
// are template glyphs drawn in the theme's grey text colour (their own greys
// read 2.8:1 on the light group line and 1.4:1 on the dark rows), read at
// each paint so that they follow a switch; each is tinted once per colour.
// A picture a panel gives a group of its own is drawn as it is.
const QImage& themedGlyph(const QImage& picture) {
    // A copy of a QImage keeps its cacheKey until it is modified, so a picture is recognised here
    // when it shares its data with the one namedImage gave on the first call. Names without a
    // picture are left out of the map.
    static const std::unordered_map<qint64, TintedGlyph> glyphs = [] {
        std::unordered_map<qint64, TintedGlyph> made;
        for (const char* name :
             {"arrow", "arrowBack", "tableExplandArrow", "tableExplandArrowBack", "arrowDown"}) {
            const QImage glyph = namedImage(name);
            if (!glyph.isNull()) {
                made.emplace(glyph.cacheKey(), TintedGlyph(glyph));
            }
        }
        return made;
    }();
    // An unknown or null picture comes back as the argument itself, so the result must not outlive
    // what was passed in.
    const auto found = glyphs.find(picture.cacheKey());
    return found == glyphs.end() || picture.isNull() ? picture
                                                     : found->second.in(Colors::shared().grayTextColor());
}

QColor themeColor(ColorEntry entry) { return Colors::shared().color(entry); }

// The smallest rectangle with whole-point edges that holds `rect`.
QRectF integralRect(const QRectF& rect) {
    // The near edges round down and the far edges up: a top of 45.5 with a height of 9 becomes 45
    // to 55, a height of 10.
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return {left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top};
}

// A single line of `text` in `rect` with the given alignment, vertically centred.
void drawLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text,
              const QColor& color) {
    painter.setPen(color);
    painter.drawText(rect, static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

// The cell's line laid out with the painter's font for drawing again; none
// when drawText must draw it (a control character, which it turns into a
// space).
std::optional<QStaticText> laidOutLine(const QString& line, const QPainter& painter) {
    const bool plain = std::none_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; });
    // An empty line is not laid out either; the caller then falls back on drawText or draws
    // nothing.
    if (!plain || line.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QStaticText> laidOut(std::in_place, line);
    // QStaticText otherwise guesses the format, and a cell text that looks like markup would be
    // rendered as rich text.
    laidOut->setTextFormat(Qt::PlainText);
    // Laying out now with the painter's font makes size() answer for that font before the first
    // drawing.
    laidOut->prepare(painter.transform(), painter.font());
    return laidOut;
}

// A laid-out line where drawLine would put it: one line in `rect` with the
// alignment, vertically centred, as QPainter::drawText places it.
void drawLaidOutLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QStaticText& line,
                     const QColor& color) {
    painter.setPen(color);
    const QSizeF size = line.size();
    // As drawText: the line's left edge at the alignment's place, its box
    // centred vertically.
    double left = rect.left();
    if (alignment & Qt::AlignRight) {
        left = rect.left() + rect.width() - size.width();
    } else if (alignment & Qt::AlignHCenter) {
        left = rect.left() + (rect.width() - size.width()) / 2;
    }
    const double top = rect.top() + (rect.height() - size.height()) / 2;
    painter.drawStaticText(QPointF(left, top), line);
}

// The column's own alignment wins. Without one, a cell whose realValue() tests true goes to the
// right and other cells to the left.
Qt::Alignment alignmentOf(const ColumnItem& column, const CellItem& cell) {
    if (column.alignment) {
        return *column.alignment;
    }
    return cell.realValue() ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

// The table is the QObject parent, so Qt deletes the renderer with it. The three colours are
// copies of the theme's current values and go stale on a theme switch until applyAppearance runs.
QuickTableRenderer::QuickTableRenderer(QuickTable& table)
    : QObject(&table), QuickTableBaseRenderer(table),
      highlightedTextColor(themeColor(ColorEntry::lightWhiteDarkBlackColor)),
      highlightedBackColor(themeColor(ColorEntry::highlightedBackColor)),
      groupByRowTextColor(themeColor(ColorEntry::groupByRowTextColor)), table_(table) {}

// Sets the scroll position in rows, held between zero and the position at which the last row
// touches the bottom. With 100 rows of which 10 fit, 50 stays 50 and 95 becomes 90.
void QuickTableRenderer::setStartPoint(double value) {
    // The negated comparison also catches a NaN row height, which would otherwise pass through the
    // division below into the start point.
    if (!std::isfinite(value) || !(rowHeight > 0) || !std::isfinite(rowHeight)) {
        startPoint_ = 0;
        return;
    }
    // The number of rows that fit is fractional: 250 points with a totals line and rows of 20 give
    // 230 / 20 = 11.5.
    const double fit = (table_.rowsRect().height() - (table_.showTotal() ? rowHeight : 0)) / rowHeight;
    const double count = table_.rowsCount();
    // A table shorter than its area must be caught before the next branch, where count - fit would
    // be negative.
    if (value < 0 || count < fit) {
        startPoint_ = 0;
    } else if (count < fit + value) {
        startPoint_ = count - fit;
    } else {
        startPoint_ = value;
    }
}

// Selection of either kind comes before striping. With alternating rows on, even indices (0, 2, 4)
// take the alternative colour; with it off, every row takes the plain one.
QColor QuickTableRenderer::rowTextColor(const RowItem& row, int rowIndex) const {
    if (row.isSelectedRight || row.isSelected) {
        return table_.selectedRowTextColor.currentColor();
    }
    if (rowIndex % 2 != 0 || !table_.allowAlternativeRows) {
        return table_.rowTextColor.currentColor();
    }
    return table_.rowAlternativeTextColor.currentColor();
}

// Sources are tried in a fixed order: selected row, delegate, the column types with a change
// colour, the decimal cell's colour, the name/value row, and last the column's own colour. In the
// later steps a colour with zero alpha counts as not set, and the row's colour stands in.
QColor QuickTableRenderer::cellTextColor(QuickTableDelegate* delegate, const RowItem& row, ColumnItem& column,
                                         CellItem& cell, const QColor& rowColor) const {
    if (row.isSelected || row.isSelectedRight) {
        return rowColor;
    }
    if (delegate != nullptr) {
        if (const auto colors = delegate->quickTableCellColors(table_, column, const_cast<RowItem&>(row));
            colors.first) {
            return *colors.first;
        }
    }
    // These two column types give their colour without an alpha test, so a clear one is not
    // replaced by the row's colour.
    if (const auto* informative = dynamic_cast<const InformativeColumnItem*>(&column)) {
        return informative->changeTextColor.currentColor();
    }
    if (const auto* symbol = dynamic_cast<const SymbolColumnItem*>(&column)) {
        return symbol->changeTextColor.currentColor();
    }
    const QColor& own = column.textColor.currentColor();
    if (const auto* decimal = dynamic_cast<const DecimalCellItem*>(&cell)) {
        if (const auto color = column.textColorForCell(*decimal); color && color->alpha() > 0) {
            return *color;
        }
        // A decimal column is settled here, before the name/value row is looked at. A decimal cell
        // in another kind of column goes on to the steps below.
        if (dynamic_cast<const DecimalColumnItem*>(&column) != nullptr) {
            return own.alpha() > 0 ? own : rowColor;
        }
    }
    if (const DualRow* dual = row.dualRowObject()) {
        // The name and the value take the row's own colours; a clear one, or
        // none, stands for the row's colour.
        const std::optional<KXColor>* chosen =
            column.identifier == "panel.dualRow.name"    ? &dual->nameTextColor
            : column.identifier == "panel.dualRow.value" ? &dual->valueTextColor
                                                         : nullptr;
        if (chosen != nullptr && chosen->has_value() && (*chosen)->currentColor().alpha() > 0) {
            return (*chosen)->currentColor();
        }
        return rowColor;
    }
    return own.alpha() > 0 ? own : rowColor;
}

// Has to run after a theme switch, since these are stored copies. The colours read through
// currentColor() are asked for at each paint and need no refresh.
void QuickTableRenderer::applyAppearance() {
    highlightedTextColor = themeColor(ColorEntry::lightWhiteDarkBlackColor);
    highlightedBackColor = themeColor(ColorEntry::highlightedBackColor);
    groupByRowTextColor = themeColor(ColorEntry::groupByRowTextColor);
}

// Runs one pass: resets the hit records, looks after the line cache, draws rows or groups, then
// the snapshot, the totals and the dragged column. The order of the last three steps decides what
// lies on top.
void QuickTableRenderer::draw(QPainter& painter, const QRectF& rect) {
    const auto adapter = table_.adapter();
    if (!adapter) {
        return;
    }
    // The mouse handlers use these lists until the next pass, so they are emptied together and
    // describe a single frame.
    rowRects.clear();
    btnCellRects.clear();
    rectsGroupped.clear();
    comboBoxCellRects.clear();
    visibleTableGroups.clear();
    const auto delegate = table_.delegate();
    Pass pass;
    pass.delegate = delegate.get();
    pass.rect = rect;
    pass.textOffset = table_.rowTextOffset;
    pass.filter = QString::fromStdString(adapter->filterString());
    pass.metrics = QFontMetricsF(painter.font());
    // The font is compared once per pass and turned into a number that cells can check cheaply.
    // The test for zero makes the first pass count even if the painter's font equals the initial
    // lineFont_.
    if (lineFontCount_ == 0 || painter.font() != lineFont_) {
        lineFont_ = painter.font();
        ++lineFontCount_;
    }
    // Cut texts and layouts depend on the font, so a new one discards both generations.
    if (cutLinesFont_ != lineFontCount_) {
        cutLines_.clear();
        olderCutLines_.clear();
        cutLinesFont_ = lineFontCount_;
    } else if (cutLines_.size() > std::max<std::size_t>(256, 2 * lineCells_)) {
        // The limit is the larger of 256 and twice the texts drawn in the previous pass: 200 cells
        // allow 400 lines, 50 cells allow 256. The full map becomes the older generation, from
        // which cutLine fetches back what is still used; the rest is dropped at the next turn.
        olderCutLines_ = std::move(cutLines_);
        // A moved-from map has no guaranteed content, so it is emptied explicitly.
        cutLines_.clear();
    }
    // Reset only after the limit above has used the count of the previous pass.
    lineCells_ = 0;
    pass.collect = table_.tableTestObject != nullptr;
    if (pass.collect) {
        pass.screenTop = snapshotTop(delegate.get());
    }

    // Restored however the pass ends, a throwing cell included.
    struct Saved {
        QPainter& painter;
        explicit Saved(QPainter& given) : painter(given) { painter.save(); }
        ~Saved() { painter.restore(); }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;
    } saved(painter);
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Leaving here skips the snapshot and the totals too; the painter is still restored by the
    // guard.
    if (table_.visibleColumns().empty()) {
        return;
    }
    table_.recountRows();
    if (rowHeight > 0 && std::isfinite(rowHeight)) {
        // A start point of 12.4 gives first row 12, and with rows of 20 points y begins 8 points
        // above the rectangle, so the row shows its lower 12 points.
        pass.startRow = static_cast<int>(startPoint_);
        // For 205 points and rows of 20 this is 11. drawRows stops once more than that are drawn,
        // so up to 12 rows cover the band even when the first and the last are cut.
        pass.bandRows = static_cast<int>(rect.height() / rowHeight) + 1;
        pass.y = rect.top() + rowHeight * (pass.startRow - startPoint_);
        if (table_.isGrouped()) {
            // The groups are walked as they stand; a click may change them only after the pass.
            auto& groups = const_cast<std::vector<TableGroup>&>(table_.tableGroups());
            for (auto& group : groups) {
                if (!drawGroup(painter, pass, group)) {
                    break;
                }
            }
        } else if (table_.displayTrades && adapter->showsTradeSubRows()) {
            // The band's rows alone, a row's trades after it; those above are counted.
            pass.rowIndex = std::max(pass.startRow, 0) - 1;
            // With rowIndex set to one before the first row, drawRows finds nothing to skip in
            // this already shortened list. It draws at most bandRows + 1 rows, so the two extra
            // rows asked for are enough.
            drawRows(painter, pass, table_.displayRows(pass.startRow, pass.bandRows + 2));
        } else {
            // The full list is passed with rowIndex still -1, and drawRows skips the rows above
            // the band itself.
            drawRows(painter, pass, adapter->filteredArrayRowItems);
        }
    }
    if (pass.collect) {
        publishSnapshot(pass);
    }
    // Painted after the rows, so it covers whatever reaches the bottom line. setStartPoint takes
    // this line's height off the room for rows, which lets the last row scroll clear of it.
    if (table_.showTotal()) {
        const QRectF totals(rect.left(), rect.bottom() - rowHeight, rect.width(), rowHeight);
        painter.fillRect(totals, table_.totalBackgroundColor.currentColor());
        drawTotalsRow(painter, totals, table_.totalTextColor.currentColor(), adapter->totalRowItem.get(),
                      std::nullopt);
    }
    // The picture made by makeDraggingImage follows only the horizontal position of the drag;
    // vertically it stays at the top of the rectangle.
    if (draggingLocation && !img.isNull() && imgRect) {
        painter.setOpacity(0.8);
        painter.drawImage(QRectF(draggingLocation->x(), rect.top(), imgRect->width(), imgRect->height()),
                          img);
        painter.setOpacity(1);
    }
}

// Gives the offset added to each y in the snapshot: the header height reported by the panel hooks
// plus the table's top within its grandparent widget. A part that does not exist counts as zero.
double QuickTableRenderer::snapshotTop(QuickTableDelegate* delegate) const {
    double top = 0;
    // A panel's header sits above its table: taller while docked.
    if (const TablePanelHooks* hooks = table_.panelHooks()) {
        top = hooks->headerHeightAbove(delegate);
    }
    if (const QWidget* parent = table_.parentWidget()) {
        if (const QWidget* grandparent = parent->parentWidget()) {
            top += table_.mapTo(grandparent, QPoint(0, 0)).y();
        }
    }
    return top;
}

// Moves the collected vectors out of the pass, so it must come after the last row is drawn.
void QuickTableRenderer::publishSnapshot(Pass& pass) {
    TableSnapshot& snapshot = *table_.tableTestObject;
    if (!pass.testRows.empty()) {
        snapshot.setDrawn(std::move(pass.testColumns), std::move(pass.testRows));
    } else {
        // With no row or group recorded there are no drawn columns either, so titles and widths
        // are taken from the visible columns to keep the snapshot's columns filled.
        std::vector<std::pair<std::string, double>> columns;
        for (const auto& visible : table_.visibleColumns()) {
            columns.emplace_back(visible.column->title, visible.width);
        }
        snapshot.fillColumns(columns);
    }
    // The same text becomes the widget's accessible description, where accessibility clients can
    // read it.
    table_.setAccessibleDescription(QString::fromStdString(snapshot.snapshotText()));
}

// Draws the part of the list that falls in the band, continuing from the pass's rowIndex and y.
// Calls for successive groups therefore number and stack their rows without a gap.
void QuickTableRenderer::drawRows(QPainter& painter, Pass& pass, std::span<const RowItemPtr> rows) {
    // Rows above the band are skipped by counting alone.
    const auto count = static_cast<int>(rows.size());
    // With start row 12 and rowIndex 4, a list of ten rows skips 12 - 5 = 7, and the next row gets
    // index 12. A list of three is skipped whole, and rowIndex ends at 7.
    const int skipped = std::clamp(pass.startRow - (pass.rowIndex + 1), 0, count);
    pass.rowIndex += skipped;
    for (auto at = rows.begin() + skipped; at != rows.end(); ++at) {
        const auto& rowPointer = *at;
        RowItem& row = *rowPointer;
        pass.rowIndex += 1;
        // By this time y lies below the band, so a group line that follows ends the walk in
        // drawGroup.
        if (pass.drawn > pass.bandRows) {
            return;
        }
        const QRectF rowRect(pass.rect.left(), pass.y, pass.rect.width(), rowHeight);
        // Recorded before the cells are drawn, so a click finds the row even where its cells are
        // empty.
        rowRects.push_back({rowRect, rowPointer});
        // The row's and its cells' backgrounds are the back renderer's.
        pass.textColour = rowTextColor(row, pass.rowIndex);
        // The previous row may have moved this vector into the snapshot, which leaves its content
        // unspecified.
        pass.rowCells.clear();
        for (const auto& visible : table_.visibleColumns()) {
            drawCell(painter, pass, row, *visible.column, visible.x, visible.width);
        }
        if (pass.collect) {
            pass.testRows.push_back(
                {pass.screenTop + pass.y, rowHeight, std::move(pass.rowCells), std::nullopt, false});
            pass.firstRow = false;
        }
        pass.y += rowHeight;
        pass.drawn += 1;
    }
}

// Computes where a cell's text goes: the left offset, the right inset and the width of an
// informative column's icon are taken off. A value cell with an alternative value is split in two.
// Narrow columns can yield negative widths, which callers clamp to zero before cutting text.
QuickTableCellTextRects QuickTableRenderer::cellTextRects(const RowItem& row, const ColumnItem& column,
                                                          double x, double width, double top,
                                                          double textOffset) const {
    const double rightInset = table_.rowTextOffset;
    double icon = 0;
    if (const auto* informative = dynamic_cast<const InformativeColumnItem*>(&column)) {
        icon = informative->iconWidth(row, rowHeight, table_.panelHooks());
    }
    const DualRow* dual = row.dualRowObject();
    if (dual != nullptr && dual->alternativeValue && column.identifier == "panel.dualRow.value") {
        // The alternative value takes its share at the right of the value cell.
        const double share = width * dual->alternativeWidthPercent / 100.0;
        // With a width of 200, a share of 40 percent, offsets of 8 and no icon, the share is 80:
        // the main text runs from x + 8 to x + 112 and the alternative from x + 120 to x + 184.
        const QRectF main(x + textOffset, top, width - share - textOffset - rightInset - icon, rowHeight);
        const QRectF alternative(main.right() + textOffset, top, share - textOffset - rightInset - icon,
                                 rowHeight);
        return {main, alternative};
    }
    return {QRectF(x + textOffset, top, width - textOffset - rightInset - icon, rowHeight), std::nullopt};
}

// Only the symbol column of a table showing trades can differ: a position whose instrument uses
// FIFO netting starts its text at the button renderer's left offset.
double QuickTableRenderer::textOffsetFor(const RowItem& row, const ColumnItem& column) const {
    if (!table_.displayTrades || column.identifier != "panel.positions.Symbol") {
        return table_.rowTextOffset;
    }
    const auto* position = dynamic_cast<const Position*>(row.marketOperation().get());
    // A position without symbol or instrument keeps the usual offset.
    if (position == nullptr || !position->symbol() || !position->symbol()->instrument()) {
        return table_.rowTextOffset;
    }
    const bool fifo =
        position->symbol()->instrument()->tradingPositionType == TradingPositionType::netPositionFIFO;
    return fifo ? table_.buttonRenderer().leftOffset : table_.rowTextOffset;
}

// Draws one cell and records its clickable area. The delegate is asked first and may take over the
// whole cell; otherwise the combo box, button or link part is handled before the cell's text.
void QuickTableRenderer::drawCell(QPainter& painter, Pass& pass, RowItem& row, ColumnItem& column, double x,
                                  double width) {
    const auto cell = row.cellItem(column);
    if (!cell) {
        if (pass.collect) {
            // A blank entry stands for the missing cell, so that the row's snapshot cells keep
            // their places in the column order.
            pass.rowCells.push_back({});
        }
        return;
    }
    if (pass.collect) {
        pass.rowCells.push_back({cell->stringValue().value_or(std::string())});
    }
    const QColor rowColour = pass.textColour;
    const QRectF cellRect(x, pass.y, width, rowHeight);
    // A cell drawn by the delegate gets no hit record, so a press on it is treated as a press on
    // the row.
    if (pass.delegate != nullptr &&
        pass.delegate->quickTableDrawCell(table_, *cell, row, column, painter, cellRect, rowColour)) {
        return;
    }
    // Columns are the same for each row, so they are gathered from the first drawn row only.
    if (pass.collect && pass.firstRow) {
        pass.testColumns.push_back({column.title, x, width});
    }
    pass.textOffset = textOffsetFor(row, column);
    const QColor colour = cellTextColor(pass.delegate, row, column, *cell, rowColour);
    const auto rects = cellTextRects(row, column, x, width, pass.y, pass.textOffset);
    const QRectF& textRect = rects.main;
    // The hit records refer to the row, which must therefore be owned by a shared pointer;
    // shared_from_this throws otherwise.
    const auto rowPointer = row.shared_from_this();
    if (auto* combo = dynamic_cast<ComboBoxCellItem*>(cell.get())) {
        // Without a list or with an index outside it, no title or arrow is drawn and the cell is
        // not recorded as clickable.
        if (combo->items && combo->selectedIndex >= 0 &&
            static_cast<std::size_t>(combo->selectedIndex) < combo->items->size()) {
            // updateHover sets this flag from the pointer's position. The veil is white at 18 of
            // 255 opacity and reaches 7 points past the text on each side.
            if (combo->isFocused) {
                painter.fillRect(textRect.adjusted(-7, -3, 7, 1), QColor(255, 255, 255, 18));
            }
            const QString title =
                QString::fromStdString((*combo->items)[static_cast<std::size_t>(combo->selectedIndex)]);
            drawLine(painter, textRect, Qt::AlignLeft,
                     pass.metrics.elidedText(title, Qt::ElideRight, std::max(0.0, textRect.width())), colour);
            comboBoxCellRects.push_back({textRect, rowPointer, column.shared_from_this(), cell, false});
            if (!combo->imgArrDown.isNull()) {
                painter.drawImage(QRectF(textRect.right() - combo->imgArrSize.width(),
                                         textRect.center().y() - combo->imgArrSize.height() / 2,
                                         combo->imgArrSize.width(), combo->imgArrSize.height()),
                                  themedGlyph(combo->imgArrDown));
            }
        }
    } else if (auto* button = dynamic_cast<ButtonCellItem*>(cell.get())) {
        // The clickable area is the image's size centred in the text rectangle, not the whole
        // cell.
        const QRectF buttonRect(textRect.center().x() - button->imgSize.width() / 2,
                                textRect.center().y() - button->imgSize.height() / 2, button->imgSize.width(),
                                button->imgSize.height());
        btnCellRects.push_back({buttonRect, rowPointer, column.shared_from_this(), cell, false});
        // The record above is made before this test, so a button without an image still takes
        // clicks.
        if (const QImage image = button->image(); !image.isNull()) {
            painter.drawImage(buttonRect, image);
        }
    } else if (column.identifier == "panel.rss.link") {
        // A link is clickable over its whole text.
        btnCellRects.push_back({textRect, rowPointer, column.shared_from_this(), cell, false});
    }

    const Qt::Alignment alignment = alignmentOf(column, *cell);
    // Runs for buttons and combo boxes too, with whatever string value the cell has.
    drawCellText(painter, pass, *cell, textRect, alignment, colour);
    if (rects.alternative) {
        // The second value of a name/value row, in the row's colour.
        const QString alternative = QString::fromStdString(*row.dualRowObject()->alternativeValue);
        drawLine(
            painter, *rects.alternative, alignment,
            pass.metrics.elidedText(alternative, Qt::ElideRight, std::max(0.0, rects.alternative->width())),
            rowColour);
    }
}

// Has two ways of drawing. With a filter the line is laid out anew on each paint to carry the
// highlights; without one, the cell's cached line is reused as long as text, colour, alignment,
// width and font are unchanged.
void QuickTableRenderer::drawCellText(QPainter& painter, Pass& pass, CellItem& cell, const QRectF& textRect,
                                      Qt::Alignment alignment, const QColor& colour) {
    const auto& value = cell.stringValue();
    const double room = std::max(0.0, textRect.width());
    if (!pass.filter.isEmpty()) {
        // Matches of the filter text, literally and without regard to case,
        // in the line as it fits.
        const QString text =
            pass.metrics.elidedText(value ? QString::fromStdString(*value) : QString(), Qt::ElideRight, room);
        QList<QTextLayout::FormatRange> ranges;
        // The search resumes after each match, so matches do not overlap: filter aa in aaaa marks
        // positions 0 and 2. The filter is known to be non-empty here, and this is what keeps the
        // loop advancing.
        for (qsizetype at = text.indexOf(pass.filter, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(pass.filter, at + pass.filter.size(), Qt::CaseInsensitive)) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(at);
            range.length = static_cast<int>(pass.filter.size());
            range.format.setForeground(highlightedTextColor);
            range.format.setBackground(highlightedBackColor);
            ranges.push_back(range);
        }
        if (ranges.isEmpty()) {
            drawLine(painter, textRect, alignment, text, colour);
            return;
        }
        QTextLayout layout(text, painter.font());
        layout.setFormats(ranges);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The width is far beyond any cell so that the text is never wrapped; the layout cannot
        // align within it, and the left edge is worked out by hand below.
        line.setLineWidth(1e6);
        layout.endLayout();
        const double textWidth = line.naturalTextWidth();
        double left = textRect.left();
        if (alignment & Qt::AlignRight) {
            left = textRect.right() - textWidth;
        } else if (alignment & Qt::AlignHCenter) {
            left = textRect.center().x() - textWidth / 2;
        }
        // A line taller than the cell starts at the cell's top edge instead of above it.
        const double top = textRect.top() + std::max(0.0, (textRect.height() - line.height()) / 2);
        painter.save();
        // The layout does not clip itself as drawText does. Intersecting keeps the clip of the
        // whole pass in force as well.
        painter.setClipRect(textRect, Qt::IntersectClip);
        painter.setPen(colour);
        layout.draw(&painter, QPointF(left, top));
        painter.restore();
        return;
    }
    // The cell keeps the last text it drew with its colour, alignment and the
    // line cut to its width; unchanged cells make no new string.
    const bool cached =
        cell.attrString && cell.textColor == colour && cell.alignment == alignment &&
        ((!value && cell.attrString->isEmpty()) ||
         (value && QAnyStringView::equal(*cell.attrString, QUtf8StringView(value->data(), value->size()))));
    if (!cached) {
        cell.attrString = value ? QString::fromStdString(*value) : QString();
        cell.textColor = colour;
        cell.alignment = alignment;
        // The room is never negative, so -1 matches no width and forces the line to be cut again.
        cell.elidedWidth = -1;
    }
    // Counted for cached cells as well, because the next pass sizes its line cache by this number.
    ++lineCells_;
    if (cell.elidedWidth != room || cell.elidedFont != lineFontCount_) {
        const CutLine& cut = cutLine(*cell.attrString, room, pass.metrics, painter, cell);
        // The cell takes its own copies, which Qt shares implicitly, so they survive when the
        // cache entry is dropped.
        cell.elidedString = cut.elided;
        cell.elidedLine = cut.line;
        cell.elidedWidth = room;
        cell.elidedFont = lineFontCount_;
    }
    if (cell.elidedString.isEmpty()) {
        return;
    }
    // drawText clips a line its rectangle does not hold; a laid-out line
    // is drawn only where it fits, and then draws the same pixels.
    const QSizeF laidOut = cell.elidedLine ? cell.elidedLine->size() : QSizeF();
    // A line that was not laid out has the default size, which is empty, and so goes to drawLine.
    if (!laidOut.isEmpty() && laidOut.width() <= textRect.width() && laidOut.height() <= textRect.height()) {
        drawLaidOutLine(painter, textRect, alignment, *cell.elidedLine, colour);
    } else {
        drawLine(painter, textRect, alignment, cell.elidedString, colour);
    }
}

// Text and width both count, since one text cut to two column widths makes two entries.
std::size_t QuickTableRenderer::CutLineKeyHash::operator()(const CutLineKey& key) const noexcept {
    return qHash(key.text) ^ (std::hash<double>{}(key.room) * 31);
}

// Looks in the current generation, then in the older one, and cuts the text only if neither has
// it. The reference points into cutLines_, so it is to be used at once and not kept over a later
// pass, which may clear the map.
const QuickTableRenderer::CutLine& QuickTableRenderer::cutLine(const QString& text, double room,
                                                               const QFontMetricsF& metrics,
                                                               const QPainter& painter,
                                                               const CellItem& cell) {
    CutLineKey key{text, room};
    if (const auto found = cutLines_.find(key); found != cutLines_.end()) {
        return found->second;
    }
    if (const auto older = olderCutLines_.find(key); older != olderCutLines_.end()) {
        // Taken out before the erase destroys it; moving the entry to the current generation saves
        // it from the next turnover.
        CutLine kept = std::move(older->second);
        olderCutLines_.erase(older);
        return cutLines_.emplace(std::move(key), std::move(kept)).first->second;
    }
    CutLine made;
    made.elided = metrics.elidedText(text, Qt::ElideRight, room);
    // The cell still holds its previous line here. When a column goes from 80 to 90 points wide
    // and the text fits both times, the cut text is equal and the layout is reused, provided the
    // font number matches.
    made.line = cell.elidedFont == lineFontCount_ && cell.elidedString == made.elided
                    ? cell.elidedLine
                    : laidOutLine(made.elided, painter);
    return cutLines_.emplace(std::move(key), std::move(made)).first->second;
}

// Draws a group line and, if open, its rows. The result tells draw whether to go on: false comes
// only from a line outside the band. A group line takes one index, like a row.
bool QuickTableRenderer::drawGroup(QPainter& painter, Pass& pass, TableGroup& group) {
    pass.rowIndex += 1;
    if (pass.rowIndex < pass.startRow) {
        // The group's line is above the band, but its rows may reach into it, and they must be
        // counted in any case for the indices to stay right.
        if (group.isOpen) {
            drawGroupRows(painter, pass, group);
        }
        return true;
    }
    const QRectF header(pass.rect.left(), pass.y, pass.rect.width(), rowHeight);
    if (!header.intersects(pass.rect)) {
        // Below the band nothing shows and no click can reach it: the walk
        // ends without copying the rest of the groups.
        return false;
    }
    visibleTableGroups.push_back(group);
    // Added in step with visibleTableGroups, because processMouseDown pairs the two lists by
    // index.
    rectsGroupped.push_back(header);
    // The band under the group line is the back renderer's.
    QRectF arrowRect;
    if (group.isExpandable) {
        // The group's own image, else the table's; without either the group
        // is drawn without an arrow. Read once: a frame may draw a hundred
        // group lines.
        static const QImage closedArrow = disclosureArrow(false);
        static const QImage openArrow = disclosureArrow(true);
        // An open group uses its arrowBackImage and a closed one its arrowImage.
        const QImage& own = group.isOpen ? group.arrowBackImage : group.arrowImage;
        const QImage& arrow = themedGlyph(!own.isNull() ? own : (group.isOpen ? openArrow : closedArrow));
        if (!arrow.isNull()) {
            arrowRect = integralRect(QRectF(table_.rowTextOffset, header.center().y() - arrow.height() / 2.0,
                                            arrow.width(), arrow.height()));
            painter.drawImage(arrowRect, arrow);
        }
    }
    std::optional<QRectF> infoRect;
    if (group.infoStr) {
        const QImage info = namedImage("info");
        if (!info.isNull()) {
            infoRect = QRectF(header.right() - table_.rowTextOffset - info.width(),
                              header.center().y() - info.height() / 2.0, info.width(), info.height());
            painter.drawImage(integralRect(*infoRect), info);
        }
    }
    group.infoRect = infoRect;
    // The copy was put in the list before the rectangle was known, and clickGroup reads it from
    // that copy. Without a picture, both lose an earlier rectangle.
    visibleTableGroups.back().infoRect = infoRect;
    if (group.name.isNull()) {
        return true;
    }
    // A title the group made (updateAttributedTitle) is drawn in its own font
    // and colour; otherwise the name in the table's font and header colour.
    const bool ownTitle = group.attributedStringValue.has_value();
    const QString& text = ownTitle ? *group.attributedStringValue : group.name;
    const QColor titleColour = ownTitle && group.attributedStringColor.isValid()
                                   ? group.attributedStringColor
                                   : table_.headerTextColor.currentColor();
    std::optional<QFontMetricsF> ownMetrics;
    if (ownTitle) {
        ownMetrics.emplace(group.font);
    }
    const QFontMetricsF& titleMetrics = ownMetrics ? *ownMetrics : pass.metrics;
    const double titleHeight = titleMetrics.height();
    // Without an arrow, arrowRect is empty with its right edge at 0, so the title starts at the
    // text offset alone.
    QRectF title(arrowRect.right() + pass.textOffset, header.center().y() - titleHeight / 2,
                 titleMetrics.horizontalAdvance(text), titleHeight);
    // The title is shortened to end at the info picture, and drawText then clips the text there
    // without an ellipsis.
    if (infoRect && infoRect->left() < title.right()) {
        title.setRight(infoRect->left());
    }
    if (ownTitle) {
        painter.save();
        painter.setFont(group.font);
        drawLine(painter, title, Qt::AlignLeft, text, titleColour);
        painter.restore();
    } else {
        drawLine(painter, title, Qt::AlignLeft, text, titleColour);
    }
    if (pass.collect) {
        pass.testRows.push_back(
            {pass.screenTop + pass.y, title.height(), {}, group.name.toStdString(), group.isOpen});
    }
    // Moved on before the group's rows, which start from y; the totals use the header rectangle
    // computed earlier and stay on the group line.
    pass.y += rowHeight;
    drawTotalsRow(painter, header,
                  group.groupByRowTextColor.isValid() ? group.groupByRowTextColor : groupByRowTextColor,
                  group.totalRowItem.get(), title);
    if (group.isOpen) {
        drawGroupRows(painter, pass, group);
    }
    return true;
}

void QuickTableRenderer::drawGroupRows(QPainter& painter, Pass& pass, const TableGroup& group) {
    const auto adapter = table_.adapter();
    if (table_.displayTrades && adapter && adapter->showsTradeSubRows()) {
        // The list made here lives until drawRows returns, as long as the span over it is in use.
        drawRows(painter, pass, groupRowsWithTrades(group));
    } else {
        drawRows(painter, pass, group.objects);
    }
}

std::vector<RowItemPtr> QuickTableRenderer::groupRowsWithTrades(const TableGroup& group) const {
    const auto adapter = table_.adapter();
    return QuickTable::withSubRows(group.objects);
}

// Serves both the table's bottom line and the group lines. Columns that show no total and cells
// with no text are passed over.
void QuickTableRenderer::drawTotalsRow(QPainter& painter, const QRectF& rect, const QColor& textColor,
                                       RowItem* totalsRow, const std::optional<QRectF>& sparedRect) {
    if (totalsRow == nullptr || !table_.showTotal()) {
        return;
    }
    for (const auto& visible : table_.visibleColumns()) {
        const auto& column = *visible.column;
        if (!column.showsTotal()) {
            continue;
        }
        const auto cell = totalsRow->cellItem(column);
        const auto& value = cell ? cell->stringValue() : std::optional<std::string>();
        if (!value || value->empty()) {
            continue;
        }
        // The text offset is taken off on both sides: a column of 100 with an offset of 8 leaves
        // 84.
        const QRectF textRect(visible.x + table_.rowTextOffset, rect.top(),
                              visible.width - 2 * table_.rowTextOffset, rect.height());
        // A group's totals never cover its title.
        if (sparedRect && sparedRect->intersects(textRect)) {
            continue;
        }
        QString text = QString::fromStdString(*value);
        // Added before the line is cut, so in a narrow column the end of the value gives way
        // first.
        if (const auto prefix = column.totalPrefix(); !prefix.empty()) {
            text = QString::fromStdString(prefix) + ' ' + text;
        }
        drawLine(
            painter, textRect, column.alignmentOfTotal(),
            QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, std::max(0.0, textRect.width())),
            textColor);
    }
}

// Lists rows in table order for select-all and shift ranges. Rows of closed groups are left out,
// in keeping with clickGroup, which deselects them on closing.
std::vector<RowItemPtr> QuickTableRenderer::selectableRows() const {
    if (!table_.isGrouped()) {
        return table_.displayRows();
    }
    std::vector<RowItemPtr> rows;
    for (const auto& group : table_.tableGroups()) {
        if (group.isOpen) {
            rows.insert(rows.end(), group.objects.begin(), group.objects.end());
        }
    }
    return rows;
}

// The map takes only rows with an object. A row already stored under the same key is replaced.
void QuickTableRenderer::select(const RowItemPtr& row) {
    row->isSelected = true;
    if (row->object) {
        selected_[row->selectionKey()] = row;
    }
}

// A pending recalculation is done here, on demand, so the result refers to the rows now in the
// adapter. The rows come in key order, not in the order shown.
std::vector<RowItemPtr> QuickTableRenderer::selectedRowItems() {
    if (needRecalcSelectedItems) {
        recalcSelectedItems();
        needRecalcSelectedItems = false;
    }
    std::vector<RowItemPtr> rows;
    for (const auto& [object, row] : selected_) {
        rows.push_back(row);
    }
    return rows;
}

std::vector<RowItemPtr> QuickTableRenderer::selectedRightRowItems() {
    // One flag serves both getters, because recalcSelectedItems rebuilds both maps at once.
    if (needRecalcSelectedItems) {
        recalcSelectedItems();
        needRecalcSelectedItems = false;
    }
    std::vector<RowItemPtr> rows;
    for (const auto& [object, row] : selectedRight_) {
        rows.push_back(row);
    }
    return rows;
}

void QuickTableRenderer::selectAll() {
    clearSelection();
    clearRightSelection();
    for (const auto& row : selectableRows()) {
        select(row);
    }
}

void QuickTableRenderer::clearSelection() {
    for (const auto& [object, row] : selected_) {
        row->isSelected = false;
    }
    selected_.clear();
}

void QuickTableRenderer::clearRightSelection() {
    for (const auto& [object, row] : selectedRight_) {
        row->isSelectedRight = false;
    }
    selectedRight_.clear();
}

// Carries the selection over to the adapter's present rows by key rather than by pointer, so a row
// remade for the same key stays selected, and one that is filtered out drops from it.
void QuickTableRenderer::recalcSelectedItems() {
    if (selected_.empty() && selectedRight_.empty()) {
        return;
    }
    // Rows no longer shown, or remade since, let their flags go.
    for (const auto* rows : {&selected_, &selectedRight_}) {
        // Old flags are cleared before new ones are set; since a row may be the same object before
        // and after, the reverse order would wipe the result.
        for (const auto& [key, row] : *rows) {
            row->isSelected = false;
            row->isSelectedRight = false;
        }
    }
    std::map<RowSelectionKey, RowItemPtr> selected;
    std::map<RowSelectionKey, RowItemPtr> selectedRight;
    if (const auto adapter = table_.adapter()) {
        for (const auto& row : adapter->filteredArrayRowItems) {
            if (!row->object) {
                continue;
            }
            const RowSelectionKey key = row->selectionKey();
            if (selected_.contains(key)) {
                row->isSelected = true;
                selected[key] = row;
            }
            if (selectedRight_.contains(key)) {
                row->isSelectedRight = true;
                selectedRight[key] = row;
            }
        }
    }
    // Replaced only now, because the loop above looks keys up in the old maps.
    selected_ = std::move(selected);
    selectedRight_ = std::move(selectedRight);
}

// Gives a newly made row the flags its key already has, without waiting for the next
// recalculation.
void QuickTableRenderer::adoptSelection(const RowItemPtr& row) {
    if ((selected_.empty() && selectedRight_.empty()) || !row->object) {
        return;
    }
    // A row shown later with the same object stays the one the maps hold.
    const RowSelectionKey key = row->selectionKey();
    if (selected_.contains(key)) {
        row->isSelected = true;
    }
    if (selectedRight_.contains(key)) {
        row->isSelectedRight = true;
    }
}

// Compares identities because the argument is usually a copy from the last pass. Returns -1 when
// the table no longer has the group.
int QuickTableRenderer::groupIndex(const TableGroup& group) const {
    const auto& groups = table_.tableGroups();
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (groups[index].identity == group.identity) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void QuickTableRenderer::makeDraggingImage(const QRectF& columnRect) {
    // Emptied first: draw skips a null picture, so a paint caused by the grab below cannot copy
    // the old drag image into the new one.
    img = QImage();
    imgRect.reset();
    if (rowRects.empty()) {
        return;
    }
    const QRectF rows = table_.rowsRect();
    imgRect = QRectF(columnRect.left(), rows.top(), columnRect.width(), rows.height());
    img = table_.grab(imgRect->toAlignedRect()).toImage();
}

// Offers a press first to clickable cells, then to the double click on a row, then to group lines,
// and last to row selection. The right-click selection is dropped whatever is hit.
bool QuickTableRenderer::processMouseDown(const QPointF& point, int clickCount,
                                          QuickTableClickModifiers modifiers) {
    clearRightSelection();
    const auto delegate = table_.delegate();
    if (delegate) {
        delegate->quickTableWillHandleMouse(table_);
    }
    RowItemPtr underPoint;
    for (const auto& record : rowRects) {
        if (record.rect.contains(point)) {
            underPoint = record.row;
            break;
        }
    }
    if (clickCount != 2) {
        pressedRow_ = underPoint != nullptr ? std::optional(underPoint->selectionKey()) : std::nullopt;
    } else if (underPoint != nullptr) {
        // The first press found another row (or none) here: no press.
        const RowSelectionKey key = underPoint->selectionKey();
        // Equality is expressed as neither key being less than the other. Comparing keys lets a
        // row that was remade between the two presses still count as the same row.
        if (!pressedRow_ || key < *pressedRow_ || *pressedRow_ < key) {
            return false;
        }
    }
    for (const auto* records : {&btnCellRects, &comboBoxCellRects}) {
        for (const auto& record : *records) {
            if (record.cellItem && record.rect.contains(point)) {
                // The delegate hears of the first press only, so a double click on a button acts
                // once. Either press stops here and does not change the selection.
                if (delegate && clickCount != 2) {
                    delegate->quickTableDidClickCell(table_, *record.cellItem, record.rect);
                }
                return false;
            }
        }
    }
    if (clickCount == 2) {
        for (const auto& record : rowRects) {
            // Tested before the position, so a name/value row at the head of the records ends the
            // double click wherever the point lies.
            if (record.row->dualRow()) {
                return false;
            }
            if (record.rect.contains(point)) {
                if (delegate) {
                    delegate->quickTableDoubleClickRow(table_, *record.row);
                }
                return true;
            }
        }
    }
    if (table_.isGrouped()) {
        // A double click also arrives here when no row lies under it, and toggles the group like a
        // single press.
        for (std::size_t index = 0; index < rectsGroupped.size() && index < visibleTableGroups.size();
             ++index) {
            if (rectsGroupped[index].contains(point)) {
                return clickGroup(visibleTableGroups[index], point);
            }
        }
    }
    return selectRowAt(point, modifiers);
}

// Works from a copy made in the last pass, so the group is looked up again and the click is
// dropped if it is gone.
bool QuickTableRenderer::clickGroup(const TableGroup& found, const QPointF& point) {
    const int index = groupIndex(found);
    if (index < 0) {
        return false;
    }
    // The info picture lies inside the group line and must be tested first, or a click on it would
    // toggle the group.
    if (found.infoRect && found.infoRect->contains(point)) {
        if (const auto delegate = table_.delegate()) {
            delegate->quickTableDidClickGroupInfo(table_, found, nullptr);
        }
        table_.update();
        return true;
    }
    // The open state has to change in the table's own list; the copy in visibleTableGroups is
    // thrown away at the next pass.
    auto& group = const_cast<TableGroup&>(table_.tableGroups()[static_cast<std::size_t>(index)]);
    if (!group.isExpandable) {
        return false;
    }
    group.isOpen = !group.isOpen;
    if (!group.isOpen) {
        // Hidden rows are no longer selected.
        for (const auto& row : group.objects) {
            if (row->isSelected || row->isSelectedRight) {
                row->isSelected = false;
                row->isSelectedRight = false;
                // A row may be in one map only; erasing a key that is absent does nothing.
                selected_.erase(row->selectionKey());
                selectedRight_.erase(row->selectionKey());
            }
        }
    }
    table_.recountRows();
    table_.update();
    return true;
}

// Handles plain, command and shift clicks. Without command the old selection goes first, even if
// the point then hits no row, so a click on the empty area deselects.
bool QuickTableRenderer::selectRowAt(const QPointF& point, QuickTableClickModifiers modifiers) {
    if (!modifiers.command) {
        clearSelection();
    }
    if (!table_.allowLeftMouseSelection) {
        return false;
    }
    RowItemPtr clicked;
    for (const auto& record : rowRects) {
        if (record.rect.contains(point)) {
            clicked = record.row;
            break;
        }
    }
    if (!clicked) {
        return false;
    }
    // With rows A, B, C, D, anchor B and a click on D, B opens the range, C is added and D closes
    // it. The anchor stays at B, so a further shift click measures from there again.
    if (lastSelectedRow && modifiers.shift) {
        const auto rows = selectableRows();
        // From the first of anchor and clicked row to the other; without the
        // anchor among the rows, from the clicked row to the last.
        bool inRange = false;
        for (const auto& row : rows) {
            const bool edge = row == lastSelectedRow || row == clicked;
            if (edge && !inRange) {
                inRange = true;
                select(row);
                // Anchor and clicked row are the same: there is no second edge to meet, and the
                // loop would select down to the last row.
                if (clicked == lastSelectedRow) {
                    break;
                }
                continue;
            }
            if (inRange) {
                select(row);
                if (edge) {
                    break;
                }
            }
        }
    } else {
        clicked->isSelected = true;
        if (clicked->object) {
            // A command click adds the row and never deselects it.
            selected_.try_emplace(clicked->selectionKey(), clicked);
        }
        lastSelectedRow = clicked;
    }
    // A clicked row without an object does not enter the map, so with nothing else selected it
    // does not remain the anchor.
    if (selected_.empty()) {
        lastSelectedRow = nullptr;
    }
    return true;
}

// Marks the rows a context menu is for and asks the delegate to show it. On empty space, or with
// right selection off, the menu gets an empty list.
bool QuickTableRenderer::processRightMouseDown(const QPointF& point) {
    const auto delegate = table_.delegate();
    if (delegate) {
        delegate->quickTableWillHandleMouse(table_);
    }
    clearRightSelection();
    RowItemPtr clicked;
    for (const auto& record : rowRects) {
        if (record.rect.contains(point)) {
            clicked = record.row;
            break;
        }
    }
    if (clicked && table_.allowRightMouseSelection) {
        if (clicked->isSelected) {
            // The context menu acts on the whole selection.
            for (const auto& row : selectedRowItems()) {
                row->isSelectedRight = true;
                selectedRight_[row->selectionKey()] = row;
            }
        } else {
            // A row outside the selection is marked alone, and the ordinary selection stays as it
            // was.
            clicked->isSelectedRight = true;
            if (clicked->object) {
                selectedRight_[clicked->selectionKey()] = clicked;
            }
        }
        if (delegate) {
            delegate->quickTableShowContextMenu(table_, selectedRightRowItems(), nullptr);
        }
    } else if (delegate) {
        delegate->quickTableShowContextMenu(table_, {}, nullptr);
    }
    return true;
}

// Reports the selection on release rather than on press. Group lines have no row record, so a
// release on one is reported as a click on the empty area, like a release below the rows.
bool QuickTableRenderer::processMouseUp(const QPointF& point) {
    const auto delegate = table_.delegate();
    for (const auto& record : rowRects) {
        if (record.row->dualRow()) {
            return false;
        }
        if (record.rect.contains(point)) {
            if (delegate) {
                delegate->quickTableDidSelectRows(table_, selectedRowItems());
            }
            return true;
        }
    }
    if (delegate) {
        delegate->quickTableDidClickEmptyArea(table_);
    }
    return false;
}

// Draws into the rectangle stored on the renderer.
void QuickTableRenderer::draw(QPainter& painter) { draw(painter, rectangle); }

namespace {

QuickTableClickModifiers rowsRendererModifiers(const ChartMouseEvent& event) {
    // Without a Qt event there are no keys to read, and the click counts as plain.
    if (event.baseEvent == nullptr) {
        return {};
    }
    // The keys as they were when the click was made.
    const auto modifiers = event.baseEvent->modifiers();
    // The order is command, then shift. On macOS Qt reports the Command key as ControlModifier.
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

} // namespace

bool QuickTableRenderer::processMouseDown(ChartMouseEvent& event) {
    // Qt sends the second press of a double click as its own event type, which is translated here
    // into a click count of 2.
    const bool second = event.baseEvent != nullptr && event.baseEvent->type() == QEvent::MouseButtonDblClick;
    return processMouseDown(event.location, second ? 2 : 1, rowsRendererModifiers(event));
}

bool QuickTableRenderer::processRightMouseDown(ChartMouseEvent& event) {
    return processRightMouseDown(event.location);
}

bool QuickTableRenderer::processMouseUp(ChartMouseEvent& event) { return processMouseUp(event.location); }

bool QuickTableRenderer::processMouseMove(ChartMouseEvent& event) { return processMouseMove(event.location); }

// Only tells the delegate that mouse input is coming; the scroll position is not changed here.
bool QuickTableRenderer::processScrollWheel(ChartMouseEvent& /*event*/) {
    if (const auto delegate = table_.delegate()) {
        delegate->quickTableWillHandleMouse(table_);
    }
    return false;
}

// Limits hover updates to one per 100 milliseconds: the first move starts the timer with its
// point, and moves until it fires are ignored.
bool QuickTableRenderer::processMouseMove(const QPointF& point) {
    if (!timerScheduled) {
        timerScheduled = true;
        // The timer goes with the renderer.
        QTimer::singleShot(100, this, [this, point] { updateHover(point); });
    }
    return false;
}

void QuickTableRenderer::updateHover(const QPointF& point) {
    // Released first, so that the next move can start a new timer.
    timerScheduled = false;
    ++hoverUpdates_;
    for (const auto& record : btnCellRects) {
        // Links share this list but are not button items, so the cast skips them. An inactive
        // button keeps its flag as it is.
        if (auto* button = dynamic_cast<ButtonCellItem*>(record.cellItem.get()); button && button->isActive) {
            button->isFocused = record.rect.contains(point);
        }
    }
    for (const auto& record : comboBoxCellRects) {
        if (auto* combo = dynamic_cast<ComboBoxCellItem*>(record.cellItem.get())) {
            combo->isFocused = record.rect.contains(point);
        }
    }
    // A repaint is requested only if the last frame had something that can show hover.
    if (!btnCellRects.empty() || !comboBoxCellRects.empty()) {
        table_.update();
    }
}

} // namespace quantelo
