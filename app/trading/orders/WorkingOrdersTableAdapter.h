#pragma once

#include "trading/KeyedRowsTableAdapter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class Order;
class WorkingOrdersRowItem;

// The working orders of the user as a table: one row per order of the data
// cache, every column with its sort value and text, and a totals row of the
// quantities over the rows shown. The orders history table derives from it
// and keeps its value rules and totals. Main thread only.
class WorkingOrdersTableAdapter : public KeyedRowsTableAdapter {
public:
    explicit WorkingOrdersTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;
    // The totals add up row by row: each totals row keeps the figures of the
    // rows it counts. The history table inherits both hooks.
    bool totalsAddUp() const override { return true; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override;

protected:
    // Every order of the data cache, oldest id first, keyed by its id.
    std::vector<std::pair<std::int64_t, Operation>> storedOperations() const override;
    Operation storedOperation(std::int64_t orderID) const override;
    RowItemPtr makeKeyedRow(const Operation& operation) override;
    bool keepsConstantCells(const RowItem& shown, const MarketOperation& next) const override;
    bool placedBefore(const RowItem& a, const RowItem& b) const override;
    void followInTotals(const RowItemPtr& row, bool counted) override;

    std::shared_ptr<WorkingOrdersRowItem> makeRow(const std::shared_ptr<const Order>& order);
    // Only the external id, external status and leverage may be forbidden
    // in this table; the history table asks for every column.
    virtual bool allowed(OrderInfoData column) const;

private:
    void writeTotals(WorkingOrdersRowItem& total);
};

// The caption of an order column, which is also its identifier.
const char* caption(OrderInfoData column);
// A column's width before the user sizes it.
double defaultColumnWidth(OrderInfoData column);

} // namespace quantelo
