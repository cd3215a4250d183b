// The quote node's round-robin feed and generated instruments: quotes go to
// the subscribed instruments in turn, each quote moves its instrument's
// sequence number; "generate" adds transfer instruments and quoted ones.

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/QuoteFeed.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo::sim {
namespace {

// Checks how the feed shares out a number of quotes among subscribed instruments, and how a
// scenario's "generate" block is expanded or refused. The first test subscribes one connection
// with the message built here, then reads the turn order and the sequence numbers, which the feed
// keeps between calls. The second calls parseScenario alone and expects a ScenarioError to carry
// the JSON path of the faulty key.
std::unique_ptr<Message> subscription(const std::vector<int64_t>& tradables) {
    auto made = std::make_unique<Message>(static_cast<int16_t>(rawValue(MessageID::subscribe)));
    Message& request = *made;
    setInt8(request, FieldID::subscriptionAction, 0);
    for (const int64_t tradable : tradables) {
        Group& group = *request.addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
        setInt32(group, FieldID::subscriptionType, QuoteFeed::kLevel1);
        setInt32(group, FieldID::routeId, 1);
        setInt64(group, FieldID::tradableInstrumentId, tradable);
    }
    return made;
}

TEST(QuoteFeedRateTest, RoundRobinOverSubscribedInstrumentsWithSequences) {
    QuoteSettings settings;
    for (const int64_t tradable : {11, 12, 13}) {
        settings.instruments.push_back(QuoteInstrument{1, tradable, 10, 10.1, 0.1, std::nullopt});
    }
    QuoteFeed feed(settings);
    // Three instruments are quoted, but without a subscriber there is nobody to send to, so the
    // result is empty.
    EXPECT_TRUE(feed.roundRobin(0, 5).empty()) << "nobody subscribed";
    feed.handleSubscribe(7, *subscription({11, 13}));
    const auto quotes = feed.roundRobin(0, 5);
    std::vector<int64_t> order;
    for (const auto& [connection, message] : quotes) {
        EXPECT_EQ(connection, 7u);
        order.push_back(getInt64(*message, FieldID::tradableInstrumentId).value_or(0));
    }
    // Five turns over two instruments give 11 three times and 13 twice, which are the sequences
    // checked next. Instrument 12 has no subscriber, so it is skipped and stays at 0.
    EXPECT_EQ(order, (std::vector<int64_t>{11, 13, 11, 13, 11}));
    EXPECT_EQ(feed.price(1, 11)->sequence, 3u);
    EXPECT_EQ(feed.price(1, 13)->sequence, 2u);
    EXPECT_EQ(feed.price(1, 12)->sequence, 0u);
    // The turn carries over; a price set by hand counts too.
    EXPECT_EQ(getInt64(*feed.roundRobin(0, 1).front().second, FieldID::tradableInstrumentId), 13);
    EXPECT_TRUE(feed.setPrice(1, 12, 9, 9.1));
    EXPECT_EQ(feed.price(1, 12)->sequence, 1u);
}

TEST(QuoteFeedRateTest, GeneratedInstrumentsJoinTheTransferAndTheQuotes) {
    // Stops right after the "generate" key, so each use must append the block's object and then
    // two braces to close "quotes" and the whole document.
    const std::string model = R"({"transfer": [{"type": "instrument", "fields": {"instrumentId": 101,
        "tradableInstrumentId": 1001, "name": "EUR/USD", "routeIDs": [1], "tradeRouteIDs": [1]}}],
        "quotes": {"quotesPerSecond": 500, "generate": )";
    const Scenario scenario = parseScenario(model + R"({"count": 12, "prefix": "W"}}})", "generated.json");
    // The instrument written in the model comes first, followed by the 12 generated ones: 1 + 12 =
    // 13.
    ASSERT_EQ(scenario.transfer.size(), 13u);
    EXPECT_EQ(scenario.transfer[1].field(FieldID::name)->getValue<std::string>(), "W0001");
    EXPECT_EQ(scenario.transfer[12].field(FieldID::name)->getValue<std::string>(), "W0012");
    // Only the generated instruments are quoted, as the model lists none itself. Quote 0 therefore
    // belongs to transfer entry 1.
    ASSERT_EQ(scenario.quotes.instruments.size(), 12u);
    EXPECT_EQ(scenario.quotes.instruments[0].tradableId,
              scenario.transfer[1].field(FieldID::tradableInstrumentId)->getValue<int64_t>());
    EXPECT_EQ(scenario.quotes.quotesPerSecond, 500);

    struct Case {
        const char* generate;
        const char* place;
    };
    // One mistake each: a count of zero, a missing prefix and an unknown key. A missing key is
    // reported at the path it would have had.
    const Case broken[] = {
        {R"({"count": 0, "prefix": "W"})", "/quotes/generate/count"},
        {R"({"count": 3})", "/quotes/generate/prefix"},
        {R"({"count": 3, "prefix": "W", "size": 2})", "/quotes/generate/size"},
    };
    for (const Case& c : broken) {
        try {
            parseScenario(model + c.generate + "}}", "generated.json");
            // Reached only when the parser accepts the broken block.
            ADD_FAILURE() << c.generate;
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.place(), c.place) << c.generate;
        }
    }
    try {
        parseScenario(R"({"quotes": {"generate": {"count": 3, "prefix": "W"}}})", "generated.json");
        ADD_FAILURE() << "no instrument to copy";
    } catch (const ScenarioError& error) {
        // Without a transfer instrument to copy, the error names the block as a whole, since no
        // single key in it is wrong.
        EXPECT_EQ(error.place(), "/quotes/generate");
    }
}

} // namespace
} // namespace quantelo::sim
