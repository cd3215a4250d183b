#pragma once

#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/TradingTableContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quantelo {

class MarketOperation;

// A trading table of one row per operation of the data cache under its key
// (a position's or an order's id): the rows are loaded in the table's order,
// and one operation that changed, arrived or left has its row remade in
// place, put where a reload would put it and filtered alone, its totals
// following. The positions and working orders tables derive from it and tell
// what their rows show. Main thread only.
class KeyedRowsTableAdapter : public QuickTableAdapter {
public:
    KeyedRowsTableAdapter(TradingTableContext context, bool isSecondary);

    // Every operation the table shows, read as one copy, in the table's order.
    void loadRows() override;

    // The row of the key changed: answers the row (none when it left or was
    // never shown) and whether the rows shown changed beyond that row's cells.
    struct RowChange {
        RowItemPtr row;
        bool rowsChanged = false;
    };
    RowChange updateRow(std::int64_t key);
    // Takes the key's row out; true when it had one.
    bool removeRow(std::int64_t key);
    // The row of a key; none when it has none.
    RowItemPtr rowFor(std::int64_t key) const;

    const TradingTableContext& context() const { return *context_; }
    // The text of the key "nothing", read when the adapter was made.
    const std::string nothing;

protected:
    using Operation = std::shared_ptr<const MarketOperation>;

    // The operations the table shows now, each under its key.
    virtual std::vector<std::pair<std::int64_t, Operation>> storedOperations() const = 0;
    // The operation the table shows under the key now; none when it has none.
    virtual Operation storedOperation(std::int64_t key) const = 0;
    virtual RowItemPtr makeKeyedRow(const Operation& operation) = 0;
    // Whether a row that shows `shown` keeps its constant cells for `next`:
    // it then shows `next` in place (showInRow), else it is made anew.
    virtual bool keepsConstantCells(const RowItem& shown, const MarketOperation& next) const = 0;
    // Shows the newer operation in the row; the base sets it and updates the
    // row's cells.
    virtual void showInRow(RowItem& row, const Operation& operation);
    // What a row made anew takes over from the row it replaces.
    virtual void carryOver(const RowItem& /*old*/, RowItem& /*made*/) {}
    // The table's order.
    virtual bool placedBefore(const RowItem& a, const RowItem& b) const = 0;
    // The table's totals follow one row: counted with its figures now, or
    // taken out.
    virtual void followInTotals(const RowItemPtr& row, bool counted) = 0;

    const std::unordered_map<std::int64_t, RowItemPtr>& keyedRows() const { return rowsByID_; }

    std::shared_ptr<const TradingTableContext> context_;

private:
    // Puts the row at the place a reload gives it.
    void placeRow(const RowItemPtr& row);

    std::unordered_map<std::int64_t, RowItemPtr> rowsByID_;
};

} // namespace quantelo
