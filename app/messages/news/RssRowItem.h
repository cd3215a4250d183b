#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class ColumnsDictionary;
class RssItem;

// The news table's row of one item; the item is its object. Main thread only.
class RssRowItem : public RowItem {
public:
    explicit RssRowItem(std::shared_ptr<const RssItem> item);

    // The row with its cells made for the columns.
    static std::shared_ptr<RssRowItem> make(std::shared_ptr<const RssItem> item,
                                            const ColumnsDictionary& columns);

    // The item of a row that is a news row; none otherwise.
    static const RssItem* itemOf(const RowItem& row);
};

} // namespace quantelo
