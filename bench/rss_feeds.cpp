// The news panel's refresh: 10 feeds of 100 items each, every item already
// listed among 20,000 held rows (the usual refresh: nothing new). The
// project's work is the feeds' reading (the parser, on the HTTP client's
// thread in the panel) and the main thread's part: the duplicate test of each
// item and the hand-over of the rows to the table. The anchor is a plain
// QXmlStreamReader loop that reads the same fields (the date written the same
// way, each hour once) and tests each description against a hash set (goal:
// at most 1.3×). A second benchmark times the main thread's part alone,
// which must stay within a frame (16.7 ms) per hand-over.
#include "BenchFolder.h"
#include "BenchRatios.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssFeedParser.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssPropertyItem.h"
#include "messages/news/RssTableAdapter.h"
#include "messages/news/RssTableViewController.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "workspace/PanelContext.h"

#include <QApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

// Times a news refresh that brings nothing new, beside a hand-written reading loop. Ten feed
// documents are built once and parsed into items; addLoadedItems takes one feed's items at a time,
// and showLoadedRows follows once all ten are in. The two panel benchmarks share one panel, filled
// on first use with every feed item, so a refresh must leave its row count unchanged. The
// hand-written loop keeps its own hash set and leaves the panel alone, but needs the application
// set-up for its date format.
constexpr int kFeeds = 10;
constexpr int kItems = 100;
// Made up of 1,000 feed items and 19,000 older ones. The older part must divide evenly by kFeeds,
// or the panel holds fewer rows than this and the check in BM_RssRefresh fails.
constexpr int kHeldRows = 20'000;

QApplication& rssBenchApplication() {
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Made on the first call and not deleted here, so the static panel still has an application
    // when it is destroyed at exit.
    static auto* application = [] {
        auto* made = new QApplication(argc, argv);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // A fixed zone and locale keep the written dates independent of the machine's own
        // settings.
        FormatType::setGlobalTimeZone("UTC");
        FormatType::setCurrentLocale("en_US");
        return made;
    }();
    return *application;
}

std::string rssBenchAddress(int feed) { return "https://news.example.com/feed/" + std::to_string(feed); }

// One feed's document: items ten minutes apart, a category each, a link each.
std::string rssBenchDocument(int feed) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Wire " +
        std::to_string(feed) + "</title><link>https://news.example.com/</link>";
    const QDateTime start(QDate(2026, 12, 15), QTime(18, 0), QTimeZone::utc());
    for (int item = 0; item < kItems; ++item) {
        // Item 0 is at 18:00, item 6 at 17:00 and item 99 at 01:30, so a feed stays within one day
        // and touches 18 different hours.
        const QDateTime at = start.addSecs(-600LL * item);
        // The CDATA section lets the paragraph tags arrive as plain text instead of elements. Feed
        // and item number make each description unique, which the hash set of the hand-written
        // loop relies on; the guid is unique too, as feed 3, item 7 gives 307.
        text += "<item><title>Markets move on the news of day " + std::to_string(item) +
                "</title><description><![CDATA[<p>Shares of group " + std::to_string(feed) +
                " moved after the report, item " + std::to_string(item) +
                ", as traders weighed the rates outlook.</p>]]></description><pubDate>" +
                at.toString(Qt::RFC2822Date).toStdString() + "</pubDate><category>Markets</category>" +
                "<category>Stocks</category><link>https://news.example.com/story/" + std::to_string(feed) +
                "/" + std::to_string(item) + "</link><guid>" + std::to_string(feed * kItems + item) +
                "</guid></item>";
    }
    return text + "</channel></rss>\n";
}

const std::vector<std::string>& rssBenchDocuments() {
    // Kept for the whole run: the hand-written loop reads these bytes in place, without a copy.
    static const std::vector<std::string> documents = [] {
        std::vector<std::string> made;
        for (int feed = 0; feed < kFeeds; ++feed) {
            made.push_back(rssBenchDocument(feed));
        }
        return made;
    }();
    return documents;
}

// A panel holding 20,000 rows, among them every item of the feeds.
struct RssBenchPanel {
    RssBenchPanel() : folder("quantelo-rss-bench"), data(folder.string()) {
        // Qt needs its application before a widget is built, so this comes before the panel is
        // made.
        rssBenchApplication();
        RssTableViewController::Services services;
        // Both timer services drop the work they are given, so no delayed or repeated task runs in
        // the middle of a measurement.
        services.after = [](std::chrono::milliseconds, std::function<void()>) {};
        services.repeat = [](std::chrono::milliseconds, std::chrono::milliseconds,
                             std::function<void()>) -> std::shared_ptr<void> { return nullptr; };
        panel = std::make_unique<RssTableViewController>(context, std::move(services));
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        panel->resize(800, 400);
        for (int feed = 0; feed < kFeeds; ++feed) {
            // The name must match the one given to the parser and to the older items below.
            panel->checkedRssFeeds.insert("Feed " + std::to_string(feed));
            // Parsed from the same documents, with the same names and address as in the
            // benchmarks, so that each later refresh meets its own items again.
            panel->addLoadedItems(
                rssBenchAddress(feed),
                RssFeedParser("Feed " + std::to_string(feed), "No date").parse(rssBenchDocuments()[feed]));
        }
        // The rest of the held rows: older items of the same feeds.
        const int older = kHeldRows - kFeeds * kItems;
        // 19,000 older rows over ten feeds are 1,900 for each.
        for (int feed = 0; feed < kFeeds; ++feed) {
            std::vector<RssItem> items;
            for (int item = 0; item < older / kFeeds; ++item) {
                // Older item 5 has the same text and link in all ten feeds; just the feed's name
                // and address tell the copies apart. The full row count therefore depends on a
                // duplicate test that keeps feeds separate.
                items.emplace_back("12/14/26, 9:00:00 AM", "Feed " + std::to_string(feed), "Wire",
                                   "Older story " + std::to_string(item),
                                   "Older text " + std::to_string(item), "Markets",
                                   "https://news.example.com/old/" + std::to_string(item));
            }
            panel->addLoadedItems(rssBenchAddress(feed), std::move(items));
        }
        panel->showLoadedRows();
    }

    // The order matters: data is built from folder's path, and panel, which was given context,
    // comes last so that it is destroyed first.
    bench::BenchFolder folder;
    ScopedDataFolder data;
    PanelContext context;
    std::unique_ptr<RssTableViewController> panel;
};

RssBenchPanel& rssBenchPanel() {
    // Callers fetch the panel before their timed loop, so its costly set-up is not measured. Its
    // rows carry over from one benchmark to the next.
    static RssBenchPanel held;
    return held;
}

void BM_RssRefresh(benchmark::State& state) {
    RssBenchPanel& bench = rssBenchPanel();
    const auto& documents = rssBenchDocuments();
    for (auto _ : state) {
        for (int feed = 0; feed < kFeeds; ++feed) {
            std::vector<RssItem> items =
                RssFeedParser("Feed " + std::to_string(feed), "No date").parse(documents[feed]);
            bench.panel->addLoadedItems(rssBenchAddress(feed), std::move(items));
        }
        bench.panel->showLoadedRows();
    }
    // Checked once after the loop, because rows added by any pass would still be there. If the
    // duplicate test failed, a single pass could add up to 1,000 rows.
    if (bench.panel->localArrayRowItems.size() != static_cast<std::size_t>(kHeldRows)) {
        state.SkipWithError("the refresh added rows");
    }
}
BENCHMARK(BM_RssRefresh)->Unit(benchmark::kMillisecond);

// The same fields read by hand, the date written the same way, each
// description tested against a hash set of the held ones.
void BM_RssPlainReaderRefresh(benchmark::State& state) {
    // Called for its side effect: the zone and locale must be set before FormatType writes a date.
    rssBenchApplication();
    const auto& documents = rssBenchDocuments();
    std::unordered_set<std::string> held;
    for (int row = 0; row < kHeldRows; ++row) {
        // These fillers match no description; they just bring the set to the size of a full table.
        held.insert("held " + std::to_string(row));
    }
    for (int feed = 0; feed < kFeeds; ++feed) {
        for (int item = 0; item < kItems; ++item) {
            // Must equal the parsed description byte for byte, paragraph tags included. Otherwise
            // the first pass would insert the text as new and later passes would find it.
            held.insert("<p>Shares of group " + std::to_string(feed) + " moved after the report, item " +
                        std::to_string(item) + ", as traders weighed the rates outlook.</p>");
        }
    }
    std::size_t added = 0;
    for (auto _ : state) {
        for (const std::string& document : documents) {
            // fromRawData does not copy, so the document must outlive the reader.
            QXmlStreamReader reader(
                QByteArray::fromRawData(document.data(), static_cast<qsizetype>(document.size())));
            std::string source;
            std::string subject;
            std::string content;
            std::string category;
            std::string link;
            std::string received;
            // Name of the element whose text is being read; empty after any end tag, so text
            // between elements is credited to none.
            QString element;
            bool inItem = false;
            // Written dates by full hour, started afresh for each document: 18 entries serve 100
            // items.
            std::unordered_map<qint64, std::string> written;
            // atEnd also turns true on a parse error, so a malformed document ends the loop too.
            while (!reader.atEnd()) {
                const auto token = reader.readNext();
                if (token == QXmlStreamReader::StartElement) {
                    element = reader.name().toString();
                    if (element == u"item") {
                        inItem = true;
                        // Without this reset a field absent from one item would keep the previous
                        // item's value, and the first-category test would fail from the second
                        // item on. It also drops the channel's own link.
                        subject.clear();
                        content.clear();
                        category.clear();
                        link.clear();
                        received.clear();
                    }
                } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
                    const std::string text = reader.text().toString().toStdString();
                    // A title outside an item is the channel's, and names the source.
                    if (!inItem && element == u"title") {
                        source = text;
                    } else if (element == u"title") {
                        subject = text;
                    } else if (element == u"description") {
                        content = text;
                    } else if (element == u"category" && category.empty()) {
                        // The first category wins: Markets is kept and Stocks is passed over.
                        category = text;
                    } else if (element == u"link") {
                        link = text;
                    } else if (element == u"pubDate") {
                        QDateTime date = QDateTime::fromString(reader.text().toString(), Qt::RFC2822Date);
                        // Cuts the time to the full hour, so items 1 to 6, from 17:50 to 17:00,
                        // share one key and one formatted string.
                        date.setTime(QTime(date.time().hour(), 0));
                        const qint64 hour = date.toMSecsSinceEpoch();
                        auto found = written.find(hour);
                        if (found == written.end()) {
                            found = written
                                        .emplace(hour, FormatType::stringFromDateShortDateMediumTime(
                                                           Date(std::chrono::milliseconds(hour))))
                                        .first;
                        }
                        received = found->second;
                    }
                } else if (token == QXmlStreamReader::EndElement) {
                    if (reader.name() == u"item") {
                        inItem = false;
                        // insert is test and addition in one: second is true just for a
                        // description not held yet.
                        if (held.insert(content).second) {
                            ++added;
                        }
                        benchmark::DoNotOptimize(received);
                        benchmark::DoNotOptimize(link);
                    }
                    element.clear();
                }
            }
        }
    }
    benchmark::DoNotOptimize(added);
}
BENCHMARK(BM_RssPlainReaderRefresh)->Unit(benchmark::kMillisecond);

// The main thread's part of one refresh: the answers' duplicate tests and
// the hand-over of 20,000 rows.
void BM_RssMainThreadHandOver(benchmark::State& state) {
    RssBenchPanel& bench = rssBenchPanel();
    // Parsed ahead of the timed loop, which leaves the duplicate tests and the hand-over to be
    // measured.
    std::vector<std::vector<RssItem>> answers;
    for (int feed = 0; feed < kFeeds; ++feed) {
        answers.push_back(
            RssFeedParser("Feed " + std::to_string(feed), "No date").parse(rssBenchDocuments()[feed]));
    }
    for (auto _ : state) {
        for (int feed = 0; feed < kFeeds; ++feed) {
            // Passed without a move, since the next pass needs the same items again.
            bench.panel->addLoadedItems(rssBenchAddress(feed), answers[static_cast<std::size_t>(feed)]);
        }
        bench.panel->showLoadedRows();
    }
}
BENCHMARK(BM_RssMainThreadHandOver)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

namespace {
// The benchmarks are named by plain strings, so renaming a function means changing its entry here
// as well.
const std::vector<quantelo::bench::RatioPair> kRssFeedsRatios = {
    {"BM_RssRefresh", "BM_RssPlainReaderRefresh", 1.3}};
} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kRssFeedsRatios)
