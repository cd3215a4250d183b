/*
 * Keeps the table's rows under their keys and in table order at once. loadRows() rebuilds both
 * from the stored operations; updateRow() reads one operation and drops, adds, refreshes or
 * replaces its row, then filters it again and brings the totals up to date.
 */
#include "trading/KeyedRowsTableAdapter.h"

#include "foundation/locale/LanguageSwitch.h"
#include "trading/MarketOperation.h"

#include <algorithm>

namespace quantelo {

KeyedRowsTableAdapter::KeyedRowsTableAdapter(TradingTableContext context, bool isSecondary)
    : QuickTableAdapter(isSecondary), nothing(localized("nothing")),
      context_(std::make_shared<const TradingTableContext>(std::move(context))) {}

void KeyedRowsTableAdapter::loadRows() {
    arrayRowItems.clear();
    rowsByID_.clear();
    const auto operations = storedOperations();
    arrayRowItems.reserve(operations.size());
    for (const auto& [key, operation] : operations) {
        auto row = makeKeyedRow(operation);
        rowsByID_[key] = row;
        arrayRowItems.push_back(std::move(row));
    }
    // Rows of equal rank keep the order in which storedOperations() gave them.
    std::stable_sort(arrayRowItems.begin(), arrayRowItems.end(),
                     [this](const RowItemPtr& a, const RowItemPtr& b) { return placedBefore(*a, *b); });
    applyFilter();
}

RowItemPtr KeyedRowsTableAdapter::rowFor(std::int64_t key) const {
    const auto found = rowsByID_.find(key);
    return found == rowsByID_.end() ? nullptr : found->second;
}

void KeyedRowsTableAdapter::placeRow(const RowItemPtr& row) {
    // Taken out first, so the row is not listed twice and the search runs over the other rows,
    // which must already be in order. Among equals it goes last: ranks 1, 2, 2, 3 take another 2
    // at index 3.
    erase(arrayRowItems, row);
    const auto place =
        std::upper_bound(arrayRowItems.begin(), arrayRowItems.end(), row,
                         [this](const RowItemPtr& a, const RowItemPtr& b) { return placedBefore(*a, *b); });
    arrayRowItems.insert(place, row);
}

void KeyedRowsTableAdapter::showInRow(RowItem& row, const Operation& operation) {
    row.setMarketOperation(operation);
    row.updateCells();
}

KeyedRowsTableAdapter::RowChange KeyedRowsTableAdapter::updateRow(std::int64_t key) {
    const Operation operation = storedOperation(key);
    if (!operation) {
        return {nullptr, removeRow(key)};
    }
    RowItemPtr row = rowFor(key);
    bool moved = false;
    if (!row) {
        row = makeKeyedRow(operation);
        rowsByID_[key] = row;
        placeRow(row);
        moved = true;
    } else if (keepsConstantCells(*row, *operation)) {
        // The row keeps its place here, so keepsConstantCells() has to refuse an operation that
        // would change the row's rank.
        showInRow(*row, operation);
    } else {
        // The texts of constant columns are made once per row: a new row.
        const RowItemPtr old = row;
        row = makeKeyedRow(operation);
        carryOver(*old, *row);
        rowsByID_[key] = row;
        // The old row leaves the totals before the new one is counted below, or the operation
        // would count twice.
        followInTotals(old, false);
        replaceRow(old, row);
        placeRow(row);
        placeAmongShown(row);
        moved = true;
    }
    // Filtering comes before the totals, because a row counts only while it is among the filtered
    // rows.
    const bool shownChanged = refilterRow(row);
    followInTotals(row, std::find(filteredArrayRowItems.begin(), filteredArrayRowItems.end(), row) !=
                            filteredArrayRowItems.end());
    return {row, moved || shownChanged};
}

bool KeyedRowsTableAdapter::removeRow(std::int64_t key) {
    const auto found = rowsByID_.find(key);
    if (found == rowsByID_.end()) {
        return false;
    }
    followInTotals(found->second, false);
    eraseRow(found->second);
    // The map entry goes last: the calls above still use the row through it.
    rowsByID_.erase(found);
    return true;
}

} // namespace quantelo
