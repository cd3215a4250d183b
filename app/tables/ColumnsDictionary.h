#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class ColumnItem;

// A table's columns keyed by identifier: `defaultEntries` in creation order,
// never re-ordered, and `entries` in working order. An entry added is one
// object in both lists.
class ColumnsDictionary {
public:
    using Entry = std::shared_ptr<std::pair<std::string, std::shared_ptr<ColumnItem>>>;

    // Numbers the column (tag and order := the count so far) and appends it.
    void append(const std::shared_ptr<ColumnItem>& column);
    // The columns in working order.
    std::vector<std::shared_ptr<ColumnItem>> orderedColumns() const;
    // The first column of `entries` with this identifier, or none.
    std::shared_ptr<ColumnItem> column(const std::string& identifier) const;
    // Moves the column at `from` in the working order to `to`.
    void move(std::size_t from, std::size_t to);

    std::vector<Entry> defaultEntries;
    std::vector<Entry> entries;
};

} // namespace quantelo
