/*
 * Keeps a table's columns in one ordered dictionary, used both for lookup by identifier and for
 * the working order. append numbers each column, move changes only the working order, and
 * sortByColumnOrder rebuilds that order from columnOrder, so a move that is not also written to
 * columnOrder is lost at the next sort.
 */
#include "tables/engine/model/ColumnsDictionary.h"

#include "tables/engine/model/ColumnItem.h"

#include <algorithm>

namespace quantelo {

void ColumnsDictionary::append(const std::shared_ptr<ColumnItem>& column) {
    const int n = static_cast<int>(dictionary.entries.size());
    column->tag = n;
    column->columnOrder = n;
    dictionary.append(column->identifier, column);
}

std::vector<std::shared_ptr<ColumnItem>> ColumnsDictionary::orderedColumns() const {
    return dictionary.values();
}

std::shared_ptr<ColumnItem> ColumnsDictionary::column(const std::string& identifier) const {
    const auto entry = dictionary.entry(identifier);
    return entry ? entry->value : nullptr;
}

void ColumnsDictionary::move(std::size_t from, std::size_t to) {
    auto& entries = dictionary.entries;
    if (from >= entries.size() || to >= entries.size()) {
        return;
    }
    auto entry = entries[from];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(from));
    // The target index counts after the removal: moving 0 to 2 in A B C D gives B C A D. The last
    // index is valid too, as it is then the end.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(to), entry);
}

void ColumnsDictionary::sortByColumnOrder() {
    std::stable_sort(
        dictionary.entries.begin(), dictionary.entries.end(),
        [](const Entry& a, const Entry& b) { return a->value->columnOrder < b->value->columnOrder; });
}

} // namespace quantelo
