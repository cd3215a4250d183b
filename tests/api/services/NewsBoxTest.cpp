// The news store over one cache: filing news groups under their route's feed,
// the read marks of a connection and user, the unread totals and the
// subscription and requests sent to the news routes.

#include "services/NewsBox.h"

#include "cache/DataCache.h"
#include "cache/NewsEntry.h"
#include "cache/NewsFeed.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "instruments/Route.h"
#include "messages/LogonMessage.h"
#include "messages/NewsMessages.h"
#include "platform/NotificationCenter.h"
#include "support/ManualMainQueue.h"
#include "support/NotificationRecorder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace quantelo {
namespace {

// Runs a NewsBox against a cache, a notification center and a list of sent messages that the tests
// own, so each effect can be read back directly. The fixture puts routes and a user in the cache,
// hands news groups to the box on the trade queue, and then looks at the feeds published under
// each route id. Requests leave through a callback that records them or refuses a route that is
// not connected. Posted notifications are checked only after the manual main queue is drained. The
// last test runs requests, marks and reads on other threads while messages arrive.
class NewsStoreContext final : public StoreContext {
public:
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    // Null is enough here, because the box sends through the callback given to its constructor.
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    bool hasServer() const override { return withServer; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    std::string connectionAlias() const override { return alias; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override { return center; }

    // A center of its own instead of the default one, so a recorder on it hears only what is
    // posted through this context.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::atomic<bool> withServer{true};
    // First half of the read-marks key: with user 11 the box builds "demo-11".
    std::string alias = "demo-";
};

// routeID is the connection the message went out on, not the routes it names: the subscription
// goes out on 3 but lists 3 and 5.
struct SentNews {
    std::int32_t routeID;
    std::shared_ptr<Message> message;
};

// Keeps the order of the groups and skips a group without a route id. A message with no group of
// this type gives an empty list.
std::vector<std::int32_t> newsRoutesOf(const Message& message, GroupType type) {
    std::vector<std::int32_t> routes;
    if (const auto* groups = message.groupsForType(type)) {
        for (const auto& group : *groups) {
            if (const auto* route = group->getIf<std::int32_t>(FieldID::routeId))
                routes.push_back(*route);
        }
    }
    return routes;
}

// All other fields stay unset, so a test can tell which values an update carries and which must
// survive from the stored entry.
NewsGroup newsItem(std::optional<std::int32_t> route, std::optional<std::int64_t> id) {
    NewsGroup group;
    group.routeID = route;
    group.newsID = id;
    return group;
}

class NewsBoxTest : public ::testing::Test {
protected:
    // Two news routes and a plain one: route 1 must not turn up in the subscription, which the
    // request test expects to list exactly 3 and 5.
    NewsBoxTest() {
        addRoute(3, true);
        addRoute(5, true);
        addRoute(1, false);
        setUser(11);
    }

    // A route as the symbol store files it: a news route gets a feed.
    void addRoute(std::int32_t id, bool news) {
        auto route = std::make_shared<Route>();
        route->routeID = id;
        route->isNewsRoute = news;
        std::shared_ptr<const Route> published = route;
        context_->cache->routesDictionary.modify([&](auto& routes) { routes[id] = published; });
        if (news) {
            context_->cache->newsFeedByRouteID.modify(
                [&](auto& feeds) { feeds[id] = std::make_shared<const NewsFeed>(published); });
        }
    }
    // Puts a new user object in place of the old one. The read-marks key follows the user, so ids
    // marked before the switch no longer apply.
    void setUser(std::int64_t id) {
        auto user = std::make_shared<UserMessage>();
        user->userId = id;
        context_->cache->user.set(user);
    }
    // Tests read the feeds as soon as this returns, and the lambda refers to the local message, so
    // both rely on the queued work having ended by then.
    void receive(std::vector<NewsGroup> groups) {
        NewsMessage message;
        message.news = std::move(groups);
        test::runOnTradeQueue([&] { box_.processNewsMessage(message); });
    }
    // Null when the route has no feed. The feeds are pointers to const, so tests look the feed up
    // again after a change instead of keeping an old pointer.
    std::shared_ptr<const NewsFeed> feed(std::int32_t route) const {
        const auto feeds = context_->cache->newsFeedByRouteID.get();
        const auto found = feeds.find(route);
        return found == feeds.end() ? nullptr : found->second;
    }

    test::ScopedManualMainQueue main_;
    const std::shared_ptr<NewsStoreContext> context_ = std::make_shared<NewsStoreContext>();
    const std::shared_ptr<NotificationCenter> center_ = context_->center;
    std::vector<SentNews> sent_;
    std::set<std::int32_t> connected_{3, 5};
    // Declared last because the callback uses sent_ and connected_ through this: they are built
    // before the box and destroyed after it. Returning false reports that the route has no
    // connection, and nothing is recorded.
    NewsBox box_{context_, [this](std::int32_t route, const std::shared_ptr<Message>& message) {
                     if (connected_.count(route) == 0)
                         return false;
                     sent_.push_back({route, message});
                     return true;
                 }};
};

TEST_F(NewsBoxTest, GroupsAreFiledUnderTheirRoutesFeedAndUpdatedInPlaceOfTheOld) {
    test::NotificationRecorder notes(center_, {"NEWS"});
    // Neither group can be filed, as one lacks the route and the other the id, yet the message
    // still posts its notification.
    receive({newsItem(std::nullopt, 1), newsItem(3, std::nullopt)});
    main_->drain();
    EXPECT_EQ(notes.names(), std::vector<std::string>{"NEWS"}) << "posted without a group filed";
    EXPECT_TRUE(feed(3)->allNews().empty());

    auto full = newsItem(3, 7);
    full.priority = 2;
    full.category = "Markets";
    full.time = 1765900800000;
    full.theme = "Rates unchanged";
    full.source = "Wire";
    full.symbol = "EUR/USD";
    full.link = "https://news.example/7";
    full.content = "The central bank held.";
    receive({full, newsItem(9, 8)});
    ASSERT_NE(feed(3), nullptr);
    const auto first = feed(3)->newsEntry(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(feed(3)->unreadCount(), 1);
    EXPECT_FALSE(first->read);
    EXPECT_EQ(feed(9), nullptr) << "a route without a feed keeps nothing";

    // A later group of the id carries a new headline only.
    auto partial = newsItem(3, 7);
    // Only the headline is set, so every other value checked below must come from the entry
    // already stored under id 7.
    partial.theme = "Rates held";
    receive({partial});
    // The update publishes a new entry. The pointer in first still shows the old headline, which
    // lets a reader use an entry without a lock.
    const auto second = feed(3)->newsEntry(7);
    EXPECT_EQ(feed(3)->unreadCount(), 1) << "never counted twice";
    EXPECT_EQ(second->theme, "Rates held");
    EXPECT_EQ(second->priority, 2);
    EXPECT_EQ(second->routeID, 3);
    EXPECT_EQ(second->category, "Markets");
    EXPECT_EQ(second->time, 1765900800000);
    EXPECT_EQ(second->source, "Wire");
    EXPECT_EQ(second->symbol, "EUR/USD");
    EXPECT_EQ(second->link, "https://news.example/7");
    EXPECT_EQ(second->content, "The central bank held.");
    EXPECT_EQ(first->theme, "Rates unchanged") << "the record a reader holds does not change";
    main_->drain();
    // One notification per message, not per group: three calls of receive give three, counting the
    // one drained earlier.
    EXPECT_EQ(notes.names().size(), 3u);
}

TEST_F(NewsBoxTest, AnIdReadUnderTheKeyArrivesReadAndOnlyForThatUser) {
    EXPECT_EQ(box_.readNewsKey(), "demo-11");
    auto marked = std::make_shared<NewsEntry>(7);
    marked->routeID = 3;
    // No feed holds id 7 yet, but the mark is still listed under the key, so the group that
    // arrives later is read from the start and adds nothing to the unread count.
    box_.markNewsRead(marked);
    EXPECT_EQ(box_.readNewsIDs("demo-11"), std::vector<std::int64_t>{7});

    receive({newsItem(3, 7)});
    EXPECT_TRUE(feed(3)->newsEntry(7)->read);
    EXPECT_EQ(feed(3)->unreadCount(), 0);

    setUser(12);
    // User 12 has the key "demo-12" with no marks, so the same id arrives unread.
    receive({newsItem(5, 7)});
    EXPECT_FALSE(feed(5)->newsEntry(7)->read);
    EXPECT_EQ(feed(5)->unreadCount(), 1);

    // Without a user the key falls back to id 0.
    context_->cache->user.set(nullptr);
    EXPECT_EQ(box_.readNewsKey(), "demo-0");
}

TEST_F(NewsBoxTest, MarkingReadLowersItsFeedOnce) {
    test::NotificationRecorder notes(center_, {"READ_NEWS"});
    receive({newsItem(3, 1), newsItem(3, 2)});
    const auto unread = feed(3)->newsEntry(1);
    ASSERT_EQ(feed(3)->unreadCount(), 2);

    const auto stored = box_.markNewsRead(unread);
    EXPECT_TRUE(stored->read);
    EXPECT_EQ(feed(3)->newsEntry(1), stored);
    EXPECT_EQ(feed(3)->unreadCount(), 1);
    // The copy in unread still says it is not read. The box must go by the entry in the feed, or
    // this call would lower the count from 1 to 0.
    box_.markNewsRead(unread);
    EXPECT_EQ(feed(3)->unreadCount(), 1) << "the older copy is read by now";
    EXPECT_EQ(box_.readNewsIDs("demo-11"), std::vector<std::int64_t>{1}) << "each news is listed once";

    // A message applied after the caller took its copy keeps its values.
    const auto older = feed(3)->newsEntry(2);
    auto headline = newsItem(3, 2);
    headline.theme = "newer";
    receive({headline});
    // The mark is applied to the stored entry and not to the caller's copy; writing the copy back
    // would lose the headline "newer".
    EXPECT_EQ(box_.markNewsRead(older)->theme, "newer");
    EXPECT_EQ(feed(3)->newsEntry(2)->theme, "newer");
    EXPECT_EQ(feed(3)->unreadCount(), 0);

    // Cleared since: nothing to lower.
    receive({newsItem(3, 4)});
    const auto cleared = feed(3)->newsEntry(4);
    box_.clearAllNews();
    box_.markNewsRead(cleared);
    EXPECT_EQ(feed(3)->unreadCount(), 0);
    main_->drain();
    // Each of the four markNewsRead calls posts once, including the repeated one and the one for a
    // cleared entry.
    EXPECT_EQ(notes.names().size(), 4u);
}

TEST_F(NewsBoxTest, TotalsCountEveryFeedAndClearingEmptiesThem) {
    receive({newsItem(3, 1), newsItem(3, 2), newsItem(5, 3)});
    EXPECT_EQ(box_.totalUnreadCount(), 3);
    box_.clearAllNews();
    EXPECT_EQ(box_.totalUnreadCount(), 0);
    EXPECT_TRUE(feed(3)->allNews().empty());
    EXPECT_TRUE(feed(5)->allNews().empty());

    // clearAllNews left the feeds in place, only empty. This removes the feeds themselves, and the
    // total over none is 0.
    context_->cache->newsFeedByRouteID.set({});
    EXPECT_EQ(box_.totalUnreadCount(), 0);
}

TEST_F(NewsBoxTest, RequestsSubscribeTheNewsRoutesThenAskEachFeed) {
    box_.requestNews(dateFromMilliseconds(1000), dateFromMilliseconds(5000), 20);
    // One subscription for all news routes plus one request for each of the two feeds.
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[0].routeID, 3) << "on the first news route's connection";
    EXPECT_EQ(sent_[0].message->type(), static_cast<std::int16_t>(MessageID::newsSubscribeMessage));
    EXPECT_EQ(newsRoutesOf(*sent_[0].message, GroupType::subscribeNewsGroup),
              (std::vector<std::int32_t>{3, 5}));
    // Starts at 1 to skip the subscription. Each request names a single route and goes out on that
    // route's own connection.
    for (std::size_t i = 1; i < sent_.size(); ++i) {
        const auto& request = *sent_[i].message;
        EXPECT_EQ(request.type(), static_cast<std::int16_t>(MessageID::newsRequest));
        EXPECT_EQ(newsRoutesOf(request, GroupType::routeId), std::vector<std::int32_t>{sent_[i].routeID});
        EXPECT_EQ(getInt32(request, FieldID::number), 20);
        EXPECT_EQ(getInt32(request, FieldID::priority), 0);
        EXPECT_EQ(getInt64(request, FieldID::startTime), 1000);
        EXPECT_EQ(getInt64(request, FieldID::endDayDate), 5000);
    }
    EXPECT_EQ(sent_[1].routeID, 3);
    EXPECT_EQ(sent_[2].routeID, 5);
}

TEST_F(NewsBoxTest, NothingIsSentWithoutAServerOrAConnection) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::int32_t> sentOn;
    };
    // With only route 3 connected, the subscription and the request for 3 go out and the one for 5
    // is refused, which gives {3, 3}.
    const std::vector<Case> cases{
        {"no server", [this] { context_->withServer = false; }, {}},
        {"route 5 not connected", [this] { connected_ = {3}; }, {3, 3}},
        // The subscription is looked up for route 0, which has no connection.
        {"no news routes",
         [this] {
             context_->cache->routesDictionary.set({});
             context_->cache->newsFeedByRouteID.set({});
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only these three are reset between cases. The case that empties the routes and feeds in
        // the cache is not undone, so it has to stay last.
        context_->withServer = true;
        connected_ = {3, 5};
        sent_.clear();
        c.arrange();
        box_.requestNews(dateFromMilliseconds(0), dateFromMilliseconds(1), 5);
        std::vector<std::int32_t> routes;
        for (const auto& sent : sent_)
            routes.push_back(sent.routeID);
        EXPECT_EQ(routes, c.sentOn);
    }
}

TEST_F(NewsBoxTest, ReadersSeeWholeEntriesWhileMessagesApply) {
    // Atomic because two threads poll it while this one sets it.
    std::atomic<bool> done{false};
    // The application's side: requests and read marks from its own thread.
    std::thread marker([&] {
        while (!done) {
            box_.requestNews(dateFromMilliseconds(0), dateFromMilliseconds(1), 5);
            if (const auto held = feed(3)) {
                if (const auto entry = held->newsEntry(1))
                    box_.markNewsRead(entry);
            }
        }
    });
    std::thread reader([&] {
        while (!done) {
            if (const auto held = feed(3)) {
                if (const auto entry = held->newsEntry(1)) {
                    // Each message writes both fields with the same number.
                    EXPECT_EQ(entry->theme, entry->source);
                }
            }
            box_.totalUnreadCount();
        }
    });
    for (int i = 0; i < 200; ++i) {
        // Theme and source get the same number each round, so an entry mixing two messages, say
        // "5" and "4", would fail the reader's comparison.
        auto group = newsItem(3, 1);
        group.theme = std::to_string(i);
        group.source = std::to_string(i);
        receive({group});
    }
    // Must come before the joins, since both loops run until they see it.
    done = true;
    reader.join();
    marker.join();
    // Id 1 adds one when it first arrives, and the 199 updates add nothing. The result is 0 if the
    // marker caught the entry and 1 if it never did.
    EXPECT_LE(feed(3)->unreadCount(), 1) << "counted once, lowered at most once";
    EXPECT_GE(feed(3)->unreadCount(), 0);
}

} // namespace
} // namespace quantelo
