/*
 * Keeps two ordered lists of a table's rows, every row and the rows shown, and brings the second
 * in line with the first as rows are sorted, filtered, added, replaced or taken out. A whole pass,
 * applyFilter, rebuilds the shown list and records the row pointers of both lists with the text
 * and account filters it used. Methods for small changes test the lists against that record and,
 * while it matches, update it along with them, so that a later sort or insertion can still skip
 * the whole pass. A sort under a matching filter orders the shown rows only and leaves a pending
 * sort for orderHiddenRows. setUp comes first, because it makes the columns and filters that the
 * passes read.
 */
#include "tables/engine/view/QuickTableAdapter.h"

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnItemDelegate.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/FilteringModel.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

// Where a cell falls in the order of a column, ascending: empty texts, then
// numbers, then other texts, then missing texts; rows that cannot be compared
// (no cell or no object) sit apart after all of them in both directions.
enum class SortRank : int { emptyText = 0, number = 1, text = 2, missing = 3, incomparable = 4 };

// What one cell is compared by. The rank decides first; number counts only under SortRank::number,
// and text and collated only under SortRank::text.
struct AdapterSortKey {
    // The default matters: sortKeyOf returns an untouched key for a NaN or an absent text, which
    // places both among the missing ones.
    SortRank rank = SortRank::missing;
    double number = 0;
    QString text;
    // Made once per row when a whole column is sorted.
    std::optional<QCollatorSortKey> collated;
};

// Texts order as a file browser orders names: numbers inside a text by their
// value ("9" before "10"), without regard to case.
const QCollator& adapterTextCollator() {
    // Built on the first use in each thread and kept, so a default locale set later does not
    // change the order in that thread. Sort keys and direct comparisons both come from this
    // collator and therefore agree.
    thread_local const QCollator collator = [] {
        // The C locale collates by code points alone, numbers and case
        // included: it borrows English rules.
        QLocale locale;
        if (locale.language() == QLocale::C) {
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        }
        QCollator made(locale);
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator;
}

// Answers a number only when the whole text is one: "1e3" gives 1000, while "12 USD" stops before
// the end and stays a text. std::from_chars ignores the locale and accepts no leading space or
// plus sign. Out-of-range values report an error, and "inf" and "nan", which it does parse, are
// turned away by the isfinite test.
std::optional<double> parseWholeNumber(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Tries the cell's number first and its text second, so a text such as "10" ranks with the numbers
// and goes after "9" by value.
AdapterSortKey sortKeyOf(const RowItem& row, const ColumnItem& column) {
    AdapterSortKey key;
    auto* const cell = row.cellFor(column);
    if (!cell || !row.object) {
        key.rank = SortRank::incomparable;
        return key;
    }
    const auto number = cell->realValue();
    // A NaN must not reach the number comparison: it is neither less than nor greater than
    // anything, which would break the strict weak ordering the sort relies on.
    if (number && std::isnan(*number)) {
        return key;
    }
    if (number) {
        key.rank = SortRank::number;
        key.number = *number;
        return key;
    }
    const auto& text = cell->stringValue();
    if (!text) {
        return key;
    }
    if (text->empty()) {
        key.rank = SortRank::emptyText;
    } else if (const auto parsed = parseWholeNumber(*text)) {
        key.rank = SortRank::number;
        key.number = *parsed;
    } else {
        key.rank = SortRank::text;
        key.text = QString::fromStdString(*text);
    }
    return key;
}

// The ascending order of two keys. Equal ranks without a value to compare (empty or missing texts)
// answer false both ways, which makes them ties that a stable sort leaves in place.
bool keyLess(const AdapterSortKey& a, const AdapterSortKey& b) {
    if (a.rank != b.rank) {
        return a.rank < b.rank;
    }
    if (a.rank == SortRank::number) {
        return a.number < b.number;
    }
    if (a.rank == SortRank::text) {
        // Only adapterSortRows fills the collation keys. Keys made for a single comparison in
        // compareRows lack them and compare their texts directly.
        if (a.collated && b.collated) {
            return a.collated->compare(*b.collated) < 0;
        }
        return adapterTextCollator().compare(a.text, b.text) < 0;
    }
    return false;
}

} // namespace

QuickTableAdapterDelegate::~QuickTableAdapterDelegate() = default;

QuickTableAdapter::QuickTableAdapter(bool isSecondary) : isSecondary(isSecondary) {}

QuickTableAdapter::~QuickTableAdapter() = default;

// The order is fixed: setupFilters walks the columns that createColumns has just made. It also
// calls shared_from_this, so the adapter must already be owned by a shared_ptr.
void QuickTableAdapter::setUp(bool load) {
    createColumns();
    setupFilters();
    if (load) {
        loadRows();
    }
}

void QuickTableAdapter::setupFilters() {
    for (const auto& column : columnsDictionary.orderedColumns()) {
        if (column->filterType == ColumnFilterType::none) {
            continue;
        }
        auto filter = ColumnItemFilter::makeColumnFilter(column);
        if (!filter || !filter->filteringModel) {
            continue;
        }
        if (auto simple = std::dynamic_pointer_cast<SimpleFilteringModel>(filter->filteringModel)) {
            simple->delegate = std::static_pointer_cast<SimpleFilteringModelDelegate>(shared_from_this());
        }
        // The adapter owns the filter through filteringManager, and the filter holds the model
        // with this callback. A strong pointer here would close that circle and keep the adapter
        // alive for good; with the weak one, a change arriving after the adapter is gone does
        // nothing.
        std::weak_ptr<QuickTableAdapter> weakSelf = weak_from_this();
        filter->filteringModel->onChange = [weakSelf] {
            if (auto self = weakSelf.lock()) {
                self->applyFilter();
            }
        };
        // The new filter has no choice made yet, so the column's mark is reset to match and its
        // delegate is told to show it.
        column->filterState = ColumnItemFilterState::none;
        if (auto* columnDelegate = column->columnItemDelegate()) {
            columnDelegate->columnAppearanceDidChange(*column);
        }
        filteringManager.columnFilters[column->identifier] = std::move(filter);
    }
}

namespace {

// Incomparable rows are settled before the direction is applied, which keeps them last both ways.
// Descending swaps the arguments instead of negating the result: a negated "less" would call ties
// ordered in both directions and break the sort.
bool adapterKeysInOrder(const AdapterSortKey& a, const AdapterSortKey& b, bool ascending) {
    const bool aApart = a.rank == SortRank::incomparable;
    const bool bApart = b.rank == SortRank::incomparable;
    if (aApart || bApart) {
        return !aApart && bApart;
    }
    return ascending ? keyLess(a, b) : keyLess(b, a);
}

// A stable sort of the rows by the column: each row's key is read once, its
// collation key made once, and the rows move once.
template <typename Rows>
void adapterSortRows(Rows& rows, const ColumnItem& column, bool ascending) {
    std::vector<AdapterSortKey> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) {
        AdapterSortKey key = sortKeyOf(*row, column);
        if (key.rank == SortRank::text) {
            key.collated = adapterTextCollator().sortKey(key.text);
        }
        keys.push_back(std::move(key));
    }
    // Positions are sorted in place of the rows, so the keys stay put and are looked up by
    // original index. For keys 30, 10, 20 the order becomes 1, 2, 0.
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](std::uint32_t a, std::uint32_t b) {
        return adapterKeysInOrder(keys[a], keys[b], ascending);
    });
    std::vector<RowItemPtr> sorted;
    sorted.reserve(rows.size());
    for (const auto index : order) {
        // The order holds each index exactly once, so no row is read again after it was moved
        // from.
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

// A snapshot of which rows stood where. The pointers serve as identities only: they keep no row
// alive and may outlast it, so they must be compared and not dereferenced.
std::vector<const RowItem*> adapterRowPointers(std::span<const RowItemPtr> rows) {
    std::vector<const RowItem*> pointers;
    pointers.reserve(rows.size());
    for (const auto& row : rows) {
        pointers.push_back(row.get());
    }
    return pointers;
}

// The sizes are compared first because std::equal, given only the start of the second list, reads
// as many pointers as there are rows.
bool adapterSamePointers(std::span<const RowItemPtr> rows, const std::vector<const RowItem*>& pointers) {
    return rows.size() == pointers.size() &&
           std::equal(rows.begin(), rows.end(), pointers.begin(),
                      [](const RowItemPtr& row, const RowItem* pointer) { return row.get() == pointer; });
}

// Where the rows stand among `rows`, ascending: a look from the top that
// stops once every one of them is found (a live row is near the top).
template <typename Rows>
std::vector<std::size_t> adapterPlacesOf(const Rows& rows, std::span<const RowItemPtr> wanted) {
    std::vector<std::size_t> places;
    if (wanted.empty()) {
        return places;
    }
    // An order has a few rows: a set only for many.
    constexpr std::size_t kLinearLookups = 16;
    std::unordered_set<const RowItem*> set;
    if (wanted.size() > kLinearLookups) {
        for (const auto& row : wanted) {
            set.insert(row.get());
        }
    }
    const auto isWanted = [&](const RowItem* row) {
        if (wanted.size() > kLinearLookups) {
            return set.contains(row);
        }
        return std::any_of(wanted.begin(), wanted.end(),
                           [row](const RowItemPtr& item) { return item.get() == row; });
    };
    for (std::size_t at = 0; at < rows.size() && places.size() < wanted.size(); ++at) {
        const RowItem* row = std::to_address(rows[at]);
        if (isWanted(row)) {
            places.push_back(at);
        }
    }
    return places;
}

// Erases the entries at the places (ascending): those after the top run
// from the last back, then the run on top at once, which leaves a list of
// rows in constant time.
template <typename Rows>
void adapterEraseAt(Rows& rows, const std::vector<std::size_t>& places) {
    // Counts the leading places that run 0, 1, 2 and so on. For places 0, 1, 4 the run is 2: index
    // 4 is erased first, then the first two entries together. Going from the back keeps the
    // smaller places valid while entries disappear behind them.
    std::size_t onTop = 0;
    while (onTop < places.size() && places[onTop] == onTop) {
        ++onTop;
    }
    for (std::size_t at = places.size(); at > onTop; --at) {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(places[at - 1]));
    }
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(onTop));
}

} // namespace

// Builds both keys afresh on each call. Sorting a whole list goes through adapterSortRows, which
// follows the same order but makes each key once.
bool QuickTableAdapter::compareRows(const RowItem& rowA, const RowItem& rowB, const ColumnItem& column,
                                    bool ascending) {
    return adapterKeysInOrder(sortKeyOf(rowA, column), sortKeyOf(rowB, column), ascending);
}

void QuickTableAdapter::sort(const ColumnItem& column, bool ascending) {
    isSorted = true;
    // A sort still pending is settled first, so that rows equal in the new column keep the order
    // of the previous sort, the hidden ones included.
    orderHiddenRows();
    // The rows shown are those a filter over these rows finds: sorting them
    // is the sort of every row, filtered.
    if (auto held = column.weak_from_this().lock(); held && rowsAsLastFiltered()) {
        // Reached only with a shared hold on the column, because the pending sort may run long
        // after this call. A column not owned by a shared_ptr gets the whole sort below.
        adapterSortRows(filteredArrayRowItems, column, ascending);
        shownFrom_ = adapterRowPointers(filteredArrayRowItems);
        // Takes a copy of the rows as they stand now. Rows added later are missing from it, and
        // that is how orderHiddenRows tells them apart.
        hiddenRowsSort_ = HiddenRowsSort{std::move(held), ascending, filteredFrom_};
        if (delegate != nullptr) {
            delegate->didApplyFilter(*this);
        }
        return;
    }
    adapterSortRows(arrayRowItems, column, ascending);
    applyFilter();
}

void QuickTableAdapter::orderHiddenRows() {
    if (!hiddenRowsSort_) {
        return;
    }
    // The pending sort is taken out and cleared before it is carried out, so it runs once and
    // further calls return at the top.
    const auto pending = std::move(*hiddenRowsSort_);
    hiddenRowsSort_.reset();
    // Has to be asked before any row moves: the test compares arrayRowItems with filteredFrom_
    // position by position, and the reordering below would make it fail.
    const bool filteredStill = rowsAsLastFiltered();
    if (adapterSamePointers(arrayRowItems, pending.rows)) {
        adapterSortRows(arrayRowItems, *pending.column, pending.ascending);
    } else {
        // Rows were added or taken away since: the rows of the sort fill the
        // places they hold, in order, around the others.
        const std::unordered_set<const RowItem*> sorted(pending.rows.begin(), pending.rows.end());
        // With rows N, c, a, b and a sort that knew c, a, b, the places are 1, 2, 3. The three are
        // sorted among themselves and put back there, giving N, a, b, c with N untouched.
        std::vector<std::size_t> places;
        std::vector<RowItemPtr> moved;
        for (std::size_t index = 0; index < arrayRowItems.size(); ++index) {
            if (sorted.count(arrayRowItems[index].get()) != 0) {
                places.push_back(index);
                // Leaves an empty pointer in the list for the moment. Each place gets a row back
                // below, as one place is noted for each row moved out.
                moved.push_back(std::move(arrayRowItems[index]));
            }
        }
        adapterSortRows(moved, *pending.column, pending.ascending);
        for (std::size_t index = 0; index < places.size(); ++index) {
            arrayRowItems[places[index]] = std::move(moved[index]);
        }
    }
    if (filteredStill) {
        // The same rows in a new order: the record follows, or the next check would take the
        // reordering for a change of rows.
        filteredFrom_ = adapterRowPointers(arrayRowItems);
    }
}

// Tells whether the shown list can still be trusted without a pass. It fails when the text or
// account filter was set without a pass since, or when a row was added, removed or moved in either
// list without the record following.
bool QuickTableAdapter::rowsAsLastFiltered() const {
    return isFiltered && filteredWith_ == filterString_ && filteredAccount_ == filterAccount &&
           adapterSamePointers(arrayRowItems, filteredFrom_) &&
           adapterSamePointers(filteredArrayRowItems, shownFrom_);
}

// The pass borrows raw pointers to the columns and column filters, so it is good only while
// columnsDictionary and filteringManager keep them; callers make one and use it at once. Without a
// search text the search fields stay empty and rowMatchesFilter does not read them.
QuickTableAdapter::FilterPass QuickTableAdapter::makeFilterPass() {
    FilterPass pass;
    if (!filterString_.empty()) {
        std::vector<int> tags;
        for (const auto& entry : columnsDictionary.dictionary.entries) {
            const auto& column = entry->value;
            if (column && !column->hidden && column->identifier != "SEPARATOR_ITEM_IDENTIFIER") {
                pass.searchColumns.push_back(column.get());
                tags.push_back(column->tag);
            }
        }
        // The old list object is kept when the tags are equal, since rows keep their search texts
        // for that object. Showing or hiding a searched column changes the tags and brings a new
        // one.
        if (!searchTags_ || *searchTags_ != tags) {
            searchTags_ = std::make_shared<const std::vector<int>>(std::move(tags));
        }
        pass.searchTags = searchTags_;
        // The table keeps the search lower-cased, in UTF-8: the row texts
        // compare with it as it stands.
        pass.needle = filterString_;
    }
    for (const auto& [identifier, filter] : filteringManager.columnFilters) {
        if (filter && filter->isActive()) {
            pass.activeFilters.push_back(filter.get());
        }
    }
    return pass;
}

bool QuickTableAdapter::rowMatchesFilter(RowItem& row, const FilterPass& pass) const {
    // The tests all have to pass; the column filters read one cell each, so
    // they go before the search, which may read every cell of the row.
    for (const auto* filter : pass.activeFilters) {
        if (!filter->matches(row)) {
            return false;
        }
    }
    if (!filterString_.empty()) {
        if (!row.searchTexts().contain(row, pass.searchColumns, pass.searchTags, pass.needle)) {
            return false;
        }
    }
    // The account filter concerns only rows that belong to an account; others pass whichever
    // account is chosen.
    if (filterAccount && row.belongsToAccount() && row.accountID() != filterAccount) {
        return false;
    }
    return true;
}

void QuickTableAdapter::applyFilter() {
    // Must precede the loop: the shown rows are collected in the order of arrayRowItems, so a
    // pending sort left undone would show them in the old order.
    orderHiddenRows();
    isFiltered = filteringManager.isFiltered() || !filterString_.empty() || filterAccount.has_value();
    if (isFiltered) {
        // Made once for all rows, as the columns and filters do not change during the loop.
        const FilterPass pass = makeFilterPass();
        std::vector<RowItemPtr> shown;
        filteredFrom_.clear();
        filteredFrom_.reserve(arrayRowItems.size());
        for (const auto& row : arrayRowItems) {
            filteredFrom_.push_back(row.get());
            if (rowMatchesFilter(*row, pass)) {
                shown.push_back(row);
            } else if (row->isSelected || row->isSelectedRight) {
                // Written only when set: a pass leaves the hidden rows untouched.
                row->isSelected = false;
                row->isSelectedRight = false;
            }
        }
        filteredArrayRowItems = std::move(shown);
        shownFrom_ = adapterRowPointers(filteredArrayRowItems);
        filteredWith_ = filterString_;
        filteredAccount_ = filterAccount;
    } else {
        // With no filter both lists hold the same rows. The records are emptied because
        // rowsAsLastFiltered answers false anyway while isFiltered is unset.
        filteredArrayRowItems = arrayRowItems;
        filteredFrom_.clear();
        shownFrom_.clear();
    }
    if (delegate != nullptr) {
        delegate->didApplyFilter(*this);
    }
}

std::vector<RowItemPtr> QuickTableAdapter::prependRows(const std::vector<RowItemPtr>& rows,
                                                       std::size_t limit) {
    // The filter settings as they are now, while isFiltered tells of the last pass. The two differ
    // after a filter is set or cleared without a pass, and the short way is open only when neither
    // filters.
    const bool filterInForce =
        filteringManager.isFiltered() || !filterString_.empty() || filterAccount.has_value();
    // The rows shown are every row, as the last pass left them.
    const bool allShown = !isFiltered && !filterInForce && !hiddenRowsSort_ &&
                          filteredArrayRowItems.size() == arrayRowItems.size();
    std::vector<RowItemPtr> dropped;
    arrayRowItems.insert(arrayRowItems.begin(), rows.begin(), rows.end());
    // With 5 rows, 2 new ones and a limit of 6, the list grows to 7 and its last row is dropped.
    // When more rows arrive than the limit allows, the later new ones are dropped as well.
    if (arrayRowItems.size() > limit) {
        const auto from = arrayRowItems.begin() + static_cast<std::ptrdiff_t>(limit);
        // Moving hands the list's ownership to the result, and the emptied entries are then
        // erased.
        dropped.assign(std::make_move_iterator(from), std::make_move_iterator(arrayRowItems.end()));
        arrayRowItems.erase(from, arrayRowItems.end());
    }
    if (!allShown) {
        applyFilter();
        return dropped;
    }
    filteredArrayRowItems.insert(filteredArrayRowItems.begin(), rows.begin(), rows.end());
    if (filteredArrayRowItems.size() > limit) {
        filteredArrayRowItems.erase(filteredArrayRowItems.begin() + static_cast<std::ptrdiff_t>(limit),
                                    filteredArrayRowItems.end());
    }
    if (delegate != nullptr) {
        delegate->didApplyFilter(*this);
    }
    return dropped;
}

std::optional<bool> QuickTableAdapter::insertOnTop(const RowItemPtr& row) {
    const bool filterInForce =
        filteringManager.isFiltered() || !filterString_.empty() || filterAccount.has_value();
    const bool allShown = !isFiltered && !filterInForce && !hiddenRowsSort_ &&
                          filteredArrayRowItems.size() == arrayRowItems.size();
    // Both conditions are read before the insertion, which by itself makes arrayRowItems differ
    // from the record.
    const bool asLastFiltered = isFiltered && filterInForce && !hiddenRowsSort_ && rowsAsLastFiltered();
    arrayRowItems.insert(arrayRowItems.begin(), row);
    if (allShown) {
        filteredArrayRowItems.insert(filteredArrayRowItems.begin(), row);
        return true;
    }
    if (!asLastFiltered) {
        return std::nullopt;
    }
    // The row enters this record whether it is shown or not, as a pass notes each row it looks at;
    // shownFrom_ gets it only when it passes.
    filteredFrom_.insert(filteredFrom_.begin(), row.get());
    if (!rowMatchesFilter(*row, makeFilterPass())) {
        // As a pass leaves a hidden row.
        if (row->isSelected || row->isSelectedRight) {
            row->isSelected = false;
            row->isSelectedRight = false;
        }
        return false;
    }
    filteredArrayRowItems.insert(filteredArrayRowItems.begin(), row);
    shownFrom_.insert(shownFrom_.begin(), row.get());
    return true;
}

bool QuickTableAdapter::refilterRow(const RowItemPtr& row) {
    orderHiddenRows();
    // When the row was just put into arrayRowItems the record no longer matches, so it is left
    // alone and the next sort orders every row and filters again.
    const bool asLastFiltered = !isFiltered || rowsAsLastFiltered();
    bool passes = true;
    if (isFiltered) {
        const FilterPass pass = makeFilterPass();
        passes = rowMatchesFilter(*row, pass);
    }
    auto shown = std::find(filteredArrayRowItems.begin(), filteredArrayRowItems.end(), row);
    const bool wasShown = shown != filteredArrayRowItems.end();
    // The row is already where the filter wants it, so the shown list stays as it is and the
    // delegate is not told.
    if (passes == wasShown) {
        if (isFiltered && asLastFiltered) {
            filteredFrom_ = adapterRowPointers(arrayRowItems);
        }
        return false;
    }
    if (wasShown) {
        filteredArrayRowItems.erase(shown);
        if (row->isSelected || row->isSelectedRight) {
            row->isSelected = false;
            row->isSelectedRight = false;
        }
    } else {
        insertShown(row);
    }
    if (isFiltered && asLastFiltered) {
        filteredFrom_ = adapterRowPointers(arrayRowItems);
        shownFrom_ = adapterRowPointers(filteredArrayRowItems);
    }
    if (delegate != nullptr) {
        delegate->didApplyFilter(*this);
    }
    return true;
}

void QuickTableAdapter::eraseRow(const RowItemPtr& row) {
    orderHiddenRows();
    // Asked before the row goes, since the lists differ from the record afterwards.
    const bool asLastFiltered = isFiltered && rowsAsLastFiltered();
    erase(arrayRowItems, row);
    // A changed size is the sign that the row was shown; removing a hidden row does not disturb
    // the delegate.
    const auto shownBefore = filteredArrayRowItems.size();
    erase(filteredArrayRowItems, row);
    if (asLastFiltered) {
        filteredFrom_ = adapterRowPointers(arrayRowItems);
        shownFrom_ = adapterRowPointers(filteredArrayRowItems);
    }
    if (filteredArrayRowItems.size() != shownBefore && delegate != nullptr) {
        delegate->didApplyFilter(*this);
    }
}

std::optional<std::vector<RowItemPtr>> QuickTableAdapter::takeOutRows(std::span<const RowItemPtr> given) {
    // Null and repeated rows are left out here because adapterPlacesOf stops by count: a row given
    // twice would raise the count beyond what can be found.
    std::vector<RowItemPtr> rows;
    rows.reserve(given.size());
    for (const auto& row : given) {
        if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows.push_back(row);
        }
    }
    const bool filterInForce =
        filteringManager.isFiltered() || !filterString_.empty() || filterAccount.has_value();
    const bool allShown = !isFiltered && !filterInForce && !hiddenRowsSort_ &&
                          filteredArrayRowItems.size() == arrayRowItems.size();
    const bool asLastFiltered =
        !allShown && isFiltered && filterInForce && !hiddenRowsSort_ && rowsAsLastFiltered();
    const std::vector<std::size_t> places = adapterPlacesOf(arrayRowItems, rows);
    if (!allShown && !asLastFiltered) {
        adapterEraseAt(arrayRowItems, places);
        return std::nullopt;
    }
    // Every row shown: the rows shown are every row, place for place.
    const std::vector<std::size_t> shownPlaces =
        allShown ? places : adapterPlacesOf(filteredArrayRowItems, rows);
    std::vector<RowItemPtr> shown;
    shown.reserve(shownPlaces.size());
    for (const auto at : shownPlaces) {
        // Copied before the erasures below, while the places still point at these rows and in the
        // order they were shown.
        shown.push_back(filteredArrayRowItems[at]);
    }
    adapterEraseAt(arrayRowItems, places);
    adapterEraseAt(filteredArrayRowItems, shownPlaces);
    if (asLastFiltered) {
        // Still as the last pass would find them.
        adapterEraseAt(filteredFrom_, places);
        adapterEraseAt(shownFrom_, shownPlaces);
    }
    return shown;
}

// Expects the rows to be gone from the shown list already. If none is left, or the first shown row
// is no longer the one the totals row was made from, subtracting is not enough and updateTotals
// clears or remakes it.
void QuickTableAdapter::takeOutOfTotals(std::span<const RowItemPtr> rows) {
    if (rows.empty()) {
        return;
    }
    const bool follow = totalsAddUp() && totalRowItem && !filteredArrayRowItems.empty() &&
                        totalSample_.lock() == filteredArrayRowItems.front();
    if (!follow) {
        updateTotals();
        return;
    }
    for (const auto& row : rows) {
        // The contribution is read from the row's cells as they are now, so they must still hold
        // the values that were summed.
        addToTotals(*row, *totalRowItem, -1);
    }
}

void QuickTableAdapter::insertShown(const RowItemPtr& row) {
    // Its place among the rows shown: after every shown row before it.
    auto place = filteredArrayRowItems.begin();
    for (const auto& item : arrayRowItems) {
        if (item == row) {
            break;
        }
        if (place != filteredArrayRowItems.end() && *place == item) {
            ++place;
        }
    }
    filteredArrayRowItems.insert(place, row);
}

void QuickTableAdapter::placeAmongShown(const RowItemPtr& row) {
    const auto shown = std::find(filteredArrayRowItems.begin(), filteredArrayRowItems.end(), row);
    if (shown == filteredArrayRowItems.end()) {
        return;
    }
    // Taken out first: left in, the old entry would be a duplicate and could hold up the walk in
    // insertShown.
    filteredArrayRowItems.erase(shown);
    insertShown(row);
}

void QuickTableAdapter::replaceRow(const RowItemPtr& old, const RowItemPtr& made) {
    orderHiddenRows();
    const bool asLastFiltered = isFiltered && rowsAsLastFiltered();
    std::replace(arrayRowItems.begin(), arrayRowItems.end(), old, made);
    std::replace(filteredArrayRowItems.begin(), filteredArrayRowItems.end(), old, made);
    // The exchange clears the old row's flags as it hands them over, so the two rows are not both
    // left selected.
    made->isSelected = std::exchange(old->isSelected, false);
    made->isSelectedRight = std::exchange(old->isSelectedRight, false);
    if (asLastFiltered) {
        filteredFrom_ = adapterRowPointers(arrayRowItems);
        shownFrom_ = adapterRowPointers(filteredArrayRowItems);
    }
}

void QuickTableAdapter::updateTotals() {
    if (filteredArrayRowItems.empty()) {
        totalRowItem = nullptr;
        totalSample_.reset();
        return;
    }
    // The totals row takes what it labels its sums with (the instrument, the
    // account and its asset) from the first row shown. When that is another
    // row the totals row is made again: rows a reconnection brought in never
    // sum under labels kept from the rows they replaced.
    const auto& first = filteredArrayRowItems.front();
    // An expired sample locks to null, which differs from the first row, so a freed sample also
    // leads to a new totals row.
    if (!totalRowItem || totalSample_.lock() != first) {
        totalRowItem = makeTotalRow(first);
        totalSample_ = first;
        // makeTotalRow may answer null, as the base class does: there is then no totals row, and
        // the next update asks again.
        if (!totalRowItem) {
            return;
        }
    }
    calculateTotals(filteredArrayRowItems, *totalRowItem);
}

std::vector<std::string> QuickTableAdapter::distinctValues(const std::string& identifier) {
    const auto column = columnsDictionary.column(identifier);
    if (!column || !column->available) {
        return {};
    }
    // Reads every row and not just the shown ones, so values hidden by a filter can still be
    // offered. The set drops repeats.
    std::set<std::string> values;
    for (const auto& row : arrayRowItems) {
        const auto cell = row->cellItem(*column);
        if (!cell) {
            continue;
        }
        const auto& text = cell->stringValue();
        if (text && !text->empty()) {
            values.insert(*text);
        }
    }
    return {values.begin(), values.end()};
}

std::vector<std::string> QuickTableAdapter::filterValues(const std::string& identifier) {
    return distinctValues(identifier);
}

} // namespace quantelo
