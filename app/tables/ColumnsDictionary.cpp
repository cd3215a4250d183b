/*
 * Keeps a table's columns in a creation order and a working order that share their entries. Lookup
 * and listing follow the working order, which move alone rearranges.
 */
#include "tables/ColumnsDictionary.h"

#include "tables/ColumnItem.h"

namespace quantelo {

void ColumnsDictionary::append(const std::shared_ptr<ColumnItem>& column) {
    const int n = static_cast<int>(entries.size());
    column->tag = n;
    column->columnOrder = n;
    // The key is a copy of the identifier taken now, so lookups do not follow a later change of
    // the column's own identifier.
    auto entry =
        std::make_shared<std::pair<std::string, std::shared_ptr<ColumnItem>>>(column->identifier, column);
    entries.push_back(entry);
    defaultEntries.push_back(entry);
}

std::vector<std::shared_ptr<ColumnItem>> ColumnsDictionary::orderedColumns() const {
    std::vector<std::shared_ptr<ColumnItem>> columns;
    columns.reserve(entries.size());
    for (const auto& entry : entries) {
        columns.push_back(entry->second);
    }
    return columns;
}

std::shared_ptr<ColumnItem> ColumnsDictionary::column(const std::string& identifier) const {
    for (const auto& entry : entries) {
        if (entry->first == identifier) {
            return entry->second;
        }
    }
    return nullptr;
}

void ColumnsDictionary::move(std::size_t from, std::size_t to) {
    if (from >= entries.size() || to >= entries.size()) {
        return;
    }
    // `to` is the index after the removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
    auto entry = entries[from];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(from));
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(to), entry);
}

} // namespace quantelo
