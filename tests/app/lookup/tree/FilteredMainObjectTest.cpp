/*
 * Builds small lookup trees from hand-made symbols and checks how they nest, sort, count and hide
 * their nodes. Symbols enter at the root through addSymbol and land under exchange, instrument
 * type, instrument group and instrument, with their ids gathered in sets along the way. The
 * dictionaries and id sets show what the tree holds, while sortedArray shows what it lists and in
 * which order. Tests that read the order, the hidden flags or the hits call applyFilter first.
 * Checked counts come from a separate recountElements pass after setChecked.
 */
#include "TreeTestSymbols.h"

#include "../LookupTestSupport.h"
#include "cache/DataCache.h"
#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/FilteredInstrumentGroup.h"
#include "lookup/tree/FilteredMainObject.h"
#include "messages/InstrumentMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::treeSymbol;

// The defaults put instruments into group 1 under one shared name, so a test spells out only what
// it is about. The result is not const, which lets the options test attach a base instrument
// before the symbols are made.
std::shared_ptr<Instrument> instrumentOf(std::int32_t id, KXInstrumentType type, const std::string& exchange,
                                         std::int64_t group = 1, const std::string& name = "INSTR") {
    auto made = std::make_shared<Instrument>();
    made->instrumentID = id;
    made->type = type;
    made->name = name;
    made->tradingEx = exchange;
    made->instrumentGroupID = group;
    return made;
}

// Route and id together make the symbol's identity: the same instrument and id on routes 7 and 8
// give two different symbols.
SymbolPtr symbolOf(const std::shared_ptr<const Instrument>& instrument, std::int32_t route, std::int64_t id,
                   const std::string& display) {
    return treeSymbol(instrument, SymbolID(route, id), display);
}

// Reads sortedArray and not the dictionary, so the result has the listing order and leaves out
// exchanges that are held but not listed.
std::vector<std::string> exchangeNames(const FilteredMainObject& root) {
    std::vector<std::string> names;
    for (const auto* exchange : root.sortedArray) {
        names.push_back(exchange->name);
    }
    return names;
}

// The names are the type nodes' own display names, such as "Equities" or "Bonds", not the
// enumerators used as dictionary keys.
std::vector<std::string> typeNames(const FilteredExchange& exchange) {
    std::vector<std::string> names;
    for (const auto* type : exchange.sortedArray) {
        names.push_back(type->name);
    }
    return names;
}

// GoogleTest builds a new fixture for each test, so root starts empty every time. As a member it
// is constructed before SetUp runs, hence its construction cannot depend on what lookupApplication
// prepares.
class FilteredMainObjectTest : public ::testing::Test {
protected:
    void SetUp() override { test::lookupApplication(); }
    FilteredMainObject root;
};

// Exchanges: listed in plain case-sensitive order, an exchange whose symbols
// have no lookup type is kept but not listed, and a general symbol makes no
// type node and reaches only the root's identities.
TEST_F(FilteredMainObjectTest, ListsExchangesInPlainOrderAndDropsEmptyOnes) {
    // The lower-case name goes in first, so insertion order would give "lse", "LSE". Plain byte
    // order puts capitals first and gives the reverse.
    root.addSymbol(symbolOf(instrumentOf(1, KXInstrumentType::equities, "lse"), 7, 1, "A"));
    root.addSymbol(symbolOf(instrumentOf(2, KXInstrumentType::equities, "LSE"), 7, 2, "B"));
    const auto general = symbolOf(instrumentOf(3, KXInstrumentType::general, "GEN"), 7, 3, "G");
    root.addSymbol(general);
    // A second symbol without a type node joins the same exchange, so GEN stays unlisted even with
    // two symbols added to it.
    root.addSymbol(symbolOf(instrumentOf(4, KXInstrumentType::portfolio, "GEN"), 7, 4, "P"));
    root.applyFilter("");

    EXPECT_EQ(exchangeNames(root), (std::vector<std::string>{"LSE", "lse"}));
    // The assertion ends the test if GEN is missing, before at() is asked for it.
    ASSERT_TRUE(root.exchangeDictionary.contains("GEN"));
    const auto& gen = *root.exchangeDictionary.at("GEN");
    EXPECT_TRUE(gen.instrumentTypeDictionary.empty());
    EXPECT_TRUE(gen.symbolIDs.empty());
    // The root knows the general symbol's id although GEN's own set is empty, and a node lookup
    // for that symbol gives null. Being in the root's identities therefore does not imply having a
    // node.
    EXPECT_TRUE(root.symbolIDs.contains(general->symbolID()));
    EXPECT_EQ(root.nodeForSymbol(*general), nullptr);
}

TEST_F(FilteredMainObjectTest, CheckingTheRootThenRecountingSetsItsState) {
    root.addSymbol(symbolOf(instrumentOf(1, KXInstrumentType::equities, "LSE"), 7, 1, "A"));
    root.addSymbol(symbolOf(instrumentOf(2, KXInstrumentType::forex, "LSE"), 7, 2, "B"));
    EXPECT_EQ(root.checkState(), CheckState::on) << "a fresh tree reads on before any recount";
    root.applyFilter("");

    // The counts are read only after a recount that follows setChecked. Both symbols sit under one
    // exchange but in two types, and the root counts 2 elements, so it counts what lies below and
    // not its direct children. Here 0 of 2 reads off; further down 2 of 2 reads on.
    root.setChecked(false);
    DefaultInstrumentIDSet none;
    root.recountElements(none);
    EXPECT_EQ(root.checkedElementsCount, 0);
    EXPECT_EQ(root.elementsCount, 2);
    EXPECT_EQ(root.checkState(), CheckState::off);
    EXPECT_TRUE(none.empty());

    root.setChecked(true);
    // The recount fills the set it is given with what is checked. A new set for the second pass
    // makes its size of 2 come from that pass alone.
    DefaultInstrumentIDSet all;
    root.recountElements(all);
    EXPECT_EQ(root.checkState(), CheckState::on);
    EXPECT_EQ(all.size(), 2U);
}

// Options: a series placeholder stands in the tree but in no identity set;
// calls and puts on one underlying and route share a node named after the
// underlying with the route appendix.
TEST_F(FilteredMainObjectTest, OptionsOfOneUnderlyingShareANodeAndPlaceholdersAreNotCounted) {
    // The node takes its name from this base instrument: "ES" and the route appendix "R7" give
    // "ES:R7", while the option instrument's own name "OES" does not appear.
    const auto base = instrumentOf(10, KXInstrumentType::futures, "CME", 1, "ES");
    auto options = instrumentOf(11, KXInstrumentType::options, "CME", 2, "OES");
    options->baseInstrumentID = 10;
    options->setBaseInstrument(base);
    const std::shared_ptr<const Instrument> opt = options;
    // Series and kind vary from option to option, while instrument, route 7 and appendix stay the
    // same. The kind SymbolOptionType::option marks a series placeholder; the call and put kinds
    // are real options.
    const auto option = [&](std::int64_t id, std::int64_t series, SymbolOptionType kind) {
        return treeSymbol(opt, SymbolID(7, id), "O" + std::to_string(id), [&](SymbolInfo::Fields& f) {
            f.contractID = series;
            f.optionType = kind;
            f.routeAppendix = "R7";
        });
    };
    const auto placeholder = option(100, 1, SymbolOptionType::option);
    // Four symbols go in: a call and a put of series 1, a call of series 2, and the placeholder of
    // series 1. The id sets should then hold 3.
    for (const SymbolPtr& symbol : std::vector<SymbolPtr>{
             option(101, 1, SymbolOptionType::callVanilla), option(102, 1, SymbolOptionType::putVanilla),
             option(103, 2, SymbolOptionType::callVanilla), placeholder}) {
        root.addSymbol(symbol);
    }
    root.applyFilter("");

    const auto& exchange = *root.exchangeDictionary.at("CME");
    const auto& type = *exchange.instrumentTypeDictionary.at(ELookupInstrumetnType::options);
    const auto& group = *type.instrumentGroupDictionary.at(2);
    // Two series and both option kinds still give one instrument node, so neither series nor kind
    // splits it.
    ASSERT_EQ(group.instrumentDictionary.size(), 1U);
    EXPECT_EQ(group.sortedArray.front()->name, "ES:R7");
    // The same check runs at root, exchange, type and group, since a placeholder left out at one
    // level could still be counted at another.
    for (const SymbolIDSet* ids :
         std::vector<const SymbolIDSet*>{&root.symbolIDs.set(), &exchange.symbolIDs.set(),
                                         &type.symbolIDs.set(), &group.symbolIDs.set()}) {
        EXPECT_EQ(ids->size(), 3U);
        EXPECT_FALSE(ids->contains(placeholder->symbolID()));
    }
}

TEST_F(FilteredMainObjectTest, CfdKindsShareATypeAndRoutesMakeTwoInstrumentNodes) {
    // Four symbols give two types: both CFD kinds fall under cfds, and the stock's two symbols
    // under equities. The stock's symbols share instrument and id and differ only in route, which
    // is enough for two instrument nodes in group 1.
    const auto cfdEquity = symbolOf(instrumentOf(1, KXInstrumentType::cfdEquities, "X"), 7, 1, "A");
    const auto cfdFuture = symbolOf(instrumentOf(2, KXInstrumentType::cfdFutures, "X"), 7, 2, "B");
    const std::shared_ptr<const Instrument> stock = instrumentOf(3, KXInstrumentType::equities, "X");
    root.addSymbol(cfdEquity);
    root.addSymbol(cfdFuture);
    root.addSymbol(symbolOf(stock, 7, 3, "S"));
    root.addSymbol(symbolOf(stock, 8, 3, "S"));
    root.applyFilter("");

    const auto& exchange = *root.exchangeDictionary.at("X");
    EXPECT_EQ(exchange.instrumentTypeDictionary.size(), 2U);
    EXPECT_EQ(exchange.instrumentTypeDictionary.at(ELookupInstrumetnType::cfds)->symbolIDs.size(), 2U);
    const auto& equities = *exchange.instrumentTypeDictionary.at(ELookupInstrumetnType::equities);
    EXPECT_EQ(equities.instrumentGroupDictionary.at(1)->instrumentDictionary.size(), 2U);
    EXPECT_NE(root.nodeForSymbol(*cfdEquity), nullptr);
}

TEST_F(FilteredMainObjectTest, AloneGroupIsHiddenAndTwoNeverAre) {
    // Group id 1 appears under both forex and equities but makes a separate node in each. Forex
    // has one group, which is hidden; equities has groups 1 and 2, and both stay visible.
    root.addSymbol(symbolOf(instrumentOf(1, KXInstrumentType::forex, "X", 1), 7, 1, "A"));
    root.addSymbol(symbolOf(instrumentOf(2, KXInstrumentType::equities, "X", 1), 7, 2, "B"));
    root.addSymbol(symbolOf(instrumentOf(3, KXInstrumentType::equities, "X", 2), 7, 3, "C"));
    // The second pass runs on a tree that has been filtered before, so the checks also require the
    // hidden flags to hold up when filtering is repeated.
    root.applyFilter("");
    root.applyFilter("");

    const auto& exchange = *root.exchangeDictionary.at("X");
    EXPECT_TRUE(exchange.instrumentTypeDictionary.at(ELookupInstrumetnType::forex)
                    ->instrumentGroupDictionary.at(1)
                    ->isHidden);
    for (const auto& [id, group] :
         exchange.instrumentTypeDictionary.at(ELookupInstrumetnType::equities)->instrumentGroupDictionary) {
        EXPECT_FALSE(group->isHidden) << id;
    }
}

TEST_F(FilteredMainObjectTest, GroupTakesTheCachesNameOrStaysEmpty) {
    // The cache is declared before the tree that takes its address, so it is destroyed after the
    // tree.
    DataCache cache;
    auto known = std::make_shared<InstrumentGroupMessage>();
    known->name = "Majors";
    known->overview = "Major pairs";
    cache.instrumentGroupDicitonary.set({{5, known}});
    FilteredMainObject named(&cache);
    // Group 5 is in the cache and group 6 is not. The names are read without applyFilter, so they
    // must be in place once the symbols are added; an unknown group gets an empty name and no
    // overview.
    named.addSymbol(symbolOf(instrumentOf(1, KXInstrumentType::forex, "X", 5), 7, 1, "A"));
    named.addSymbol(symbolOf(instrumentOf(2, KXInstrumentType::forex, "X", 6), 7, 2, "B"));

    const auto& groups = named.exchangeDictionary.at("X")
                             ->instrumentTypeDictionary.at(ELookupInstrumetnType::forex)
                             ->instrumentGroupDictionary;
    EXPECT_EQ(groups.at(5)->name, "Majors");
    EXPECT_EQ(groups.at(5)->overview, "Major pairs");
    EXPECT_EQ(groups.at(6)->name, "");
    EXPECT_EQ(groups.at(6)->overview, std::nullopt);
}

// Types by hits, then by name; a futures type reads 0 whatever its groups hold.
TEST_F(FilteredMainObjectTest, TypesSortByHitsThenNameAndFuturesReadZero) {
    // Each pair gives a type and its number of matching symbols. The inputs are listed in an order
    // other than the expected one, so a tree that kept insertion order would fail.
    struct Case {
        const char* what;
        std::vector<std::pair<KXInstrumentType, int>> hitsByType;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"more hits first",
         {{KXInstrumentType::forex, 2}, {KXInstrumentType::equities, 5}},
         {"Equities", "Forex"}},
        {"ties by name",
         {{KXInstrumentType::indices, 1}, {KXInstrumentType::equities, 1}},
         {"Equities", "Indices"}},
        {"futures read 0",
         {{KXInstrumentType::futures, 4}, {KXInstrumentType::forex, 1}, {KXInstrumentType::bond, 0}},
         {"Forex", "Bonds", "Futures"}},
    };
    for (const auto& c : cases) {
        FilteredMainObject tree;
        std::int32_t next = 1;
        for (const auto& [type, hits] : c.hitsByType) {
            // A type with 0 hits still gets one symbol, shown as "MISS", because without a symbol
            // it would have no node to sort. The counter next runs on across the types, so ids
            // stay distinct within a case.
            for (int i = 0; i < std::max(hits, 1); ++i, ++next) {
                const std::shared_ptr<const Instrument> instrument = instrumentOf(next, type, "X");
                tree.addSymbol(
                    treeSymbol(instrument, SymbolID(7, next, false, next), hits > 0 ? "HIT" : "MISS"));
            }
        }
        // In the last case futures holds 4 matches but reads 0, so it ties with bonds at 0 and
        // follows by name, while forex leads with 1. Read as 4, futures would come first.
        tree.applyFilter("HIT");
        tree.applyFilter("HIT");
        EXPECT_EQ(typeNames(*tree.exchangeDictionary.at("X")), c.expected) << c.what;
    }
    FilteredMainObject futures;
    const std::shared_ptr<const Instrument> es = instrumentOf(1, KXInstrumentType::futures, "X");
    futures.addSymbol(treeSymbol(es, SymbolID(7, 11, false, 1), "HIT"));
    futures.applyFilter("HIT");
    // Checks the 0 directly on the only type node, where sorting cannot mask a wrong count.
    EXPECT_EQ(futures.exchangeDictionary.at("X")->sortedArray.front()->hitCount(), 0);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// A futures contract of the instrument, shown as `display`.
SymbolPtr contractOf(const std::shared_ptr<const Instrument>& instrument, std::int64_t tradable,
                     const std::string& display) {
    // The instrument's id is part of the symbol id, and tradable tells its contracts apart.
    // Callers count tradable upward, because a node's id set holds a repeated id once.
    return treeSymbol(instrument, SymbolID(7, tradable, false, instrument->instrumentID), display,
                      [&](SymbolInfo::Fields& f) { f.instrumentName = instrument->name; });
}

// Instruments without a match are included too: filtering changes their place in sortedArray, not
// their presence.
std::vector<std::string> instrumentNames(const FilteredInstrumentGroup& group) {
    std::vector<std::string> names;
    for (const auto* instrument : group.sortedArray) {
        names.push_back(instrument->name);
    }
    return names;
}

// Instruments that open into contracts list the one with more matching
// contracts first, and equal counts by name.
TEST_F(FilteredMainObjectTest, ExpandableInstrumentsOfAGroupSortByHitsThenName) {
    std::int64_t tradable = 100;
    // Name and the contracts' display symbols.
    const std::vector<std::pair<std::string, std::vector<std::string>>> instruments{
        {"AA", {"MISS"}}, {"ZB", {"HIT", "MISS"}}, {"NQ", {"HIT", "HIT"}}, {"ES", {"HIT"}}, {"CL", {"MISS"}}};
    std::int32_t id = 1;
    for (const auto& [name, contracts] : instruments) {
        const std::shared_ptr<const Instrument> instrument =
            instrumentOf(id++, KXInstrumentType::futures, "CME", 1, name);
        for (const auto& display : contracts) {
            root.addSymbol(contractOf(instrument, tradable++, display));
        }
    }
    // The reference is taken before filtering and read after both passes, so it relies on
    // applyFilter reordering the nodes without replacing the group.
    const auto& group = *root.exchangeDictionary.at("CME")
                             ->instrumentTypeDictionary.at(ELookupInstrumetnType::futures)
                             ->instrumentGroupDictionary.at(1);
    root.applyFilter("HIT");
    ASSERT_TRUE(group.sortedArray.front()->isExpandable);
    // NQ has 2 matches, ES and ZB have 1 each and go by name, and AA and CL have 0 and go by name.
    // ZB's second contract is a miss and does not lift it above ES.
    EXPECT_EQ(instrumentNames(group), (std::vector<std::string>{"NQ", "ES", "ZB", "AA", "CL"}));
    // No match anywhere: by name alone.
    root.applyFilter("NONE");
    // The same tree is filtered again, so hits left from "HIT" would keep NQ in front.
    EXPECT_EQ(instrumentNames(group), (std::vector<std::string>{"AA", "CL", "ES", "NQ", "ZB"}));
}

// A futures group reads no hits while it shares its type with another group;
// the only group of its type, hidden, reads its instruments' hits. An
// options group reads none either way; other groups read theirs either way.
TEST_F(FilteredMainObjectTest, AFuturesGroupPassesItsHitsOnOnlyOnceHidden) {
    // The field hits is what group 1 should read, not how many symbols match: the loop below gives
    // it 2 matches in every row.
    struct Case {
        const char* what;
        KXInstrumentType type;
        bool alone;
        bool hidden;
        int hits;
    };
    const Case cases[] = {
        {"futures, alone", KXInstrumentType::futures, true, true, 2},
        {"futures, beside another group", KXInstrumentType::futures, false, false, 0},
        {"CFD futures, alone", KXInstrumentType::cfdFutures, true, true, 2},
        {"CFD futures, beside another group", KXInstrumentType::cfdFutures, false, false, 0},
        {"options, alone", KXInstrumentType::options, true, true, 0},
        {"options, beside another group", KXInstrumentType::options, false, false, 0},
        {"forex, alone", KXInstrumentType::forex, true, true, 2},
        {"forex, beside another group", KXInstrumentType::forex, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilteredMainObject tree;
        // True for options and both futures kinds as well, that is, for each type in the table
        // other than forex.
        const bool futures = c.type != KXInstrumentType::forex;
        // Two matches in group 1: two contracts of one future, or two pairs.
        std::int64_t tradable = 100;
        // Two matches come about either as 1 instrument with 2 contracts or as 2 instruments with
        // 1 contract each.
        for (std::int32_t id = 1; id <= (futures ? 1 : 2); ++id) {
            const std::shared_ptr<const Instrument> instrument =
                instrumentOf(id, c.type, "X", 1, "I" + std::to_string(id));
            for (int n = 0; n < (futures ? 2 : 1); ++n) {
                tree.addSymbol(contractOf(instrument, tradable++, "HIT"));
            }
        }
        if (!c.alone) {
            // The second group holds only a miss, so it adds no hits; what it changes is that
            // group 1 is no longer alone.
            tree.addSymbol(contractOf(instrumentOf(9, c.type, "X", 2, "OTHER"), tradable++, "MISS"));
        }
        // With exactly one type present, begin() is that type, and the loop needs no mapping from
        // instrument type to dictionary key.
        ASSERT_EQ(tree.exchangeDictionary.at("X")->instrumentTypeDictionary.size(), 1U);
        const auto& type = *tree.exchangeDictionary.at("X")->instrumentTypeDictionary.begin()->second;
        const auto& group = *type.instrumentGroupDictionary.at(1);
        // Whether a futures group reads 2 or 0 goes with its hidden flag, so flag and hits are
        // compared after a repeated pass, on a tree filtered before.
        tree.applyFilter("HIT");
        tree.applyFilter("HIT");
        EXPECT_EQ(group.isHidden, c.hidden);
        EXPECT_EQ(group.hitCount(), c.hits);
    }
}

} // namespace
} // namespace quantelo
