#pragma once

// What the news tests share: a data folder, the English string table, the
// light palette, the formatters in UTC under English (United States), a main
// queue drained by hand, a panel context, a clock the tests move by hand for
// the panel's delayed work and refresh timer, a recording link opener, and
// RSS documents written from a few fields.

#include "messages/news/RssPropertyItem.h"
#include "messages/news/RssTableViewController.h"
#include "support/ManualMainQueue.h"
#include "workspace/PanelContext.h"

#include <QUrl>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
class ScopedDataFolder;
}

namespace quantelo::test {

// Work the panel asked to run later, fired when the test moves the clock.
class NewsClock {
public:
    // The panel's services running on this clock, opening links into `opened`.
    RssTableViewController::Services services(std::shared_ptr<std::vector<QUrl>> opened);

    // Moves the clock on, running what falls due (in time order).
    void advance(std::chrono::milliseconds step);
    // How many refresh timers are running.
    int runningTimers() const;

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::chrono::milliseconds interval; // 0: runs once
        std::function<void()> work;
        std::weak_ptr<void> handle;
        bool repeating = false;
    };
    std::chrono::milliseconds now_{0};
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

struct NewsItemText {
    NewsItemText(std::string title, std::string description,
                 std::optional<std::string> pubDate = std::nullopt, std::vector<std::string> categories = {},
                 std::optional<std::string> link = std::nullopt)
        : title(std::move(title)), description(std::move(description)), pubDate(std::move(pubDate)),
          categories(std::move(categories)), link(std::move(link)) {}

    std::string title;
    std::string description;
    std::optional<std::string> pubDate;
    std::vector<std::string> categories;
    std::optional<std::string> link;
};

// An RSS 2.0 document of a channel titled `channel` with the items.
std::string rssDocument(const std::string& channel, const std::vector<NewsItemText>& items);

class NewsWorld {
public:
    NewsWorld();
    ~NewsWorld();
    NewsWorld(const NewsWorld&) = delete;
    NewsWorld& operator=(const NewsWorld&) = delete;

    std::string folder() const;
    std::filesystem::path feedsFile() const;
    void writeFeeds(const RssPropertyItems& feeds) const;
    void writeFeedsText(const std::string& text) const;

    // A panel on the world's clock, its view loaded.
    std::unique_ptr<RssTableViewController> makePanel(bool isNew = true);
    // Drains the main queue until the condition holds (5 s at most).
    bool drainUntil(const std::function<bool()>& condition);

    ScopedManualMainQueue main;
    std::filesystem::path root;
    PanelContext context;
    NewsClock clock;
    std::shared_ptr<std::vector<QUrl>> opened = std::make_shared<std::vector<QUrl>>();

private:
    std::unique_ptr<ScopedDataFolder> dataFolder_;
};

// The subjects of a panel's shown rows, in order.
std::vector<std::string> newsSubjects(const RssTableViewController& panel);

} // namespace quantelo::test
