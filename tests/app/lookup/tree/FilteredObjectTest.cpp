#include "TreeTestSymbols.h"

#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/FilteredStrike.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

TEST(LookupTreeOrder, SearchMatchRanksEqualityContainmentPrefixThenText) {
    struct Case {
        const char* a;
        const char* b;
        const char* search;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ABC", "XABC", "ABC", -1},  // equal to the search text first
        {"XABC", "ABC", "ABC", 1},   //   from either side
        {"XABC", "ABX", "ABC", -1},  // only the first contains it
        {"ABCD", "XABC", "ABC", -1}, // only the first starts with it
        {"ABCE", "ABCD", "ABC", 1},  // both start with it: text order
        {"X", "Y", "ABC", 0},        // neither contains it
        {"AB", "AB", "ABC", 0},      // equal texts
        {"A", "B", "", 0},           // an empty search text is contained in nothing
        {"abc", "XABC", "ABC", 1},   // case-sensitive
        {"YABC", "XABC", "ABC", 1},  // both hold it past the start: text order
        {"", "A", "", -1},           // an empty text equals an empty search text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareSearchMatch(c.a, c.b, c.search), c.expected)
            << c.a << " / " << c.b << " for " << c.search;
        // The sorts compare matches found once: the same answers.
        EXPECT_EQ(compareSearchMatch(c.a, searchMatchOf(c.a, c.search), c.b, searchMatchOf(c.b, c.search)),
                  c.expected)
            << c.a << " / " << c.b << " for " << c.search << " (known matches)";
    }
}

TEST(LookupTreeOrder, SymbolsRankByNameThenPlaceholderThenTextWithContinuousContractsFirst) {
    const auto equities = test::treeInstrument(1, KXInstrumentType::equities);
    const auto options = test::treeInstrument(2, KXInstrumentType::options);
    const auto futures = test::treeInstrument(3, KXInstrumentType::futures);
    const auto placeholder = test::treeSymbol(options, SymbolID(7, 20), "ZZZ", [](SymbolInfo::Fields& f) {
        f.optionType = SymbolOptionType::option;
    });
    const auto plainA = test::treeSymbol(equities, SymbolID(7, 21), "AAA");
    const auto plainZ = test::treeSymbol(equities, SymbolID(7, 22), "ZZZ");
    const auto twinZ = test::treeSymbol(equities, SymbolID(7, 23), "ZZZ");
    const auto continuous = test::treeSymbol(futures, SymbolID(7, 3, true, 3), "[ESZ]",
                                             [](SymbolInfo::Fields& f) { f.maturityDate = 9000; });
    const auto march = test::treeSymbol(futures, SymbolID(7, 31), "ESH8",
                                        [](SymbolInfo::Fields& f) { f.maturityDate = 2000; });
    const auto december = test::treeSymbol(futures, SymbolID(7, 32), "ESZ7",
                                           [](SymbolInfo::Fields& f) { f.maturityDate = 1000; });
    const auto shortContinuous = test::treeSymbol(futures, SymbolID(7, 4, true, 9), "E");
    const auto plainD = test::treeSymbol(equities, SymbolID(7, 24), "D");
    const auto plainXESZ = test::treeSymbol(equities, SymbolID(7, 25), "XESZ");

    struct Case {
        const char* what;
        std::shared_ptr<const SymbolInfo> a;
        std::shared_ptr<const SymbolInfo> b;
        std::string search;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"empty text: equal ranks fall to the placeholder", placeholder, plainA, "", true},
        {"swapped, the names decide", plainA, placeholder, "", true},
        {"swapped with the later name", plainZ, placeholder, "", false},
        {"the search text outranks name order", plainZ, plainA, "ZZ", true},
        {"equal names tie by symbol id", plainZ, twinZ, "", true},
        {"  and not the other way", twinZ, plainZ, "", false},
        {"continuous first whatever the text", continuous, december, "ESZ7", true},
        {"  from either side", december, continuous, "ESZ7", false},
        {"then by maturity", december, march, "ESH8", true},
        {"a continuous name ranks without its brackets", continuous, plainXESZ, "ESZ", true},
        {"a one-letter continuous name is kept whole", shortContinuous, plainD, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSymbolOrderedBefore(*c.a, *c.b, c.search), c.expected) << c.what;
    }
}

TEST(LookupTreeOrder, NamesThatShareTheirFirstBytesOrderAsInFull) {
    // A sort decides most pairs on a name's first eight bytes: pairs whose
    // names agree there, or where one name ends early, or whose bytes lie
    // past ASCII, must come out as the whole names order.
    const auto equities = test::treeInstrument(1, KXInstrumentType::equities);
    struct Case {
        const char* a;
        const char* b;
        const char* search;
    };
    const std::vector<Case> cases = {
        {"XEUABCDEF1", "XEUABCDEF2", "EU"}, // differ past the eighth byte
        {"XEUABCDE", "XEUABCDEF", "EU"},    //   one ends at it
        {"XEU", "XEU1", "EU"},              // one name starts the other
        {"XEUZ", "XEU\xC3\x89", "EU"},      // a byte past ASCII ranks after Z
        {"EUA", "XEUA", "EU"},              // the matches decide
        {"AAA", "AAB", "EU"},               // neither holds the text
        {"AAA", "AAB", ""},                 // no text
    };
    int id = 1;
    for (const Case& c : cases) {
        const auto a = test::treeSymbol(equities, SymbolID(7, id++), c.a);
        const auto b = test::treeSymbol(equities, SymbolID(7, id++), c.b);
        const SymbolRanking aRanking(*a);
        const SymbolRanking bRanking(*b);
        const SearchRanking aSearch(aRanking, c.search);
        const SearchRanking bSearch(bRanking, c.search);
        EXPECT_TRUE(isSymbolOrderedBefore(aSearch, bSearch)) << c.a << " / " << c.b << " for " << c.search;
        EXPECT_FALSE(isSymbolOrderedBefore(bSearch, aSearch)) << c.b << " / " << c.a << " for " << c.search;
        EXPECT_TRUE(isSymbolOrderedBeforeInFull(aSearch, bSearch)) << c.a << " / " << c.b;
        EXPECT_FALSE(isSymbolOrderedBeforeInFull(bSearch, aSearch)) << c.b << " / " << c.a;
    }
}

TEST(LookupTreeOrder, CheckStateFollowsTheTwoCounts) {
    struct Case {
        int elements;
        int checked;
        CheckState expected;
    };
    const std::vector<Case> cases = {
        {0, 0, CheckState::on},
        {1, 1, CheckState::on},
        {3, 0, CheckState::off},
        {3, 2, CheckState::mixed},
    };
    const auto equities = test::treeInstrument(1, KXInstrumentType::equities);
    FilteredStrike fresh(test::treeSymbol(equities, SymbolID(7, 1), "A"));
    EXPECT_EQ(fresh.checkState(), CheckState::on) << "a fresh node reads on";
    for (const Case& c : cases) {
        fresh.elementsCount = c.elements;
        fresh.checkedElementsCount = c.checked;
        EXPECT_EQ(fresh.checkState(), c.expected) << c.elements << "/" << c.checked;
    }
}

TEST(LookupTreeOrder, NodeSymbolsAreDistinctAndAnAdditionAfterAQuestionCounts) {
    NodeSymbolIDs ids;
    EXPECT_TRUE(ids.empty());
    ids.insert(SymbolID(7, 1));
    ids.insert(SymbolID(7, 1));
    EXPECT_EQ(ids, (SymbolIDSet{SymbolID(7, 1)})) << "a symbol added twice is held once";
    // The set was made by the question above; a later symbol must be in it.
    ids.insert(SymbolID(8, 2));
    EXPECT_EQ(ids.size(), 2U);
    EXPECT_TRUE(ids.contains(SymbolID(8, 2)));
}

} // namespace
} // namespace quantelo
