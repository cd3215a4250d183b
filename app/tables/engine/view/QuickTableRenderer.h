#pragma once

#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTableBaseRenderer.h"
#include "tables/engine/view/TableGroup.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace quantelo {

class CellItem;
class ColumnItem;
class QuickTable;
class QuickTableDelegate;

// Where a data row landed in the last draw pass.
struct QuickTableRowRect {
    QRectF rect;
    RowItemPtr row;
};

// Where a button, link or drop-down cell landed in the last draw pass.
struct QuickTableCellRect {
    QRectF rect;
    RowItemPtr row;
    std::shared_ptr<ColumnItem> column;
    std::shared_ptr<CellItem> cellItem;
    bool secondaryBtn = false;
};

// The text rectangles of a cell: the main one and, in the value cell of a
// name/value row with a second value, that value's at its right.
struct QuickTableCellTextRects {
    QRectF main;
    std::optional<QRectF> alternative;
};

// Keys held while a mouse button went down, read from the event itself.
struct QuickTableClickModifiers {
    bool command = false;
    bool shift = false;
};

// Draws the body of a QuickTable: the data rows in the visible band, the
// group header rows, the totals row and a dragged column's ghost. It keeps
// the scroll position in rows, the records of where each row and cell
// landed, and the two row selections keyed by the rows' selection keys (their
// objects, or the order or position they show), so that a selection survives
// rows rebuilt for the same objects. Main thread only.
class QuickTableRenderer : public QObject, public QuickTableBaseRenderer {
    Q_OBJECT

public:
    explicit QuickTableRenderer(QuickTable& table);

    double rowHeight = 22;
    bool needRecalcSelectedItems = false;
    QColor highlightedTextColor;
    QColor highlightedBackColor;
    QColor groupByRowTextColor;
    std::vector<QuickTableRowRect> rowRects;
    QImage img;
    std::optional<QRectF> imgRect;
    std::vector<QRectF> rectsGroupped;
    std::vector<QuickTableCellRect> btnCellRects;
    std::vector<QuickTableCellRect> comboBoxCellRects;
    std::vector<TableGroup> visibleTableGroups;
    RowItemPtr lastSelectedRow;
    // A deferred hover update is pending.
    bool timerScheduled = false;

    double startPoint() const { return startPoint_; }
    // Clamps the position (in rows, fractional) so that the last row sits just
    // above the totals row; a negative or non-finite value, or rows that all
    // fit, store 0.
    void setStartPoint(double value);

    // One draw pass over `rect`, the rows area in widget coordinates.
    void draw(QPainter& painter, const QRectF& rect);
    // One draw pass over `rectangle`.
    void draw(QPainter& painter) override;
    void drawTotalsRow(QPainter& painter, const QRectF& rect, const QColor& textColor, RowItem* totalsRow,
                       const std::optional<QRectF>& sparedRect);
    // The text colour of a data row at `rowIndex` (group headers counted).
    QColor rowTextColor(const RowItem& row, int rowIndex) const;
    // The text colour of one cell of a row drawn in `rowColor`.
    QColor cellTextColor(QuickTableDelegate* delegate, const RowItem& row, ColumnItem& column, CellItem& cell,
                         const QColor& rowColor) const;
    // Where a cell's texts go, less the insets and the room of the icon the
    // button layer draws in an informative cell.
    QuickTableCellTextRects cellTextRects(const RowItem& row, const ColumnItem& column, double x,
                                          double width, double top, double textOffset) const;
    // Where a cell's text starts: the table's text offset, or with trades
    // shown, for the symbol of a position netted first in first out, after
    // the images the button layer draws at the left of that cell.
    double textOffsetFor(const RowItem& row, const ColumnItem& column) const;
    // Re-reads the highlight and group colours of the theme in force.
    void applyAppearance();

    // Selections.
    std::vector<RowItemPtr> selectedRowItems();
    std::vector<RowItemPtr> selectedRightRowItems();
    void selectAll();
    void clearRightSelection();
    void clearSelection();
    // Rebinds both selections to the adapter's current rows by their objects.
    void recalcSelectedItems();
    // A row just shown beside rows already bound takes the selection its
    // object has, as recalcSelectedItems would give it.
    void adoptSelection(const RowItemPtr& row);
    // The position of the group in the table's groups; -1 when absent.
    int groupIndex(const TableGroup& group) const;
    void makeDraggingImage(const QRectF& columnRect);
    // Where the ghost of a dragged column is drawn; none while nothing is dragged.
    std::optional<QPointF> draggingLocation;

    // Mouse operations, points in widget coordinates; true when handled. The
    // second press of a double click (clickCount 2) clicks no cell, and is
    // the row's double click only on the row the first press found there:
    // when that press's work (a cancel or a close answered at once) moved
    // another row under the pointer, the second press does nothing.
    bool processMouseDown(const QPointF& point, int clickCount, QuickTableClickModifiers modifiers);
    bool processRightMouseDown(const QPointF& point);
    bool processMouseUp(const QPointF& point);
    // Coalesces moves into one hover update 100 ms after the first.
    bool processMouseMove(const QPointF& point);
    // The same, as the table routes them: the rows renderer is asked last.
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processRightMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    // Tells the delegate the table is about to handle the pointer; the
    // scroller, asked earlier, has scrolled. Answers false.
    bool processScrollWheel(ChartMouseEvent& event) override;
    // Hover updates run so far.
    int hoverUpdates() const { return hoverUpdates_; }

private:
    // What the row under the last single press shows (by its selection key,
    // so a row remade meanwhile is still the same row), for the double click
    // that may follow; none when that press found no row.
    std::optional<RowSelectionKey> pressedRow_;
    struct Pass;
    void drawRows(QPainter& painter, Pass& pass, std::span<const RowItemPtr> rows);
    void drawCell(QPainter& painter, Pass& pass, RowItem& row, ColumnItem& column, double x, double width);
    void drawCellText(QPainter& painter, Pass& pass, CellItem& cell, const QRectF& textRect,
                      Qt::Alignment alignment, const QColor& colour);
    // False once the group's header falls below the band: the walk ends.
    bool drawGroup(QPainter& painter, Pass& pass, TableGroup& group);
    // Where rows of the snapshot are measured from: the panel's header and the
    // table's place in the view two levels above it.
    double snapshotTop(QuickTableDelegate* delegate) const;
    void publishSnapshot(Pass& pass);
    void drawGroupRows(QPainter& painter, Pass& pass, const TableGroup& group);
    std::vector<RowItemPtr> selectableRows() const;
    std::vector<RowItemPtr> groupRowsWithTrades(const TableGroup& group) const;
    bool clickGroup(const TableGroup& found, const QPointF& point);
    bool selectRowAt(const QPointF& point, QuickTableClickModifiers modifiers);
    void updateHover(const QPointF& point);
    void select(const RowItemPtr& row);

    QuickTable& table_;
    // The font of the last pass and how many fonts the passes drew with: a
    // cell's line cut and laid out under another font is made again.
    QFont lineFont_;
    std::uint32_t lineFontCount_ = 0;
    // The lines the passes cut and laid out, by text and width, so that rows
    // made again with the same texts (a scanner's next delivery) draw them
    // without laying them out again. Emptied when the font changes; when the
    // newer generation outgrows the cells a pass draws it becomes the older
    // one, and lines of the older one not drawn since are forgotten.
    struct CutLine {
        QString elided;
        std::optional<QStaticText> line;
    };
    struct CutLineKey {
        QString text;
        double room = 0;
        bool operator==(const CutLineKey&) const = default;
    };
    struct CutLineKeyHash {
        std::size_t operator()(const CutLineKey& key) const noexcept;
    };
    using CutLines = std::unordered_map<CutLineKey, CutLine, CutLineKeyHash>;
    // The line of `text` cut to `room`; a cell whose line, cut under the same
    // font, comes out the same keeps its layout.
    const CutLine& cutLine(const QString& text, double room, const QFontMetricsF& metrics,
                           const QPainter& painter, const CellItem& cell);
    CutLines cutLines_;
    CutLines olderCutLines_;
    std::uint32_t cutLinesFont_ = 0;
    std::size_t lineCells_ = 0;
    double startPoint_ = 0;
    int hoverUpdates_ = 0;
    std::map<RowSelectionKey, RowItemPtr> selected_;
    std::map<RowSelectionKey, RowItemPtr> selectedRight_;
};

} // namespace quantelo
