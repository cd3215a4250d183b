#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class ColumnsDictionary;
class RssPropertyItem;

// The feed settings table's row of one feed; the feed is its object and its
// check box starts as the feed's switch. Main thread only.
class RssPropertyRowItem : public RowItem {
public:
    explicit RssPropertyRowItem(std::shared_ptr<const RssPropertyItem> item);

    static std::shared_ptr<RssPropertyRowItem> make(std::shared_ptr<const RssPropertyItem> item,
                                                    const ColumnsDictionary& columns);

    // The feed of a row that is a feed row; none otherwise.
    static const RssPropertyItem* itemOf(const RowItem& row);
};

} // namespace quantelo
