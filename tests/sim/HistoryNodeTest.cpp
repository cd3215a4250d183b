// The history node's answers as a function of the scenario, the request and
// the time: parts, sides, periods, the depth limit, listed records and the
// quote node's history change checks.

#include "SimClient.h"

#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"
#include "sim/HistoryNode.h"

#include <gtest/gtest.h>

#include <set>

namespace quantelo::sim {
namespace {

using namespace test;

// A minute boundary, an hour before the node's "now", and the depth limit ten
// minutes before it.
constexpr int64_t kStart = 1'700'000'040'000;
constexpr int64_t kNow = kStart + 3'600'000;
// Equals the depthLimit written out in historyScenario's JSON, 1699999440000. The two are not
// linked, so moving kStart without editing the JSON breaks the depth-limit cases.
constexpr int64_t kDepth = kStart - 600'000;
// Requests with this period type yield one tick a second, and those with kMinutes yield one bar a
// minute. Two cases below pass 0 instead and expect minute bars as well.
constexpr int16_t kTicks = 8;
constexpr int16_t kMinutes = 4;

// Instrument 1001 has no records of its own, so its history is generated, while 2002 has only
// listed ones. The listed bid bars stand newest first, so an answer in time order proves that the
// node sorts them. The part size of 4 and the cap of 100 records fix the part counts expected
// below: 10 records make parts of 4, 4 and 2.
Scenario historyScenario() {
    return parseScenario(R"({
        "quotes": {"instruments": [{"route": 1, "tradableId": 1001, "bid": 1.1, "ask": 1.1002, "step": 0.0001}]},
        "history": {"partSize": 4, "maxRecords": 100, "instruments": [
            {"route": 1, "tradableId": 1001, "seed": 5, "depthLimit": 1699999440000, "changeSequence": 3},
            {"route": 1, "tradableId": 2002, "records": [
                {"barsType": "bid", "period": "minute",
                 "fields": {"timestamp": 1700000100000, "open": 2.0, "high": 2.5, "low": 1.5,
                            "previousClosePrice": 2.2, "ticks": 9}},
                {"barsType": "bid", "period": "minute",
                 "fields": {"timestamp": 1700000040000, "open": 1.0, "high": 1.5, "low": 0.5,
                            "previousClosePrice": 1.2, "ticks": 4, "subID": 17}},
                {"barsType": 2, "period": "tick", "fields": {"timestamp": 1700000040000, "bid": 1.0, "ask": 1.1}}]}]}})",
                         "history.json");
}

// Both ends are in milliseconds and both count as inside the range: from kStart to kStart + 2'000
// gives three ticks. The default request id of 7 is the one the tests look for in the answers, so
// changing it means changing them too. The route is fixed at 1.
std::shared_ptr<Message> request(int64_t from, int64_t to, QuoteBarType side, int16_t periodType,
                                 int64_t tradableId = 1001, int64_t requestId = 7) {
    using std::chrono::milliseconds;
    return MessageBuilder().historyFilesRequest(SymbolID(1, tradableId), 1001, 7, periodType,
                                                Date(milliseconds(from)), Date(milliseconds(to)), side,
                                                requestId, -1, -1, std::nullopt);
}

// The message without its field of `id`.
std::shared_ptr<Message> without(std::shared_ptr<Message> message, FieldID id) {
    // The message passed in is itself changed and handed back, so callers give it a freshly built
    // request and not one they still need whole.
    std::vector<IField> kept;
    for (const IField& field : message->fields()) {
        if (field.id() != id)
            kept.push_back(field);
    }
    message->setFields(std::move(kept));
    return message;
}

// Puts the ready replies first and then produces the streamed parts by index, from 0 to
// streamCount - 1. The order matters: the tests take the last element for the part that ends the
// answer. A reject comes through here as well, as a single message.
std::vector<std::shared_ptr<Message>> partsOf(const ScriptOutput& out) {
    std::vector<std::shared_ptr<Message>> parts = out.replies;
    for (std::size_t i = 0; i < out.streamCount; ++i)
        parts.push_back(out.stream(i));
    return parts;
}

// Flattens the parts without sorting, so the order across part borders stays visible to the tests,
// and front and back are the first and last record sent.
std::vector<std::shared_ptr<Group>> recordsOf(const std::vector<std::shared_ptr<Message>>& parts) {
    std::vector<std::shared_ptr<Group>> records;
    for (const auto& part : parts) {
        for (const auto& bar : groupsOf(*part, GroupType::quoteBar))
            records.push_back(bar);
    }
    return records;
}

class HistoryNodeTest : public ::testing::Test {
protected:
    Scenario scenario_ = historyScenario();
    // Must stay below scenario_: members are initialized in the order of their declaration, and
    // this one is built from the scenario's history and quotes. Each test gets a new fixture, so a
    // sequence number set in one test does not reach another.
    HistoryNode node_{scenario_.history, scenario_.quotes};

    // Passes kNow as the current time, so the answers do not depend on the clock of the machine
    // running the test.
    std::vector<std::shared_ptr<Message>> ask(const std::shared_ptr<Message>& message) {
        return partsOf(node_.answer(*message, kNow));
    }
};

// Every answer comes in parts of the request's id; only the last carries
// responceEnd, every part the depth flag when the request reached the limit;
// the records are in time order inside the range, the depth limit and now.
TEST_F(HistoryNodeTest, AnswersInPartsEndingWithResponceEnd) {
    // When records is 0, first and last are not looked at; parts is still 1, as an empty answer
    // has to be ended too.
    struct Case {
        const char* what;
        int64_t from, to;
        QuoteBarType side;
        int16_t period;
        int64_t tradable;
        std::size_t records, parts;
        bool depthLimited;
        int64_t first, last; // timestamps of the first and last record
    };
    // Some counts worked out: "nothing after now" starts at kNow - 2'500, so the ticks left are
    // those 2, 1 and 0 seconds before now. "The newest of too many" spans 150 ticks; the cap of
    // 100 drops the oldest 50, so the first record is at kStart + 50'000, and 100 records in fours
    // make 25 parts. With a range from kStart + 1, the bar starting at kStart is left out,
    // although most of its minute lies inside.
    const Case cases[] = {
        {"trade ticks in three parts", kStart, kStart + 9'999, QuoteBarType::trade, kTicks, 1001, 10, 3,
         false, kStart, kStart + 9'000},
        {"bid ticks in one part", kStart, kStart + 2'000, QuoteBarType::bid, kTicks, 1001, 3, 1, false,
         kStart, kStart + 2'000},
        {"a single instant", kStart, kStart, QuoteBarType::ask, kTicks, 1001, 1, 1, false, kStart, kStart},
        {"trade minute bars", kStart, kStart + 240'000, QuoteBarType::trade, kMinutes, 1001, 5, 2, false,
         kStart, kStart + 240'000},
        {"ask bars of minutes starting inside the range", kStart + 1, kStart + 120'000, QuoteBarType::ask, 0,
         1001, 2, 1, false, kStart + 60'000, kStart + 120'000},
        {"nothing after now", kNow - 2'500, kNow + 60'000, QuoteBarType::trade, kTicks, 1001, 3, 1, false,
         kNow - 2'000, kNow},
        {"wholly in the future", kNow + 1, kNow + 60'000, QuoteBarType::trade, kTicks, 1001, 0, 1, false, 0,
         0},
        {"from the depth limit on", kDepth - 5'000, kDepth + 2'000, QuoteBarType::bid, kTicks, 1001, 3, 1,
         true, kDepth, kDepth + 2'000},
        {"wholly before the depth limit", kDepth - 10'000, kDepth - 5'000, QuoteBarType::bid, kTicks, 1001, 0,
         1, true, 0, 0},
        {"the newest of too many", kStart, kStart + 149'000, QuoteBarType::trade, kTicks, 1001, 100, 25,
         false, kStart + 50'000, kStart + 149'000},
        {"an instrument without history", kStart, kStart + 9'999, QuoteBarType::trade, kTicks, 999, 0, 1,
         false, 0, 0},
        {"listed bars in time order", kStart, kStart + 60'000, QuoteBarType::bid, kMinutes, 2002, 2, 1, false,
         kStart, kStart + 60'000},
        {"listed bars outside the range", kStart + 1, kStart + 59'999, QuoteBarType::bid, kMinutes, 2002, 0,
         1, false, 0, 0},
        {"a side nothing is listed for", kStart, kStart + 60'000, QuoteBarType::trade, kMinutes, 2002, 0, 1,
         false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parts = ask(request(c.from, c.to, c.side, c.period, c.tradable));
        ASSERT_EQ(parts.size(), c.parts);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->type(), rawType(MessageID::historyFilesResponse));
            EXPECT_EQ(getInt32(*parts[i], FieldID::requestId), 7);
            // An earlier part must lack the field altogether; one that carries it as false fails
            // here. The depth flag below is held to the same rule.
            EXPECT_EQ(getBool(*parts[i], FieldID::responceEnd),
                      i + 1 == parts.size() ? std::optional<bool>(true) : std::nullopt);
            EXPECT_EQ(getBool(*parts[i], FieldID::quoteHistoryDepthLimitReached),
                      c.depthLimited ? std::optional<bool>(true) : std::nullopt);
        }
        const auto records = recordsOf(parts);
        ASSERT_EQ(records.size(), c.records);
        // Calling front or back on an empty vector is undefined, so the cases without records stop
        // here.
        if (records.empty())
            continue;
        EXPECT_EQ(getInt64(*records.front(), FieldID::timestamp), c.first);
        EXPECT_EQ(getInt64(*records.back(), FieldID::timestamp), c.last);
        // Strictly less, so a record repeated at the border of two parts fails as well as one out
        // of order.
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_LT(getInt64(*records[i - 1], FieldID::timestamp),
                      getInt64(*records[i], FieldID::timestamp));
    }
}

// Ticks and bars carry the fields of their side and period; the walk's last
// record names the newest tick's sequence number and time.
TEST_F(HistoryNodeTest, RecordsCarryTheFieldsOfTheirSideAndPeriod) {
    struct Case {
        const char* what;
        QuoteBarType side;
        int16_t period;
        std::vector<FieldID> present;
        std::vector<FieldID> absent;
    };
    const Case cases[] = {
        {"trade tick",
         QuoteBarType::trade,
         kTicks,
         {FieldID::timestamp, FieldID::price, FieldID::volume, FieldID::type},
         {FieldID::bid, FieldID::ask, FieldID::open}},
        {"bid tick",
         QuoteBarType::bid,
         kTicks,
         {FieldID::timestamp, FieldID::bid, FieldID::ask, FieldID::bidVolume, FieldID::askVolume},
         {FieldID::price, FieldID::open}},
        {"ask tick",
         QuoteBarType::ask,
         kTicks,
         {FieldID::timestamp, FieldID::bid, FieldID::ask, FieldID::bidVolume, FieldID::askVolume},
         {FieldID::price, FieldID::open}},
        {"trade minute",
         QuoteBarType::trade,
         kMinutes,
         {FieldID::timestamp, FieldID::open, FieldID::high, FieldID::low, FieldID::previousClosePrice,
          FieldID::ticks, FieldID::volume},
         {FieldID::price, FieldID::bid}},
        {"bid minute",
         QuoteBarType::bid,
         0,
         {FieldID::timestamp, FieldID::open, FieldID::high, FieldID::low, FieldID::previousClosePrice,
          FieldID::ticks},
         {FieldID::volume, FieldID::bid}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The range holds 181 ticks, more than the cap of 100, but the cap drops the oldest, so
        // the last tick is still the one at kStart + 180'000. For minutes it holds four bars.
        const auto records = recordsOf(ask(request(kStart, kStart + 180'000, c.side, c.period)));
        // With fewer than two records, the loop over all but the last would have nothing to check.
        ASSERT_GE(records.size(), 2u);
        for (const auto& record : records) {
            for (FieldID id : c.present)
                EXPECT_NE(record->fieldByID(id), nullptr) << toString(id);
            for (FieldID id : c.absent)
                EXPECT_EQ(record->fieldByID(id), nullptr) << toString(id);
        }
        // Stops before the last record, the only one expected to name a sequence number and its
        // time.
        for (std::size_t i = 0; i + 1 < records.size(); ++i) {
            EXPECT_EQ(records[i]->fieldByID(FieldID::subID), nullptr);
            EXPECT_EQ(records[i]->fieldByID(FieldID::subIDDate), nullptr);
        }
        // The newest tick: the one at the range's end, or the last of the last minute.
        const int64_t newest = kStart + 180'000 + (c.period == kTicks ? 0 : 59'000);
        // The last bar starts at kStart + 180'000 and is made of its whole minute, so its newest
        // tick comes 59 seconds later, beyond the end of the requested range.
        EXPECT_EQ(getInt64(*records.back(), FieldID::subIDDate), newest);
        // The number is the tick's time in whole seconds, cut to its low 16 bits: 1700000220 gives
        // 61916 for the ticks, and 59 seconds later 61975 for the bars.
        EXPECT_EQ(getUInt16(*records.back(), FieldID::subID),
                  static_cast<uint16_t>((newest / 1'000) & 0xFFFF));
    }
    // Listed records keep their fields as listed.
    const auto listed = recordsOf(ask(request(kStart, kStart, QuoteBarType::bid, kMinutes, 2002)));
    // The range is a single instant, which picks the one listed bar at kStart. Its subID stays the
    // 17 of the scenario and is not replaced by one worked out from the time.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(getUInt16(*listed[0], FieldID::subID), 17);
    EXPECT_EQ(getDouble(*listed[0], FieldID::previousClosePrice), 1.2);
}

// Where the route has a source list, a trade tick names a buyer and a seller
// of its venues by the tick's index (high half buyer, low half seller): every
// twentieth one venue on both sides, every other tenth a seller no list
// names; without a list, no counterparty.
TEST(HistoryNodeCounterpartiesTest, TradeTicksNameTheRoutesVenues) {
    // Only route 1 has sources; route 2 has an instrument with history but no list, for the check
    // at the end.
    const Scenario scenario = parseScenario(R"({
        "quotes": {"sources": [{"route": 1, "id": 1, "extId": "A", "name": "ALPHA"},
                               {"route": 1, "id": 2, "extId": "B", "name": "BRAVO"},
                               {"route": 1, "id": 3, "extId": "C", "name": "CHARLIE"}],
                   "instruments": [{"route": 1, "tradableId": 1001, "bid": 1.1, "ask": 1.1002, "step": 0.0001},
                                   {"route": 2, "tradableId": 1002, "bid": 1.1, "ask": 1.1002, "step": 0.0001}]},
        "history": {"instruments": [{"route": 1, "tradableId": 1001}, {"route": 2, "tradableId": 1002}]}})",
                                            "sources.json");
    HistoryNode node(scenario.history, scenario.quotes);
    const auto records =
        recordsOf(partsOf(node.answer(*request(kStart, kStart + 59'000, QuoteBarType::trade, kTicks), kNow)));
    // Sixty ticks in a row reach every branch below: the indexes end in 040 to 099, so 040, 060
    // and 080 have one venue on both sides, and 050, 070 and 090 an unlisted seller.
    ASSERT_EQ(records.size(), 60u);
    const std::set<int> venues = {1, 2, 3};
    for (const auto& record : records) {
        const auto packed = getInt32(*record, FieldID::sourceBuyerSellerId);
        ASSERT_TRUE(packed);
        // With one tick a second, the index is the tick's time in whole seconds.
        const int64_t index = getInt64(*record, FieldID::timestamp).value_or(0) / 1'000;
        // Made unsigned before the shift, so that a set top bit is not carried down into the
        // buyer. A packed 131075, or 0x00020003, splits into buyer 2 and seller 3.
        const int buyer = static_cast<int>(static_cast<uint32_t>(*packed) >> 16);
        const int seller = static_cast<int>(static_cast<uint32_t>(*packed) & 0xFFFF);
        EXPECT_TRUE(venues.count(buyer)) << index;
        if (index % 20 == 0) {
            EXPECT_EQ(seller, buyer) << index;
        } else if (index % 10 == 0) {
            EXPECT_FALSE(venues.count(seller)) << index;
        } else {
            EXPECT_TRUE(venues.count(seller)) << index;
            EXPECT_NE(seller, buyer) << index;
        }
    }
    using std::chrono::milliseconds;
    // Built by hand because the request helper names route 1 only.
    const auto onRoute2 = MessageBuilder().historyFilesRequest(
        SymbolID(2, 1002), 1002, 7, kTicks, Date(milliseconds(kStart)), Date(milliseconds(kStart + 5'000)),
        QuoteBarType::trade, 7, -1, -1, std::nullopt);
    const auto unlisted = recordsOf(partsOf(node.answer(*onRoute2, kNow)));
    ASSERT_FALSE(unlisted.empty());
    EXPECT_EQ(unlisted.front()->fieldByID(FieldID::sourceBuyerSellerId), nullptr);
}

// A minute bar is made of the ticks of its minute, of its side; requests that
// overlap agree where they do, whatever their start.
TEST_F(HistoryNodeTest, BarsAreMadeOfTheSameWalkAsTicks) {
    for (QuoteBarType side : {QuoteBarType::bid, QuoteBarType::ask, QuoteBarType::trade}) {
        SCOPED_TRACE(static_cast<int>(side));
        // Ends one millisecond before the next minute, so the ticks are exactly the 60 that the
        // bar is made of.
        const auto ticks = recordsOf(ask(request(kStart, kStart + 59'999, side, kTicks)));
        // A range of one instant is enough for the whole bar: a bar is chosen by its start, not by
        // the ticks it covers.
        const auto bars = recordsOf(ask(request(kStart, kStart, side, kMinutes)));
        ASSERT_EQ(ticks.size(), 60u);
        ASSERT_EQ(bars.size(), 1u);
        // Bid and ask ticks both carry the two prices, so the side decides which one the bar is
        // compared with.
        auto priceOf = [side](const Group& tick) {
            const FieldID id = side == QuoteBarType::trade ? FieldID::price
                               : side == QuoteBarType::ask ? FieldID::ask
                                                           : FieldID::bid;
            return getDouble(tick, id).value_or(-1);
        };
        double high = priceOf(*ticks.front());
        double low = high;
        // Compared for trades only, as bid and ask bars are not expected to carry a volume.
        double volume = 0;
        for (const auto& tick : ticks) {
            high = std::max(high, priceOf(*tick));
            low = std::min(low, priceOf(*tick));
            volume += getDouble(*tick, FieldID::volume).value_or(0);
        }
        const Group& bar = *bars.front();
        EXPECT_EQ(getDouble(bar, FieldID::open), priceOf(*ticks.front()));
        // Despite its name, the field holds the price of the bar's own last tick, not that of the
        // bar before.
        EXPECT_EQ(getDouble(bar, FieldID::previousClosePrice), priceOf(*ticks.back()));
        EXPECT_EQ(getDouble(bar, FieldID::high), high);
        EXPECT_EQ(getDouble(bar, FieldID::low), low);
        EXPECT_EQ(getInt64(bar, FieldID::ticks), 60);
        if (side == QuoteBarType::trade) {
            EXPECT_EQ(getDouble(bar, FieldID::volume), volume);
        }
        // On a flat walk every price would be equal, and the checks of open, high and low above
        // would pass without proving anything.
        EXPECT_LT(low, high) << "a walk that never moves";
    }

    // The two ranges share seconds 10 to 20, which is 11 ticks: early[10] and late[0] are both at
    // kStart + 10'000. Equal values there show that a tick depends on its time and not on where
    // the request began.
    const auto early = recordsOf(ask(request(kStart, kStart + 20'000, QuoteBarType::bid, kTicks)));
    const auto late = recordsOf(ask(request(kStart + 10'000, kStart + 30'000, QuoteBarType::bid, kTicks)));
    ASSERT_EQ(early.size(), 21u);
    ASSERT_EQ(late.size(), 21u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(getInt64(*early[10 + i], FieldID::timestamp), getInt64(*late[i], FieldID::timestamp));
        EXPECT_EQ(getDouble(*early[10 + i], FieldID::bid), getDouble(*late[i], FieldID::bid));
        EXPECT_EQ(getDouble(*early[10 + i], FieldID::askVolume), getDouble(*late[i], FieldID::askVolume));
    }
}

// A request without its range or side, or with its end before its start, is
// refused with a business reject of its request id.
TEST_F(HistoryNodeTest, MalformedRequestsAreRejected) {
    // An end equal to the start is not among these: the single instant above is a valid request
    // with one record.
    const std::pair<const char*, std::shared_ptr<Message>> cases[] = {
        {"no end", without(request(kStart, kStart + 1'000, QuoteBarType::bid, kTicks), FieldID::endTime)},
        {"no side", without(request(kStart, kStart + 1'000, QuoteBarType::bid, kTicks), FieldID::barsType)},
        {"end before start", request(kStart + 1'000, kStart, QuoteBarType::bid, kTicks)},
    };
    for (const auto& [what, message] : cases) {
        SCOPED_TRACE(what);
        const auto parts = ask(message);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0]->type(), rawType(MessageID::businessReject));
        EXPECT_EQ(getInt32(*parts[0], FieldID::requestId), 7);
        // Only asks that some reason is given, so the wording can change freely.
        EXPECT_FALSE(getString(*parts[0], FieldID::comment).value_or("").empty());
    }
}

// The change check names the instrument's sequence number, or none; a number
// set while running replaces the scenario's.
TEST_F(HistoryNodeTest, ChangeChecksAnswerTheSequenceNumber) {
    // Sends a check for one instrument of route 1 and returns the number in the answer, or nullopt
    // when the answer lacks the field. An answer is expected in either case, with the id set here.
    auto check = [&](int64_t tradable) {
        auto message =
            MessageBuilder().historyChangedRange(SymbolID(1, tradable), QuoteBarType::bid, 1001, 0, 2);
        setInt32(*message, FieldID::requestId, 12);
        auto answer = node_.changedRange(*message);
        EXPECT_EQ(answer->type(), rawType(MessageID::historyChangedRange));
        EXPECT_EQ(getInt32(*answer, FieldID::requestId), 12);
        return getInt64(*answer, FieldID::lastHistoryChangeSequenceNum);
    };
    EXPECT_EQ(check(1001), 3);
    // Instrument 2002 has history but no number in the scenario, while 999 is not listed at all;
    // both are answered alike.
    EXPECT_EQ(check(2002), std::nullopt);
    EXPECT_EQ(check(999), std::nullopt);
    node_.setChangeSequence(1, 2002, 9);
    // Setting nullopt clears the number: the check afterwards finds none and does not fall back to
    // the scenario's 3.
    node_.setChangeSequence(1, 1001, std::nullopt);
    EXPECT_EQ(check(2002), 9);
    EXPECT_EQ(check(1001), std::nullopt);
}

} // namespace
} // namespace quantelo::sim
