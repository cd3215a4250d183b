// The event log's file: what each write leaves in "Logs.xml" and what a
// reading gives back, the file kept once per entry, the dates readable after
// a change of locale, a broken file kept aside, and the file's queue under a
// slow writer.

#include "EventLogTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "reports/EventLogFile.h"
#include "reports/EventLogParser.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace quantelo {
namespace {

using test::eventLogEntry;
using test::eventLogMillis;
using Events = test::EventLogEvents;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string eventLogFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeEventLogFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The file written by one write of the list through the file's queue.
std::string writtenOnce(test::EventLogWorld& world, const Events& items) {
    world.file->appendEvent(items);
    world.file->waitForWrites();
    return eventLogFileText(world.filePath());
}

Events readBack(test::EventLogWorld& world) {
    Events read;
    std::atomic<bool> done{false};
    world.file->readEvents([&](Events events) {
        read = std::move(events);
        done = true;
    });
    world.file->waitForWrites();
    EXPECT_TRUE(done);
    return read;
}

class EventLogParserTest : public ::testing::Test {
protected:
    test::EventLogWorld world;
};

TEST_F(EventLogParserTest, EachWriteLeavesTheDocumentItsEntriesAndReadsBackTheSame) {
    const std::int64_t at = eventLogMillis(14, 3, 5, 123);
    struct Case {
        const char* name;
        Events items;
        std::string document;
    };
    auto filled = eventLogEntry(EventType::filled, "Order filled", at,
                                std::vector<EventKeyValue>{eventRow("event_Instrument", "EURUSD"),
                                                           eventRow("event_Quantity_filled", "10000")});
    auto noRows = eventLogEntry(EventType::system, "Connected", at + 1);
    noRows->subTitle = "demo";
    noRows->informationText = "Line one\nline \"two\" <&>";
    auto emptyRows = eventLogEntry(EventType::request, "Request", at + 2, std::vector<EventKeyValue>{});
    auto valueless = eventLogEntry(
        EventType::reject, "Rejected", at + 3,
        std::vector<EventKeyValue>{eventRow("event_Account", std::nullopt), eventRow("event_Comment", "")});
    auto content = eventLogEntry(EventType::warning, "Warning", at + 4);
    content->eventContent = "<b>kept out of the reading</b>";
    const std::vector<Case> cases = {
        {"two entries into no file",
         {filled, noRows},
         std::string(kDeclaration) +
             "<eventItems><eventItem title=\"Order filled\" eventType=\"8\" date=\"12/15/2026, "
             "14:03:05.123\">"
             "<rows><eventKeyValue key=\"event_Instrument\" value=\"EURUSD\"/>"
             "<eventKeyValue key=\"event_Quantity_filled\" value=\"10000\"/></rows></eventItem>"
             "<eventItem title=\"Connected\" eventType=\"16\" date=\"12/15/2026, 14:03:05.124\" "
             "subTitle=\"demo\" "
             "informationText=\"Line one&#10;line &quot;two&quot; &lt;&amp;&gt;\"/></eventItems>\n"},
        {"an empty list into no file", {}, std::string(kDeclaration) + "<eventItems/>\n"},
        {"empty rows and rows without a value",
         {emptyRows, valueless},
         std::string(kDeclaration) +
             "<eventItems><eventItem title=\"Request\" eventType=\"5\" date=\"12/15/2026, "
             "14:03:05.125\"><rows/>"
             "</eventItem><eventItem title=\"Rejected\" eventType=\"9\" date=\"12/15/2026, "
             "14:03:05.126\"><rows>"
             "<eventKeyValue key=\"event_Account\"/><eventKeyValue key=\"event_Comment\" value=\"\"/></rows>"
             "</eventItem></eventItems>\n"},
        {"event content",
         {content},
         std::string(kDeclaration) +
             "<eventItems><eventItem title=\"Warning\" eventType=\"4\" date=\"12/15/2026, 14:03:05.127\" "
             "eventContent=\"&lt;b&gt;kept out of the reading&lt;/b&gt;\"/></eventItems>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(world.filePath());
        const std::string document = writtenOnce(world, c.items);
        // Whatever the writer's trailing line break, the document is one line.
        EXPECT_EQ(document.substr(0, document.find_last_not_of('\n') + 1),
                  c.document.substr(0, c.document.find_last_not_of('\n') + 1));
        const Events read = readBack(world);
        ASSERT_EQ(read.size(), c.items.size());
        for (std::size_t at = 0; at < read.size(); ++at) {
            const EventItem& written = *c.items[at];
            const EventItem& back = *read[at];
            EXPECT_TRUE(EventLogParser::sameEvent(written, back)) << written.title;
            EXPECT_EQ(back.date, written.date) << "to the millisecond";
            EXPECT_FALSE(back.eventContent) << "the content is written, not read";
            EXPECT_NE(back.id, written.id);
        }
    }
    // The rows as written: none, empty, and a row without value apart from
    // one with an empty value.
    // (The file's queue wrote these once this run: the parser itself again.)
    std::filesystem::remove(world.filePath());
    ASSERT_EQ(EventLogParser::appendEvent(world.filePath(), {noRows, emptyRows, valueless}),
              EventLogParser::WriteResult::written);
    const Events read = readBack(world);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_FALSE(read[0]->rows);
    ASSERT_TRUE(read[1]->rows);
    EXPECT_TRUE(read[1]->rows->empty());
    ASSERT_TRUE(read[2]->rows);
    ASSERT_EQ(read[2]->rows->size(), 2u);
    EXPECT_FALSE((*read[2]->rows)[0].value);
    EXPECT_EQ((*read[2]->rows)[1].value, std::optional<std::string>(""));
    EXPECT_EQ(read[0]->informationText, noRows->informationText) << "line breaks and quotes come back";
}

TEST_F(EventLogParserTest, AnEntryIsWrittenOnceARunWhateverTheListsHandedOver) {
    auto first = eventLogEntry(EventType::request, "Placing", eventLogMillis(10));
    auto second = eventLogEntry(EventType::accepted, "Accepted", eventLogMillis(10, 0, 1));
    world.file->appendEvent({first});
    world.file->appendEvent({first, second});
    world.file->appendEvent({first, second});
    const Events read = readBack(world);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->title, "Placing");
    EXPECT_EQ(read[1]->title, "Accepted");

    // Each reading numbers its entries afresh.
    const Events again = readBack(world);
    std::set<std::int64_t> ids;
    for (const Events* reading : {&read, &again}) {
        for (const auto& item : *reading) {
            ids.insert(item->id);
        }
    }
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(EventLogParserTest, EntriesReadBackAfterTheLanguageChangesAndWrongOnesAreSkipped) {
    const std::int64_t at = eventLogMillis(9, 30, 0, 7);
    world.file->appendEvent({eventLogEntry(EventType::filled, "Filled", at),
                             eventLogEntry(EventType::remove, "Cancelled", at + 1)});
    world.file->waitForWrites();
    FormatType::setCurrentLocale("de_DE");
    Events read = readBack(world);
    ASSERT_EQ(read.size(), 2u) << "written under English, read under German";
    EXPECT_EQ(read[0]->date, dateFromMilliseconds(at));
    // In another zone (summer and winter time), to the millisecond.
    FormatType::setGlobalTimeZone("Europe/Berlin");
    const std::int64_t summer = at - 180LL * 86'400'000;
    ASSERT_EQ(
        EventLogParser::appendEvent(world.filePath(), {eventLogEntry(EventType::filled, "Summer", summer),
                                                       eventLogEntry(EventType::filled, "Winter", at + 5)}),
        EventLogParser::WriteResult::written);
    read = readBack(world);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[2]->date, dateFromMilliseconds(summer));
    EXPECT_EQ(read[3]->date, dateFromMilliseconds(at + 5));
    EXPECT_EQ(read[0]->date, dateFromMilliseconds(at - 3'600'000)) << "written in UTC: moved by the zone";
    FormatType::setGlobalTimeZone("UTC");

    // Older files hold the locale's own form; skipped: types out of range,
    // dates that parse in no form, entries missing a required attribute.
    writeEventLogFile(
        world.filePath(),
        std::string(kDeclaration) +
            "<eventItems>"
            "<eventItem title=\"German\" eventType=\"8\" date=\"15.12.2026, 09:30:00,007\"/>"
            "<eventItem title=\"Too high\" eventType=\"21\" date=\"12/15/2026, 09:30:00.007\">"
            "<rows><eventKeyValue key=\"event_Instrument\" value=\"EURUSD\"/></rows></eventItem>"
            "<eventItem title=\"Negative\" eventType=\"-1\" date=\"12/15/2026, 09:30:00.007\"/>"
            "<eventItem title=\"Not a number\" eventType=\"x\" date=\"12/15/2026, 09:30:00.007\"/>"
            "<eventItem title=\"Spaced\" eventType=\" +9z\" date=\"12/15/2026, 09:30:00.007\"/>"
            "<eventItem title=\"Bad date\" eventType=\"8\" date=\"yesterday\"/>"
            "<eventItem eventType=\"8\" date=\"12/15/2026, 09:30:00.007\"/>"
            "<eventItem title=\"Rows\" eventType=\"6\" date=\"12/15/2026, 09:30:00.007\">"
            "<eventKeyValue key=\"event_Before_rows\" value=\"dropped\"/>"
            "<rows><eventKeyValue value=\"no key\"/><eventKeyValue key=\"event_Side\" value=\"Buy\"/>"
            "</rows></eventItem>"
            "</eventItems>");
    read = readBack(world);
    std::vector<std::pair<std::string, EventType>> seen;
    for (const auto& item : read) {
        seen.emplace_back(item->title, item->eventType);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, EventType>>{{"German", EventType::filled},
                                                                    {"Not a number", EventType::null},
                                                                    {"Spaced", EventType::reject},
                                                                    {"Rows", EventType::create}}));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0]->date, dateFromMilliseconds(at));
    ASSERT_TRUE(read[3]->rows);
    ASSERT_EQ(read[3]->rows->size(), 1u);
    EXPECT_EQ((*read[3]->rows)[0].key, "event_Side");
}

TEST_F(EventLogParserTest, AFileThatDoesNotParseIsKeptAsideAndANewOneTakesTheEntries) {
    const std::string broken = std::string(kDeclaration) +
                               "<eventItems><eventItem title=\"Complete\" eventType=\"8\" "
                               "date=\"12/15/2026, 10:00:00.000\"/><eventItem title=\"Open\" eventType=\"8\" "
                               "date=\"12/15/2026, 10:00:01.000\"><rows>";
    writeEventLogFile(world.filePath(), broken);
    writeEventLogFile(world.filePath() + ".bad", "an older broken file");

    // A reading stopped by the broken end completes once, with the entry
    // completed before it.
    int completions = 0;
    Events read;
    EventLogParser parser;
    parser.doneBlock = [&](Events events) {
        ++completions;
        read = std::move(events);
    };
    parser.parse(QByteArray::fromStdString(broken));
    parser.endDocument();
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->title, "Complete");

    world.file->appendEvent({eventLogEntry(EventType::filled, "New", eventLogMillis(11))});
    world.file->waitForWrites();
    EXPECT_EQ(eventLogFileText(world.filePath() + ".bad"), broken);
    read = readBack(world);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->title, "New");

    // No bytes at all: a reading of nothing, and a write starts the document.
    writeEventLogFile(world.filePath(), "");
    EXPECT_TRUE(readBack(world).empty());
}

TEST_F(EventLogParserTest, AReadingDuringASlowWriteSeesTheOldOrTheNewWholeFile) {
    Events old;
    for (int at = 0; at < 200; ++at) {
        old.push_back(eventLogEntry(EventType::filled, "Old " + std::to_string(at), eventLogMillis(8) + at));
    }
    world.file->appendEvent(old);
    world.file->waitForWrites();

    std::atomic<bool> writing{true};
    EventLogFile slow(EventLogFile::Options{
        world.filePath(), [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }});
    Events fresh;
    for (int at = 0; at < 200; ++at) {
        fresh.push_back(
            eventLogEntry(EventType::create, "New " + std::to_string(at), eventLogMillis(9) + at));
    }
    std::set<std::size_t> sizes;
    std::thread reader([&] {
        while (writing) {
            sizes.insert(EventLogParser::readFile(world.filePath()).size());
        }
    });
    slow.appendEvent(fresh);
    // A reading asked for through the queue comes after the write.
    Events queued;
    slow.readEvents([&](Events events) { queued = std::move(events); });
    slow.waitForWrites();
    writing = false;
    reader.join();
    EXPECT_EQ(queued.size(), 400u);
    for (const std::size_t size : sizes) {
        EXPECT_TRUE(size == 200u || size == 400u) << size << " entries";
    }
    EXPECT_TRUE(sizes.contains(200u)) << "the reader ran while the writer was slowed";
}

TEST_F(EventLogParserTest, TheQuitPathWaitsForTheWrite) {
    EventLogFile slow(EventLogFile::Options{
        world.filePath(), [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }});
    slow.appendEvent({eventLogEntry(EventType::filled, "At quit", eventLogMillis(17))});
    EXPECT_FALSE(std::filesystem::exists(world.filePath())) << "the write runs on the queue, not here";
    slow.waitForWrites();
    const Events read = EventLogParser::readFile(world.filePath());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->title, "At quit");
}

} // namespace
} // namespace quantelo
