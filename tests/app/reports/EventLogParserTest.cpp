// The event log's file: what each write leaves in "Logs.xml" and what a
// reading gives back, the file kept once per entry, the dates readable after
// a change of locale, the whole entries of a damaged file kept with a copy of
// it, appends in place, the bounds of an entry, and the file's queue under a
// slow writer.

#include "EventLogTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "platform/FileTroubles.h"
#include "reports/EventLogFile.h"
#include "reports/EventLogParser.h"
#include "support/FileSizeLimit.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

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

// A damaged file: every whole entry it holds goes into the new file, the
// damaged bytes are kept under a name of their own (never over an older
// copy), and the file's owner hears of each copy once.
TEST_F(EventLogParserTest, ADamagedFileKeepsItsWholeEntriesAndEveryCopy) {
    const auto entry = [](int at) {
        return "<eventItem title=\"Entry " + std::to_string(at) +
               "\" eventType=\"8\" date=\"12/15/2026, 10:00:" + (at < 10 ? "0" : "") + std::to_string(at) +
               ".000\"><rows><eventKeyValue key=\"event_Instrument\" "
               "value=\"EURUSD\"/></rows></eventItem>";
    };
    const auto entries = [&entry](int from, int to) {
        std::string text;
        for (int at = from; at < to; ++at) {
            text += entry(at);
        }
        return text;
    };
    const std::string head = std::string(kDeclaration) + "<eventItems>";
    std::string badUtf8 = entry(4);
    badUtf8.insert(badUtf8.find("Entry 4") + 5, "\xC3\x28");
    std::string hugeTitle = entry(1);
    hugeTitle.insert(hugeTitle.find("Entry 1"), std::string(EventLogParser::kMaximumTagBytes, 'x'));
    // An entity that doubles ten times over, nine levels deep.
    std::string laughs = std::string(kDeclaration) + "<!DOCTYPE eventItems [<!ENTITY lol0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy) {
            laughs += "&lol" + std::to_string(level - 1) + ";";
        }
        laughs += "\">";
    }
    laughs += "]><eventItems><eventItem title=\"&lol9;\" eventType=\"8\" date=\"12/15/2026, 10:00:30.000\"/>";
    std::string unclosed = entry(3);
    unclosed.erase(unclosed.find("</rows>"));
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> kept; // the titles the new file holds before the new entry
    };
    const std::vector<Case> cases = {
        {"cut in the middle of an entry",
         head + entries(0, 10) + "<eventItem title=\"Open\" eventType=\"8\" da",
         {"Entry 0", "Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5", "Entry 6", "Entry 7", "Entry 8",
          "Entry 9"}},
        {"cut after its last entry",
         head + entries(0, 5),
         {"Entry 0", "Entry 1", "Entry 2", "Entry 3", "Entry 4"}},
        {"invalid UTF-8 in the 5th of 11",
         head + entries(0, 4) + badUtf8 + entries(5, 11) + "</eventItems>",
         {"Entry 0", "Entry 1", "Entry 2", "Entry 3", "Entry 5", "Entry 6", "Entry 7", "Entry 8", "Entry 9",
          "Entry 10"}},
        {"an entry beyond the bound",
         head + entry(0) + hugeTitle + entry(2) + "</eventItems>",
         {"Entry 0", "Entry 2"}},
        {"a billion laughs first, ten whole entries after",
         laughs + entries(0, 10) + "</eventItems>",
         {"Entry 0", "Entry 1", "Entry 2", "Entry 3", "Entry 4", "Entry 5", "Entry 6", "Entry 7", "Entry 8",
          "Entry 9"}},
        {"the 4th of 6 left open, garbage between the 5th and the 6th",
         head + entries(0, 3) + unclosed + entry(4) + "<<&>" + entry(5) + "</eventItems>",
         {"Entry 0", "Entry 1", "Entry 2", "Entry 4", "Entry 5"}},
    };
    const std::filesystem::path folder = std::filesystem::path(world.filePath()).parent_path();
    std::vector<std::string> copies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeEventLogFile(world.filePath(), c.bytes);
        std::vector<std::string> read;
        for (const auto& item : readBack(world)) {
            read.push_back(item->title);
        }
        EXPECT_EQ(read, c.kept) << "a reading gives the whole entries";

        // A new run's writer: the first write finds the damage.
        std::vector<std::pair<std::string, std::size_t>> told;
        EventLogFile file(EventLogFile::Options{
            world.filePath(), {}, [&told](const std::string& keptAs, std::size_t count) {
                told.emplace_back(keptAs, count);
            }});
        file.appendEvent({eventLogEntry(EventType::filled, "New", eventLogMillis(11))});
        file.appendEvent({eventLogEntry(EventType::filled, "Newer", eventLogMillis(12))});
        file.waitForWrites();
        std::vector<std::string> after;
        for (const auto& item : EventLogParser::readFile(world.filePath())) {
            after.push_back(item->title);
        }
        std::vector<std::string> expected = c.kept;
        expected.insert(expected.end(), {"New", "Newer"});
        EXPECT_EQ(after, expected);
        ASSERT_EQ(told.size(), 1u) << "told once";
        EXPECT_EQ(told[0].second, c.kept.size());
        EXPECT_EQ(eventLogFileText(told[0].first), c.bytes) << "the damaged bytes kept as they were";
        copies.push_back(told[0].first);
    }
    // Each damaged file under its own name beside the file.
    EXPECT_EQ(copies, (std::vector<std::string>{
                          (folder / "Logs.xml.bad").string(), (folder / "Logs.xml.2.bad").string(),
                          (folder / "Logs.xml.3.bad").string(), (folder / "Logs.xml.4.bad").string(),
                          (folder / "Logs.xml.5.bad").string(), (folder / "Logs.xml.6.bad").string()}));
    for (std::size_t at = 0; at < cases.size(); ++at) {
        EXPECT_EQ(eventLogFileText(copies[at]), cases[at].bytes) << cases[at].name;
    }

    // A reading stopped by a broken end completes once; no bytes at all read
    // nothing and a write starts the document without keeping anything.
    int completions = 0;
    EventLogParser parser;
    parser.doneBlock = [&](Events) { ++completions; };
    parser.parse(QByteArray::fromStdString(cases[0].bytes));
    parser.endDocument();
    EXPECT_EQ(completions, 1);
    writeEventLogFile(world.filePath(), "");
    EXPECT_TRUE(readBack(world).empty());
    EventLogFile empty(EventLogFile::Options{world.filePath(), {}, {}});
    empty.appendEvent({eventLogEntry(EventType::filled, "First", eventLogMillis(13))});
    empty.waitForWrites();
    EXPECT_EQ(EventLogParser::readFile(world.filePath()).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Logs.xml.7.bad"));
}

// Writes go to the end of the file in place: the file is never read again
// while it is as the writer left it, and read again once it is not.
TEST_F(EventLogParserTest, EntriesAppendAtTheEndOfTheFileInPlace) {
    world.file->appendEvent({eventLogEntry(EventType::filled, "One", eventLogMillis(8))});
    world.file->waitForWrites();
    const auto inode = [&] {
        struct stat status {};
        ::stat(world.filePath().c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode();
    for (int at = 0; at < 3; ++at) {
        world.file->appendEvent(
            {eventLogEntry(EventType::filled, "Appended " + std::to_string(at), eventLogMillis(9, at))});
    }
    world.file->waitForWrites();
    EXPECT_EQ(inode(), before) << "the same file, written at its end";
    std::vector<std::string> titles;
    for (const auto& item : readBack(world)) {
        titles.push_back(item->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Appended 0", "Appended 1", "Appended 2"}));

    // Another writer changed the file: the next write reads it and appends
    // after what it holds.
    writeEventLogFile(world.filePath(),
                      std::string(kDeclaration) +
                          "<eventItems><eventItem title=\"Elsewhere\" eventType=\"8\" date=\"12/15/2026, "
                          "10:00:00.000\"/></eventItems>\n\n");
    world.file->appendEvent({eventLogEntry(EventType::filled, "After", eventLogMillis(10))});
    world.file->waitForWrites();
    titles.clear();
    for (const auto& item : readBack(world)) {
        titles.push_back(item->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Elsewhere", "After"}));
    const std::string text = eventLogFileText(world.filePath());
    EXPECT_EQ(text.substr(text.size() - 14), "</eventItems>\n");
}

// A disk that takes no more refuses each kind of write of the file: the first
// one (a whole new file), an append at the end of the file this writer knows,
// one at the end of a file it reads first, and a whole new document in place
// of one of another shape. The file stays byte for byte as it was, the error
// log says so, and the refused entries come with the next write once there is
// room again.
TEST_F(EventLogParserTest, AWriteTheDiskRefusesLeavesTheFileWholeAndIsTriedAgain) {
    const std::string path = world.filePath();
    const auto titles = [&] {
        std::vector<std::string> read;
        for (const auto& item : readBack(world)) {
            read.push_back(item->title);
        }
        return read;
    };
    int at = 0;
    const auto entry = [&at](const std::string& title) {
        return eventLogEntry(EventType::filled, title + std::string(3'000, '.'), eventLogMillis(9, at++));
    };
    const auto refusedWrite = [&](const std::string& title, rlim_t room) {
        const bool existed = std::filesystem::exists(path);
        const std::string before = existed ? eventLogFileText(path) : std::string();
        test::PipedStandardError errorLog;
        {
            const test::FileSizeSignalAsTheTerminalSetsIt signal;
            test::FileSizeLimit full(room);
            world.file->appendEvent({entry(title)});
            world.file->waitForWrites();
        }
        const std::string errors = errorLog.text();
        EXPECT_EQ(std::filesystem::exists(path), existed) << title;
        if (existed) {
            EXPECT_EQ(eventLogFileText(path), before) << title;
        }
        // With the system's reason, also when the write went part way in.
        EXPECT_NE(errors.find("### Save failed: " + path + ": " + std::strerror(EFBIG)), std::string::npos)
            << title << ": " << errors;
        for (const auto& file :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            EXPECT_EQ(file.path(), std::filesystem::path(path)) << title << ": no save file is left";
        }
    };

    refusedWrite("First", 0);
    world.file->appendEvent({entry("Second")});
    world.file->waitForWrites();
    ASSERT_EQ(titles().size(), 2u);

    // At the end of the file this writer knows: the entry goes part way in.
    refusedWrite("Third", std::filesystem::file_size(path) + 100);
    // At the end of a file changed by another writer, read first.
    std::string text = eventLogFileText(path);
    writeEventLogFile(path, text + "\n");
    refusedWrite("Fourth", std::filesystem::file_size(path) + 100);
    // Of another shape (something after the root): written whole again.
    writeEventLogFile(path, text + "<!-- after -->\n");
    refusedWrite("Fifth", std::filesystem::file_size(path) + 100);

    world.file->appendEvent({entry("Sixth")});
    world.file->waitForWrites();
    std::vector<std::string> read = titles();
    for (std::string& title : read) {
        title = title.substr(0, title.find('.'));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth", "Sixth"}));
}

// Something in place of the file that cannot be read (a folder) is not
// written over: it is moved aside whole, the user is told once, and the
// entries go into a new file.
TEST_F(EventLogParserTest, AFileThatCannotBeReadIsKeptAsideAndTheEntriesGoOn) {
    const std::filesystem::path path = world.filePath();
    writeEventLogFile((path / "kept.xml").string(), "the user's");
    // Reports that earlier tests of this program left waiting for a listener
    // are not this test's.
    setFileTroubleListener([](FileTrouble, const std::string&) {});
    std::vector<std::pair<FileTrouble, std::string>> heard;
    setFileTroubleListener(
        [&heard](FileTrouble trouble, const std::string& file) { heard.emplace_back(trouble, file); });
    testing::internal::CaptureStderr();
    world.file->appendEvent({eventLogEntry(EventType::filled, "First", eventLogMillis(9))});
    world.file->appendEvent({eventLogEntry(EventType::filled, "Second", eventLogMillis(10))});
    world.file->waitForWrites();
    testing::internal::GetCapturedStderr();
    setFileTroubleListener(nullptr);
    EXPECT_EQ(heard,
              (std::vector<std::pair<FileTrouble, std::string>>{{FileTrouble::notRead, path.string()}}));
    EXPECT_EQ(eventLogFileText((path.string() + ".bad/kept.xml")), "the user's");
    std::vector<std::string> titles;
    for (const auto& item : readBack(world)) {
        titles.push_back(item->title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "Second"}));
}

// One entry holds a bounded amount: the writer cuts its texts and rows to
// what the reader takes, and both keep it.
TEST_F(EventLogParserTest, AnEntryBeyondTheBoundsIsCutToFit) {
    std::vector<EventKeyValue> rows;
    for (std::size_t at = 0; at < EventLogParser::kMaximumRows + 5; ++at) {
        rows.push_back(eventRow("event_Row", std::to_string(at)));
    }
    auto huge =
        eventLogEntry(EventType::system, std::string(3 << 20, 't') + "\u00e9", eventLogMillis(8), rows);
    huge->informationText = std::string(1 << 20, '"');
    world.file->appendEvent({huge, eventLogEntry(EventType::filled, "After", eventLogMillis(9))});
    world.file->waitForWrites();
    const Events read = readBack(world);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->title, "After");
    const EventItem& back = *read[0];
    EXPECT_LE(back.title.size() + back.informationText.value_or("").size(),
              EventLogParser::kMaximumTextBytes);
    EXPECT_EQ(back.title.substr(back.title.size() - 3), "\u2026");
    EXPECT_EQ(back.title.substr(0, 4), "tttt");
    ASSERT_TRUE(back.rows);
    EXPECT_EQ(back.rows->size(), EventLogParser::kMaximumRows);
}

// Another process reading while a write is slowed sees every entry written
// before it, and at most the entries of the write.
TEST_F(EventLogParserTest, AReadingDuringASlowWriteSeesEveryEntryWrittenBefore) {
    Events old;
    for (int at = 0; at < 200; ++at) {
        old.push_back(eventLogEntry(EventType::filled, "Old " + std::to_string(at), eventLogMillis(8) + at));
    }
    world.file->appendEvent(old);
    world.file->waitForWrites();

    std::atomic<bool> writing{true};
    EventLogFile slow(EventLogFile::Options{
        world.filePath(), [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }, {}});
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
        EXPECT_TRUE(size >= 200u && size <= 400u) << size << " entries";
    }
    EXPECT_TRUE(sizes.contains(200u)) << "the reader ran while the writer was slowed";
}

TEST_F(EventLogParserTest, TheQuitPathWaitsForTheWrite) {
    EventLogFile slow(EventLogFile::Options{
        world.filePath(), [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }, {}});
    slow.appendEvent({eventLogEntry(EventType::filled, "At quit", eventLogMillis(17))});
    EXPECT_FALSE(std::filesystem::exists(world.filePath())) << "the write runs on the queue, not here";
    slow.waitForWrites();
    const Events read = EventLogParser::readFile(world.filePath());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->title, "At quit");
}

} // namespace
} // namespace quantelo
