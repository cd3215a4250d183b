#pragma once

// What the event log's tests share: a data folder, an English string table,
// the light palette, the formatters in UTC under English (United States), a
// main queue drained by hand, a data cache and a panel context over them with
// the event log's file in the data folder.

#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "platform/AppFolders.h"
#include "protocol/EventType.h"
#include "reports/EventLogFile.h"
#include "services/EventItem.h"
#include "support/ManualMainQueue.h"
#include "workspace/PanelContext.h"

#include <QDateTime>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

using EventLogEvents = std::vector<std::shared_ptr<const EventItem>>;

// An entry of the type and title at the date (milliseconds since 1970);
// rows as given (the entry keeps rows without a value too).
std::shared_ptr<EventItem> eventLogEntry(EventType type, std::string title, std::int64_t millis,
                                         std::optional<std::vector<EventKeyValue>> rows = std::nullopt);
// 15 December 2026 at the hour, minute, second and millisecond, UTC.
std::int64_t eventLogMillis(int hour, int minute = 0, int second = 0, int millisecond = 0, int day = 15);
QDateTime eventLogMoment(std::int64_t millis);

class EventLogWorld {
public:
    EventLogWorld();
    ~EventLogWorld();
    EventLogWorld(const EventLogWorld&) = delete;
    EventLogWorld& operator=(const EventLogWorld&) = delete;

    std::string filePath() const;
    void setMemory(EventLogEvents events);
    // Drains the main queue until the condition holds (5 s at most).
    bool drainUntil(const std::function<bool()>& condition);

    ScopedManualMainQueue main;
    std::filesystem::path folder;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<EventLogFile> file;
    PanelContext context;

private:
    std::unique_ptr<ScopedDataFolder> dataFolder_;
};

} // namespace quantelo::test
