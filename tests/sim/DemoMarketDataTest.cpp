// The demo scenario's market data as a trader reads it: each instrument is
// quoted at prices that fit it (its tick, its own positions and orders), with
// sizes in the instrument's units, and its history is a year of daily bars of
// a random walk that ends at the live price.

#include "SimClient.h"

#include "codec/wire/IField.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"
#include "sim/HistoryNode.h"
#include "sim/MarketWalk.h"
#include "sim/QuoteFeed.h"
#include "sim/TickWalk.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>

namespace quantelo::sim {
namespace {

using namespace test;

constexpr int64_t kDay = 86'400'000;

std::optional<double> number(const WireTemplate& item, FieldID id) {
    const IField* field = item.field(id);
    return field ? field->getValue<double>() : std::nullopt;
}

std::optional<int64_t> whole(const WireTemplate& item, FieldID id) {
    const IField* field = item.field(id);
    if (!field)
        return std::nullopt;
    if (auto value = field->getValue<int64_t>())
        return value;
    if (auto value = field->getValue<int32_t>())
        return *value;
    if (auto value = field->getValue<int16_t>())
        return *value;
    if (auto value = field->getValue<int8_t>())
        return *value;
    return std::nullopt;
}

// Every message and group of the transfer, nested ones included.
void eachItem(const std::vector<WireTemplate>& items, const std::function<void(const WireTemplate&)>& visit) {
    for (const WireTemplate& item : items) {
        visit(item);
        eachItem(item.groups, visit);
    }
}

class DemoMarketDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo_ = loadScenario(scenarioFile("demo.json"));
        demo_.history.anchorMilliseconds = kAnchor;
    }

    const QuoteInstrument& quoted(int64_t tradable) const {
        for (const QuoteInstrument& instrument : demo_.quotes.instruments) {
            if (instrument.tradableId == tradable)
                return instrument;
        }
        throw std::runtime_error("not quoted: " + std::to_string(tradable));
    }

    // A whole minute, and a day of the year after the history's first.
    static constexpr int64_t kAnchor = 1'798'000'020'000;
    Scenario demo_;
};

// GBP/USD was quoted at the future's prices; forex sizes were single units
// (0.00 lots).
TEST_F(DemoMarketDataTest, EachInstrumentIsQuotedAtPricesThatFitIt) {
    std::map<int64_t, double> pointSizes;
    std::multimap<int64_t, double> ownPrices;
    eachItem(demo_.transfer, [&](const WireTemplate& item) {
        const auto tradable = whole(item, FieldID::tradableInstrumentId);
        if (!tradable)
            return;
        if (const auto point = number(item, FieldID::pointSize))
            pointSizes[*tradable] = *point;
        for (FieldID price : {FieldID::openPrice, FieldID::price}) {
            if (const auto value = number(item, price); value && item.type != rawValue(GroupType::quoteBar))
                ownPrices.emplace(*tradable, *value);
        }
    });
    ASSERT_GE(demo_.quotes.instruments.size(), 5u);
    for (const QuoteInstrument& instrument : demo_.quotes.instruments) {
        SCOPED_TRACE("tradable " + std::to_string(instrument.tradableId));
        const auto point = pointSizes.find(instrument.tradableId);
        ASSERT_NE(point, pointSizes.end()) << "no instrument in the transfer";
        EXPECT_DOUBLE_EQ(instrument.tickSize.value_or(instrument.step), point->second);
        const double ticks = instrument.bid / point->second;
        EXPECT_NEAR(ticks, std::round(ticks), 1e-6) << "the bid is not on the tick";
        EXPECT_GT(instrument.ask, instrument.bid);
        EXPECT_LT(instrument.ask - instrument.bid, instrument.bid * 0.002) << "a spread no market quotes";
        auto [from, to] = ownPrices.equal_range(instrument.tradableId);
        for (auto it = from; it != to; ++it)
            EXPECT_NEAR(it->second / instrument.bid, 1.0, 0.05) << "own price " << it->second;
        ASSERT_TRUE(instrument.sizeUnit.has_value());
    }
    EXPECT_EQ(quoted(1001).sizeUnit, 100000.0);
    EXPECT_EQ(quoted(1002).sizeUnit, 100000.0);
    EXPECT_NEAR(quoted(1002).bid, 1.265, 0.05);

    // The feed's quotes carry sizes of whole lots.
    QuoteFeed feed(demo_.quotes, demo_.history);
    Message subscribe(static_cast<int16_t>(rawValue(MessageID::subscribe)));
    setInt8(subscribe, FieldID::subscriptionAction, 0);
    Group& group = *subscribe.addGroup(static_cast<int32_t>(rawValue(GroupType::fieldSubscribe)));
    setInt32(group, FieldID::subscriptionType, QuoteFeed::kLevel1);
    setInt32(group, FieldID::routeId, 1);
    setInt64(group, FieldID::tradableInstrumentId, 1002);
    feed.handleSubscribe(1, subscribe, kAnchor);
    for (int step = 0; step < 20; ++step) {
        for (const auto& [connection, quote] : feed.randomWalk(kAnchor + step * 250)) {
            for (FieldID size : {FieldID::bidVolume, FieldID::askVolume}) {
                const double lots = getDouble(*quote, size).value_or(0) / 100000;
                EXPECT_GE(lots, 1);
                EXPECT_LE(lots, 10);
                EXPECT_DOUBLE_EQ(lots, std::round(lots));
            }
        }
    }
}

// The daily history was minute bars of a band around one price: 30 s and three
// bars for a day chart.
TEST_F(DemoMarketDataTest, DailyHistoryIsAYearOfAWalkThatEndsAtTheLivePrice) {
    // The history node announces the daily bars it builds.
    int16_t dailyType = -1;
    for (const auto& [type, length] : demo_.history.barPeriods) {
        if (length == kDay)
            dailyType = type;
    }
    ASSERT_NE(dailyType, -1);
    bool announced = false;
    eachItem(demo_.logonReply.groups, [&](const WireTemplate& item) {
        if (item.type == rawValue(GroupType::supportedAggregations) &&
            whole(item, FieldID::historyPeriodType) == dailyType && whole(item, FieldID::aggPeriod) == 4 &&
            whole(item, FieldID::aggValue) == 1)
            announced = true;
    });
    EXPECT_TRUE(announced);

    HistoryNode node(demo_.history, demo_.quotes);
    const int64_t now = kAnchor + 90'000;
    for (const HistoryInstrument& instrument : demo_.history.instruments) {
        SCOPED_TRACE("tradable " + std::to_string(instrument.tradableId));
        const QuoteInstrument& quote = quoted(instrument.tradableId);
        ASSERT_TRUE(instrument.dailyVolatility.has_value());
        for (QuoteBarType side : {QuoteBarType::bid, QuoteBarType::trade}) {
            using std::chrono::milliseconds;
            const auto started = std::chrono::steady_clock::now();
            const ScriptOutput out = node.answer(
                *MessageBuilder().historyFilesRequest(SymbolID(instrument.route, instrument.tradableId), 1001,
                                                      7, dailyType, Date(milliseconds(now - 400 * kDay)),
                                                      Date(milliseconds(now)), side, 3, -1, -1, std::nullopt),
                now);
            std::vector<std::shared_ptr<Group>> bars;
            for (std::size_t i = 0; i < out.streamCount; ++i) {
                for (const auto& bar : groupsOf(*out.stream(i), GroupType::quoteBar))
                    bars.push_back(bar);
            }
            EXPECT_LT(std::chrono::steady_clock::now() - started,
                      quantelo::test::patience(std::chrono::seconds(2)));
            ASSERT_GE(bars.size(), 365u);

            double lowest = quote.bid;
            double highest = quote.bid;
            double squares = 0;
            std::optional<double> previous;
            int64_t lastTime = std::numeric_limits<int64_t>::min();
            for (const auto& bar : bars) {
                const int64_t time = getInt64(*bar, FieldID::timestamp).value_or(0);
                EXPECT_EQ(time % kDay, 0);
                EXPECT_GT(time, lastTime);
                lastTime = time;
                const double open = getDouble(*bar, FieldID::open).value_or(0);
                const double close = getDouble(*bar, FieldID::previousClosePrice).value_or(0);
                const double high = getDouble(*bar, FieldID::high).value_or(0);
                const double low = getDouble(*bar, FieldID::low).value_or(0);
                EXPECT_LE(low, std::min(open, close));
                EXPECT_GE(high, std::max(open, close));
                EXPECT_GT(low, 0);
                lowest = std::min(lowest, close);
                highest = std::max(highest, close);
                if (previous)
                    squares += (close - *previous) * (close - *previous);
                previous = close;
            }
            // Day-to-day moves of about the daily volatility, and a year that
            // wanders well beyond a band of a few days' moves.
            const double dailyMove = *instrument.dailyVolatility * quote.bid;
            const double rms = std::sqrt(squares / static_cast<double>(bars.size() - 1));
            EXPECT_GT(rms, 0.5 * dailyMove);
            EXPECT_LT(rms, 2.0 * dailyMove);
            EXPECT_GT(highest - lowest, 4 * dailyMove);
            // It ends within a few minutes' moves of the live price.
            const double last = getDouble(*bars.back(), FieldID::previousClosePrice).value_or(0);
            EXPECT_NEAR(last, side == QuoteBarType::trade ? (quote.bid + quote.ask) / 2 : quote.bid,
                        dailyMove * 0.2 + (quote.ask - quote.bid));
        }
    }
}

// Any two ranges of the walk agree where they overlap, and the bid at the
// anchor is the quoted bid.
TEST(MarketWalkTest, RangesAgreeAndTheAnchorIsTheQuote) {
    MarketWalk::Settings settings;
    settings.seed = 9;
    settings.bid = 1.0842;
    settings.ask = 1.0844;
    settings.priceStep = 0.00001;
    settings.dailyVolatility = 0.005;
    settings.anchorMilliseconds = 1'798'000'020'000;
    const MarketWalk walk(settings);
    const int64_t anchor = settings.anchorMilliseconds / 1000;
    EXPECT_DOUBLE_EQ(walk.at(anchor).bid, 1.0842);
    EXPECT_NEAR(walk.at(anchor).ask - walk.at(anchor).bid, 0.0002, 1e-9);
    // Across a day's end and a minute's end.
    const int64_t first = (anchor / 86'400 + 1) * 86'400 - 90;
    const auto one = walk.range(first, 200);
    const auto other = walk.range(first + 70, 130);
    for (std::size_t i = 0; i < other.size(); ++i)
        EXPECT_DOUBLE_EQ(one[i + 70].bid, other[i].bid) << i;
    // Neighbouring ticks are close: no jump at a day's or a minute's end.
    for (std::size_t i = 1; i < one.size(); ++i)
        EXPECT_LT(std::abs(one[i].bid - one[i - 1].bid), 0.0005) << i;
    // What the walk was asked before changes nothing: after ticks and a bar of
    // other days, the same range is a fresh walk's, to the last bit.
    (void)walk.range(first + 3 * 86'400, 10);
    (void)walk.bar(first - 2 * 86'400, first - 86'400, 0);
    const auto again = walk.range(first, 200);
    const auto fresh = MarketWalk(settings).range(first, 200);
    ASSERT_EQ(again.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(again[i].bid, fresh[i].bid) << i;
}

} // namespace
} // namespace quantelo::sim
