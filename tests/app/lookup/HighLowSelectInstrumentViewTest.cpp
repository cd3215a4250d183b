// The high and low list's instrument filter: its caption, the checked set it
// keeps from the check-box lookup, the scanners' coverage the lookup is
// narrowed to, and the inputs it ignores.

#include "LookupTestSupport.h"
#include "tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/HighLowSelectInstrumentView.h"
#include "support/SymbolBuilder.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

// Records the answers the view hands on. The two lists grow together, so the same index gives a
// set and its flag. A missing set is recorded as an empty one, so the two cannot be told apart
// here.
class CheckedSetHost final : public QObject, public SelectInstrumentViewDelegate {
public:
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>&) override { ++selected; }
    void checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>& symbols,
                                   bool allSelected) override {
        sets.push_back(symbols.value_or(std::unordered_set<SymbolID>{}));
        all.push_back(allSelected);
    }
    int selected = 0;
    std::vector<std::unordered_set<SymbolID>> sets;
    std::vector<bool> all;
};

// Offers three instruments on route 7 and one, ZZZ, on route 8, all in group 1. The default
// coverage names route 7 and group 1, so the route alone keeps ZZZ out.
class HighLowSelectInstrumentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        // The dictionary must be in place before the first add(), which writes through the pointer
        // it gets from the cache.
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        for (const char* name : {"AAA", "BBB", "CCC"}) {
            symbols.push_back(add(name, 7, 1));
        }
        outside = add("ZZZ", 8, 1);
    }

    // Makes an instrument with its route and symbol and puts the symbol into the cache. The
    // running number serves as instrument id and inside the symbol id, so AAA, BBB and CCC get 1
    // to 3 and ZZZ gets 4.
    std::shared_ptr<const SymbolInfo> add(const std::string& name, std::int32_t quoteRoute,
                                          std::int64_t group) {
        const auto id = ++next;
        // A changeable copy of the ready-made instrument: exchange and group are set on it before
        // it is shared as const.
        auto instrument =
            std::make_shared<Instrument>(*test::treeInstrument(id, KXInstrumentType::equities, name));
        instrument->tradingEx = "LSE";
        instrument->instrumentGroupID = group;
        auto route = std::make_shared<Route>();
        route->routeID = quoteRoute;
        route->quoteRouteID = quoteRoute;
        const std::shared_ptr<const Instrument> shared = instrument;
        const auto symbol = test::SymbolBuilder()
                                .id(SymbolID(quoteRoute, id, false, id))
                                .instrumentID(id)
                                .instrument(shared)
                                .route(route)
                                .with([&](SymbolInfo::Fields& fields) {
                                    fields.defaultSymbol = name;
                                    fields.defaultFullSymbolName = name;
                                })
                                .shared();
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([](auto& all) { all.insert("LSE"); });
        cache->availableInstrumentTypes.modify([](auto& all) { all.insert(KXInstrumentType::equities); });
        return symbol;
    }

    // Both callbacks read the fixture when they are called, not when the view is made, so a test
    // can change the coverage under an existing view. The host is a fixture member and thus
    // outlives the view a test holds.
    std::unique_ptr<HighLowSelectInstrumentView> selector() {
        InstrumentSelectorServices services;
        services.dataCache = [this] { return cache; };
        auto made = std::make_unique<HighLowSelectInstrumentView>(services, [this] { return coverage; });
        made->resize(150, 20);
        made->setDelegate(&host);
        return made;
    }

    // Turns positions in the list of covered symbols into their ids; a position past the end
    // throws. ZZZ is not in that list and cannot be named this way.
    std::unordered_set<SymbolID> ids(std::initializer_list<std::size_t> indexes) const {
        std::unordered_set<SymbolID> made;
        for (const std::size_t index : indexes) {
            made.insert(symbols.at(index)->symbolID());
        }
        return made;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::vector<std::shared_ptr<const SymbolInfo>> symbols;
    std::shared_ptr<const SymbolInfo> outside;
    ScannerCoverage coverage{{7}, {1}};
    CheckedSetHost host;
    std::int32_t next = 0;
};

// The caption follows the lookup's answer: all, one known name, a count (also
// for one id the cache does not know); an all-selected answer keeps no set
// but the host still gets the whole set with the flag.
TEST_F(HighLowSelectInstrumentViewTest, TheCaptionFollowsTheCheckedSet) {
    const auto view = selector();
    view->setup(symbols[0]->symbolID(), true);
    EXPECT_EQ(view->textEdit->text(), "All symbols");
    EXPECT_TRUE(view->textEdit->isReadOnly());

    // The cases call the answer method directly, with this lookup as the sender; no box is really
    // checked.
    const auto lookup = view->makeLookup();
    struct Case {
        const char* what;
        std::unordered_set<SymbolID> answer;
        bool allSelected;
        bool stored;
        QString caption;
    };
    // The flag decides, not the size of the set. All three ids without the flag are stored and
    // read "3 symbols"; the same three with the flag leave no stored set and read "All symbols".
    // Id 999 is not in the cache, so there is no name to show and the caption falls back to the
    // count.
    const std::vector<Case> cases{
        {"one known", ids({1}), false, true, "BBB"},
        {"three", ids({0, 1, 2}), false, true, "3 symbols"},
        {"one unknown", {SymbolID(7, 999, false, 999)}, false, true, "1 symbols"},
        {"all selected", ids({0, 1, 2}), true, false, "All symbols"},
    };
    for (const auto& c : cases) {
        view->lookupDidCheckSymbols(*lookup, c.answer, c.allSelected);
        EXPECT_EQ(view->checkedSymbolIDs().has_value(), c.stored) << c.what;
        // Without a stored set the optional is empty and must not be dereferenced.
        if (c.stored) {
            EXPECT_EQ(*view->checkedSymbolIDs(), c.answer) << c.what;
        }
        EXPECT_EQ(view->textEdit->text(), c.caption) << c.what;
        EXPECT_EQ(host.sets.back(), c.answer) << c.what;
        EXPECT_EQ(host.all.back(), c.allSelected) << c.what;
    }
}

// The lookup opens in check-box mode over the covered routes and groups,
// checks the previous answer (everything after an all-selected one), and
// offers nothing when no scanner covers anything.
TEST_F(HighLowSelectInstrumentViewTest, TheLookupChecksThePreviousSetWithinTheCoverage) {
    const auto view = selector();
    // Reduces the lookup's selection to plain symbol ids in a set, so the order of the selection
    // does not matter in the comparisons.
    const auto checked = [](InstrumentLookupViewController& lookup) {
        std::unordered_set<SymbolID> made;
        for (const auto& id : lookup.selectedInstrumentIDs()) {
            made.insert(id.symbolID());
        }
        return made;
    };
    {
        const auto lookup = view->makeLookup();
        EXPECT_EQ(lookup->type, InstrumentLookupType::checkBoxes);
        EXPECT_EQ(checked(*lookup), ids({0, 1, 2}))
            << "everything covered starts checked; route 8 is not covered";
        EXPECT_FALSE(lookup->mainFilteredObject().symbolIDs.contains(outside->symbolID()));
        // Answers with AAA and CCC but not BBB, so the reopened lookup can be told from one that
        // starts with everything checked.
        view->lookupDidCheckSymbols(*lookup, ids({0, 2}), false);
    }
    EXPECT_EQ(checked(*view->makeLookup()), ids({0, 2})) << "reopened: the previous set";

    // The view still holds the set {AAA, CCC} at this point; with the coverage empty, a new lookup
    // offers not even those.
    coverage = {};
    const auto empty = view->makeLookup();
    EXPECT_TRUE(empty->mainFilteredObject().symbolIDs.empty()) << "no scanner, nothing offered";
}

// A single symbol from outside, Enter, Escape and typed text change nothing;
// the caption is narrower while the list button shows.
TEST_F(HighLowSelectInstrumentViewTest, OutsideChoicesChangeNothingAndTheButtonNarrowsTheCaption) {
    const auto view = selector();
    const auto lookup = view->makeLookup();
    view->lookupDidCheckSymbols(*lookup, ids({0, 1}), false);
    // Which symbol is selected at the start does not matter, only that the calls below leave it
    // alone.
    const auto base = view->selectedSymbolID();
    // CCC is outside the checked set {AAA, BBB}, so taking it over would show in the selection,
    // the set or the caption.
    view->selectSymbol(symbols[2]->symbolID());
    view->commitInput();
    view->cancelIntellisense();
    EXPECT_EQ(view->selectedSymbolID(), base);
    EXPECT_EQ(*view->checkedSymbolIDs(), ids({0, 1}));
    EXPECT_EQ(view->textEdit->text(), "2 symbols");

    view->setup(symbols[2]->symbolID(), true);
    EXPECT_EQ(view->textEdit->text(), "2 symbols") << "the base selection does not take the caption";

    view->useRightButton = false;
    const int wide = view->textEditFrame().width();
    view->useRightButton = true;
    // Switching the button on must cost the caption exactly the padding plus the button's width,
    // whatever those two are.
    EXPECT_EQ(wide - view->textEditFrame().width(),
              static_cast<int>(view->textEditPadding + view->rightButtonWidth));
    // The view was made 20 high, so the text frame is 2 less than the view.
    EXPECT_EQ(view->textEditFrame().height(), 18);
}

} // namespace
} // namespace quantelo
