/*
 * Fixes what makes two identifiers equal and how they are stored as JSON. Each identifier combines
 * a symbol or tradable number with further fields, and the tests show which of these count for
 * equality and hashing. Equal values must also hash alike, or the unordered sets used here would
 * miss them. Where equality leaves a field out, the coding tests read that field separately after
 * the round trip.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unordered_set>

#include "protocol/AlgorithmSymbolID.h"
#include "protocol/DefaultInstrumentID.h"
#include "protocol/DemoSymbolID.h"
#include "protocol/PositionBalanceID.h"

namespace quantelo {
namespace {

// The arguments are route, tradable, continuous flag and instrument. A plain symbol is expected to
// be equal to another with the same route and tradable, whatever its instrument.
const SymbolID plain(2, 123456);
const SymbolID continuousA(2, 1001, true, 77);
// Differs from the symbol above only in its tradable, 1002 against 1001. Continuous symbols with
// the same route and instrument are expected to be equal all the same.
const SymbolID continuousB(2, 1002, true, 77);

TEST(IdentifierValuesTest, DefaultInstrumentIDIsKeyedByItsSymbolAlone) {
    const DefaultInstrumentID a(plain, 10);
    // Both instrument numbers differ from those of a, the symbol's own and the outer 20 against
    // 10, yet neither takes part in the comparison.
    const DefaultInstrumentID b(SymbolID(2, 123456, false, 77), 20);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, DefaultInstrumentID(SymbolID(3, 123456), 10));
    EXPECT_EQ(DefaultInstrumentID(continuousA, 1), DefaultInstrumentID(continuousB, 2));

    std::unordered_set<DefaultInstrumentID> ticked{a};
    EXPECT_TRUE(ticked.contains(b));
    // The lookup with b finds the stored a, so the instrument is 10 and not the 20 of the key
    // searched for.
    EXPECT_EQ(ticked.find(b)->instrumentID(), 10);
}

TEST(IdentifierValuesTest, DefaultInstrumentIDKeyedCoding) {
    const DefaultInstrumentID id(SymbolID(2, 123456, false, 77), 77);
    const nlohmann::json json = id;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"symbolID":{"tradableID":123456,"instrumentID":77,"routeID":2,
        "isContinuous":false},"instrumentID":77})"));
    const auto back = json.get<DefaultInstrumentID>();
    EXPECT_EQ(back, id);
    // Equality ignores both instrument numbers, so they have to be checked on their own to prove
    // that they survived the coding.
    EXPECT_EQ(back.instrumentID(), 77);
    EXPECT_EQ(back.symbolID().instrumentID(), 77);

    // Each text is valid JSON, so the exception must come from the conversion: a missing key at
    // either level, a number given as a string, a symbol that is no object, or an array. The value
    // 4294967296 is 2 to the power of 32 and would become 0 if it were cut to 32 bits.
    const char* bad[] = {
        R"({"instrumentID":77})",
        R"({"symbolID":{"tradableID":1,"instrumentID":-1,"routeID":2,"isContinuous":false}})",
        R"({"symbolID":{"tradableID":1,"instrumentID":-1,"routeID":2},"instrumentID":77})",
        R"({"symbolID":{"tradableID":1,"instrumentID":-1,"routeID":2,"isContinuous":false},"instrumentID":"77"})",
        R"({"symbolID":{"tradableID":1,"instrumentID":-1,"routeID":2,"isContinuous":false},"instrumentID":4294967296})",
        R"({"symbolID":"2&1&false","instrumentID":77})",
        R"([])",
    };
    for (const char* text : bad) {
        EXPECT_THROW(nlohmann::json::parse(text).get<DefaultInstrumentID>(), nlohmann::json::exception)
            << text;
    }
    // Unknown keys are ignored.
    EXPECT_NO_THROW(nlohmann::json::parse(R"({"symbolID":{"tradableID":1,"instrumentID":-1,"routeID":2,
        "isContinuous":false},"instrumentID":77,"extra":true})")
                        .get<DefaultInstrumentID>());
}

TEST(IdentifierValuesTest, AlgorithmSymbolIDUsesAllThreeFields) {
    const AlgorithmSymbolID realTime(5, plain, false);
    // Instrument 9 on a plain symbol changes nothing, because the symbol is compared by its own
    // rule.
    EXPECT_EQ(realTime, AlgorithmSymbolID(5, SymbolID(2, 123456, false, 9), false));
    EXPECT_EQ(realTime.hash(), AlgorithmSymbolID(5, SymbolID(2, 123456, false, 9), false).hash());
    EXPECT_NE(realTime, AlgorithmSymbolID(5, plain, true));
    EXPECT_NE(realTime, AlgorithmSymbolID(6, plain, false));
    EXPECT_NE(realTime, AlgorithmSymbolID(5, SymbolID(2, 123457), false));

    // The two entries differ only in the delay flag, and both must be kept.
    std::unordered_set<AlgorithmSymbolID> subscriptions{realTime, AlgorithmSymbolID(5, plain, true)};
    EXPECT_EQ(subscriptions.size(), 2u);
}

TEST(IdentifierValuesTest, AlgorithmSymbolIDStoresTheDelayFlagUnderIsDelayedID) {
    const AlgorithmSymbolID id(-9, continuousA, true);
    const nlohmann::json json = id;
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json.at("algorithmID"), -9);
    EXPECT_EQ(json.at("isDelayedID"), true);
    EXPECT_FALSE(json.contains("isDelayed"));
    const auto back = json.get<AlgorithmSymbolID>();
    EXPECT_EQ(back, id);
    EXPECT_TRUE(back.isDelayed());
    // For a continuous symbol equality would not notice a lost tradable, so it is read directly.
    EXPECT_EQ(back.symbolID().tradableID(), 1001);

    // The stored key is the only one accepted; a correct value under the accessor's name does not
    // replace it.
    nlohmann::json renamed = json;
    renamed.erase("isDelayedID");
    renamed["isDelayed"] = true;
    EXPECT_THROW(renamed.get<AlgorithmSymbolID>(), nlohmann::json::exception);

    nlohmann::json wrongType = json;
    // The JSON library would by default cut 1.5 to 1 when read as an integer, so refusing it needs
    // a check of its own.
    wrongType["algorithmID"] = 1.5;
    EXPECT_THROW(wrongType.get<AlgorithmSymbolID>(), nlohmann::json::exception);
    nlohmann::json badSymbol = json;
    // A fault inside the nested symbol must make the whole identifier fail.
    badSymbol["symbolID"].erase("routeID");
    EXPECT_THROW(badSymbol.get<AlgorithmSymbolID>(), nlohmann::json::exception);
}

TEST(IdentifierValuesTest, DemoSymbolIDIsSymbolAndContract) {
    EXPECT_EQ(DemoSymbolID(continuousA, 40), DemoSymbolID(continuousB, 40));
    EXPECT_EQ(DemoSymbolID(continuousA, 40).hash(), DemoSymbolID(continuousB, 40).hash());
    EXPECT_NE(DemoSymbolID(continuousA, 40), DemoSymbolID(continuousA, 41));
    // Route, tradable and contract agree here; the continuous flag alone separates the two.
    EXPECT_NE(DemoSymbolID(plain, 40), DemoSymbolID(SymbolID(2, 123456, true, 77), 40));
}

TEST(IdentifierValuesTest, PositionBalanceIDIsTradableAndProductType) {
    const PositionBalanceID general(555, ProductType::general);
    EXPECT_NE(general, PositionBalanceID(555, ProductType::intraday));
    EXPECT_NE(general, PositionBalanceID(556, ProductType::general));
    EXPECT_EQ(general, PositionBalanceID(555, ProductType::general));
    EXPECT_EQ(general.hash(), PositionBalanceID(555, ProductType::general).hash());

    // The null product type is a value like the others, so three entries with tradable 555 stay
    // apart.
    std::unordered_set<PositionBalanceID> balances{general, PositionBalanceID(555, ProductType::intraday),
                                                   PositionBalanceID(555, ProductType::null)};
    EXPECT_EQ(balances.size(), 3u);
    EXPECT_TRUE(balances.contains(PositionBalanceID(555, ProductType::null)));
}

} // namespace
} // namespace quantelo
