/*
 * Files incoming news into one feed per route, sends the subscriptions and requests for it, and
 * remembers which news ids were read. Requests take their route ids from the setup cache and leave
 * through sender_. A feed is changed inside a modify of newsFeedByRouteID by copying it, changing
 * the copy and putting that back, so a reader still holding the old pointer sees an unchanged
 * record. The read marks are kept apart from the cache under mutex_, and a newly filed id is
 * checked against them, so news that arrives again after a clearing is still known as read.
 */
#include "services/NewsBox.h"

#include "cache/DataCache.h"
#include "cache/NewsEntry.h"
#include "cache/NewsFeed.h"
#include "cache/StoreContext.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/locale/LibraryEnums.h"
#include "messages/LogonMessage.h"
#include "messages/NewsMessages.h"
#include "platform/NotificationPosting.h"
#include "protocol/RouteEnums.h"
#include "session/connection/Api.h"

#include <algorithm>

namespace quantelo {

namespace {

// The connection is looked up at each send, not when the sender is made, so a connection replaced
// later is picked up. The lambda shares ownership of the context.
NewsBox::QuoteSender connectionSender(std::shared_ptr<const StoreContext> context) {
    return [context = std::move(context)](std::int32_t routeID, const std::shared_ptr<Message>& message) {
        const auto api = context->quoteApiForSymbol(routeID);
        if (!api || !api->isLoggedOn())
            return false;
        api->send(message);
        return true;
    };
}

} // namespace

// The context is copied into both arguments, not moved: their evaluation order is unspecified, and
// a move into one could leave the other with an empty pointer.
NewsBox::NewsBox(std::shared_ptr<const StoreContext> context) : NewsBox(context, connectionSender(context)) {}

NewsBox::NewsBox(std::shared_ptr<const StoreContext> context, QuoteSender sender)
    : context_(std::move(context)), sender_(std::move(sender)) {}

void NewsBox::post(const char* name) const {
    postNotificationOnMain(context_->notifications(), Notification(name));
}

// The two steps choose routes differently: the subscription takes those flagged as news routes in
// the routes dictionary, the requests take the keys of the feed map.
void NewsBox::requestNews(Date from, Date to, std::int32_t count) const {
    subscribeNewsRoutes();
    requestNewsForFeeds(from, to, count);
}

void NewsBox::subscribeNewsRoutes() const {
    std::vector<std::int32_t> ids;
    if (const auto cache = context_->setupDataCache()) {
        cache->routesDictionary.read([&](const auto& routes) {
            for (const auto& [id, route] : routes) {
                if (route && route->isNewsRoute)
                    ids.push_back(route->routeID);
            }
        });
    }
    if (!context_->hasServer())
        return;
    // One subscription names every news route; it goes on the connection of
    // the first (of route 0, which no route has, when there is none).
    std::sort(ids.begin(), ids.end());
    // Sorting makes the choice independent of the dictionary's order: ids 7, 3 and 5 become 3, 5,
    // 7 and the message goes out on the connection of 3.
    const std::int32_t on = ids.empty() ? 0 : ids.front();
    sender_(on, MessageBuilder().newsSubscribe(ids, SubscriptionAction::subscribe));
}

void NewsBox::requestNewsForFeeds(Date from, Date to, std::int32_t count) const {
    const auto cache = context_->setupDataCache();
    if (!cache || !context_->hasServer())
        return;
    // The ids are copied out first, so that nothing is sent while the feed map is being read.
    std::vector<std::int32_t> routes;
    cache->newsFeedByRouteID.read([&](const auto& feeds) {
        for (const auto& entry : feeds)
            routes.push_back(entry.first);
    });
    std::sort(routes.begin(), routes.end());
    // The limit applies per route: with feeds for routes 4 and 9 and a count of 50, two requests
    // go out, for up to 100 items together. A false answer is ignored, so one missing connection
    // does not hold up the other routes.
    for (const std::int32_t route : routes)
        sender_(route, MessageBuilder().newsRequest(from, to, NewsPriority::all, {route}, count));
}

std::int64_t NewsBox::totalUnreadCount() const {
    const auto cache = context_->setupDataCache();
    if (!cache)
        return 0;
    return cache->newsFeedByRouteID.read([](const auto& feeds) {
        std::int64_t total = 0;
        for (const auto& entry : feeds) {
            if (entry.second)
                total += entry.second->unreadCount();
        }
        return total;
    });
}

void NewsBox::clearAllNews() const {
    const auto cache = context_->setupDataCache();
    if (!cache)
        return;
    cache->newsFeedByRouteID.modify([](auto& feeds) {
        for (auto& entry : feeds) {
            if (!entry.second)
                continue;
            // The routes stay in the map with emptied feeds, so later requests still ask for them.
            // The read marks are not touched.
            auto cleared = std::make_shared<NewsFeed>(*entry.second);
            cleared->clear();
            entry.second = std::move(cleared);
        }
    });
}

// Takes mutex_ itself, so a caller must not already hold it.
bool NewsBox::isRead(const std::string& key, std::int64_t newsID) const {
    MutexLock lock(mutex_);
    const auto found = readNewsIDs_.find(key);
    return found != readNewsIDs_.end() &&
           std::find(found->second.begin(), found->second.end(), newsID) != found->second.end();
}

void NewsBox::processNewsMessage(const NewsMessage& message) {
    queueChecker_.check();
    const auto cache = context_->setupDataCache();
    if (cache && !message.news.empty()) {
        // Built once, before the feeds are modified, so every group of the message is checked
        // under the same key.
        const std::string key = readNewsKey();
        // Only the feeds a message touches are rebuilt, each once.
        cache->newsFeedByRouteID.modify([&](auto& feeds) {
            std::map<std::int32_t, std::shared_ptr<NewsFeed>> changed;
            for (const auto& group : message.news) {
                if (!group.routeID || !group.newsID)
                    continue;
                const auto held = feeds.find(*group.routeID);
                if (held == feeds.end() || !held->second)
                    continue;
                auto& feed = changed[*group.routeID];
                if (!feed)
                    feed = std::make_shared<NewsFeed>(*held->second);
                // Looked up in the working copy, not in the held feed, so an id repeated within
                // one message updates the entry its first group added.
                const auto stored = feed->newsEntry(*group.newsID);
                auto entry = stored ? std::make_shared<NewsEntry>(*stored)
                                    : std::make_shared<NewsEntry>(*group.newsID);
                // Only a new entry needs the lookup, since a stored one carries its own flag. The
                // flag is set before the entry is handed to the feed.
                if (!stored)
                    entry->read = isRead(key, *group.newsID);
                entry->update(group);
                if (stored)
                    feed->replace(entry);
                else
                    feed->add(entry);
            }
            for (auto& [route, feed] : changed)
                feeds[route] = std::move(feed);
        });
    }
    post("NEWS");
}

NewsBox::Entry NewsBox::markNewsRead(const Entry& entry) {
    if (!entry)
        return entry;
    const std::string key = readNewsKey();
    {
        // This lock ends before the feeds are modified. processNewsMessage takes mutex_ from
        // inside such a modify, and holding it across the one below would reverse that order.
        MutexLock lock(mutex_);
        // Listed once, in the order first marked: a news marked again adds nothing.
        std::vector<std::int64_t>& read = readNewsIDs_[key];
        if (std::find(read.begin(), read.end(), entry->newsID) == read.end()) {
            read.push_back(entry->newsID);
        }
    }
    const auto markedCopy = [](const NewsEntry& of) {
        auto marked = std::make_shared<NewsEntry>(of);
        marked->read = true;
        return Entry(std::move(marked));
    };
    Entry stored;
    if (const auto cache = context_->dataCache()) {
        cache->newsFeedByRouteID.modify([&](auto& feeds) {
            const auto held = feeds.find(entry->routeID);
            if (held == feeds.end() || !held->second)
                return;
            // The stored record is marked, not the caller's copy: a message
            // applied since keeps its values, a second mark through an older
            // copy lowers nothing, and an entry the feed does not hold (one
            // cleared since) lowers nothing either.
            const auto current = held->second->newsEntry(entry->newsID);
            // Leaving here keeps stored empty, so the answer is built from the caller's entry
            // further down. The id is already listed by then, so the news is filed as read should
            // it arrive later.
            if (!current)
                return;
            auto feed = std::make_shared<NewsFeed>(*held->second);
            if (!current->read)
                feed->lowerUnreadCount();
            stored = markedCopy(*current);
            feed->replace(stored);
            held->second = std::move(feed);
        });
    }
    if (!stored)
        stored = markedCopy(*entry);
    post("READ_NEWS");
    return stored;
}

// Alias "demo" and user 42 give "demo42"; before a user is known the key is "demo0", and marks
// made under it are not found under the later one.
std::string NewsBox::readNewsKey() const {
    std::int64_t userID = 0;
    if (const auto cache = context_->dataCache()) {
        if (const auto user = cache->user.get())
            userID = user->userId;
    }
    return context_->connectionAlias() + std::to_string(userID);
}

// Uses find because indexing the map would add an empty list for an unknown key.
std::vector<std::int64_t> NewsBox::readNewsIDs(const std::string& key) const {
    MutexLock lock(mutex_);
    const auto found = readNewsIDs_.find(key);
    return found == readNewsIDs_.end() ? std::vector<std::int64_t>() : found->second;
}

} // namespace quantelo
