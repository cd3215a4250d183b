#pragma once

#include "tables/engine/model/CellBlock.h"
#include "tables/engine/model/RowSearchTexts.h"

#include <QColor>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class CellItem;
class ColumnItem;
class ColumnsDictionary;
class DualRow;
class MarketOperation;
class Order;
class Position;
class SymbolInfo;

class ComboBoxCellItem;

// What a table's selection holds a row by across reloads. A table that keeps
// one row per order or position keys the row by that id, as the stores make
// a new object on every change of one; other rows are held by their object,
// which the key keeps alive, so that its address never names another object
// while the row is selected.
struct RowSelectionKey {
    enum class Kind { object, position, order };
    Kind kind = Kind::object;
    std::int64_t id = 0;
    std::shared_ptr<const void> object;

    friend bool operator<(const RowSelectionKey& a, const RowSelectionKey& b) {
        if (a.kind != b.kind) {
            return a.kind < b.kind;
        }
        if (a.id != b.id) {
            return a.id < b.id;
        }
        return std::less<const void*>()(a.object.get(), b.object.get());
    }
};

// A table row: one cell per column, kept by the column's tag (its place in
// the table's columns, so a look-up is an index), the model object it shows
// and its display flags. Panels derive their own rows. Main thread only.
class RowItem : public std::enable_shared_from_this<RowItem> {
    // First, by the start of the row: a search pass reads nothing else of it.
    RowSearchTexts searchTexts_;

public:
    explicit RowItem(std::shared_ptr<const void> object = nullptr, bool isTotal = false,
                     bool isChecked = false);
    virtual ~RowItem();

    // A row of the given kind with its cells made and computed once (see makeCells).
    template <typename Row = RowItem, typename... Args>
    static std::shared_ptr<Row> make(const ColumnsDictionary* columns, Args&&... args) {
        auto row = std::make_shared<Row>(std::forward<Args>(args)...);
        if (columns != nullptr) {
            row->makeCells(*columns);
        } else {
            row->updateCells();
        }
        return row;
    }

    // A row of the given kind whose cells are made when first asked for (see
    // makeCellsWhenAsked).
    template <typename Row = RowItem, typename... Args>
    static std::shared_ptr<Row> makeWhenAsked(const ColumnsDictionary* columns, Args&&... args) {
        auto row = std::make_shared<Row>(std::forward<Args>(args)...);
        if (columns != nullptr) {
            row->makeCellsWhenAsked(*columns);
        } else {
            row->updateCells();
        }
        return row;
    }

    // Makes the cells of every column that has none yet, in the columns'
    // order (a check-box cell of an informative column starts active when
    // the row is checked), then computes every cell once. The row must be
    // held by a shared pointer (the cells keep it weakly). A hidden column's
    // cell, which nothing computes while the column is hidden, is made when
    // it is first asked for (by cellFor, cellItem, comboBoxCell, or
    // updateCells once the column shows), so that loading many rows makes
    // the cells of the shown columns only.
    void makeCells(const ColumnsDictionary& columns);
    // As makeCells, but each cell of a shown column is made, and computed as
    // makeCells computes it, when it is first asked for (cellFor, cellItem,
    // comboBoxCell), and every one by a refresh (updateCells). For tables
    // that load thousands of rows and draw a few: a sort or a grouping makes
    // the cells of its column only. The row's cells must take their values
    // from their columns (no refreshCells of its own).
    void makeCellsWhenAsked(const ColumnsDictionary& columns);
    // The row's cell for the column (by its tag); none when it has none.
    std::shared_ptr<CellItem> cellItem(const ColumnItem& column) const;
    // The same cell without taking a share of it, for passes over many rows;
    // valid while the row keeps it.
    CellItem* cellFor(const ColumnItem& column) const;
    // Whether the row has (or, for a hidden column, will make when asked) a
    // cell for the column, without making it.
    bool hasCell(const ColumnItem& column) const;
    void setCell(int tag, std::shared_ptr<CellItem> cell);
    // The first drop-down cell in tag order; none when there is none.
    std::shared_ptr<ComboBoxCellItem> comboBoxCell() const;

    // Refreshes every cell whose column still exists and is shown; true when
    // any of them changed. Cells of hidden columns keep their values until
    // the column shows. A row that computes its own cells does that first
    // (refreshCells).
    bool updateCells();
    // Rows whose cells take their values from the row rather than from their
    // columns compute them here; true when that changed anything. Nothing by
    // default.
    virtual bool refreshCells() { return false; }
    // Puts the refresh off until the row is next read: the first look at a
    // cell (cellFor, cellItem, comboBoxCell) or at the search texts runs it
    // first, so a reader never sees a value older than the refresh. A table
    // refreshes only the rows it shows and defers the rest (the next
    // scroll draws them).
    void deferCellUpdate() { cellsDue_ = true; }
    // A refresh is put off.
    bool cellUpdateDeferred() const { return cellsDue_; }

    // The row's object belongs to an account (a position, an order, a trade,
    // an asset balance): under an account filter such a row shows only when
    // accountID() names the filter's account. Other rows always show.
    virtual bool belongsToAccount() const { return false; }
    // The account of the row's object; none for objects that belong to no
    // account, and for those whose account is gone.
    virtual std::optional<std::string> accountID() const { return std::nullopt; }

    // A row whose sub-rows (a position's trades) are shown under it.
    virtual bool isExpanded() const { return false; }
    // A row whose Symbol cell's expand arrow shows and hides its sub-rows
    // (a position's row); setExpanded changes nothing for other rows.
    virtual bool expandsSubRows() const { return false; }
    virtual void setExpanded(bool /*expanded*/) {}
    // The position a sub-position belongs to: a position whose super position
    // names another position; none for top-level positions and other rows.
    virtual std::optional<std::int64_t> superPositionID() const;
    // Whether the stop-loss and take-profit cells open the row's modify
    // dialog: always for an order, for a position only when it is top-level.
    virtual bool stopCellsClickable() const;
    // The row's instrument gets its quotes delayed.
    virtual bool quotesDelayed() const { return false; }
    // The time a sub-row sorts by, newest first; 0 when it has none.
    virtual double sortTime() const { return 0; }
    // A name/value row, which takes no double click.
    virtual bool dualRow() const { return false; }
    // The object of a name/value row; none for other rows.
    virtual const DualRow* dualRowObject() const { return nullptr; }
    // The backgrounds of a name/value row's name and value cells; none (or a
    // clear colour) leaves the cell as it is.
    virtual std::optional<QColor> nameBackgroundColor() const { return std::nullopt; }
    virtual std::optional<QColor> valueBackgroundColor() const { return std::nullopt; }

    // What the table's selection holds the row by: its object unless a
    // table's rows say otherwise. A row without an object takes no selection.
    virtual RowSelectionKey selectionKey() const { return {RowSelectionKey::Kind::object, 0, object}; }

    // The object when it is an instrument on a route (a watchlist's rows);
    // nullptr for other rows.
    virtual const SymbolInfo* symbolObject() const { return nullptr; }

    // The object when it is a market operation (an order, position or trade);
    // setting it sets `object` too.
    const std::shared_ptr<const MarketOperation>& marketOperation() const { return marketOperation_; }
    void setMarketOperation(std::shared_ptr<const MarketOperation> operation);
    // The market operation when it is a position, or an order; null
    // otherwise (looked up once, when it is set: the cells of a row ask for
    // it many times).
    const Position* position() const { return positionView_; }
    const Order* order() const { return orderView_; }

    std::shared_ptr<const void> object;
    bool isSelected = false;
    bool isSelectedRight = false;
    bool isTotal = false;
    // The row's check box (informative check-box cells).
    bool isChecked = false;
    std::vector<std::shared_ptr<RowItem>> subRows;

    // The free-text search's copy of the row's texts; its cells keep it
    // up to date.
    RowSearchTexts& searchTexts() {
        catchUpCells();
        return searchTexts_;
    }

private:
    // A cell set for a tag, possibly none (a column that makes no cell), or
    // the hidden column whose cell is still to be made.
    struct CellSlot {
        bool isSet = false;
        std::shared_ptr<CellItem> cell;
        std::weak_ptr<ColumnItem> deferred;

        bool isDeferred() const { return !isSet && !deferred.expired(); }
    };
    // The slot of the tag, its deferred cell made first.
    const CellSlot& slotFor(int tag) const {
        // The cells are the row's cache of its columns' values: a refresh
        // put off changes nothing a reader can see.
        const_cast<RowItem*>(this)->catchUpCells();
        const CellSlot& slot = storedSlot(tag);
        if (slot.isDeferred()) {
            // The cells are the row's cache of its columns' values: making
            // one that was put off changes nothing a reader can see.
            const_cast<RowItem*>(this)->makeDeferredCell(const_cast<CellSlot&>(slot));
        }
        return slot;
    }
    const CellSlot& storedSlot(int tag) const {
        if (tag >= 0 && static_cast<std::size_t>(tag) < cells_.size()) {
            return cells_[static_cast<std::size_t>(tag)];
        }
        return tag < 0 ? untaggedSlot(tag) : emptySlot_;
    }
    const CellSlot& untaggedSlot(int tag) const;
    // The column's new cell for this row.
    std::shared_ptr<CellItem> newCell(const std::shared_ptr<ColumnItem>& column);
    std::shared_ptr<CellItem> newCell(const std::shared_ptr<ColumnItem>& column,
                                      const std::shared_ptr<RowItem>& self);
    void makeDeferredCell(CellSlot& slot);
    // updateCells; with owingConstantTexts, the first refresh of new cells
    // (see CellItem::updateOwingConstantText).
    bool updateCells(bool owingConstantTexts);
    CellSlot& slotToSet(int tag);
    // Runs the refresh put off, if any.
    void catchUpCells() {
        if (cellsDue_) {
            updateCells(false);
        }
    }
    // Puts the cell in the slot: it reports its text changes to this row, the
    // cell it replaces no longer does.
    void keepCell(CellSlot& slot, std::shared_ptr<CellItem> cell);

    // The memory the row's cells are made in (see CellBlock); given up after
    // the cells, which are declared after it.
    CellBlockShare cellBlock_;
    // Cells by tag; columns outside any table (a negative tag) keep theirs apart.
    std::vector<CellSlot> cells_;
    std::map<int, CellSlot> untaggedCells_;
    static const CellSlot emptySlot_;
    std::shared_ptr<const MarketOperation> marketOperation_;
    const Position* positionView_ = nullptr;
    const Order* orderView_ = nullptr;
    bool cellsDue_ = false;
    // Made by makeCellsWhenAsked: the deferred cells of shown columns are
    // computed when made, until a refresh has made them all.
    bool cellsWhenAsked_ = false;
};

using RowItemPtr = std::shared_ptr<RowItem>;

} // namespace quantelo
