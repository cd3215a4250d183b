// The event log panel over a data cache and the event log's file: the
// period's rows from both, each event once, live updates, clearing, the
// colours of the kinds, the branding's columns and the event's popover.

#include "EventLogTestSupport.h"

#include "cache/StoreNotification.h"
#include "controls/pickers/DateComponents.h"
#include "controls/pickers/DatePeriodControl.h"
#include "controls/pickers/DateRangeViewController.h"
#include "controls/views/TransientPopover.h"
#include "foundation/dates/FormatType.h"
#include "reports/EventLogParser.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventLogTableViewController.h"
#include "reports/EventMessageTableViewController.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/containers/TabItem.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::eventLogEntry;
using test::eventLogMillis;
using test::eventLogMoment;
using Events = test::EventLogEvents;

// Reads the titles in the order the table displays them, after its sorting and search. Rows that
// carry no event are skipped, so the size counts events, not table rows.
std::vector<std::string> shownTitles(const EventLogTableViewController& panel) {
    std::vector<std::string> titles;
    for (const auto& row : panel.quickTable()->displayRows()) {
        if (const EventItem* event = EventLogRowItem::eventOf(*row)) {
            titles.push_back(event->title);
        }
    }
    return titles;
}

// Takes the event windows the panel posts, as the main window would.
struct PostedEventWindows {
    // The observer captures this object's address, so the object has to stay where it was built
    // for as long as the registration lives.
    explicit PostedEventWindows(const std::shared_ptr<NotificationCenter>& center)
        : registration(observe(
              center, TabItem::shouldOpenTabInWindowNotification, [this](const Notification& notification) {
                  // A notification whose object is not a view controller pointer is ignored.
                  if (const auto* panel = notification.objectAs<BaseViewController*>()) {
                      (*panel)->setParent(&holder);
                      // A controller of another class is recorded as null, not dropped, so a test
                      // can tell a wrong window from none at all.
                      windows.push_back(dynamic_cast<EventMessageTableViewController*>(*panel));
                  }
              })) {}
    QWidget holder;
    std::vector<EventMessageTableViewController*> windows;
    // Declared last, so it is built after the holder and the list its callback uses and destroyed
    // before them; no notification can reach them half gone.
    ObserverRegistration registration;
};

class EventLogTableViewControllerTest : public ::testing::Test {
protected:
    // Returns a panel whose own first load has already ended, so a later load in a test is not
    // mixed up with it. The check is an EXPECT because gtest's ASSERT macros work only in
    // functions that return void.
    std::unique_ptr<EventLogTableViewController> openPanel() {
        auto panel = std::make_unique<EventLogTableViewController>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        panel->resize(719, 367);
        panel->quickTable()->layoutColumns();
        EXPECT_TRUE(settle(*panel));
        return panel;
    }
    // Processes events until the panel has no load in flight. False means the wait ended with one
    // still running.
    bool settle(EventLogTableViewController& panel) {
        return world.drainUntil([&panel] { return panel.loadsInFlight() == 0; });
    }
    // Loads a period and waits for its rows; both ends belong to the period. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void load(EventLogTableViewController& panel, std::int64_t from, std::int64_t to) {
        panel.loadEvents(eventLogMoment(from), eventLogMoment(to));
        ASSERT_TRUE(settle(panel));
    }

    // A member of the fixture, so it is new for each test and outlives the panels the tests hold
    // as locals.
    test::EventLogWorld world;
};

TEST_F(EventLogTableViewControllerTest, APeriodShowsBothEndsAndEachEventOnceNewestFirst) {
    // The first two events sit exactly on the ends of the period, 10:00:00.000 and 10:59:59.999,
    // and the third one millisecond past it. An end treated as exclusive would lose a row, and one
    // rounded up would gain one.
    auto first = eventLogEntry(EventType::request, "At ten", eventLogMillis(10));
    auto last = eventLogEntry(EventType::filled, "Just before eleven", eventLogMillis(10, 59, 59, 999));
    auto after = eventLogEntry(EventType::filled, "At eleven", eventLogMillis(11));
    // Written by an earlier run and still in memory: one row.
    auto both = eventLogEntry(EventType::accepted, "Accepted", eventLogMillis(10, 30),
                              std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD")});
    auto earlier = eventLogEntry(EventType::create, "From the file", eventLogMillis(10, 15));
    // The file is written before the panel opens. It holds "Accepted", which is in memory too, and
    // "From the file", which is not, so the expected list shows both the merging and the removal
    // of doubles.
    ASSERT_EQ(EventLogParser::appendEvent(world.filePath(), {both, earlier}),
              EventLogParser::WriteResult::written);
    world.setMemory({first, last, after, both});

    auto panel = openPanel();
    load(*panel, eventLogMillis(10), eventLogMillis(10, 59, 59, 999));
    EXPECT_EQ(shownTitles(*panel),
              (std::vector<std::string>{"Just before eleven", "Accepted", "From the file", "At ten"}));

    // "EVENTS_UPDATED" over a week: the week's rows stay, the file's too, and
    // the new event joins them whatever the period.
    load(*panel, eventLogMillis(0, 0, 0, 0, 9), eventLogMillis(23, 59, 59, 999, 15));
    // The four rows from before plus "At eleven", which the wider period now takes in.
    EXPECT_EQ(shownTitles(*panel).size(), 5u);
    // The LL is needed: thirty days are 2,592,000,000 milliseconds, more than a 32-bit int can
    // hold.
    auto outside = eventLogEntry(EventType::warning, "Last month", eventLogMillis(10) - 30LL * 86'400'000);
    world.setMemory({first, last, after, both, outside});
    world.context.notifications->post(Notification(StoreNotification::eventsUpdated()));
    // Nothing is awaited between the notification and this check, so the update has to reach the
    // table while the notification is being delivered. "Last month" lies before the week loaded
    // and is still shown, sorted to the end by its date.
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"At eleven", "Just before eleven", "Accepted",
                                                             "From the file", "At ten", "Last month"}));
}

// An entry at the writer's bounds (1,000 rows; texts of 512 KiB together)
// and one past them (cut on writing) are written at the quit and read back
// whole: the panel shows each once beside the events in memory, and the next
// run's writer finds the file whole and keeps no copy. A file that holds more
// rows than the writer writes is not whole: it is kept aside, the entry's
// first 1,000 rows kept.
TEST_F(EventLogTableViewControllerTest, WhatTheWriterWritesAtItsBoundsReadsBackWholeAndOnce) {
    // Each row has its own number as value, so the rows of an entry differ from one another.
    const auto rowsOf = [](std::size_t count) {
        std::vector<EventKeyValue> rows;
        for (std::size_t at = 0; at < count; ++at) {
            rows.push_back(eventRow("event_Row", std::to_string(at)));
        }
        return rows;
    };
    constexpr std::size_t kBound = EventLogParser::kMaximumRows;
    auto atTheBound = eventLogEntry(EventType::system, "At the bound", eventLogMillis(10, 1), rowsOf(kBound));
    // One row too many: of the 1,001 rows, the last, with value "1000", does not reach the file.
    auto pastTheBound =
        eventLogEntry(EventType::system, "Past the bound", eventLogMillis(10, 2), rowsOf(kBound + 1));
    // The title alone uses up the whole allowance for texts, so the information text and the two
    // rows added to it take the entry past the bound.
    auto longTexts = eventLogEntry(EventType::warning, std::string(EventLogParser::kMaximumTextBytes, 't'),
                                   eventLogMillis(10, 3), rowsOf(2));
    longTexts->informationText = std::string(300, 'i');
    // The file keeps this order, and the checks on the first two entries read back depend on it.
    const Events written = {atTheBound, pastTheBound, longTexts};
    world.setMemory(written);
    // The quit path's write.
    world.file->appendEvent(written);
    // The append may still be under way when the call returns; without the wait, the panel could
    // read the file before the entries are in it.
    world.file->waitForWrites();

    auto panel = openPanel();
    load(*panel, eventLogMillis(10), eventLogMillis(11));
    std::vector<std::string> titles = shownTitles(*panel);
    // Sorted by text, so the comparison does not depend on the order by time. Capitals come before
    // small letters, which puts the title made of "t" last.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"At the bound", "Past the bound", longTexts->title}))
        << "each entry once, though the file holds it cut";

    int copies = 0;
    {
        // A second writer on the same path stands for the next start of the program. Its callback
        // counts the copies set aside, which happens when a writer finds a file that is not whole.
        EventLogFile nextRun(EventLogFile::Options{
            world.filePath(), {}, [&copies](const std::string&, std::size_t) { ++copies; }});
        nextRun.appendEvent({eventLogEntry(EventType::filled, "Next run", eventLogMillis(10, 4))});
        nextRun.waitForWrites();
    }
    EXPECT_EQ(copies, 0) << "the file the writer wrote is whole";
    const Events back = EventLogParser::readFile(world.filePath());
    // The three entries of the first writer and the one the next run appended.
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0]->rows->size(), kBound);
    EXPECT_EQ(back[1]->rows->size(), kBound);
    for (const auto& entry : written) {
        // The entry in memory is still uncut while the one read back is cut, so the comparison has
        // to treat the two as the same event. The panel's single row per event rests on this too.
        const bool found = std::any_of(back.begin(), back.end(), [&entry](const auto& read) {
            return EventLogParser::sameEvent(*read, *entry);
        });
        // Only the start of the title goes into the message, since one of the titles is 512 KiB
        // long.
        EXPECT_TRUE(found) << entry->title.substr(0, 20);
    }

    // The reader's side of the bound: a row past it is not the writer's.
    QFile file(QString::fromStdString(world.filePath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The first match is the first row of the first entry, which already has 1,000 rows. The
    // inserted row makes it 1,001 and takes first place.
    const qsizetype rows = text.indexOf("<eventKeyValue");
    text.insert(rows, "<eventKeyValue key=\"event_Row\" value=\"one more\"/>");
    const EventLogParser::Reading read = EventLogParser::readDocument(text);
    EXPECT_FALSE(read.whole);
    ASSERT_EQ(read.events.size(), 4u);
    // The reader keeps rows from the front, so "one more" stays and the row that was last, with
    // value "999", is the one cut.
    EXPECT_EQ(read.events[0]->rows->size(), kBound) << "the first rows kept";
    EXPECT_EQ((*read.events[0]->rows)[0].value, "one more");
}

TEST_F(EventLogTableViewControllerTest, APeriodChosenInTheControlTakesItsLastSecondWhole) {
    // Half a second after 23:59:59. Taken literally as a moment, the end handed over by the range
    // popover would leave this event out.
    auto lastSecond = eventLogEntry(EventType::filled, "Last second", eventLogMillis(23, 59, 59, 500));
    auto nextDay = eventLogEntry(EventType::filled, "Next day", eventLogMillis(0, 0, 0, 0, 16));
    world.setMemory({lastSecond, nextDay});
    auto panel = openPanel();

    // The range popover hands whole seconds: up to 23:59:59 takes that
    // second's events too, not the next day's.
    DatePeriodControl& control = *panel->datePeriodControl;
    DateRangeViewController& range = *control.dateRangeViewController;
    // The test's times are in UTC, so the popover has to read its dates in that zone; in another,
    // the chosen day could move away from the events.
    range.calendarTimeZone = QTimeZone::utc();
    // The control selects a period by its position in the list, so the position is looked up and
    // not assumed.
    const auto rangeItem = std::find(control.availablePeriods.begin(), control.availablePeriods.end(),
                                     DatePeriodControl::PeriodType::range);
    ASSERT_NE(rangeItem, control.availablePeriods.end());
    control.selectPeriod(static_cast<int>(rangeItem - control.availablePeriods.begin()));
    range.setDateFrom(eventLogMoment(eventLogMillis(0)));
    range.setDateTo(eventLogMoment(eventLogMillis(23, 59, 59)));
    // The dates set above take effect here, and this starts the load that is then awaited.
    range.apply();
    ASSERT_TRUE(settle(*panel));
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"Last second"}));

    // A reconnection's reload of the same period keeps that second too.
    world.context.notifications->post(Notification(SessionNotification::connectionStartReconnect()));
    world.context.notifications->post(Notification(SessionNotification::didFinishTransfer()));
    // Checked before waiting. The rows of the earlier load are still in the table, so without this
    // the last comparison would also pass if nothing had been loaded again.
    EXPECT_GT(panel->loadsInFlight(), 0) << "the transfer's end reloads the period";
    ASSERT_TRUE(settle(*panel));
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"Last second"}));
}

TEST_F(EventLogTableViewControllerTest, NoFileAndNoEventsShowTheEmptyText) {
    // Memory and file are both empty, and the panel's first load has ended, so what follows is the
    // result of a load and not the state before one.
    auto panel = openPanel();
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
    ASSERT_NE(panel->emptyLabel(), nullptr);
    EXPECT_EQ(panel->emptyLabel()->text().toStdString(), "No events in this period");
    EXPECT_FALSE(panel->quickTable()->emptyContentIsHidden());
    EXPECT_EQ(panel->titleLabel()->text().toStdString(), "Event Log");
    // The first load is today's: a new panel starts daily, whatever its file held.
    EXPECT_EQ(panel->datePeriodControl->periodType, DatePeriodControl::PeriodType::daily);
    // The position counts as well as the presence: the clear item comes first, with a separator
    // right below it.
    EXPECT_EQ(panel->tableViewMenu->actions().front(), panel->clearItem);
    EXPECT_TRUE(panel->tableViewMenu->actions().at(1)->isSeparator());
}

TEST_F(EventLogTableViewControllerTest, ClearTakesOutTheRowsShownAndTheSamePeriodBringsThemBack) {
    world.setMemory({eventLogEntry(EventType::filled, "EURUSD filled", eventLogMillis(9)),
                     eventLogEntry(EventType::filled, "GBPUSD filled", eventLogMillis(9, 1)),
                     eventLogEntry(EventType::reject, "EURUSD rejected", eventLogMillis(9, 2))});
    auto panel = openPanel();
    load(*panel, eventLogMillis(0), eventLogMillis(23, 59, 59, 999));
    ASSERT_EQ(shownTitles(*panel).size(), 3u);

    // Under a search, only the rows it shows go.
    panel->quickTable()->setFilterString(QStringLiteral("eurusd"));
    ASSERT_EQ(shownTitles(*panel).size(), 2u);
    panel->clearItem->trigger();
    // Taking the search away shows what the clearing really left; under the search the table would
    // look empty either way.
    panel->quickTable()->setFilterString(std::nullopt);
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"GBPUSD filled"}));

    panel->clearTableAction();
    EXPECT_TRUE(shownTitles(*panel).empty());
    // Clearing touches the panel's rows only. The three events remain in the cache, which is why
    // loading the same period again can show them.
    EXPECT_EQ(world.cache->eventItems.get().size(), 3u) << "the events stay";
    load(*panel, eventLogMillis(0), eventLogMillis(23, 59, 59, 999));
    EXPECT_EQ(shownTitles(*panel).size(), 3u);
}

// A time zone chosen: the rows shown stay, those read from the file with
// those of the session, and their dates read in the new zone.
TEST_F(EventLogTableViewControllerTest, ATimeZoneChangeKeepsTheFilesRowsAndShowsTheNewZone) {
    // The zone is global to the process, so it is remembered here and set back at the end of the
    // test.
    const std::string zone = FormatType::globalTimeZone();
    ASSERT_TRUE(FormatType::setGlobalTimeZone("UTC"));
    auto memory = eventLogEntry(EventType::filled, "In memory", eventLogMillis(9));
    auto fromFile = eventLogEntry(EventType::create, "From the file", eventLogMillis(9, 30));
    ASSERT_EQ(EventLogParser::appendEvent(world.filePath(), {fromFile}),
              EventLogParser::WriteResult::written);
    world.setMemory({memory});
    auto panel = openPanel();
    load(*panel, eventLogMillis(0), eventLogMillis(23, 59, 59, 999));
    ASSERT_EQ(shownTitles(*panel), (std::vector<std::string>{"From the file", "In memory"}));
    // Reads the Date cells as the table shows them, row by row, so that the texts from before and
    // after the change can be compared by index. A cell without text gives an empty string.
    const auto dateTexts = [&panel] {
        std::vector<std::string> texts;
        const auto date = panel->adapter()->columnsDictionary.column(
            EventLogTableAdapter::identifier(EventLogInfoData::date));
        for (const auto& row : panel->quickTable()->displayRows()) {
            texts.push_back(row->cellItem(*date)->stringValue().value_or(""));
        }
        return texts;
    };
    const std::vector<std::string> inUtc = dateTexts();

    ASSERT_TRUE(FormatType::setGlobalTimeZone("Asia/Tokyo"));
    world.context.notifications->post(Notification("timeZoneChanged"));
    // No load is awaited after the notification, so the rows have to survive the change itself.
    // The one from the file is the telling one, as the session's cache does not hold it.
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"From the file", "In memory"}));
    const std::vector<std::string> inTokyo = dateTexts();
    ASSERT_EQ(inTokyo.size(), 2u);
    for (std::size_t i = 0; i < inTokyo.size(); ++i) {
        EXPECT_NE(inTokyo[i], inUtc[i]) << i << ": nine hours on";
        // Tokyo is nine hours ahead of UTC. The first row, from the file, goes from 9:30 to 18:30
        // and the second, from memory, from 9:00 to 18:00.
        EXPECT_NE(inTokyo[i].find(i == 0 ? "18:30" : "18:00"), std::string::npos) << inTokyo[i];
    }
    FormatType::setGlobalTimeZone(zone);
}

TEST_F(EventLogTableViewControllerTest, RowsTakeTheColoursOfTheirKind) {
    const Colors& colors = Colors::shared();
    const QColor red = colors.color(ColorEntry::eventLogRedColor);
    const QColor back = colors.color(ColorEntry::tableBackgroundColor);
    // An empty colour means that the panel gives none of its own for that part of the cell.
    struct Case {
        EventType type;
        std::optional<QColor> text;
        std::optional<QColor> background;
    };
    const std::vector<Case> cases = {
        {EventType::marginCall, QColor(Qt::white), red},
        {EventType::tradeStop, QColor(Qt::white), red},
        {EventType::reject, red, back},
        {EventType::filled, colors.color(ColorEntry::eventLogGreenColor), back},
        {EventType::request, colors.color(ColorEntry::eventLogBlackColor), back},
        {EventType::warning, std::nullopt, std::nullopt},
        {EventType::system, std::nullopt, std::nullopt},
    };
    auto panel = openPanel();
    const auto column = panel->adapter()->columnsDictionary.orderedColumns().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The row is made directly from the event and the panel's columns, so no load is needed
        // and the table itself stays empty.
        auto row = EventLogRowItem::make(eventLogEntry(c.type, "Event", eventLogMillis(9)),
                                         panel->adapter()->columnsDictionary);
        const auto colours = panel->quickTableCellColors(*panel->quickTable(), *column, *row);
        EXPECT_EQ(colours.first, c.text);
        EXPECT_EQ(colours.second, c.background);
        // A selected row keeps the table's selection colours.
        row->isSelected = true;
        const auto selected = panel->quickTableCellColors(*panel->quickTable(), *column, *row);
        EXPECT_FALSE(selected.first);
        EXPECT_FALSE(selected.second);
    }
}

TEST_F(EventLogTableViewControllerTest, AForbiddenDateColumnLeavesTheTableUnsorted) {
    KXBrandingSettings& branding = KXBrandingSettings::shared();
    const auto saved = branding.forbiddenEventLogColumns;
    // The branding is shared by the whole process. It is changed before the panel opens, because
    // the columns are built then, and set back right after, before any check can end the test
    // early.
    branding.forbiddenEventLogColumns = {EventLogInfoData::date};
    world.setMemory({eventLogEntry(EventType::filled, "Older", eventLogMillis(9)),
                     eventLogEntry(EventType::filled, "Newer", eventLogMillis(10))});
    auto panel = openPanel();
    branding.forbiddenEventLogColumns = saved;
    EXPECT_EQ(panel->adapter()->columnsDictionary.column("panel.EventLog.Date"), nullptr);
    // With no date column there is nothing to sort by, so the key stays empty and the rows keep
    // the order they have in memory: "Older" before "Newer", the reverse of the usual newest
    // first.
    EXPECT_TRUE(panel->quickTable()->sortDescriptor().key.empty());
    load(*panel, eventLogMillis(0), eventLogMillis(23, 59, 59, 999));
    EXPECT_EQ(shownTitles(*panel), (std::vector<std::string>{"Older", "Newer"}));
}

TEST_F(EventLogTableViewControllerTest, TheDetailsButtonOpensAPopoverThatAnyFilteringCloses) {
    auto event = eventLogEntry(EventType::filled, "Filled", eventLogMillis(9),
                               std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD")});
    world.setMemory({event});
    auto panel = openPanel();
    load(*panel, eventLogMillis(0), eventLogMillis(23, 59, 59, 999));
    panel->show();
    const auto rows = panel->quickTable()->displayRows();
    ASSERT_EQ(rows.size(), 1u);
    const auto message = panel->adapter()->columnsDictionary.column("panel.EventLog.Message");
    ASSERT_NE(message, nullptr);
    // The cell has a text, but an empty one, which is different from having none; what the column
    // offers for this row is its details button.
    EXPECT_EQ(rows.front()->cellItem(*message)->stringValue(), std::optional<std::string>(""));
    ASSERT_NE(message->asInformative(), nullptr);
    EXPECT_EQ(message->asInformative()->typeFor(*rows.front()), InformativeColumnType::details);

    // The click is handed straight to the panel's handler, so no mouse event or sender is needed.
    panel->quickTableCellImageClicked(nullptr, *rows.front()->cellItem(*message));
    ASSERT_TRUE(panel->infoPopover);
    EXPECT_TRUE(panel->infoPopover->isShown());
    auto* shown = dynamic_cast<EventMessageTableViewController*>(panel->infoPopover->content());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->eventItem, event);
    // A QPointer turns null when its object is deleted, so the check below can accept both a
    // popover already deleted and one that is only hidden.
    QPointer<TransientPopover> popover = panel->infoPopover;
    // "fill" still matches "Filled", so the row stays in the table and the popover closes because
    // of the search alone. The row is also needed for the double click below.
    panel->quickTable()->setFilterString(QStringLiteral("fill"));
    EXPECT_FALSE(panel->infoPopover);
    EXPECT_TRUE(!popover || !popover->isVisible());

    // A double click opens the event's own window.
    PostedEventWindows posted(world.context.notifications);
    panel->quickTableRowClicked(*panel->quickTable(), *panel->quickTable()->displayRows().front());
    ASSERT_EQ(posted.windows.size(), 1u);
    // Null here would mean that a window was posted, but of another class.
    ASSERT_NE(posted.windows.front(), nullptr);
    EXPECT_EQ(posted.windows.front()->eventItem, event);
    panel->hide();
}

} // namespace
} // namespace quantelo
