#include "reports/EventLogFile.h"

#include "platform/QueueChecker.h"
#include "platform/SerialQueue.h"
#include "reports/EventLogParser.h"
#include "services/EventItem.h"

#include <cstdint>
#include <unordered_set>
#include <utility>

namespace quantelo {

// The ids written in this run; the queue's alone.
struct EventLogFile::Written {
    explicit Written(const SerialQueue& queue) : checker(queue) {}
    QueueChecker checker;
    std::unordered_set<std::int64_t> ids;
    EventLogParser::KnownFile known;
    // The path `known` describes.
    std::string knownPath;
    // Entries a write could not put in the file (a full disk): the next
    // write brings them first.
    Events refused;
};

EventLogFile::EventLogFile() : EventLogFile(Options{}) {}

EventLogFile::EventLogFile(Options options)
    : options_(std::move(options)), queue_(std::make_shared<SerialQueue>(kQueueLabel)),
      written_(std::make_shared<Written>(*queue_)) {}

EventLogFile::~EventLogFile() { waitForWrites(); }

std::string EventLogFile::path() const {
    return options_.path.empty() ? EventLogParser::eventLogFilePath() : options_.path;
}

void EventLogFile::appendEvent(const Events& items) {
    queue_->async([written = written_, items, path = path(), beforeReplace = options_.beforeReplace,
                   keptAside = options_.keptAside] {
        written->checker.check();
        Events fresh = std::move(written->refused);
        written->refused.clear();
        std::unordered_set<std::int64_t> taken;
        for (const auto& item : fresh) {
            taken.insert(item->id);
        }
        for (const auto& item : items) {
            if (item && !written->ids.contains(item->id) && taken.insert(item->id).second) {
                fresh.push_back(item);
            }
        }
        // An empty list still writes: the file comes into being with the
        // first write, holding the root alone.
        if (written->knownPath != path) {
            written->known = {};
            written->knownPath = path;
        }
        EventLogParser::KeptAside kept;
        const auto result = EventLogParser::appendEvent(path, fresh, beforeReplace, &written->known, &kept);
        if (result == EventLogParser::WriteResult::failed) {
            written->refused = std::move(fresh);
            return;
        }
        if (result == EventLogParser::WriteResult::keptAsideAndWritten && keptAside) {
            keptAside(kept.path, kept.entries);
        }
        for (const auto& item : fresh) {
            written->ids.insert(item->id);
        }
    });
}

void EventLogFile::readEvents(std::function<void(Events fileEvents)> done) {
    queue_->async([path = path(), done = std::move(done)] { done(EventLogParser::readFile(path)); });
}

void EventLogFile::waitForWrites() {
    if (queue_->isCurrent()) {
        return;
    }
    queue_->sync([] {});
}

} // namespace quantelo
