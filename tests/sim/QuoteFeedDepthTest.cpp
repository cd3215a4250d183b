// The quote node's level 2 books: the whole book after a level 2
// subscription, the changes of each walk step around the moving prices, a
// burst of single entries, and nothing for a route that denies level 2.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/QuoteFeed.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo::sim {
namespace {

constexpr int64_t kBookTradable = 2001;

std::unique_ptr<Message> depthSubscription() {
    auto made = std::make_unique<Message>(static_cast<int16_t>(rawValue(MessageID::subscribe)));
    setInt8(*made, FieldID::subscriptionAction, 0);
    Group& group = *made->addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
    setInt32(group, FieldID::subscriptionType, QuoteFeed::kLevel2);
    setInt32(group, FieldID::routeId, 1);
    setInt64(group, FieldID::tradableInstrumentId, kBookTradable);
    return made;
}

QuoteSettings depthQuotes(bool denied = false) {
    QuoteSettings settings;
    QuoteInstrument instrument{1, kBookTradable, 100, 100.5, 0.25, 0.25};
    instrument.depth = QuoteInstrument::Depth{5, 3, 7, 4};
    settings.instruments.push_back(instrument);
    settings.level2Denied = denied;
    return settings;
}

// The entries of a package: quote id to (side, price, closed).
struct BookEntry {
    int8_t side = 0;
    double price = 0;
    bool closed = false;
    std::string source;
};
std::map<std::string, BookEntry> bookEntriesOf(const Message& package) {
    std::map<std::string, BookEntry> out;
    if (const auto* groups = package.groupsForType(GroupType::price)) {
        for (const auto& group : *groups) {
            out[getString(*group, FieldID::quoteId).value_or("")] = BookEntry{
                getInt8(*group, FieldID::side).value_or(0), getDouble(*group, FieldID::price).value_or(0),
                getBool(*group, FieldID::isClosed).value_or(false),
                getString(*group, FieldID::source).value_or("")};
        }
    }
    return out;
}

TEST(QuoteFeedDepthTest, SubscriptionGetsTheWholeBookAndStepsFollowThePrices) {
    QuoteFeed feed(depthQuotes());
    const ScriptOutput answered = feed.handleSubscribe(1, *depthSubscription(), 0);
    ASSERT_EQ(answered.replies.size(), 2u);
    const Message& snapshot = *answered.replies[1];
    EXPECT_EQ(getInt8(snapshot, FieldID::type), 1);
    std::map<std::string, BookEntry> book = bookEntriesOf(snapshot);
    ASSERT_EQ(book.size(), 30u);
    std::set<std::string> sources;
    for (const auto& [id, entry] : book) {
        sources.insert(entry.source);
        if (entry.side == 1) {
            EXPECT_LE(entry.price, 100);
            EXPECT_GE(entry.price, 99);
        } else {
            EXPECT_GE(entry.price, 100.5);
            EXPECT_LE(entry.price, 101.5);
        }
    }
    EXPECT_EQ(sources.size(), 3u);

    // The prices move up a tick: the far bids and the best asks close, a new
    // best bid and a new far ask open, and a few sizes change.
    ASSERT_TRUE(feed.setPrice(1, kBookTradable, 100.25, 100.75));
    const auto step = feed.depthStep(1000);
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(getInt8(*step[0].second, FieldID::type), 0);
    for (const auto& [id, entry] : bookEntriesOf(*step[0].second)) {
        if (entry.closed) {
            ASSERT_EQ(book.count(id), 1u) << id;
            book.erase(id);
        } else {
            const auto known = book.find(id);
            if (known == book.end()) {
                book[id] = entry;
            } else {
                EXPECT_DOUBLE_EQ(known->second.price, entry.price) << "a size change keeps the price";
            }
        }
    }
    std::map<int8_t, std::set<double>> prices;
    for (const auto& [id, entry] : book) {
        prices[entry.side].insert(entry.price);
    }
    EXPECT_EQ(prices[1], (std::set<double>{99.25, 99.5, 99.75, 100, 100.25}));
    EXPECT_EQ(prices[2], (std::set<double>{100.75, 101, 101.25, 101.5, 101.75}));
    EXPECT_EQ(book.size(), 30u);

    // A burst: single entries, each its own message.
    const auto burst = feed.depthBurst(1, kBookTradable, 500, 2000);
    ASSERT_EQ(burst.size(), 500u);
    EXPECT_EQ(burst.front().second->type(), static_cast<int16_t>(rawValue(MessageID::level2Quote)));
}

TEST(QuoteFeedDepthTest, DeniedLevelTwoSendsNoBook) {
    QuoteFeed feed(depthQuotes(true));
    const ScriptOutput answered = feed.handleSubscribe(1, *depthSubscription(), 0);
    ASSERT_EQ(answered.replies.size(), 1u);
    EXPECT_TRUE(feed.depthStep(1000).empty());
    EXPECT_TRUE(feed.depthBurst(1, kBookTradable, 5, 1000).empty());
}

} // namespace
} // namespace quantelo::sim
