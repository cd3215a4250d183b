#pragma once

#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/TradingTableContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class Position;
class PositionsRowItem;

// The open positions of the user as a table: every column the broker allows,
// one row per main position (newest first) with its sub-positions under it,
// and a totals row over the rows shown that converts between the assets the
// positions are held in. Main thread only.
class PositionsTableAdapter : public QuickTableAdapter {
public:
    explicit PositionsTableAdapter(TradingTableContext context, bool isSecondary = false);

    void createColumns() override;
    // Every position of the data cache, read as one copy.
    void loadRows() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(const std::vector<RowItemPtr>& rows, RowItem& totalRow) override;
    // The totals add up row by row: each totals row keeps the figures of the
    // rows it counts, per asset, and converts when it is written.
    bool totalsAddUp() const override { return true; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override;
    bool showsTradeSubRows() const override { return true; }

    // One position changed, arrived or left (by its main position's id):
    // its row is remade in place, put where a reload would put it and
    // filtered alone. Answers the row (none when it left or was never
    // shown) and whether the rows shown changed beyond that row's cells.
    struct RowChange {
        RowItemPtr row;
        bool rowsChanged = false;
    };
    RowChange updateRow(std::int64_t positionID);
    // Takes the position's row out; true when it had one.
    bool removeRow(std::int64_t positionID);

    // The main positions whose rows show another record than the cache's
    // (a valuation pass republishes the records it values).
    std::vector<std::int64_t> revaluedRows() const;

    // The row of a main position; none when it has none.
    RowItemPtr rowFor(std::int64_t positionID) const;

    const TradingTableContext& context() const { return *context_; }
    // The text of the key "nothing", read when the adapter was made.
    const std::string nothing;

private:
    std::shared_ptr<PositionsRowItem> makeRow(const std::shared_ptr<const Position>& position);
    bool allowed(PositionInfoData column) const;
    // Puts the row at the place a reload gives it (newest first, then by id).
    void placeRow(const RowItemPtr& row);
    // The table's totals follow one row: counted with its figures now, or
    // taken out.
    void followInTotals(const RowItemPtr& row, bool counted);
    void writeTotals(PositionsRowItem& total);

    std::shared_ptr<const TradingTableContext> context_;
    std::unordered_map<std::int64_t, RowItemPtr> rowsByID_;
};

// The caption of a positions column, which is also its identifier.
const char* caption(PositionInfoData column);

} // namespace quantelo
