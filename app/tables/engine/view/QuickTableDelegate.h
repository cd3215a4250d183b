#pragma once

#include <QColor>
#include <QRectF>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QAction;
class QInputEvent;
class QPainter;

namespace quantelo {

class CellItem;
class ColumnItem;
class QuickTable;
class RowItem;
struct QuickTableCellRect;
struct TableGroup;

// How a panel hears of its table's events. Every requirement has a default
// answer, so a panel implements only what it needs. Called on the main thread
// only; the table holds its delegate weakly.
class QuickTableDelegate {
public:
    using Rows = std::vector<std::shared_ptr<RowItem>>;
    // Text colour and background colour of a cell; absent means the table's own.
    using CellColors = std::pair<std::optional<QColor>, std::optional<QColor>>;

    virtual ~QuickTableDelegate() = default;

    // True when the delegate drew the cell itself.
    virtual bool quickTableDrawCell(QuickTable& /*table*/, CellItem& /*cell*/, RowItem& /*row*/,
                                    ColumnItem& /*column*/, QPainter& /*painter*/, const QRectF& /*rect*/,
                                    const QColor& /*textColor*/) {
        return false;
    }
    virtual void quickTableDidSelectRows(QuickTable& /*table*/, const Rows& /*rows*/) {}
    virtual void quickTableShowContextMenu(QuickTable& /*table*/, const Rows& /*rows*/,
                                           const QInputEvent* /*event*/) {}
    virtual void quickTableDidFilterRows(QuickTable& /*table*/,
                                         std::span<const std::shared_ptr<RowItem>> /*rows*/) {}
    virtual void quickTableDoubleClickRow(QuickTable& /*table*/, RowItem& /*row*/) {}
    virtual void quickTableDidClickCell(QuickTable& /*table*/, CellItem& /*cell*/, const QRectF& /*rect*/) {}
    virtual void quickTableColumnVisibilityChanged(QuickTable& /*table*/, QAction* /*item*/) {}
    virtual CellColors quickTableCellColors(QuickTable& /*table*/, ColumnItem& /*column*/, RowItem& /*row*/) {
        return {};
    }
    virtual void quickTableDidResetFilter(QuickTable& /*table*/) {}
    virtual void quickTableRowsDidChange(QuickTable& /*table*/) {}
    virtual void quickTableDidClickEmptyArea(QuickTable& /*table*/) {}
    virtual void quickTableWillShowHeaderMenu(QuickTable& /*table*/) {}
    virtual void quickTableWillHandleMouse(QuickTable& /*table*/) {}
    virtual void quickTableDidToggleCheckBox(const QInputEvent* /*event*/, CellItem& /*cell*/) {}
    virtual void quickTableDidClickEditableCell(const QInputEvent* /*event*/,
                                                const QuickTableCellRect& /*rect*/) {}
    // A clickable stop cell pressed: its row and the column it sits in.
    virtual void quickTableDidPressButtonCell(RowItem& /*row*/, const ColumnItem* /*column*/) {}
    virtual void quickTableDidScroll(QuickTable& /*table*/) {}
    // Whether the user may trade now (the main account's rules allow it and
    // trading is unlocked): close images draw disabled otherwise.
    virtual bool quickTableTradingAllowed(QuickTable& /*table*/) { return false; }
    virtual void quickTableDidClickGroupInfo(QuickTable& /*table*/, const TableGroup& /*group*/,
                                             const QInputEvent* /*event*/) {}
};

} // namespace quantelo
