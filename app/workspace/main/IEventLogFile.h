#pragma once

// Where the main window's quit appends the session's event items: the event
// log's file. The event-log package installs the real file at launch; until
// then the null form keeps nothing. Main thread only.

#include <memory>
#include <vector>

namespace quantelo {

class EventItem;

class IEventLogFile {
public:
    virtual ~IEventLogFile() = default;
    virtual void appendEvent(const std::vector<std::shared_ptr<const EventItem>>& items) = 0;

    // The installed file, else the null form (never null).
    static IEventLogFile& installed();
    // Not owned; null puts the null form back. Answers the previous one.
    static IEventLogFile* install(IEventLogFile* file);
};

} // namespace quantelo
