/*
 * Wraps one news item as a table row and gets it back from any row.
 */
#include "messages/news/RssRowItem.h"

#include "messages/news/RssItem.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <utility>

namespace quantelo {

RssRowItem::RssRowItem(std::shared_ptr<const RssItem> item) : RowItem(std::move(item)) {}

std::shared_ptr<RssRowItem> RssRowItem::make(std::shared_ptr<const RssItem> item,
                                             const ColumnsDictionary& columns) {
    return RowItem::make<RssRowItem>(&columns, std::move(item));
}

const RssItem* RssRowItem::itemOf(const RowItem& row) {
    // The constructor accepts nothing but an RssItem, so once the row's class is known the
    // unchecked cast of its object fits.
    const auto* news = dynamic_cast<const RssRowItem*>(&row);
    return news != nullptr ? static_cast<const RssItem*>(news->object.get()) : nullptr;
}

} // namespace quantelo
