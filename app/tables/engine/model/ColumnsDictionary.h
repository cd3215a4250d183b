#pragma once

#include "tables/engine/model/OrderedDictionary.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class ColumnItem;

// A table's columns keyed by identifier, in creation order and in working
// order (see OrderedDictionary). Main thread only.
class ColumnsDictionary {
public:
    using Entry = OrderedDictionary<std::shared_ptr<ColumnItem>>::Entry;

    // Numbers the column (tag and order := the count so far) and appends it.
    void append(const std::shared_ptr<ColumnItem>& column);
    // The columns in working order.
    std::vector<std::shared_ptr<ColumnItem>> orderedColumns() const;
    // The first column of the working order with this identifier, or none.
    std::shared_ptr<ColumnItem> column(const std::string& identifier) const;
    // Moves the column at `from` in the working order to `to`.
    void move(std::size_t from, std::size_t to);
    // Re-sorts the working order by the columns' `columnOrder`, stably.
    void sortByColumnOrder();

    OrderedDictionary<std::shared_ptr<ColumnItem>> dictionary;
};

} // namespace quantelo
