#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>
#include <optional>

namespace quantelo {

struct Account;
struct AssetAccount;
class Position;
struct PositionTotalsState;

// The row of one position in the positions table; its sub-rows are the
// position's sub-positions. The totals row keeps its synthetic position (a
// private copy the totals are written into) beside it. Main thread only.
class PositionsRowItem : public RowItem {
public:
    explicit PositionsRowItem(std::shared_ptr<const Position> position, bool isTotal = false);

    // The position shown; none for a row over something else.
    const Position* position() const;
    // Shows another object of the position (as setMarketOperation, kept
    // typed).
    void setPosition(std::shared_ptr<const Position> position);
    bool belongsToAccount() const override;
    std::optional<std::string> accountID() const override;
    // One row per position: a selection keeps to the position's id (the
    // totals row, to its own copy).
    RowSelectionKey selectionKey() const override;
    double sortTime() const override;
    // The sub-positions are listed under the row while it is expanded.
    bool isExpanded() const override { return expanded; }
    bool expandsSubRows() const override { return true; }
    void setExpanded(bool isExpanded) override { expanded = isExpanded; }
    bool expanded = false;

    // The totals row's own copies, written by the totals.
    std::shared_ptr<Position> totalPosition;
    std::shared_ptr<Account> totalAccount;
    std::shared_ptr<AssetAccount> totalAsset;
    // The rows the totals count, with their figures.
    std::shared_ptr<PositionTotalsState> totals;
    // The decimals of the quantity total: the most any counted row's
    // quantity shows; none where the rows count in different units (lots of
    // a pair beside contracts or shares), and the total then reads nothing.
    std::optional<int> totalQuantityDecimals;

private:
    // The operation as a position, while it is the one shown (the button
    // passes read it for every row).
    std::shared_ptr<const Position> position_;
};

} // namespace quantelo
