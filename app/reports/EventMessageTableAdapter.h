#pragma once

// The rows of one event-log entry's window: a name and a value column, one
// row per detail row that has a value. A row's name is its key's localized
// text (the key itself without one); its value is the row's value, except the
// date-and-time row ("event_Date_Time"), which shows the entry's own date in
// the short date and medium time styles. Main thread only.

#include "tables/engine/view/QuickTableAdapter.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class EventItem;

class EventMessageTableAdapter : public QuickTableAdapter {
public:
    static constexpr const char* kDateTimeKey = "event_Date_Time";

    EventMessageTableAdapter();

    // The entry shown; none at creation.
    std::shared_ptr<const EventItem> eventItem;

    // "panel.dualRow.name", then "panel.dualRow.value" aligned left.
    void createColumns() override;
    void loadRows() override;

    // The lines of the rows, "name: value", joined by line feeds (none
    // after the last).
    std::string copyText() const;
};

} // namespace quantelo
