/*
 * Builds event entries and UTC moments for the event log tests, and sets up and takes down the
 * world they run in. The constructor fixes the string table, time zone, locale, theme and data
 * folder before it creates the log file, then hangs the file and the cache on the panel context.
 * The destructor finishes pending work first, then lets go of the objects, and deletes the folder
 * last.
 */
#include "EventLogTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QTimeZone>

#include <chrono>
#include <utility>

namespace quantelo::test {

std::shared_ptr<EventItem> eventLogEntry(EventType type, std::string title, std::int64_t millis,
                                         std::optional<std::vector<EventKeyValue>> rows) {
    EventItem::Fields fields;
    fields.eventType = type;
    fields.title = std::move(title);
    fields.date = dateFromMilliseconds(millis);
    auto item = std::make_shared<EventItem>(std::move(fields));
    // Set on the item after construction, so no value (nullopt) stays distinct from an empty list.
    item->rows = std::move(rows);
    return item;
}

std::int64_t eventLogMillis(int hour, int minute, int second, int millisecond, int day) {
    const QDateTime moment(QDate(2026, 12, day), QTime(hour, minute, second, millisecond), QTimeZone::utc());
    return moment.toMSecsSinceEpoch();
}

QDateTime eventLogMoment(std::int64_t millis) {
    return QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc());
}

EventLogWorld::EventLogWorld() : folder(makeTempDir("eventlog")) {
    testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    FormatType::setGlobalTimeZone("UTC");
    FormatType::setCurrentLocale("en_US");
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    dataFolder_ = std::make_unique<ScopedDataFolder>(folder.string());
    file = std::make_shared<EventLogFile>();
    context.lookups = SessionLookups::over(cache);
    context.settings = Settings::makeForTesting();
    auto workspaces = std::make_shared<WorkspaceManager>();
    workspaces->workspaces = {std::make_shared<Workspace>()};
    context.workspaces = workspaces;
    context.eventLog = file;
}

EventLogWorld::~EventLogWorld() {
    // Writes and the callbacks they queued must finish while the file, the context and the folder
    // still exist.
    file->waitForWrites();
    main.queue().drain();
    context = PanelContext();
    file.reset();
    dataFolder_.reset();
    installColorThemeReader(nullptr);
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string EventLogWorld::filePath() const { return logsFolder() + "Logs.xml"; }

void EventLogWorld::setMemory(EventLogEvents events) { cache->eventItems.set(std::move(events)); }

bool EventLogWorld::drainUntil(const std::function<bool()>& condition) {
    return main.queue().drainUntil(condition, std::chrono::seconds(5));
}

} // namespace quantelo::test
