/*
 * Runs the news panel on hand-driven surroundings: opened links land in a vector, delayed and
 * repeating work lands in a list of entries, and nothing waits for real time. The services handed
 * to a panel and the clock share that entry list, so what the panel schedules is run by a later
 * advance(). The world sets language, time zone, theme and data folder before a panel is made, and
 * its destructor drains the main queue before it takes them apart. Feed files have to be written
 * before the panel that reads them loads its feeds.
 */
#include "NewsTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <utility>

namespace quantelo::test {

RssTableViewController::Services NewsClock::services(std::shared_ptr<std::vector<QUrl>> opened) {
    RssTableViewController::Services services;
    services.openLink = [opened](const QUrl& link) { opened->push_back(link); };
    const auto entries = entries_;
    // The callbacks read now_ through `this`, so the clock must outlive whatever holds the
    // services. Due times are absolute: at 1000 ms a delay of 1000 ms is stored as 2000 ms.
    services.after = [this, entries](std::chrono::milliseconds delay, std::function<void()> work) {
        entries->push_back({now_ + delay, std::chrono::milliseconds(0), std::move(work), {}, false});
    };
    services.repeat = [this, entries](std::chrono::milliseconds first, std::chrono::milliseconds interval,
                                      std::function<void()> tick) -> std::shared_ptr<void> {
        // The number is only a token. The caller owns it and the entry holds it weakly, so
        // dropping the handle is what stops the timer.
        auto handle = std::make_shared<int>(0);
        entries->push_back({now_ + first, interval, std::move(tick), handle, true});
        return handle;
    };
    return services;
}

void NewsClock::advance(std::chrono::milliseconds step) {
    const std::chrono::milliseconds end = now_ + step;
    for (;;) {
        // Repeated each round, because the work just run may have released a handle. One-shot
        // entries must be exempt: their empty weak_ptr counts as expired too, and they would be
        // dropped unrun.
        std::erase_if(*entries_,
                      [](const Entry& entry) { return entry.repeating && entry.handle.expired(); });
        auto next = std::min_element(entries_->begin(), entries_->end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (next == entries_->end() || next->due > end) {
            break;
        }
        // Time stands at the entry's due time while it runs, so work it schedules counts from
        // there and still runs in this call if it falls due by `end`.
        now_ = next->due;
        // Copied, and the entry moved on or erased, before the call: the work may add entries,
        // which can reallocate the vector and leave `next` dangling.
        std::function<void()> work = next->work;
        if (next->repeating) {
            next->due += next->interval;
        } else {
            entries_->erase(next);
        }
        work();
    }
    now_ = end;
}

int NewsClock::runningTimers() const {
    return static_cast<int>(std::count_if(entries_->begin(), entries_->end(), [](const Entry& entry) {
        return entry.repeating && !entry.handle.expired();
    }));
}

// Texts go in unescaped, so a caller can pass CDATA or entities and has to write an ampersand as
// &amp;.
std::string rssDocument(const std::string& channel, const std::vector<NewsItemText>& items) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" +
                       channel + "</title><link>http://example.com/</link>";
    for (const NewsItemText& item : items) {
        text += "<item><title>" + item.title + "</title><description>" + item.description + "</description>";
        if (item.pubDate) {
            text += "<pubDate>" + *item.pubDate + "</pubDate>";
        }
        for (const std::string& category : item.categories) {
            text += "<category>" + category + "</category>";
        }
        if (item.link) {
            text += "<link>" + *item.link + "</link>";
        }
        text += "</item>";
    }
    return text + "</channel></rss>\n";
}

NewsWorld::NewsWorld() : root(makeTempDir("news")) {
    testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    FormatType::setGlobalTimeZone("UTC");
    FormatType::setCurrentLocale("en_US");
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    dataFolder_ = std::make_unique<ScopedDataFolder>(root.string());
}

NewsWorld::~NewsWorld() {
    // Queued work runs while the context, clock and folder still exist; the context is emptied
    // before the data folder goes.
    main.queue().drain();
    context = PanelContext();
    dataFolder_.reset();
    installColorThemeReader(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string NewsWorld::folder() const { return generalPropertiesFolder(); }

std::filesystem::path NewsWorld::feedsFile() const {
    return std::filesystem::path(generalPropertiesFolder()) / "RssProperties.json";
}

// A failed save fails the test but leaves only this function; the caller runs on.
void NewsWorld::writeFeeds(const RssPropertyItems& feeds) const { ASSERT_TRUE(saveRssPropertiesFile(feeds)); }

void NewsWorld::writeFeedsText(const std::string& text) const {
    std::filesystem::create_directories(feedsFile().parent_path());
    std::ofstream(feedsFile()) << text;
}

std::unique_ptr<RssTableViewController> NewsWorld::makePanel(bool isNew) {
    auto panel = std::make_unique<RssTableViewController>(context, clock.services(opened));
    // Set before the view loads, so loading already sees the flag.
    panel->isNewController = isNew;
    panel->loadViewIfNeeded();
    return panel;
}

bool NewsWorld::drainUntil(const std::function<bool()>& condition) {
    return main.queue().drainUntil(condition, std::chrono::seconds(5));
}

std::vector<std::string> newsSubjects(const RssTableViewController& panel) {
    std::vector<std::string> subjects;
    for (const RowItemPtr& row : panel.adapter()->filteredArrayRowItems) {
        // Rows that carry no news item are passed over.
        if (const RssItem* item = RssRowItem::itemOf(*row)) {
            subjects.push_back(item->subject);
        }
    }
    return subjects;
}

} // namespace quantelo::test
