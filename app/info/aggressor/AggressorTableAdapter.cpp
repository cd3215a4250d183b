/*
 * Builds the columns and rows of the aggressor table and sums its totals row. Rows are made from
 * copies of the broker records while the calculation's lock is held, so they can be shown and
 * filtered later without it. The totals are computed from the cells of the rows passed in, not
 * from the calculation, so they follow what the table passes. Both row kinds look up their cells
 * through columnsDictionary, so createColumns has to run before rows are made.
 */
#include "info/aggressor/AggressorTableAdapter.h"

#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "market/superdom/AggressorRowItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace quantelo {

namespace {

// Default for the columns that set no width of their own.
constexpr double kAggressorColumnWidth = 90;
constexpr double kAggressorCheckBoxWidth = 18;

} // namespace

AggressorTableAdapter::AggressorTableAdapter() = default;

void AggressorTableAdapter::createColumns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    auto checkBoxes = std::make_shared<InformativeColumnItem>(AggressorRowItem::checkBoxKey, false, true,
                                                              right, ColumnFilterType::none, false);
    // The cell kind is asked per row; here the answer is a check box whatever the row.
    checkBoxes->type = [](const RowItem&) { return InformativeColumnType::checkbox; };
    checkBoxes->allowSorting = false;
    checkBoxes->width = checkBoxes->minWidth = kAggressorCheckBoxWidth;

    auto brokers = std::make_shared<ColumnItem>(AggressorRowItem::brokerKey, false, true, left,
                                                ColumnFilterType::simple, false);
    auto percent = std::make_shared<ColumnItem>(AggressorRowItem::percentKey, false, true, right,
                                                ColumnFilterType::value, false);
    // Percent starts in descending order, which puts the largest shares first when the table is
    // sorted by it.
    percent->ascending = false;

    auto money = std::make_shared<TotalDecimalColumnItem>(AggressorRowItem::financialVolumeKey, false, true,
                                                          right, ColumnFilterType::value, false);
    // calculateTotals reads this method back from the column, so changing it here changes how the
    // totals row is computed.
    money->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
    money->showTotal = true;
    money->qtyNetTotal = false;
    money->totalAlignment = Qt::AlignRight;

    // calculateTotals reaches this column through a cast to TotalDecimalColumnItem; with a column
    // type that does not derive from it the quantity total would stay 0.
    auto quantity = std::make_shared<ColorForColumnItem>(AggressorRowItem::quantityKey, false, true, right,
                                                         ColumnFilterType::value, false);
    quantity->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
    quantity->showTotal = true;
    quantity->changeTextColor = themedColor(ColorEntry::qtyTextColor);

    auto mid = std::make_shared<ColumnItem>(AggressorRowItem::midPriceKey, false, true, right,
                                            ColumnFilterType::value, false);
    auto ids = std::make_shared<ColumnItem>(AggressorRowItem::brokerIDKey, false, true, right,
                                            ColumnFilterType::simple, false);
    // The list order is the order of appending. A width of 0 means not set: the check box column
    // keeps its 18, the others get 90.
    for (const std::shared_ptr<ColumnItem>& column : std::initializer_list<std::shared_ptr<ColumnItem>>{
             checkBoxes, brokers, percent, money, quantity, mid, ids}) {
        if (column->width == 0) {
            column->width = kAggressorColumnWidth;
        }
        columnsDictionary.append(column);
    }
}

// Without a controller or a calculation the present rows are left as they are. The shared pointer
// keeps the calculation, and with it the lock, alive until the rows are built.
void AggressorTableAdapter::loadRows() {
    AggressorDataViewController* controller = aggressorDataViewController;
    const std::shared_ptr<AggressorCalculation> calculation =
        controller ? controller->calculation() : nullptr;
    if (!calculation) {
        return;
    }
    RecursiveMutexLock lock(calculation->lockObject);
    loadRows(calculation->aggressorObjects);
}

// Rows come out in ascending order of the map's key, and applyFilter then works on the new list.
// The map must hold no null objects, as each one is dereferenced. Without a controller no row is
// made and the table is emptied.
void AggressorTableAdapter::loadRows(
    const std::map<std::int16_t, std::shared_ptr<AggressorObject>>& objects) {
    std::vector<RowItemPtr> rows;
    for (const auto& [id, object] : objects) {
        (void)id;
        if (aggressorDataViewController == nullptr) {
            break;
        }
        // The row gets its own copy of the record, so later changes to the live object under the
        // lock do not reach a row on screen.
        auto row =
            AggressorRowItem::make(std::make_shared<const AggressorObject>(*object), columnsDictionary, false,
                                   aggressorDataViewController->currentCalculationType, object->isChecked);
        row->isChecked = object->isChecked;
        // The figures go into the cells here: the table refreshes only their texts.
        row->updateCells();
        rows.push_back(std::move(row));
    }
    arrayRowItems = std::move(rows);
    applyFilter();
}

// Takes only the symbol from the sample; the figures start from a blank record and are filled by
// calculateTotals. A null sample, a row of another type or one without a record gives no totals
// row.
RowItemPtr AggressorTableAdapter::makeTotalRow(const RowItemPtr& sample) {
    const auto* row = dynamic_cast<const AggressorRowItem*>(sample.get());
    if (row == nullptr || !row->aggressor()) {
        return nullptr;
    }
    auto object = std::make_shared<AggressorObject>();
    object->symbol = row->aggressor()->symbol;
    auto total = AggressorRowItem::make(std::move(object), columnsDictionary, true,
                                        AggressorCalculationType::total, false);
    // This mark makes calculateTotals skip the row, so that a total is never added into itself.
    total->isTotal = true;
    return total;
}

void AggressorTableAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    auto* total = dynamic_cast<AggressorRowItem*>(&totalRow);
    if (total == nullptr || !total->aggressor()) {
        return;
    }
    // The totals go into a new record of the row (records are not changed once shown).
    auto sums = std::make_shared<AggressorObject>(*total->aggressor());
    // A missing column, or one of another type, gives null here, and its sum then stays 0.
    auto* money = dynamic_cast<TotalDecimalColumnItem*>(
        columnsDictionary.column(AggressorRowItem::financialVolumeKey).get());
    auto* quantity =
        dynamic_cast<TotalDecimalColumnItem*>(columnsDictionary.column(AggressorRowItem::quantityKey).get());
    // The copied record carries the previous totals; without the reset each call would add on top
    // of them.
    sums->sumTotalVolume = 0;
    sums->sumTotalQty = 0;
    // Adds one cell to a running sum. Missing and non-finite values are skipped entirely, as a
    // single NaN would turn the whole total into NaN.
    const auto add = [](TotalDecimalColumnItem& column, const CellItem* cell, double& sum) {
        if (cell == nullptr || !cell->realValue() || !std::isfinite(*cell->realValue())) {
            return;
        }
        const double value = *cell->realValue();
        ++column.count;
        // For the values -5 and 3, sum gives -2, count 2 and absoluteSum 8. An average collects
        // the same -2 here and is divided after the loop.
        switch (column.calculationMethod) {
        case TotalDecimalColumnItem::CalculationMethod::sum:
        case TotalDecimalColumnItem::CalculationMethod::average: sum += value; break;
        case TotalDecimalColumnItem::CalculationMethod::count: sum += 1; break;
        case TotalDecimalColumnItem::CalculationMethod::absoluteSum: sum += std::abs(value); break;
        }
    };
    for (const RowItemPtr& row : rows) {
        const auto* shown = dynamic_cast<const AggressorRowItem*>(row.get());
        if (shown == nullptr || shown->isTotal) {
            continue;
        }
        if (money != nullptr) {
            add(*money, shown->financialVolume.get(), sums->sumTotalVolume);
        }
        if (quantity != nullptr) {
            add(*quantity, shown->quantity.get(), sums->sumTotalQty);
        }
    }
    // Turns collected sums into means: 10 and 20 collect 30 with a count of 2, which gives 15. No
    // counted value gives 0 instead of a division by zero. The count is then cleared so that the
    // next call starts afresh.
    for (auto [column, sum] :
         {std::pair{money, &sums->sumTotalVolume}, std::pair{quantity, &sums->sumTotalQty}}) {
        if (column != nullptr &&
            column->calculationMethod == TotalDecimalColumnItem::CalculationMethod::average) {
            *sum = column->count > 0 ? *sum / column->count : 0;
            column->count = 0;
        }
    }
    // The record is swapped in before the cells are refreshed, so that they are filled from the
    // new sums.
    total->setAggressor(std::move(sums));
    total->updateCells();
}

} // namespace quantelo
