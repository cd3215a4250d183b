#pragma once

// The event log's file: where the session's event items are appended (the
// main window's quit, and later the connection's falls) and where the event
// log panels read the entries of earlier sessions. The event-log package
// makes the real file in the composition root, which hands it to the panels'
// context (the main window's quit path reads it there too).

#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class EventItem;

class IEventLogFile {
public:
    using Events = std::vector<std::shared_ptr<const EventItem>>;

    virtual ~IEventLogFile() = default;
    // Main thread; never waits for the disk: the write runs later.
    virtual void appendEvent(const Events& items) = 0;
    // The entries the file holds, handed to `done` once, in file order: on
    // the file's own queue (the null form: at once, on the calling thread).
    // Nothing read (no file, an unreadable one) gives none.
    virtual void readEvents(std::function<void(Events fileEvents)> done) { done({}); }
    // Waits until every write asked for before has reached the disk (the
    // quit path). Never call it from `done`.
    virtual void waitForWrites() {}
};

} // namespace quantelo
