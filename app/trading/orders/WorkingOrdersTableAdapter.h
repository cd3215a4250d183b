#pragma once

#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/TradingTableContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace quantelo {

class Order;
class WorkingOrdersRowItem;

// The working orders of the user as a table: one row per order of the data
// cache, every column with its sort value and text, and a totals row of the
// quantities over the rows shown. The orders history table derives from it
// and keeps its value rules and totals. Main thread only.
class WorkingOrdersTableAdapter : public QuickTableAdapter {
public:
    explicit WorkingOrdersTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;
    // Every order of the data cache, read as one copy, oldest id first.
    void loadRows() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(const std::vector<RowItemPtr>& rows, RowItem& totalRow) override;
    // The totals add up row by row: each totals row keeps the figures of the
    // rows it counts. The history table inherits both hooks.
    bool totalsAddUp() const override { return true; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override;

    // One order changed, arrived or left: its row is remade in place, put
    // where a reload would put it and filtered alone. Answers the row (none
    // when it left) and whether the rows shown changed beyond its cells.
    struct RowChange {
        RowItemPtr row;
        bool rowsChanged = false;
    };
    RowChange updateRow(std::int64_t orderID);
    // Takes the order's row out; true when it had one.
    bool removeRow(std::int64_t orderID);
    RowItemPtr rowFor(std::int64_t orderID) const;

    const TradingTableContext& context() const { return *context_; }
    // The text of the key "nothing", read when the adapter was made.
    const std::string nothing;

protected:
    std::shared_ptr<WorkingOrdersRowItem> makeRow(const std::shared_ptr<const Order>& order);
    // Only the external id, external status and leverage may be forbidden
    // in this table; the history table asks for every column.
    virtual bool allowed(OrderInfoData column) const;

    std::shared_ptr<const TradingTableContext> context_;

    // The table's totals follow one row: counted with its figures now, or taken out.
    void followInTotals(const RowItemPtr& row, bool counted);

private:
    void placeRow(const RowItemPtr& row);
    void writeTotals(WorkingOrdersRowItem& total);
    std::unordered_map<std::int64_t, RowItemPtr> rowsByID_;
};

// The caption of an order column, which is also its identifier.
const char* caption(OrderInfoData column);

} // namespace quantelo
