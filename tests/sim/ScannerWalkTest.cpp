// The scanner rows of timed replies as they walk: prices move a little each
// round, changes follow their prices from the implied previous close, rows
// change side with their sign, highs and lows hold the price, consensus
// shares of one instrument keep adding up to 100, and what is no row stays
// as written.

#include "sim/ScannerWalk.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/IField.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace quantelo::sim {
namespace {

// The answers as a scenario would write them, in an order the tests index by: gainers and losers,
// high and low, consensus. The third gainer row has no change and no side, to see that the walk
// adds none. The consensus rows of 1001 stand first and fourth with those of 1002 between them, so
// shares must be paired by instrument and not by neighbourhood; 1009 has one row and no partner.
std::vector<WireTemplate> walkAnswers() {
    const Scenario scenario = parseScenario(R"({"replies": [{"request": "algorithmSubscribe", "replies": [
        {"type": "algorithmGainersLosersKxix", "fields": {"algorithmID": 1, "algorithmTop": 3}, "groups": [
          {"type": "algorithmGainersLosersExchange", "fields": {"mdExchangeName": "SIM"}, "groups": [
            {"type": "algorithmGainersLosersInstrument",
             "fields": {"tradableInstrumentId": 1001, "lastPrice": 1.0842, "interestChange": 0.02, "behavior": 0}},
            {"type": "algorithmGainersLosersInstrument",
             "fields": {"tradableInstrumentId": 4001, "lastPrice": 231.4, "interestChange": -1.35, "behavior": 1}},
            {"type": "algorithmGainersLosersInstrument", "fields": {"tradableInstrumentId": 5001, "lastPrice": 9.5}}
          ]}]},
        {"type": "algorithmHighLowKxix", "fields": {"algorithmID": 2}, "groups": [
          {"type": "algorithmHighLowInstrument",
           "fields": {"tradableInstrumentId": 4001, "high": 232.1, "low": 228.9, "lastPrice": 232.1, "lastSize": 100,
                      "volumeTotal": 1250000, "lastTradeDate": 1797332400000, "interestChange": 1.35,
                      "absoluteChange": 3.1, "highLowEvent": 3}}]},
        {"type": "algorithmMarketConsensus", "fields": {"algorithmID": 3}, "groups": [
          {"type": "algorithmTopLongShortInstrumentGroup",
           "fields": {"tradableInstrumentId": 1001, "percent": 64.0, "marketConsensusPercentType": 0}},
          {"type": "algorithmTopLongShortInstrumentGroup",
           "fields": {"tradableInstrumentId": 1002, "percent": 58.5, "marketConsensusPercentType": 1}},
          {"type": "algorithmTopLongShortInstrumentGroup",
           "fields": {"tradableInstrumentId": 1002, "percent": 41.5, "marketConsensusPercentType": 0}},
          {"type": "algorithmTopLongShortInstrumentGroup",
           "fields": {"tradableInstrumentId": 1001, "percent": 36.0, "marketConsensusPercentType": 1}},
          {"type": "algorithmTopLongShortInstrumentGroup",
           "fields": {"tradableInstrumentId": 1009, "percent": 98.75, "marketConsensusPercentType": 0}}]}
      ]}]})",
                                            "walk.json");
    // Returned as a copy, since the parsed scenario ends with this function.
    return scenario.replies.front().replies;
}

// Reads a number whatever width its field has, by trying one type after the other. A missing field
// or one that is no number gives NAN, which equals nothing, so a comparison with an expected value
// fails instead of passing on a default.
double walkedNumber(const WireTemplate& item, FieldID id) {
    const IField* field = item.field(id);
    if (!field)
        return NAN;
    if (auto value = field->getValue<double>())
        return *value;
    if (auto value = field->getValue<int32_t>())
        return *value;
    // Instants in milliseconds, around 1.8e12, are far below 2^53 and so stay exact as a double.
    if (auto value = field->getValue<int64_t>())
        return static_cast<double>(*value);
    if (auto value = field->getValue<int16_t>())
        return *value;
    if (auto value = field->getValue<int8_t>())
        return *value;
    return NAN;
}

// The path is message, exchange group, instrument row. The reference points into the walk, which
// has to outlive it.
const WireTemplate& walkedGainer(const ScannerWalk& walk, std::size_t index) {
    return walk.current()[0].groups[0].groups[index];
}

// Each row is checked after every one of many rounds, against the row as
// written and the round before.
TEST(ScannerWalkTest, RowsMoveAsAMarketWould) {
    ScannerWalk walk(walkAnswers(), 7);
    // What the test remembers of a row: the previous close its first change implies, and which
    // sides it has been on.
    struct Gainer {
        double reference;
        bool sawLoser = false;
        bool sawGainer = false;
    };
    // Price over one plus the change: 1.0842 up 0.02 % implies 1.08398, and 231.4 down 1.35 %
    // implies about 234.567. These stay fixed while the prices move.
    std::vector<Gainer> gainers{{1.0842 / 1.0002}, {231.4 / (1 - 0.0135)}};
    // Taken once and read after each step, as is the consensus list below, so both depend on
    // step() changing the rows in place.
    const WireTemplate& highLow = walk.current()[1].groups[0];
    // High, low and volume begin as written and then carry the round before, against which the
    // next one is compared.
    double high = 232.1;
    double low = 228.9;
    double volume = 1250000;
    const std::vector<WireTemplate>& consensus = walk.current()[2].groups;
    for (int round = 1; round <= 400; ++round) {
        // Rounds are two seconds apart, counted from the row's written lastTradeDate, so even the
        // first round has to change that field.
        const int64_t now = 1797332400000 + round * 2000;
        walk.step(now);
        for (std::size_t index = 0; index < gainers.size(); ++index) {
            const WireTemplate& row = walkedGainer(walk, index);
            const double price = walkedNumber(row, FieldID::lastPrice);
            const double change = walkedNumber(row, FieldID::interestChange);
            // Rounding a price that is already rounded must change nothing.
            ASSERT_EQ(price, ScannerWalk::roundedPrice(price)) << "five significant digits";
            // The tolerance leaves room for a change given to two decimals, which can be off by
            // 0.005. At 231.5 the second row would be at about -1.307 %.
            EXPECT_NEAR(change, (price / gainers[index].reference - 1) * 100, 0.006) << "round " << round;
            // A change of exactly 0 counts as a gainer.
            EXPECT_EQ(walkedNumber(row, FieldID::behavior), change < 0 ? 1 : 0) << "round " << round;
            (change < 0 ? gainers[index].sawLoser : gainers[index].sawGainer) = true;
        }
        EXPECT_FALSE(walkedGainer(walk, 2).field(FieldID::interestChange))
            << "a field the row lacks stays out";
        EXPECT_FALSE(walkedGainer(walk, 2).field(FieldID::behavior));

        const double price = walkedNumber(highLow, FieldID::lastPrice);
        // The high may rise or stay but not fall, and the low the reverse; both are then kept for
        // the next round.
        EXPECT_GE(walkedNumber(highLow, FieldID::high), high);
        EXPECT_LE(walkedNumber(highLow, FieldID::low), low);
        high = walkedNumber(highLow, FieldID::high);
        low = walkedNumber(highLow, FieldID::low);
        EXPECT_TRUE(low <= price && price <= high) << low << " " << price << " " << high;
        // A touched (1, 2) or broken (3, 4) high or low.
        const double event = walkedNumber(highLow, FieldID::highLowEvent);
        // A price strictly between low and high leaves the event unchecked.
        if (price == high) {
            EXPECT_TRUE(event == 1 || event == 3) << event;
        } else if (price == low) {
            EXPECT_TRUE(event == 2 || event == 4) << event;
        }
        // The written 232.1 up 1.35 % implies a close of about 229.008, hence a change of 3.092.
        // The row says 3.1, and the tolerance covers that rounding.
        EXPECT_NEAR(walkedNumber(highLow, FieldID::absoluteChange), price - 232.1 / 1.0135, 0.02);
        // Strictly greater: volume has to grow in each round, even when the price stays.
        EXPECT_GT(walkedNumber(highLow, FieldID::volumeTotal), volume);
        volume = walkedNumber(highLow, FieldID::volumeTotal);
        EXPECT_EQ(walkedNumber(highLow, FieldID::lastTradeDate), static_cast<double>(now));

        // EUR/USD's and GBP/USD's long and short shares, and EUR/CHF's lone one.
        EXPECT_EQ(walkedNumber(consensus[0], FieldID::percent) + walkedNumber(consensus[3], FieldID::percent),
                  100);
        // Exact equality is fair, as shares move in quarters, which a double holds without error:
        // 58.5 + 41.5 is 100.
        EXPECT_EQ(walkedNumber(consensus[1], FieldID::percent) + walkedNumber(consensus[2], FieldID::percent),
                  100);
        for (const WireTemplate& row : consensus) {
            const double share = walkedNumber(row, FieldID::percent);
            // Times four a quarter step is whole, as 98.75 gives 395. The bounds matter for the
            // lone share too, which starts close to 99.
            EXPECT_TRUE(share >= 1 && share <= 99 && std::fmod(share * 4, 1) == 0) << share;
        }
    }
    // The first row starts at 0.02 %, so small moves are enough to take it over 0 and back within
    // 400 rounds.
    EXPECT_TRUE(gainers[0].sawGainer && gainers[0].sawLoser) << "a row near 0 crosses sides";
    // After 400 rounds the price must still lie between 208.26 and 254.54.
    EXPECT_NEAR(walkedNumber(walkedGainer(walk, 1), FieldID::lastPrice), 231.4, 231.4 * 0.1) << "small steps";
    EXPECT_EQ(walk.current()[0].groups[0].field(FieldID::mdExchangeName)->getValue<std::string>(), "SIM");
    EXPECT_EQ(walkedNumber(walk.current()[0], FieldID::algorithmTop), 3) << "no row: as written";
}

// Three walks from the same answers: equal seeds have to agree, different ones to part within five
// rounds, and one without a step keeps its price.
TEST(ScannerWalkTest, TheSeedMakesTheWalk) {
    const auto walked = [](uint32_t seed) {
        // Each call parses the answers again and starts a walk of its own, and the instant is 0 in
        // all rounds, so the seed is the one thing that differs.
        ScannerWalk walk(walkAnswers(), seed);
        for (int round = 0; round < 5; ++round)
            walk.step(0);
        return walkedNumber(walkedGainer(walk, 1), FieldID::lastPrice);
    };
    EXPECT_EQ(walked(3), walked(3));
    EXPECT_NE(walked(3), walked(4));
    ScannerWalk still(walkAnswers(), 3);
    EXPECT_EQ(walkedNumber(walkedGainer(still, 1), FieldID::lastPrice), 231.4)
        << "as written before the first round";
}

} // namespace
} // namespace quantelo::sim
