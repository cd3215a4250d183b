#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace quantelo {

class DataCache;
class NotificationEntry;
class Product;

// The broker messages of one product, by id. Built by the notification store
// on "trade_queue" and published whole; a change is a new feed.
class NotificationsFeed {
public:
    using Entry = std::shared_ptr<const NotificationEntry>;

    explicit NotificationsFeed(std::int32_t productID) : productID_(productID) {}

    // Entries that were unread when they were added, less those marked read.
    std::int64_t unreadCount() const { return unreadCount_; }
    std::int32_t productID() const { return productID_; }
    // The product of the feed in the cache, or nullptr.
    std::shared_ptr<const Product> product(const DataCache& cache) const;
    const std::map<std::int64_t, Entry>& allNotifications() const { return notifs_; }
    // No entries, nothing unread.
    void clear();
    // The entry of that id, or nullptr.
    Entry notificationEntry(std::int64_t notifID) const;
    // Stores an entry whose id the feed does not hold yet, counting it when it
    // is unread; an id already held changes nothing.
    void add(Entry entry);
    // Puts a newer record of an entry the feed holds in its place; false
    // (nothing changes) for an id it does not hold.
    bool replace(const Entry& entry);
    // One fewer unread entry, never below 0.
    void lowerUnreadCount();

private:
    std::int64_t unreadCount_ = 0;
    std::map<std::int64_t, Entry> notifs_;
    std::int32_t productID_;
};

} // namespace quantelo
