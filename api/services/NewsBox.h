#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "platform/QueueChecker.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class Message;
class NewsEntry;
class NewsMessage;
class NotificationCenter;
class StoreContext;

// The news of the news routes: one feed per route in the data cache
// (DataCache::newsFeedByRouteID, made by the symbol store when a news route is
// announced), the requests that ask the routes for their news, and the ids the
// user has read.
//
// The session keeps one box for its whole life, so the read marks outlive its
// data resets; they are keyed by connection and user and never written to
// disk. Feeds and entries are published whole: a change is a new record.
//
// Threads: messages on "trade_queue"; requests, counts and marks from any
// thread. Posts "NEWS" after every news message and "READ_NEWS" after a
// mark, on the main queue of the centre it was made with.
class NewsBox final {
public:
    using Entry = std::shared_ptr<const NewsEntry>;
    // Sends the message on the quote connection that serves the route; false
    // when there is none (or it is not logged on) and nothing was sent.
    using QuoteSender = std::function<bool(std::int32_t routeID, const std::shared_ptr<Message>& message)>;

    // Its notifications go to the context's centre.
    explicit NewsBox(std::shared_ptr<const StoreContext> context);
    NewsBox(std::shared_ptr<const StoreContext> context, QuoteSender sender);
    NewsBox(const NewsBox&) = delete;
    NewsBox& operator=(const NewsBox&) = delete;

    // Subscribes to the news routes, then asks every feed's route for at most
    // `count` items between the two times. Without a server nothing is sent;
    // a route whose connection is missing gets no request.
    void requestNews(Date from, Date to, std::int32_t count) const;
    void subscribeNewsRoutes() const;
    void requestNewsForFeeds(Date from, Date to, std::int32_t count) const;

    // The unread entries of every feed of the setup cache.
    std::int64_t totalUnreadCount() const;
    // Empties every feed of the setup cache.
    void clearAllNews() const;

    // Files each group under its route's feed: groups without route or news
    // id, and those of a route without a feed, are dropped; a known id is
    // updated (fields the group leaves out keep their values) and never
    // counted again; a new id counts as unread unless read under the current
    // key. Posts "NEWS" once, whether or not a group was filed.
    void processNewsMessage(const NewsMessage& message);

    // Marks the entry read under the current key; when the application's
    // cache holds it unread in its feed, that feed counts one fewer. Answers
    // the entry as now stored (a read copy of the given one when no feed
    // holds it).
    Entry markNewsRead(const Entry& entry);

    // The connection's alias followed by the logged-on user's id ("0" without
    // a user).
    std::string readNewsKey() const;
    // The read ids under a key, in the order they were marked.
    std::vector<std::int64_t> readNewsIDs(const std::string& key) const;

private:
    bool isRead(const std::string& key, std::int64_t newsID) const;
    void post(const char* name) const;

    const std::shared_ptr<const StoreContext> context_;
    const QuoteSender sender_;
    mutable Mutex mutex_;
    std::map<std::string, std::vector<std::int64_t>> readNewsIDs_ GUARDED_BY(mutex_);
    // The queue its messages run on: the one its first message ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
