#pragma once

#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

class ColumnsDictionary;
class EventItem;

// The row of one event-log entry; the entry is its object. Main thread only.
class EventLogRowItem : public RowItem {
public:
    explicit EventLogRowItem(std::shared_ptr<const EventItem> event);

    // The row with its cells made for the columns.
    static std::shared_ptr<EventLogRowItem> make(std::shared_ptr<const EventItem> event,
                                                 const ColumnsDictionary& columns);

    const EventItem* event() const;
    std::shared_ptr<const EventItem> sharedEvent() const;
    // The entry of any row that is an event-log row; none otherwise.
    static const EventItem* eventOf(const RowItem& row);
};

} // namespace quantelo
