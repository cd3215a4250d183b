// The event log's file at 20,000 entries of three rows each (about 6.6 MB):
// (1) the quit path's append of 500 new entries, (2) the load of one day of
// them into the panel's rows. Each against a hand-written QXmlStreamWriter /
// QXmlStreamReader loop over the same document with the same date parsing;
// (3) one event appended as it comes, to a file of 1,000 and of 100,000
// entries, against a hand QXmlStreamWriter append of one entry.
// The append runs on the file's queue: its counter "mainThreadMs" is what the
// main thread spends handing it over. The load's time runs from the reading
// to the rows made.

#include "BenchFolder.h"
#include "BenchRatios.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"
#include "reports/EventLogFile.h"
#include "reports/EventLogParser.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventLogTableViewController.h"
#include "services/EventItem.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The entries' dates are spread evenly over kDays, so a file of 20,000 holds 1,000 entries for
// each of the 20 days. Changing either constant changes how much the one-day load has to keep.
constexpr int kEntries = 20000;
constexpr int kAppended = 500;
constexpr int kDays = 20;
constexpr std::int64_t kFirstDay = 1'797'000'000'000; // December 2026
// Milliseconds in 24 hours. A bench day is counted from kFirstDay, which is not a midnight, so day
// 7 is a 24-hour span and not a calendar date.
constexpr std::int64_t kDay = 86'400'000;

using Events = std::vector<std::shared_ptr<const EventItem>>;

// Qt keeps references to argc and argv for the application's whole life, which is why they are
// static here. The application is created on the first call and never deleted, so no destructor of
// it runs at exit. The offscreen platform lets the bench run without a display.
QApplication& eventLogBenchApplication() {
    static int argc = 3;
    static char name[] = "bench_event_log";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// firstId goes into the titles only. The dates start at kFirstDay in each batch, so a fresh batch
// has new titles but overlaps the base file in time. Each entry gets a subtitle, rows and row
// values, and writeAnchorEntry relies on this because it dereferences all three unchecked.
Events benchEntries(int count, std::int64_t firstId) {
    Events events;
    events.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        EventItem::Fields fields;
        fields.eventType =
            at % 3 == 0 ? EventType::filled : (at % 3 == 1 ? EventType::request : EventType::accepted);
        fields.title = "Order filled: EURUSD Buy 10000 at 1.10020 #" + std::to_string(firstId + at);
        fields.subTitle = "Account 1001";
        // The step is a whole number of milliseconds. For 20,000 entries it is 1,728,000,000 /
        // 20,000 = 86,400 ms, so entry 7,000 falls exactly seven days after kFirstDay.
        fields.date = dateFromMilliseconds(kFirstDay + (kDay * kDays / count) * at);
        fields.rows = std::vector<std::optional<EventKeyValue>>{
            eventRow("event_Instrument", "EURUSD"),
            eventRow("event_Quantity_filled", std::to_string(1000 + at)), eventRow("event_Price", "1.10020")};
        events.push_back(std::make_shared<const EventItem>(std::move(fields)));
    }
    return events;
}

// Holds a base file, built once, and the working copy the benchmarks change. Since only the copy
// is written to after construction, reset() can bring back the same starting document at the cost
// of a file copy.
struct BenchFile {
    BenchFile() {
        eventLogBenchApplication();
        // Set before the base is written, because entries are stored with their dates as text. The
        // hand-written side formats its dates in UTC too, so both write the same zone.
        FormatType::setGlobalTimeZone("UTC");
        base = (folder / "base.xml").string();
        path = (folder / "Logs.xml").string();
        // The call below appends, so a base left by an earlier run would otherwise end up with
        // 40,000 entries. Removing a file that isn't there is not an error.
        std::filesystem::remove(base);
        EventLogParser::appendEvent(base, benchEntries(kEntries, 0));
    }
    void reset() const {
        // Without overwrite_existing the copy would throw from the second reset on, as the working
        // copy then exists.
        std::filesystem::copy_file(base, path, std::filesystem::copy_options::overwrite_existing);
    }
    bench::BenchFolder folder{"quantelo-bench-event-log"};
    std::string base;
    std::string path;
};

// The first caller pays for building the 20,000 entries. The benchmarks call this before their
// loops, which keeps that cost out of the measured time.
const BenchFile& benchFile() {
    static const BenchFile file;
    return file;
}

std::shared_ptr<DateFormatter> anchorFormatter() {
    return FormatType::dateFormatter(std::nullopt, std::string(EventLogParser::kDateFormat),
                                     FormatType::Style::none, FormatType::Style::none,
                                     FormatType::posixLocale, "UTC");
}

// ---- (1) The quit path's append.

void BM_QuitAppend(benchmark::State& state) {
    // Timing is paused while the file is restored and the new entries are made. What is measured
    // is the hand-over plus the wait for the queue to finish writing.
    const BenchFile& file = benchFile();
    EventLogFile eventLog(EventLogFile::Options{file.path, {}, {}});
    // Starts far above the base's 0 to 19,999 and moves on by 500 per iteration, so no title is
    // written twice.
    std::int64_t firstId = 1'000'000;
    double mainThread = 0;
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        const Events fresh = benchEntries(kAppended, firstId);
        firstId += kAppended;
        state.ResumeTiming();
        // This second clock stops before waitForWrites(), so it sees only the main thread's share.
        // The benchmark's own time includes the wait as well.
        const auto handed = std::chrono::steady_clock::now();
        eventLog.appendEvent(fresh);
        mainThread +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - handed).count();
        eventLog.waitForWrites();
    }
    state.counters["mainThreadMs"] = mainThread / static_cast<double>(state.iterations());
}
// Wall time is needed because the write happens off the main thread, whose CPU time would miss it.
// It also adds "/real_time" to the benchmark's name, which the ratio table below has to repeat.
BENCHMARK(BM_QuitAppend)->Unit(benchmark::kMillisecond)->UseRealTime();

// Attributes must follow their start tag directly: once the child "rows" element is opened,
// nothing more can be added to eventItem. The type is written as its number, which the anchor's
// load reads back with toInt().
void writeAnchorEntry(QXmlStreamWriter& writer, const EventItem& item, DateFormatter& dates) {
    writer.writeStartElement(QStringLiteral("eventItem"));
    writer.writeAttribute(QStringLiteral("title"), QString::fromStdString(item.title));
    writer.writeAttribute(QStringLiteral("eventType"), QString::number(static_cast<int>(item.eventType)));
    writer.writeAttribute(QStringLiteral("date"), QString::fromStdString(dates.string(item.date)));
    writer.writeAttribute(QStringLiteral("subTitle"), QString::fromStdString(*item.subTitle));
    writer.writeStartElement(QStringLiteral("rows"));
    for (const EventKeyValue& row : *item.rows) {
        writer.writeStartElement(QStringLiteral("eventKeyValue"));
        writer.writeAttribute(QStringLiteral("key"), QString::fromStdString(row.key));
        writer.writeAttribute(QStringLiteral("value"), QString::fromStdString(*row.value));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
}

void BM_QuitAppendAnchor(benchmark::State& state) {
    const BenchFile& file = benchFile();
    const auto dates = anchorFormatter();
    std::int64_t firstId = 5'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        file.reset();
        const Events fresh = benchEntries(kAppended, firstId);
        firstId += kAppended;
        state.ResumeTiming();
        QFile in(QString::fromStdString(file.path));
        in.open(QIODevice::ReadOnly);
        const QByteArray old = in.readAll();
        in.close();
        QByteArray out;
        QXmlStreamReader reader(old);
        QXmlStreamWriter writer(&out);
        // Counts open elements to find the root's end tag. The test compares before it decrements:
        // an eventKeyValue inside rows inside an eventItem closes at 4, 3 and 2, and only the root
        // closes at 1. The new entries are written at that moment, before the end tag itself is
        // copied, so they land inside the root.
        int depth = 0;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
            } else if (token == QXmlStreamReader::EndElement && depth-- == 1) {
                for (const auto& item : fresh) {
                    writeAnchorEntry(writer, *item, *dates);
                }
            }
            // Each token is copied through, so the whole old document is parsed and written again
            // for every append.
            writer.writeCurrentToken(reader);
        }
        // QSaveFile writes to a temporary file and replaces the target only in commit(). Without
        // that call the old document would stay as it was.
        QSaveFile save(QString::fromStdString(file.path));
        save.open(QIODevice::WriteOnly);
        save.write(out);
        save.commit();
    }
}
BENCHMARK(BM_QuitAppendAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- (2) The load of one day.

Date dayStart(int day) { return dateFromMilliseconds(kFirstDay + kDay * day); }
// The last millisecond of the day, since both ends of the period are inclusive. Day 7 takes
// entries 7,000 to 7,999; entry 8,000 lies exactly on dayStart(8) and stays out.
Date dayEnd(int day) { return dateFromMilliseconds(kFirstDay + kDay * (day + 1) - 1); }

void BM_LoadOneDay(benchmark::State& state) {
    const BenchFile& file = benchFile();
    file.reset();
    EventLogFile eventLog(EventLogFile::Options{file.path, {}, {}});
    const auto adapter =
        std::make_shared<EventLogTableAdapter>([] { return nullptr; }, std::vector<EventLogInfoData>{});
    adapter->setUp(false);
    // Events held in memory, to be combined with those of the file. Fifty entries over 20 days lie
    // 9.6 hours apart, so two of them, numbers 18 and 19 at 7.2 and 7.6 days, fall within day 7.
    const Events memory = benchEntries(50, 9'000'000);
    std::size_t rows = 0;
    for (auto _ : state) {
        Events shown;
        // The callback writes to a local of this iteration by reference. The wait below must
        // therefore come before shown is read or goes out of scope.
        eventLog.readEvents([&](Events fileEvents) {
            shown = EventLogTableViewController::eventsOfPeriod(memory, fileEvents, dayStart(7), dayEnd(7));
        });
        eventLog.waitForWrites();
        adapter->arrayRowItems = adapter->makeRows(shown);
        rows = adapter->arrayRowItems.size();
        benchmark::DoNotOptimize(adapter->arrayRowItems.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LoadOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

struct AnchorEntry {
    int type = 0;
    std::string title;
    std::string subTitle;
    Date date{};
    std::vector<std::pair<std::string, std::string>> rows;
};

void BM_LoadOneDayAnchor(benchmark::State& state) {
    const BenchFile& file = benchFile();
    file.reset();
    std::size_t kept = 0;
    for (auto _ : state) {
        QFile in(QString::fromStdString(file.path));
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QXmlStreamReader reader(bytes);
        std::vector<AnchorEntry> entries;
        AnchorEntry current;
        // True only between the start and end of an entry whose date could be parsed. Entries with
        // an unreadable date are dropped together with their rows.
        bool open = false;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto attributes = reader.attributes();
                if (reader.name() == u"eventItem") {
                    current = AnchorEntry{};
                    current.type = attributes.value(QStringLiteral("eventType")).toInt();
                    current.title = attributes.value(QStringLiteral("title")).toString().toStdString();
                    current.subTitle = attributes.value(QStringLiteral("subTitle")).toString().toStdString();
                    const auto date = EventLogParser::dateFromText(
                        attributes.value(QStringLiteral("date")).toString().toStdString());
                    open = date.has_value();
                    current.date = date.value_or(Date{});
                } else if (reader.name() == u"eventKeyValue" && open) {
                    current.rows.emplace_back(
                        attributes.value(QStringLiteral("key")).toString().toStdString(),
                        attributes.value(QStringLiteral("value")).toString().toStdString());
                }
            } else if (token == QXmlStreamReader::EndElement && reader.name() == u"eventItem" && open) {
                entries.push_back(std::move(current));
                open = false;
            }
        }
        // Points into entries, which must not grow any more from here on. The filter runs after
        // the whole file is parsed and keeps 1,000 of the 20,000.
        std::vector<const AnchorEntry*> day;
        for (const auto& entry : entries) {
            if (entry.date >= dayStart(7) && entry.date <= dayEnd(7)) {
                day.push_back(&entry);
            }
        }
        kept = day.size();
        benchmark::DoNotOptimize(day.data());
    }
    state.counters["rows"] = static_cast<double>(kept);
}
BENCHMARK(BM_LoadOneDayAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- (3) One event appended as it comes, to a file of 1,000 or 100,000
// entries: the file's own append (through its queue, and the writer's call
// alone) against a hand QXmlStreamWriter append at the root's end tag.

constexpr int kAppendsPerRun = 200;

struct SizedFile {
    explicit SizedFile(int entries) {
        // Asking for the shared folder also builds the 20,000-entry file and, more importantly,
        // sets up the application and the UTC zone before any date is written here.
        const bench::BenchFolder& folder = benchFile().folder;
        base = (folder / ("base-" + std::to_string(entries) + ".xml")).string();
        path = (folder / ("Logs-" + std::to_string(entries) + ".xml")).string();
        std::filesystem::remove(base);
        EventLogParser::appendEvent(base, benchEntries(entries, 0));
    }
    void reset() const {
        std::filesystem::copy_file(base, path, std::filesystem::copy_options::overwrite_existing);
    }
    std::string base;
    std::string path;
};

// Both files are built on the first call, whichever size is asked for. Any size other than 1,000
// gets the large file, so a new Arg needs a file of its own here.
const SizedFile& sizedFile(int entries) {
    static const SizedFile small(1000);
    static const SizedFile large(100000);
    return entries == 1000 ? small : large;
}

void BM_AppendOne(benchmark::State& state) {
    const SizedFile& file = sizedFile(static_cast<int>(state.range(0)));
    // One event for the untimed first write and 200 for the loop, which uses indexes 1 to 200. The
    // file is not reset between iterations, so the small one grows from 1,001 to 1,201 entries.
    const Events fresh = benchEntries(kAppendsPerRun + 1, 20'000'000);
    file.reset();
    EventLogFile eventLog(EventLogFile::Options{file.path, {}, {}});
    // The run's first write reads the file whole; the ones measured do not.
    eventLog.appendEvent({fresh[0]});
    eventLog.waitForWrites();
    std::size_t at = 1;
    double mainThread = 0;
    for (auto _ : state) {
        const auto handed = std::chrono::steady_clock::now();
        eventLog.appendEvent({fresh[at++]});
        mainThread +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - handed).count();
        eventLog.waitForWrites();
    }
    // What the main thread spends handing one event over.
    state.counters["mainThreadUs"] = mainThread / static_cast<double>(state.iterations());
}
// The iteration count is fixed because the loop indexes into exactly that many prepared events; a
// count chosen by the library could run past the end.
BENCHMARK(BM_AppendOne)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(kAppendsPerRun)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_AppendOneWriter(benchmark::State& state) {
    const SizedFile& file = sizedFile(static_cast<int>(state.range(0)));
    const Events fresh = benchEntries(kAppendsPerRun + 1, 30'000'000);
    file.reset();
    // Passed to every append of the run, so it lives outside the loop. The first append, which
    // starts with it empty, is left out of the timing.
    EventLogParser::KnownFile known;
    EventLogParser::appendEvent(file.path, {fresh[0]}, {}, &known);
    std::size_t at = 1;
    for (auto _ : state) {
        EventLogParser::appendEvent(file.path, {fresh[at++]}, {}, &known);
    }
}
BENCHMARK(BM_AppendOneWriter)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(kAppendsPerRun)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_AppendOneAnchor(benchmark::State& state) {
    const SizedFile& file = sizedFile(static_cast<int>(state.range(0)));
    const Events fresh = benchEntries(kAppendsPerRun, 40'000'000);
    const auto dates = anchorFormatter();
    file.reset();
    // The anchor finds its place by length alone: it seeks 14 bytes back from the end and writes
    // over the tag. This needs a file that ends in exactly these bytes, and each append restores
    // that ending. An entry is longer than the tag, so nothing of the old one remains.
    static const QByteArray endTag = QByteArrayLiteral("</eventItems>\n");
    std::size_t at = 0;
    for (auto _ : state) {
        QFile out(QString::fromStdString(file.path));
        // ReadWrite keeps the existing contents; WriteOnly alone would truncate the file on
        // opening.
        out.open(QIODevice::ReadWrite);
        out.seek(out.size() - endTag.size());
        QXmlStreamWriter writer(&out);
        writeAnchorEntry(writer, *fresh[at++], *dates);
        out.write(endTag);
        out.close();
    }
}
BENCHMARK(BM_AppendOneAnchor)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(kAppendsPerRun)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace

// Each pair names a benchmark and its anchor exactly as the library reports them, with argument,
// iteration count and time suffix. A change to kAppendsPerRun, an Arg or UseRealTime() has to be
// repeated here. The same anchor serves both the queued append and the writer's call alone.
const std::vector<bench::RatioPair> kEventLogRatios = {
    {"BM_QuitAppend/real_time", "BM_QuitAppendAnchor/real_time"},
    {"BM_LoadOneDay/real_time", "BM_LoadOneDayAnchor/real_time"},
    {"BM_AppendOne/1000/iterations:200/real_time", "BM_AppendOneAnchor/1000/iterations:200/real_time"},
    {"BM_AppendOne/100000/iterations:200/real_time", "BM_AppendOneAnchor/100000/iterations:200/real_time"},
    {"BM_AppendOneWriter/1000/iterations:200/real_time", "BM_AppendOneAnchor/1000/iterations:200/real_time"},
    {"BM_AppendOneWriter/100000/iterations:200/real_time",
     "BM_AppendOneAnchor/100000/iterations:200/real_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kEventLogRatios)
