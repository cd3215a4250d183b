/*
 * Builds instrument nodes from hand-made symbols and checks the tree that forms beneath them:
 * plain leaves, dated futures, and options grouped into series and strikes, with or without a date
 * level for their underlier. Adding a symbol fills the dictionaries, while the sorted arrays of
 * listed children stay empty until the first applyFilter(). Checking, recounting and hit counts
 * work through those listed children, so most tests filter before they look. The fixture's symbols
 * share one futures instrument, which is also the base of the options instrument.
 */
#include "TreeTestSymbols.h"

#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/QuoteDelaySource.h"
#include "support/FakeInstrumentDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::treeInstrument;
using test::treeSymbol;

// Delays are looked up by tradable id alone, so a continuous contract and the dated one behind it
// share an entry. An id that was not entered reads 0.
class FixedDelays final : public QuoteDelaySource {
public:
    std::int64_t quoteDelay(const SymbolID& id) const override {
        const auto found = delays.find(id.tradableID());
        return found == delays.end() ? 0 : found->second;
    }
    std::map<std::int64_t, std::int64_t> delays;
};

// Needs at least one symbol, and the first must have an instrument, because its id and the display
// symbol are taken from there. Symbols are added in the order given, which lets a test show that
// the listed order comes from sorting. The node is returned unfiltered. A null checked set and an
// empty one mean different things: without a set, symbols start checked.
std::unique_ptr<FilteredInstrument> instrumentNodeFor(const std::vector<SymbolPtr>& symbols,
                                                      const SymbolIDSet* checked = nullptr,
                                                      const QuoteDelaySource* delays = nullptr) {
    // The blanks and tabs around the overview are there to be trimmed; the leaf test expects plain
    // "Overview".
    auto node = std::make_unique<FilteredInstrument>(symbols.front()->instrument()->instrumentID, "NAME",
                                                     std::string(" \tOverview \t"), symbols.front(), delays);
    for (const auto& symbol : symbols) {
        node->addSymbol(symbol, checked);
    }
    return node;
}

std::vector<std::string> dateNames(const FilteredInstrument& node) {
    std::vector<std::string> names;
    for (const auto* date : node.sortedArray) {
        names.push_back(date->name);
    }
    return names;
}

std::vector<std::string> strikeNames(const FilteredOptionSeries& series) {
    std::vector<std::string> names;
    for (const auto* strike : series.sortedArray) {
        names.push_back(strike->name);
    }
    return names;
}

// An option of the series `contractID` at the strike, a call or a put.
SymbolPtr chainOption(const std::shared_ptr<const Instrument>& instrument, std::int64_t id,
                      std::optional<std::int64_t> contractID, double strike, SymbolOptionType type,
                      const std::string& display, std::int64_t maturity = 5000,
                      std::int64_t underlierDate = -1, std::optional<std::int64_t> underlier = std::nullopt,
                      std::shared_ptr<const SymbolEnvironment> environment = nullptr) {
    return treeSymbol(instrument, SymbolID(7, id), display, [&](SymbolInfo::Fields& f) {
        f.environment = environment;
        f.contractID = contractID;
        f.strikePrice = strike;
        f.optionType = type;
        f.maturityDate = maturity;
        f.underlierDate = underlierDate;
        f.underlierContractTradableID = underlier;
        // Series text follows the contract id, "S1" for contract 1, and falls back to "S0" when
        // there is none.
        f.optionSerrie = "S" + std::to_string(contractID.value_or(0));
    });
}

class FilteredInstrumentTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the instruments have to stand
    // before the symbols built from them.
    std::shared_ptr<const Instrument> futures = treeInstrument(3, KXInstrumentType::futures, "ES");
    std::shared_ptr<const Instrument> options = [] {
        auto made = std::make_shared<Instrument>(*treeInstrument(4, KXInstrumentType::options, "OES"));
        // Ties the options to the futures instrument above, whose id is 3. The dated-underlier
        // part uses this link to find the base name "ES".
        made->baseInstrumentID = 3;
        return std::shared_ptr<const Instrument>(made);
    }();
    // Shares tradable id 31 with the December contract, so the two differ in the continuous flag
    // of their key. Its maturity of 9000 is the latest of the three, so its place at the head of
    // the list cannot come from sorting by date.
    SymbolPtr continuous = treeSymbol(futures, SymbolID(7, 31, true, 3), "ES",
                                      [](SymbolInfo::Fields& f) { f.maturityDate = 9000; });
    SymbolPtr march =
        treeSymbol(futures, SymbolID(7, 32), "ESH8", [](SymbolInfo::Fields& f) { f.maturityDate = 2000; });
    // The dated contract behind the continuous one: same tradable id.
    SymbolPtr december =
        treeSymbol(futures, SymbolID(7, 31), "ESZ7", [](SymbolInfo::Fields& f) { f.maturityDate = 1000; });
};

// These instrument types have no level beneath them, so the node itself is the checkable element
// and the one found for its symbol. With no set it starts checked; with a set that lacks its id,
// as in the forex case, it starts unchecked.
TEST_F(FilteredInstrumentTest, LeavesAndTheirCheckStates) {
    struct Case {
        const char* what;
        KXInstrumentType type;
        bool checkedSetGiven;
        int expectedChecked;
    };
    const std::vector<Case> cases = {
        {"equity, no set", KXInstrumentType::equities, false, 1},
        {"forex, a set without it", KXInstrumentType::forex, true, 0},
        {"forward is a leaf", KXInstrumentType::forward, false, 1},
    };
    const SymbolIDSet lacking{SymbolID(7, 999)};
    for (const Case& c : cases) {
        const auto instrument = treeInstrument(1, c.type);
        const auto symbol = treeSymbol(instrument, SymbolID(7, 11), "LEAF");
        auto node = instrumentNodeFor({symbol}, c.checkedSetGiven ? &lacking : nullptr);
        node->applyFilter("LEAF");
        EXPECT_FALSE(node->isExpandable) << c.what;
        EXPECT_TRUE(node->expDateDictionary.empty() && node->optionSeriesDictionary.empty()) << c.what;
        EXPECT_EQ(node->checkedElementsCount, c.expectedChecked) << c.what;
        EXPECT_EQ(node->hitCount(), 1) << c.what << ": a leaf counts its own display symbol";
        EXPECT_EQ(node->symbolIDs, SymbolIDSet{symbol->symbolID()}) << c.what;
        EXPECT_EQ(node->nodeForSymbol(*symbol), node.get()) << c.what;
        EXPECT_EQ(node->overview, "Overview") << c.what;
    }
}

TEST_F(FilteredInstrumentTest, FuturesGiveOneDatePerContractContinuousFirstAndCountHits) {
    FixedDelays delays;
    // Covers March alone. March is added first and December, with no delay, last, so the
    // instrument ends at 0 while March's own date keeps 15.
    delays.delays[32] = 15;
    auto node = instrumentNodeFor({march, continuous, december}, nullptr, &delays);
    EXPECT_TRUE(node->sortedArray.empty()) << "nothing is listed before the first applyFilter";
    EXPECT_EQ(node->isDelayedQuotes, 0) << "the delay of the symbol added last";
    node->applyFilter("");
    // Three entries for two tradable ids: 31 appears once as continuous and once as dated.
    ASSERT_EQ(node->expDateDictionary.size(), 3U);
    EXPECT_EQ(dateNames(*node), (std::vector<std::string>{"ES", "ESZ7", "ESH8"}));
    EXPECT_EQ(node->expDateDictionary.at(ContractData{32, false})->quoteDelay, 15);

    node->applyFilter("ESH8");
    EXPECT_EQ(node->hitCount(), 1);
    EXPECT_EQ(node->sortedArray.back()->hitCount(), 1);
    // A hit does not move a futures date forward: ESH8 is the one match and still stands last,
    // after the continuous contract and the earlier maturity of 1000.
    EXPECT_EQ(dateNames(*node), (std::vector<std::string>{"ES", "ESZ7", "ESH8"})) << "whatever the text";

    EXPECT_EQ(node->nodeForSymbol(*march), node->expDateDictionary.at(ContractData{32, false}).get());
    EXPECT_EQ(node->nodeForSymbol(*continuous), node->expDateDictionary.at(ContractData{31, true}).get());
}

TEST_F(FilteredInstrumentTest, CheckingAndRecountingReachTheListedLeavesOnly) {
    auto node = instrumentNodeFor({march, continuous, december});
    // Comes before any applyFilter(), so there are no listed children to pass the state on to. The
    // dates in the dictionary keep the checked state they were added with.
    node->setChecked(false);
    DefaultInstrumentIDSet before;
    node->recountElements(before);
    EXPECT_EQ(node->elementsCount, 0) << "no child is listed before the first applyFilter";
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(node->expDateDictionary.begin()->second->checkedElementsCount, 1)
        << "the children are untouched";

    node->applyFilter("");
    // Has to be repeated, because the earlier call reached no child; now that the three dates are
    // listed it unchecks all of them.
    node->setChecked(false);
    DefaultInstrumentIDSet none;
    node->recountElements(none);
    EXPECT_EQ(node->elementsCount, 3);
    EXPECT_EQ(node->checkedElementsCount, 0);
    EXPECT_EQ(node->checkState(), CheckState::off);
    EXPECT_TRUE(none.empty());

    node->setChecked(true);
    // No recountElements() call stands between checking and these expectations, so the counts of 3
    // must already be up to date after setChecked() and selectedIDs().
    EXPECT_EQ(node->selectedIDs(),
              (DefaultInstrumentIDSet{march->defaultInstrumentID(), continuous->defaultInstrumentID(),
                                      december->defaultInstrumentID()}));
    EXPECT_EQ(node->elementsCount, 3);
    EXPECT_EQ(node->checkedElementsCount, 3);
}

// The first half puts series straight under the instrument, the second puts a date per underlier
// contract above them. Symbols are added out of order throughout, so the expected sequences have
// to come from the node's sorting.
TEST_F(FilteredInstrumentTest, OptionsSortIntoSeriesStrikesAndUnderlierDates) {
    // Series straight under the instrument: strikes by price, a call before a put.
    const auto p100 = chainOption(options, 41, 1, 100, SymbolOptionType::putVanilla, "P100");
    const auto c95 = chainOption(options, 42, 1, 95, SymbolOptionType::callVanilla, "C95");
    const auto c100 = chainOption(options, 43, 1, 100, SymbolOptionType::callVanilla, "C100");
    const auto p105 = chainOption(options, 44, 1, 105, SymbolOptionType::putVanilla, "P105");
    const auto late = chainOption(options, 45, 2, 100, SymbolOptionType::callVanilla, "L100", 3000);
    const auto early = chainOption(options, 46, 3, 100, SymbolOptionType::callVanilla, "E100", 1000);
    const auto noContract = chainOption(options, 47, std::nullopt, 100, SymbolOptionType::callVanilla, "N");
    // Two calls at one strike of another series: full name decides, whatever the order added.
    const auto twinB = chainOption(options, 48, 4, 50, SymbolOptionType::callVanilla, "TB", 2000);
    // Added after its twin with the same strike, type and maturity, so "TA" can come first through
    // its name alone.
    const auto twinA = chainOption(options, 49, 4, 50, SymbolOptionType::callVanilla, "TA", 2000);
    auto node = instrumentNodeFor({p100, c95, c100, p105, late, early, noContract, twinB, twinA});
    node->applyFilter("C100");
    ASSERT_EQ(node->sortedArrayOpt.size(), 4U) << "the option without a contract id adds no child";
    EXPECT_TRUE(node->isExpandable);
    EXPECT_EQ(node->symbolIDs.count(noContract->symbolID()), 0U);
    std::vector<std::int64_t> maturities;
    for (const auto* series : node->sortedArrayOpt) {
        maturities.push_back(series->maturityDate);
    }
    // These belong to series 3, 4, 2 and 1 in that order, so maturity and not contract id decides.
    EXPECT_EQ(maturities, (std::vector<std::int64_t>{1000, 2000, 3000, 5000}));
    const FilteredOptionSeries& first = *node->optionSeriesDictionary.at(1);
    // The strikes were added as P100, C95, C100, P105. Price sorts them first, and at 100 the call
    // moves ahead of the put, which puts C100 at index 1 for the checks below.
    EXPECT_EQ(strikeNames(first), (std::vector<std::string>{"C95", "C100", "P100", "P105"}));
    EXPECT_EQ(strikeNames(*node->optionSeriesDictionary.at(4)), (std::vector<std::string>{"TA", "TB"}));
    EXPECT_EQ(first.hitCount(), 1);
    EXPECT_EQ(first.sortedArray[1]->hitCount(), 1);
    EXPECT_EQ(node->hitCount(), 0) << "an options instrument raises no count";
    EXPECT_EQ(node->nodeForSymbol(*c100), first.sortedArray[1]);
    // Series 1 exists but never received id 99, so the lookup has to match the symbol itself and
    // not stop at its series.
    EXPECT_EQ(node->nodeForSymbol(*chainOption(options, 99, 1, 1, SymbolOptionType::callVanilla, "GONE")),
              nullptr);

    // Options on dated underliers: one date per underlier contract, named by
    // the contract, else the option's underlier text, else the base name and
    // the route appendix.
    test::FakeDirectory directory;
    const auto datedOptions = [&] {
        auto made = std::make_shared<Instrument>(*options);
        made->setDirectory(directory.directory);
        return std::shared_ptr<const Instrument>(made);
    }();
    directory->instruments[3] = futures;
    // The directory knows contract 600 and no other, so of the three dates below the June one
    // alone can take its name from a contract.
    directory->setupSymbols[600] = {treeSymbol(futures, SymbolID(7, 600), "ESM8")};
    const auto onJune = chainOption(datedOptions, 51, 10, 100, SymbolOptionType::callVanilla, "J100", 5000,
                                    4000, 600, directory.environment);
    const auto onJune2 = chainOption(datedOptions, 52, 11, 110, SymbolOptionType::callVanilla, "J110", 6000,
                                     4000, 600, directory.environment);
    // Built without chainOption() because that helper has no parameter for the underlier text,
    // which is the second choice for the date's name.
    const auto onSept = treeSymbol(datedOptions, SymbolID(7, 53), "S100", [&](SymbolInfo::Fields& f) {
        f.environment = directory.environment;
        f.contractID = 12;
        f.strikePrice = 100;
        f.optionType = SymbolOptionType::putVanilla;
        f.underlierDate = 8000;
        f.underlierContractTradableID = 900;
        f.underlier = "UNDER";
    });
    const auto onDecember = chainOption(datedOptions, 54, 13, 100, SymbolOptionType::putVanilla, "D100", 7000,
                                        9000, 950, directory.environment);
    // Has an underlier date but no underlier contract, so there is no key to file it under. It
    // adds no date, which leaves three for five options.
    const auto noUnderlier =
        chainOption(datedOptions, 55, 14, 100, SymbolOptionType::putVanilla, "X", 7000, 8000);
    auto dated = instrumentNodeFor({onJune, onJune2, onSept, onDecember, noUnderlier});
    dated->applyFilter("S100");
    ASSERT_EQ(dated->sortedArray.size(), 3U);
    EXPECT_TRUE(dated->sortedArrayOpt.empty());
    const FilteredExpirationDate& june = *dated->expDateDictionary.at(ContractData{600, false});
    EXPECT_TRUE(june.isExpandable);
    // Contracts 10 and 11 both name underlier 600, so they become two series under one date.
    EXPECT_EQ(june.sortedArray.size(), 2U);
    EXPECT_EQ(june.name, "ESM8");
    // Neither a known contract nor an underlier text exists for 950, so the name is built from the
    // base instrument, "ES", with ":" after it.
    EXPECT_EQ(dated->expDateDictionary.at(ContractData{950, false})->name, "ES:");
    const FilteredExpirationDate& sept = *dated->expDateDictionary.at(ContractData{900, false});
    EXPECT_EQ(sept.name, "UNDER");
    EXPECT_EQ(sept.hitCount(), 0) << "an option date reads 0";
    EXPECT_EQ(sept.sortedArray.front()->hitCount(), 1);
    // The match on S100 raises its strike but not its date, so all three dates tie at 0 and the
    // name decides. "ES:" precedes "ESM8" because ':' sorts before 'M'.
    EXPECT_EQ(dateNames(*dated), (std::vector<std::string>{"ES:", "ESM8", "UNDER"})) << "equal hits: by name";
    EXPECT_EQ(dated->nodeForSymbol(*onSept), sept.sortedArray.front()->sortedArray.front());
    EXPECT_EQ(dated->nodeForSymbol(*noUnderlier), nullptr);

    // Every strike beneath counts and checks through dates and series.
    dated->setChecked(false);
    EXPECT_TRUE(dated->selectedIDs().empty());
    // One strike each from J100, J110, S100 and D100; the option without an underlier contract is
    // not in the tree and so is not counted.
    EXPECT_EQ(dated->elementsCount, 4);
    EXPECT_EQ(dated->checkState(), CheckState::off);
}

// A placeholder names a series by its contract id before any strike of it is known. It has to be
// listed so that the series is not empty, yet its id stays out of the id sets.
TEST_F(FilteredInstrumentTest, APlaceholderIsReplacedByTheFirstRealStrike) {
    const auto stub = treeSymbol(options, SymbolID(7, 60), "SERIES", [](SymbolInfo::Fields& f) {
        f.contractID = 5;
        f.optionType = SymbolOptionType::option;
    });
    const auto real = chainOption(options, 61, 5, 100, SymbolOptionType::callVanilla, "C100");
    // An empty set rather than null: nothing counts as checked. The placeholder starts checked all
    // the same, while the real strike that replaces it starts unchecked.
    const SymbolIDSet checked{};
    auto node = instrumentNodeFor({stub}, &checked);
    node->applyFilter("");
    // This reference is read again after the next addSymbol(), so the series object has to stay in
    // place while its strike is exchanged.
    const FilteredOptionSeries& series = *node->optionSeriesDictionary.at(5);
    EXPECT_EQ(series.stub, stub);
    ASSERT_EQ(series.sortedArray.size(), 1U);
    EXPECT_EQ(series.sortedArray.front()->checkedElementsCount, 1) << "a placeholder starts checked";
    EXPECT_TRUE(series.symbolIDs.empty());
    EXPECT_TRUE(node->symbolIDs.empty()) << "placeholders are never entered";

    // No applyFilter() follows, so the exchange has to show in the strikes already listed.
    node->addSymbol(real, &checked);
    EXPECT_EQ(series.stub, nullptr);
    ASSERT_EQ(series.sortedArray.size(), 1U);
    EXPECT_EQ(series.sortedArray.front()->symbol, real);
    EXPECT_EQ(series.sortedArray.front()->checkedElementsCount, 0);
    EXPECT_EQ(series.symbolIDs, SymbolIDSet{real->symbolID()});
}

TEST_F(FilteredInstrumentTest, SymbolsWithoutAnInstrumentAreSkipped) {
    // Starts from a symbol with an instrument, because the helper reads the instrument of the
    // first one. The orphan is then added on its own, and both adding it and looking it up have to
    // cope with the null instrument.
    auto node = instrumentNodeFor({march});
    const auto orphan = treeSymbol(nullptr, SymbolID(7, 70), "ORPHAN");
    node->addSymbol(orphan, nullptr);
    node->applyFilter("");
    EXPECT_EQ(node->expDateDictionary.size(), 1U);
    EXPECT_EQ(node->nodeForSymbol(*orphan), nullptr);
}

} // namespace
} // namespace quantelo
