#pragma once

#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/model/RowItems.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/TableFilteringManager.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quantelo {

class ColumnItem;
class ColumnItemFilter;
class QuickTableAdapter;

// Told when the filtered rows of an adapter change; in practice its table.
class QuickTableAdapterDelegate {
public:
    virtual ~QuickTableAdapterDelegate();
    virtual void didApplyFilter(QuickTableAdapter& adapter) = 0;
};

// Between a panel's data and its table: the columns, every row and the rows
// shown, the free-text, account and column filters, the sort by one column
// and the totals row. Panels subclass it and override the hooks. Main thread
// only.
class QuickTableAdapter : public SimpleFilteringModelDelegate,
                          public std::enable_shared_from_this<QuickTableAdapter> {
public:
    explicit QuickTableAdapter(bool isSecondary = false);
    virtual ~QuickTableAdapter();

    QuickTableAdapter(const QuickTableAdapter&) = delete;
    QuickTableAdapter& operator=(const QuickTableAdapter&) = delete;

    // Creates the columns, sets up their filters and, with loadRows, loads the
    // rows; run once by whoever makes the adapter (hooks cannot run from the
    // constructor).
    void setUp(bool loadRows = true);

    virtual void createColumns() {}
    virtual void loadRows() {}
    // Makes the filter of every column that offers one (replacing any made
    // before): value lists ask this adapter for their values, every model
    // filters the rows again after a change, and each column starts with no
    // filter shown.
    void setupFilters();

    // Sorts every row by the column (a stable sort over compareRows), then
    // filters. While a filter hides rows and the rows are as the last filter
    // found them, only the rows shown are sorted (the filter is not run
    // again); the hidden ones take their sorted places when the rows are
    // next filtered or ordered (orderHiddenRows), by their values then.
    virtual void sort(const ColumnItem& column, bool ascending);
    // Puts every row in the order of the last sort, where only the rows shown
    // were sorted: the rows there at the sort take the places they held, in
    // sorted order, and rows added since keep theirs. Called before each
    // filter pass; call it before reading arrayRowItems in the sorted order.
    void orderHiddenRows();
    // True when rowA goes before rowB: a strict weak ordering. Numbers compare
    // as numbers; texts that are whole numbers too; other texts without regard
    // to case, after the numbers; missing texts (and NaN) last ascending, first
    // descending. Rows without a cell or object, and ties, compare equal.
    static bool compareRows(const RowItem& rowA, const RowItem& rowB, const ColumnItem& column,
                            bool ascending);

    virtual void applyFilter();
    // One row changed in place, or was just put into arrayRowItems: runs the
    // filter for that row alone and shows or hides it, keeping the rows shown
    // in the order of arrayRowItems, as a whole pass would. True when the row
    // was shown or hidden by it (the delegate is then told).
    bool refilterRow(const RowItemPtr& row);
    // Puts the rows before every row, in their order, and keeps the first
    // `limit` rows of all, the later ones dropped: what a filter pass after
    // the change would leave. While no filter is in force (and none was at
    // the last pass) the rows shown change alike, without a whole pass.
    // Answers the rows dropped, so that the caller chooses when they are freed.
    std::vector<RowItemPtr> prependRows(const std::vector<RowItemPtr>& rows, std::size_t limit);
    // Puts the row before every row and, when the filter shows it, before
    // the rows shown: what a filter pass after the change would leave, found
    // without one while the rows are as the last pass left them. Answers
    // whether the row is shown, the delegate untold; nullopt when only a
    // whole pass tells (a sort of the shown rows pending, the filter changed
    // since): the row is then among every row and the caller filters.
    std::optional<bool> insertOnTop(const RowItemPtr& row);
    // Takes the row out of every row and the rows shown.
    void eraseRow(const RowItemPtr& row);
    // Takes the rows out of every row and of the rows shown, each found by a
    // look from the top that stops once all are found: what a filter pass
    // after the change would leave, found without one while the rows are as
    // the last pass left them. Answers the rows that were shown, in their
    // order there, the delegate untold; nullopt when only a whole pass tells
    // (a sort of the shown rows pending, the filter changed since): the rows
    // are then out of every row and the caller filters.
    std::optional<std::vector<RowItemPtr>> takeOutRows(std::span<const RowItemPtr> rows);
    // The rows just taken out of the rows shown leave the totals row: each
    // taken out of its sums when the totals add up and the totals row still
    // takes its labels from the first row shown, else every row is totalled
    // again (updateTotals), as a whole pass totals them.
    void takeOutOfTotals(std::span<const RowItemPtr> rows);
    // A row remade for the same object takes the old one's place among every
    // row and the rows shown, and its selection, at once: nothing reads the
    // rows in between without it.
    void replaceRow(const RowItemPtr& old, const RowItemPtr& made);
    // A shown row that moved in arrayRowItems takes the same place among the
    // rows shown, the delegate untold (the caller reloads).
    void placeAmongShown(const RowItemPtr& row);

    // The positions adapter: expanded rows list their trades under them.
    virtual bool showsTradeSubRows() const { return false; }

    virtual RowItemPtr makeTotalRow(const RowItemPtr& /*sample*/) { return nullptr; }
    virtual void calculateTotals(std::span<const RowItemPtr> /*rows*/, RowItem& /*totalRow*/) {}
    virtual void updateTotals();
    // True when the totals add up row by row (sums and counts, no averages).
    // A refreshed row is then followed in its totals rows (its group's in a
    // grouped table, and the table's): addToTotals takes its contribution out
    // with a sign of -1 before its cells change and puts it back with +1
    // after, read from its cells. Otherwise the table totals the rows again.
    virtual bool totalsAddUp() const { return false; }
    virtual void addToTotals(const RowItem& /*row*/, RowItem& /*totalRow*/, int /*sign*/) {}
    // The distinct non-empty texts of the column over every row, in no order.
    virtual std::vector<std::string> distinctValues(const std::string& identifier);
    // The values a value-list filter offers: distinctValues.
    std::vector<std::string> filterValues(const std::string& identifier) override;

    // The free-text filter, lower-case as the table stores it.
    const std::string& filterString() const { return filterString_; }
    void setFilterString(std::string text) { filterString_ = std::move(text); }

    QuickTableAdapterDelegate* delegate = nullptr;
    TableFilteringManager filteringManager;
    ColumnsDictionary columnsDictionary;
    bool isSecondary = false;
    // Every row, and the rows shown, in their order: a row goes on top of
    // either in constant time.
    RowItems arrayRowItems;
    RowItems filteredArrayRowItems;
    std::optional<std::string> filterAccount;
    bool isFiltered = false;
    RowItemPtr totalRowItem;
    bool isSorted = false;

private:
    // The row totalRowItem took its labels from.
    std::weak_ptr<RowItem> totalSample_;
    // Puts a row that is not shown among the rows shown, after every shown
    // row before it in arrayRowItems.
    void insertShown(const RowItemPtr& row);
    // Rows as the last filter pass found them, while that pass hid some.
    std::vector<const RowItem*> filteredFrom_;
    // The rows shown as that pass (or a sort since) left them.
    std::vector<const RowItem*> shownFrom_;
    // The free-text and account filters of that pass.
    std::string filteredWith_;
    std::optional<std::string> filteredAccount_;
    // A sort applied to the shown rows only (see sort).
    struct HiddenRowsSort {
        std::shared_ptr<const ColumnItem> column;
        bool ascending = true;
        std::vector<const RowItem*> rows;
    };
    std::optional<HiddenRowsSort> hiddenRowsSort_;
    // What one filter pass reads once: the columns the search looks at and
    // the column filters in force.
    struct FilterPass {
        std::vector<const ColumnItem*> searchColumns;
        // Their tags, the same list object while they stay the same (the rows'
        // search texts are kept for it).
        std::shared_ptr<const std::vector<int>> searchTags;
        // The search text as the rows' search texts are compared with it.
        std::string needle;
        std::vector<const ColumnItemFilter*> activeFilters;
    };
    // Keeps the search columns' tag list while it stays the same.
    FilterPass makeFilterPass();
    // True when the row passes the column filters, the free-text search and
    // the account filter of the pass applyFilter runs.
    bool rowMatchesFilter(RowItem& row, const FilterPass& pass) const;
    std::shared_ptr<const std::vector<int>> searchTags_;
    bool rowsAsLastFiltered() const;
    std::string filterString_;
};

} // namespace quantelo
