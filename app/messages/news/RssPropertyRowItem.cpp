/*
 * Wraps one configured feed as a table row and gets the feed back from any row by checking the
 * row's class first.
 */
#include "messages/news/RssPropertyRowItem.h"

#include "messages/news/RssPropertyItem.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <utility>

namespace quantelo {

// The pointer is copied, not moved, because the same argument list reads it again. A null item
// gives an unticked row.
RssPropertyRowItem::RssPropertyRowItem(std::shared_ptr<const RssPropertyItem> item)
    : RowItem(item, false, item && item->active) {}

std::shared_ptr<RssPropertyRowItem> RssPropertyRowItem::make(std::shared_ptr<const RssPropertyItem> item,
                                                             const ColumnsDictionary& columns) {
    return RowItem::make<RssPropertyRowItem>(&columns, std::move(item));
}

const RssPropertyItem* RssPropertyRowItem::itemOf(const RowItem& row) {
    const auto* feed = dynamic_cast<const RssPropertyRowItem*>(&row);
    return feed != nullptr ? static_cast<const RssPropertyItem*>(feed->object.get()) : nullptr;
}

} // namespace quantelo
