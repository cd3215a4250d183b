/*
 * Ties one event-log entry to a table row by storing it as the row's shared object, and hands it
 * back typed. The casts in event and sharedEvent are unchecked and rest on the constructor, which
 * takes only an EventItem; eventOf tests the row's class before it uses them.
 */
#include "reports/EventLogRowItem.h"

#include "services/EventItem.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <utility>

namespace quantelo {

EventLogRowItem::EventLogRowItem(std::shared_ptr<const EventItem> event) : RowItem(std::move(event)) {}

std::shared_ptr<EventLogRowItem> EventLogRowItem::make(std::shared_ptr<const EventItem> event,
                                                       const ColumnsDictionary& columns) {
    return RowItem::make<EventLogRowItem>(&columns, std::move(event));
}

const EventItem* EventLogRowItem::event() const { return static_cast<const EventItem*>(object.get()); }

std::shared_ptr<const EventItem> EventLogRowItem::sharedEvent() const {
    return std::static_pointer_cast<const EventItem>(object);
}

const EventItem* EventLogRowItem::eventOf(const RowItem& row) {
    const auto* eventRow = dynamic_cast<const EventLogRowItem*>(&row);
    return eventRow != nullptr ? eventRow->event() : nullptr;
}

} // namespace quantelo
