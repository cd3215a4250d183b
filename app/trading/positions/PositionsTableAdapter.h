#pragma once

#include "trading/KeyedRowsTableAdapter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quantelo {

class Position;
class PositionsRowItem;

// The open positions of the user as a table: every column the broker allows,
// one row per main position (newest first) with its sub-positions under it,
// and a totals row over the rows shown that converts between the assets the
// positions are held in. Main thread only.
class PositionsTableAdapter : public KeyedRowsTableAdapter {
public:
    explicit PositionsTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;
    // The totals add up row by row: each totals row keeps the figures of the
    // rows it counts, per asset, and converts when it is written.
    bool totalsAddUp() const override { return true; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override;
    bool showsTradeSubRows() const override { return true; }

    // The main positions whose rows show another record than the cache's
    // (a valuation pass republishes the records it values).
    std::vector<std::int64_t> revaluedRows() const;

protected:
    // Every main position of the data cache (newest first), each row with
    // its sub-positions under it; a row keyed by its main position's id.
    std::vector<std::pair<std::int64_t, Operation>> storedOperations() const override;
    Operation storedOperation(std::int64_t positionID) const override;
    RowItemPtr makeKeyedRow(const Operation& operation) override;
    bool keepsConstantCells(const RowItem& shown, const MarketOperation& next) const override;
    void showInRow(RowItem& row, const Operation& operation) override;
    // A remade row stays expanded or not.
    void carryOver(const RowItem& old, RowItem& made) override;
    bool placedBefore(const RowItem& a, const RowItem& b) const override;
    void followInTotals(const RowItemPtr& row, bool counted) override;

private:
    std::shared_ptr<const Position> storedPosition(std::int64_t positionID) const;
    std::shared_ptr<PositionsRowItem> makeRow(const std::shared_ptr<const Position>& position);
    bool allowed(PositionInfoData column) const;
    void writeTotals(PositionsRowItem& total);
};

// The caption of a positions column, which is also its identifier.
const char* caption(PositionInfoData column);

} // namespace quantelo
