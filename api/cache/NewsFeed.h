#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace quantelo {

class NewsEntry;
struct Route;

// The news of one news route, by news id, with the number of entries counted
// as unread. Built on "trade_queue" and published whole: a change is a new
// feed.
class NewsFeed {
public:
    using Entry = std::shared_ptr<const NewsEntry>;

    explicit NewsFeed(std::shared_ptr<const Route> route);

    std::int64_t unreadCount() const { return unreadCount_; }
    // The news route as announced when the feed was made.
    const std::shared_ptr<const Route>& route() const { return route_; }
    std::int32_t routeID() const;
    const std::map<std::int64_t, Entry>& allNews() const { return news_; }
    // No entries, nothing unread.
    void clear();
    // The entry of that id, or nullptr.
    Entry newsEntry(std::int64_t newsID) const;
    // Stores an entry whose id the feed does not hold yet, counting it when it
    // is unread; an id already held changes nothing (false).
    bool add(Entry entry);
    // Puts a newer record of a held entry in its place; false (nothing
    // changes) for an id the feed does not hold.
    bool replace(const Entry& entry);
    // One fewer unread entry, never below 0.
    void lowerUnreadCount();

private:
    std::int64_t unreadCount_ = 0;
    std::map<std::int64_t, Entry> news_;
    std::shared_ptr<const Route> route_;
};

} // namespace quantelo
