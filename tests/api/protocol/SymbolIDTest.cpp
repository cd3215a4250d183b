/*
 * Checks the identity rules of a symbol key and the text and JSON forms built from it. A
 * continuous symbol is identified by route and instrument, a plain one by route and tradable, and
 * the two kinds are never equal. Hashing must follow the same split, or map lookups would miss
 * equal keys. Because equality ignores one id in each kind, the coding tests compare the ignored
 * fields directly.
 */
#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

namespace quantelo {
namespace {

// One pair with two separate expectations, because equality and isSameTradable can disagree in
// both directions.
struct EqualityCase {
    const char* what;
    SymbolID a;
    SymbolID b;
    bool equal;
    bool sameTradable;
};

TEST(SymbolIDTest, EqualityHashAndSameTradable) {
    // isSameTradable compares route and tradable only and ignores the continuous flag. The first
    // two rows show the split: tradables 100 and 200 under instrument 77 are equal but not the
    // same tradable, while instruments 77 and 78 under tradable 100 are the reverse.
    const EqualityCase cases[] = {
        {"continuous, same instrument, other tradable", SymbolID(2, 100, true, 77),
         SymbolID(2, 200, true, 77), true, false},
        {"continuous, other instrument", SymbolID(2, 100, true, 77), SymbolID(2, 100, true, 78), false, true},
        {"plain, other instrument ids", SymbolID(2, 100, false, -1), SymbolID(2, 100, false, 77), true, true},
        {"plain, other tradable", SymbolID(2, 100), SymbolID(2, 101), false, false},
        {"plain vs continuous, same fields", SymbolID(2, 100, false, 77), SymbolID(2, 100, true, 77), false,
         true},
        {"different routes", SymbolID(1, 100), SymbolID(2, 100), false, false},
        {"different routes, continuous", SymbolID(1, 100, true, 7), SymbolID(2, 100, true, 7), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.what;
        EXPECT_EQ(c.b == c.a, c.equal) << c.what;
        EXPECT_EQ(c.a.isSameTradable(c.b), c.sameTradable) << c.what;
        // Hashes are compared only for equal pairs, since unequal keys are allowed to collide.
        if (c.equal) {
            EXPECT_EQ(std::hash<SymbolID>{}(c.a), std::hash<SymbolID>{}(c.b)) << c.what;
        }
    }
    EXPECT_FALSE(SymbolID(2, 100).isSameTradable(std::nullopt));
}

TEST(SymbolIDTest, WorksAsHashKey) {
    std::unordered_map<SymbolID, int> map;
    map[SymbolID(2, 100, true, 77)] = 1;
    // This overwrites the value 1 but not the stored key, which keeps tradable 100. The lookup
    // below with tradable 1 finds the same entry.
    map[SymbolID(2, 555, true, 77)] = 2; // the same continuous contract
    map[SymbolID(2, 100)] = 3;
    map[SymbolID(3, 100)] = 4;
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(SymbolID(2, 1, true, 77)), 2);

    // Neighbouring ids spread over the buckets instead of colliding.
    std::unordered_set<std::size_t> hashes;
    // Ten routes by 100 ids must give 1000 distinct hashes. Simply adding the two would fail:
    // route 0 with id 1 and route 1 with id 0 both give 1.
    for (int route = 0; route < 10; ++route) {
        for (int id = 0; id < 100; ++id) {
            hashes.insert(std::hash<SymbolID>{}(SymbolID(route, id)));
        }
    }
    EXPECT_EQ(hashes.size(), 1000u);
}

TEST(SymbolIDTest, TextForm) {
    EXPECT_EQ(SymbolID().description(), "0&0&false");
    EXPECT_EQ(SymbolID(2, 123456).description(), "2&123456&false");
    // The middle part is the id that identifies the symbol: the instrument for a continuous one,
    // the tradable for a plain one.
    EXPECT_EQ(SymbolID(2, 123456, true, 77).description(), "2&77&true");
    EXPECT_EQ(SymbolID(-3, -9).description(), "-3&-9&false");
    // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would
    // change the last digit.
    EXPECT_EQ(SymbolID(1, 9007199254740993LL).description(), "1&9007199254740993&false");
}

TEST(SymbolIDTest, PlaceholderAndRouteChange) {
    SymbolID placeholder;
    EXPECT_EQ(placeholder.tradableID(), 0);
    // The placeholder's instrument is -1 while its other ids are 0.
    EXPECT_EQ(placeholder.instrumentID(), -1);
    EXPECT_EQ(placeholder.routeID(), 0);
    EXPECT_FALSE(placeholder.isContinuous());
    auto moved = SymbolID(2, 100, true, 77).withRoute(5);
    EXPECT_EQ(moved.routeID(), 5);
    EXPECT_EQ(moved.tradableID(), 100);
    EXPECT_EQ(moved.instrumentID(), 77);
    EXPECT_TRUE(moved.isContinuous());
}

TEST(SymbolIDTest, KeyedCodingRoundTripKeepsAllFields) {
    SymbolID plain(2, 123456789012LL, false, 77);
    nlohmann::json json = plain;
    EXPECT_EQ(json, nlohmann::json::parse(
                        R"({"tradableID":123456789012,"instrumentID":77,"routeID":2,"isContinuous":false})"));
    auto back = json.get<SymbolID>();
    EXPECT_EQ(back, plain);
    // Needed besides the equality check, which ignores the instrument of a plain symbol; for the
    // continuous one below, the tradable is the ignored field.
    EXPECT_EQ(back.instrumentID(), 77);
    EXPECT_EQ(back.tradableID(), 123456789012LL);

    auto continuous = nlohmann::json(SymbolID(3, 5, true, 9)).get<SymbolID>();
    EXPECT_TRUE(continuous.isContinuous());
    EXPECT_EQ(continuous.tradableID(), 5);
}

TEST(SymbolIDTest, DecodingIsStrict) {
    // An unknown key such as "x" is ignored; strictness applies to the four known ones.
    auto good =
        nlohmann::json::parse(R"({"tradableID":1,"instrumentID":2,"routeID":3,"isContinuous":true,"x":0})");
    EXPECT_EQ(good.get<SymbolID>(), SymbolID(3, 1, true, 2));

    struct BadCase {
        const char* what;
        const char* text;
    };
    // The range rows would turn into believable ids if narrowed silently: 4294967296 cut to 32
    // bits is 0, -2147483649 becomes 2147483647, and 18446744073709551615 read as signed 64 bits
    // is -1. The fraction 3.5 would likewise be truncated to 3.
    const BadCase bad[] = {
        {"missing isContinuous", R"({"tradableID":1,"instrumentID":2,"routeID":3})"},
        {"missing tradableID", R"({"instrumentID":2,"routeID":3,"isContinuous":true})"},
        {"routeID beyond 32 bits",
         R"({"tradableID":1,"instrumentID":2,"routeID":4294967296,"isContinuous":true})"},
        {"instrumentID below 32 bits",
         R"({"tradableID":1,"instrumentID":-2147483649,"routeID":3,"isContinuous":true})"},
        {"tradableID beyond 64 bits",
         R"({"tradableID":18446744073709551615,"instrumentID":2,"routeID":3,"isContinuous":true})"},
        {"routeID as text", R"({"tradableID":1,"instrumentID":2,"routeID":"3","isContinuous":true})"},
        {"routeID as fraction", R"({"tradableID":1,"instrumentID":2,"routeID":3.5,"isContinuous":true})"},
        {"isContinuous as number", R"({"tradableID":1,"instrumentID":2,"routeID":3,"isContinuous":1})"},
        {"not an object", R"([1,2,3,true])"},
    };
    for (const auto& c : bad) {
        EXPECT_THROW(nlohmann::json::parse(c.text).get<SymbolID>(), nlohmann::json::exception) << c.what;
    }
}

} // namespace
} // namespace quantelo
