#pragma once

// The event log's file with its one serial queue, "com.mac.EventLogTableView
// Controller.loadEvents", which carries every write and every read of the
// file, so a read sees the file as the writes before it left it and the
// main thread never touches the disk. The writer appends an entry at most
// once in a run: the queue remembers the ids it wrote (ids are unique within
// a process), so a list handed over again adds only its new entries. A
// failed write remembers nothing and the next one tries those entries again.
// The first write of a run reads the file whole; the later ones append at
// its end without reading it, as long as its size is the one the last write
// left. A write that finds the file damaged keeps it aside and tells
// `keptAside`.
//
// appendEvent and readEvents are called on the main thread and return at
// once; the queue never waits for the main thread. waitForWrites (the quit
// path) and the destructor wait for the queue.

#include "workspace/main/IEventLogFile.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace quantelo {

class SerialQueue;

class EventLogFile final : public IEventLogFile {
public:
    static constexpr const char* kQueueLabel = "com.mac.EventLogTableViewController.loadEvents";

    struct Options {
        // The file; empty: the logs folder's "Logs.xml", taken at each call.
        std::string path;
        // Runs on the queue in each write once the new document is made,
        // before it replaces the file (tests slow the writer with it).
        std::function<void()> beforeReplace;
        // Runs on the queue when a write kept a damaged file aside: where it
        // is now and how many of its entries the new file holds.
        std::function<void(const std::string& keptAs, std::size_t entries)> keptAside;
    };

    EventLogFile();
    explicit EventLogFile(Options options);
    // Waits for the writes asked for.
    ~EventLogFile() override;
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    void appendEvent(const Events& items) override;
    void readEvents(std::function<void(Events fileEvents)> done) override;
    void waitForWrites() override;

    const std::shared_ptr<SerialQueue>& queue() const { return queue_; }

private:
    struct Written;
    std::string path() const;

    Options options_;
    std::shared_ptr<SerialQueue> queue_;
    std::shared_ptr<Written> written_;
};

} // namespace quantelo
