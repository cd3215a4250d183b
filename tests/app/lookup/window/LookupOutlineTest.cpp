// The lookup's outline answers (rows, heights, cells, selection, double
// clicks, series strikes) and what its cells show for each kind of node.

#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/tree/FilteredExchange.h"
#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/FilteredInstrumentGroup.h"
#include "lookup/tree/FilteredInstrumentType.h"
#include "lookup/tree/FilteredOptionSeries.h"
#include "lookup/tree/FilteredStrike.h"
#include "lookup/tree/InstrumentAttributedTextCellView.h"
#include "lookup/tree/LookupInstrumentTypeCell.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "protocol/DemoSymbolID.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/containers/ModalWindowController.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

// Records the lookup's answers without acting on them. A set answer adds to sets and alls
// together, so their fronts belong to one call; the lists are cleared where one client serves
// several lookups.
class Client final : public QObject, public InstrumentLookupViewControllerDelegate {
public:
    void didSelectSymbols(InstrumentLookupViewController&, const std::unordered_set<SymbolID>& symbols,
                          bool all) override {
        sets.push_back(symbols);
        alls.push_back(all);
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID& symbol) override {
        single.push_back(symbol);
    }
    std::vector<std::unordered_set<SymbolID>> sets;
    std::vector<bool> alls;
    std::vector<SymbolID> single;
};

// A node of the outline, as the test reads it.
FilteredObject* nodeOf(OutlineItem item) { return static_cast<FilteredObject*>(item); }

// Gives each test its own cache, client and request logs. The outline's methods are called
// straight on the controller with nodes found in its tree, so many checks need no clicking or
// painting. Nodes are raw pointers into that tree and last until the next rebuildTree, so they
// have to be looked up again after one.
class LookupOutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    // Adds one symbol in a fixed order: defaults, then instrumentAdjust on the instrument, then
    // the symbol built from it, with adjust run after the display names are set. adjust can
    // therefore override names, while a change to the instrument has to go into instrumentAdjust,
    // as the symbol gets it as const.
    std::shared_ptr<const SymbolInfo> add(const std::string& name, const std::string& exchange,
                                          KXInstrumentType type = KXInstrumentType::equities,
                                          std::int64_t group = 1,
                                          const std::function<void(Instrument&)>& instrumentAdjust = {},
                                          const std::function<void(SymbolInfo::Fields&)>& adjust = {}) {
        const auto id = ++next;
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(id, type, name));
        instrument->tradingEx = exchange;
        instrument->instrumentGroupID = group;
        if (instrumentAdjust) {
            instrumentAdjust(*instrument);
        }
        const auto symbol = test::treeSymbol(instrument, SymbolID(7, id, false, id), name, adjust);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([&](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(type); });
        return symbol;
    }

    // Builds a controller whose services answer from the fixture's members. Passing withClient as
    // false leaves the delegate unset, which the pick without a client needs.
    std::unique_ptr<InstrumentLookupViewController> lookup(InstrumentLookupType type,
                                                           bool withClient = true) {
        InstrumentLookupServices services;
        services.dataCache = cache;
        services.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        // Looks in delays at the moment of the call; an ID without an entry counts as 0, meaning
        // no delay.
        services.quoteDelay = [this](const SymbolID& id) { return delays.contains(id) ? delays.at(id) : 0; };
        // Notes the contract and drops the completion, so strikes asked for do not arrive and a
        // placeholder stays one.
        services.loadOptionSeries = [this](std::int64_t contract, const std::shared_ptr<const Instrument>&,
                                           SessionLookups::SymbolRequests::SeriesCompletion) {
            strikeRequests.push_back(contract);
        };
        auto made = std::make_unique<InstrumentLookupViewController>(services, type);
        if (withClient) {
            made->setDelegate(&client);
        }
        return made;
    }

    // The node of the instrument's row, the exchange's and the type's.
    static FilteredExchange* exchangeNode(InstrumentLookupViewController& view, const std::string& name) {
        return view.mainFilteredObject().exchangeDictionary.at(name).get();
    }
    // Walks the tree's dictionaries, not the rows on screen, so it finds a node whether its
    // parents are open or not, and also within a group that has no row. Null means the tree has no
    // node for the instrument.
    static FilteredInstrument* instrumentNode(InstrumentLookupViewController& view,
                                              const SymbolInfo& symbol) {
        for (const auto& [name, exchange] : view.mainFilteredObject().exchangeDictionary) {
            for (const auto& [kind, type] : exchange->instrumentTypeDictionary) {
                for (const auto& [id, group] : type->instrumentGroupDictionary) {
                    for (const auto& [key, instrument] : group->instrumentDictionary) {
                        if (instrument->instrumentID == symbol.instrument()->instrumentID) {
                            return instrument.get();
                        }
                    }
                }
            }
        }
        return nullptr;
    }

    // The cell the outline makes for the node, filled.
    template <typename Cell>
    static std::unique_ptr<Cell> cellFor(InstrumentLookupViewController& view, FilteredObject* node) {
        // The unique_ptr holds the widget while it is filled. If the cast fits, ownership moves to
        // the typed pointer; otherwise release() is skipped, the widget is deleted and the caller
        // gets null.
        std::unique_ptr<QWidget> made(view.outlineViewForItem(*view.outlineView, nullptr, node));
        view.configure(made.get(), node);
        auto* cell = qobject_cast<Cell*>(made.get());
        if (cell != nullptr) {
            made.release();
        }
        return std::unique_ptr<Cell>(cell);
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    Client client;
    std::vector<std::int32_t> requested;
    std::vector<std::int64_t> strikeRequests;
    std::unordered_map<SymbolID, std::int64_t> delays;
    std::int32_t next = 0;
};

TEST_F(LookupOutlineTest, LevelsHeightsAndCellKinds) {
    const auto a = add("A", "LSE", KXInstrumentType::equities, 1);
    add("B", "LSE", KXInstrumentType::equities, 2);
    add("EURUSD", "LSE", KXInstrumentType::forex, 5);
    const auto view = lookup(InstrumentLookupType::multiSelect);
    KXOutlineView& outline = *view->outlineView;
    FilteredExchange* lse = exchangeNode(*view, "LSE");
    ASSERT_EQ(view->outlineNumberOfChildren(outline, nullptr), 1);
    EXPECT_EQ(view->outlineChild(outline, 0, nullptr), lse);
    ASSERT_EQ(view->outlineNumberOfChildren(outline, lse), 2) << "equities and forex";
    FilteredInstrumentType* equities =
        lse->instrumentTypeDictionary.at(ELookupInstrumetnType::equities).get();
    FilteredInstrumentType* forex = lse->instrumentTypeDictionary.at(ELookupInstrumetnType::forex).get();
    // Two groups show as groups; a type's only group is passed over.
    EXPECT_EQ(view->outlineNumberOfChildren(outline, equities), 2);
    EXPECT_NE(dynamic_cast<FilteredInstrumentGroup*>(nodeOf(view->outlineChild(outline, 0, equities))),
              nullptr);
    ASSERT_EQ(view->outlineNumberOfChildren(outline, forex), 1);
    EXPECT_NE(dynamic_cast<FilteredInstrument*>(nodeOf(view->outlineChild(outline, 0, forex))), nullptr);
    EXPECT_EQ(view->outlineChild(outline, 5, forex), nullptr) << "past the list: no item";

    struct Row {
        OutlineItem item;
        double height;
        std::string identifier;
        bool expandable;
    };
    FilteredInstrument* instrument = instrumentNode(*view, *a);
    // One row for each kind of node, from exchange down to instrument. The root object is none of
    // these and gets height 0, the identifier textIdentifier and no expansion.
    const Row rows[] = {
        {lse, 20, "instrumentBoldTextField", true},
        {equities, 20, "InstrumentTypeCell", true},
        {equities->sortedArray.front(), 40, "attributed_text_cell", true},
        {instrument, 40, "attributed_text_cell", false},
        {&view->mainFilteredObject(), 0, "textIdentifier", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(view->outlineHeightOfRow(outline, row.item), row.height) << row.identifier;
        EXPECT_EQ(InstrumentLookupViewController::cellIdentifier(row.item), row.identifier);
        EXPECT_EQ(view->outlineIsItemExpandable(outline, row.item), row.expandable) << row.identifier;
        EXPECT_FALSE(view->outlineIsGroupItem(outline, row.item));
        // The widget returned belongs to the caller, hence the unique_ptr; its object name carries
        // the identifier by which the cell kind is told.
        std::unique_ptr<QWidget> cell(view->outlineViewForItem(outline, nullptr, row.item));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->objectName().toStdString(), row.identifier);
    }
}

TEST_F(LookupOutlineTest, SelectionCountsEachKnownSymbolOnceAndDoubleClicksPickByMode) {
    const auto a = add("A", "LSE");
    const auto b = add("B", "NYSE");
    const auto c = add("C", "NYSE");
    {
        // Check boxes: rows are never selected, a double click keeps the window open.
        const auto view = lookup(InstrumentLookupType::checkBoxes);
        ModalWindowController window(*view);
        window.show();
        EXPECT_FALSE(view->outlineShouldSelectItem(*view->outlineView, exchangeNode(*view, "LSE")));
        view->outlineDoubleClicked(*view->outlineView, instrumentNode(*view, *a));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(client.sets.empty() && client.single.empty());
    }
    const auto view = lookup(InstrumentLookupType::multiSelect);
    view->show();
    view->expandSecondLevel();
    KXOutlineView& outline = *view->outlineView;
    // An exchange of one instrument, with that instrument's row too: one symbol, info on.
    outline.selectItem(exchangeNode(*view, "LSE"));
    // The exchange stands for the instruments beneath it. LSE covers A alone and A's own row adds
    // the same ID, so the result is a set of one, not two.
    outline.selectItem(instrumentNode(*view, *a));
    EXPECT_EQ(view->selectedInstrumentIDs().size(), 1U);
    EXPECT_EQ(view->addSymbolBtn->text(), "Add [1]");
    EXPECT_TRUE(view->infoButton->isEnabled());
    EXPECT_EQ(view->selectedSymbolID(), a->symbolID());
    // Two instruments: info off, the last single symbol kept.
    outline.outlineView()->clearSelection();
    outline.selectItem(exchangeNode(*view, "NYSE"));
    EXPECT_EQ(view->addSymbolBtn->text(), "Add [2]");
    EXPECT_FALSE(view->infoButton->isEnabled());
    EXPECT_EQ(view->selectedSymbolID(), a->symbolID());

    // A symbol known only among the demo symbols is kept and asked for.
    cache->symbolsDictionary.get()->removeValue(b->symbolID());
    // B is now found in the demo table alone. That is enough to select it, while the request log
    // shows that its instrument is asked for once and that the earlier picks of cached symbols
    // asked for nothing.
    cache->demoSymbols.modify([&](auto& all) { all.emplace(DemoSymbolID(b->symbolID(), -1), b); });
    outline.outlineView()->clearSelection();
    outline.selectItem(instrumentNode(*view, *b));
    EXPECT_EQ(view->selectedSymbolID(), b->symbolID());
    EXPECT_EQ(requested, std::vector<std::int32_t>{b->instrument()->instrumentID});
    // Gone from both: nothing selected.
    cache->demoSymbols.set({});
    outline.outlineView()->clearSelection();
    outline.selectItem(instrumentNode(*view, *b));
    EXPECT_TRUE(view->selectedInstrumentIDs().empty());
    // B goes back into the cache: the picks below need NYSE to hold two known symbols.
    cache->symbolsDictionary.get()->setValue(b, b->symbolID());

    struct Pick {
        InstrumentLookupType type;
        const char* what;
        std::function<OutlineItem(InstrumentLookupViewController&)> item;
        std::size_t singles, sets;
    };
    // The mode and the number of symbols decide together: one symbol under singleSelect gives
    // didSelectSymbol, NYSE with B and C gives didSelectSymbols even there, and multiSelect uses
    // the set call for a lone C as well.
    const std::vector<Pick> picks{
        {InstrumentLookupType::singleSelect, "one symbol: the single call",
         [&](auto& v) { return instrumentNode(v, *c); }, 1, 0},
        {InstrumentLookupType::singleSelect, "an exchange of two: the set call",
         [&](auto& v) { return exchangeNode(v, "NYSE"); }, 0, 1},
        {InstrumentLookupType::multiSelect, "many: always the set call",
         [&](auto& v) { return instrumentNode(v, *c); }, 0, 1},
    };
    for (const Pick& pick : picks) {
        // One client serves all the picks, so what the pick before left must go, or the counts
        // would add up.
        client.sets.clear();
        client.alls.clear();
        client.single.clear();
        const auto made = lookup(pick.type);
        ModalWindowController window(*made);
        window.show();
        made->outlineDoubleClicked(*made->outlineView, pick.item(*made));
        EXPECT_EQ(client.single.size(), pick.singles) << pick.what;
        EXPECT_EQ(client.sets.size(), pick.sets) << pick.what;
        if (!client.alls.empty()) {
            EXPECT_FALSE(client.alls.front()) << pick.what;
        }
        EXPECT_FALSE(window.isVisible()) << pick.what;
    }

    // No client: the single pick goes to the host the shell installed.
    std::vector<std::shared_ptr<const SymbolInfo>> handed;
    // The hook is static and its lambda refers to the local vector handed, so it is emptied right
    // after the pick and before the ASSERT, which could otherwise leave the test with a dangling
    // reference installed.
    InstrumentLookupViewController::delegatelessPick() = [&](const auto& symbol) {
        handed.push_back(symbol);
    };
    const auto lone = lookup(InstrumentLookupType::singleSelect, false);
    lone->outlineDoubleClicked(*lone->outlineView, instrumentNode(*lone, *c));
    InstrumentLookupViewController::delegatelessPick() = {};
    ASSERT_EQ(handed.size(), 1U);
    EXPECT_EQ(handed.front(), c);
}

// Follows an option series from its placeholder to the loaded state. The helper adds an options
// symbol with a base instrument, a contract and an option kind, from which the tree makes a node
// in an instrument's optionSeriesDictionary.
TEST_F(LookupOutlineTest, SeriesAreAlwaysExpandableAndOnlyPlaceholdersAskForStrikes) {
    const auto series = [&](const std::string& name, SymbolOptionType kind) {
        return add(
            name, "CME", KXInstrumentType::options, 1,
            [](Instrument& instrument) { instrument.baseInstrumentID = 900; },
            [&](SymbolInfo::Fields& fields) {
                fields.optionType = kind;
                fields.contractID = 55;
            });
    };
    series("XSERIES", SymbolOptionType::option);
    const auto view = lookup(InstrumentLookupType::multiSelect);
    FilteredOptionSeries* placeholder = nullptr;
    for (auto* exchange : view->mainFilteredObject().sortedArray) {
        for (const auto& [kind, type] : exchange->instrumentTypeDictionary) {
            for (const auto& [id, group] : type->instrumentGroupDictionary) {
                for (const auto& [key, instrument] : group->instrumentDictionary) {
                    for (const auto& [contract, found] : instrument->optionSeriesDictionary) {
                        placeholder = found.get();
                    }
                }
            }
        }
    }
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(placeholder->stub);
    EXPECT_TRUE(view->outlineIsItemExpandable(*view->outlineView, placeholder));
    view->outlineItemDidExpand(*view->outlineView, placeholder);
    EXPECT_TRUE(strikeRequests.empty()) << "a fixed list made no request: nothing to ask with";
    // Taking the stub away makes the same node pass for a series whose strikes are loaded. The
    // pointer is kept and put back at the end, so the view is left with the tree as it built it.
    const SymbolPtr stub = placeholder->stub;
    placeholder->stub = nullptr;
    view->outlineItemDidExpand(*view->outlineView, placeholder);
    EXPECT_TRUE(strikeRequests.empty()) << "loaded strikes ask nothing";
    placeholder->stub = stub;
}

TEST_F(LookupOutlineTest, CellsShowCountsBoxesHighlightsMarksAndFlags) {
    // EX1 gets twelve equities, A1 to A12, in one group, so the count in its cells reads 12 and a
    // part of them can be unchecked.
    add("A1", "EX1", KXInstrumentType::equities, 1, [](Instrument& i) { i.countryID = 225; });
    for (int i = 2; i <= 12; ++i) {
        add("A" + std::to_string(i), "EX1");
    }
    // The equity has a country, a delay and a description, the future a description but no country
    // or delay. Each mark can thus be checked for showing on one row and being absent on the
    // other.
    const auto equity = add("ABEQ", "EX2", KXInstrumentType::equities, 1, [](Instrument& i) {
        i.overview = "ABC equity";
        i.countryID = 83;
    });
    const auto future = add(
        "ABFUT", "EX2", KXInstrumentType::futures, 1, [](Instrument& i) { i.overview = "ABC future"; },
        [](SymbolInfo::Fields& f) { f.instrumentName = "ABFUT"; });
    delays[equity->symbolID()] = 15;

    // Modes: no box outside the check-box mode; its states in it.
    for (const auto type : {InstrumentLookupType::singleSelect, InstrumentLookupType::multiSelect}) {
        const auto view = lookup(type);
        const auto cell = cellFor<InstrumentCellView>(*view, exchangeNode(*view, "EX1"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->findChild<QLabel*>("SymbolLookupExchangeText")->text(), "EX1 (12) ");
        EXPECT_TRUE(cell->checkBox->isHidden());
        EXPECT_EQ(cell->checkBoxWidth, 0);
    }
    const auto boxes = lookup(InstrumentLookupType::checkBoxes);
    FilteredExchange* ex1 = exchangeNode(*boxes, "EX1");
    struct Box {
        int unchecked;
        Qt::CheckState shown;
    };
    for (const Box& box : {Box{0, Qt::Checked}, Box{5, Qt::PartiallyChecked}, Box{12, Qt::Unchecked}}) {
        boxes->selectAll(true);
        FilteredInstrumentType* type = ex1->sortedArray.front();
        for (int i = 0; i < box.unchecked; ++i) {
            type->sortedArray.front()->sortedArray.at(static_cast<std::size_t>(i))->setChecked(false);
        }
        // The leaves were changed directly, past the cells and their boxes, so the marks of the
        // parents are brought up to date before the cells are filled. With 0 of 12 unchecked they
        // show on, with 5 mixed, with 12 off.
        boxes->updateCheckState();
        const auto exchangeCell = cellFor<InstrumentCellView>(*boxes, ex1);
        EXPECT_FALSE(exchangeCell->checkBox->isHidden());
        EXPECT_EQ(exchangeCell->checkBox->checkState(), box.shown) << box.unchecked;
        const auto typeCell = cellFor<LookupInstrumentTypeCell>(*boxes, type);
        EXPECT_EQ(typeCell->selectCheckBox->checkState(), box.shown) << box.unchecked;
        EXPECT_EQ(typeCell->instrumentTypeText->text(), "Equities (12) ");
        EXPECT_EQ(typeCell->instrumentTypeSign->text(), "EQ");
    }

    // "AB": the equity's name and description highlighted, the future's description plain.
    const auto view = lookup(InstrumentLookupType::multiSelect);
    view->filterView->searchField()->setText("AB");
    view->rebuildTree();
    const auto equityCell = cellFor<InstrumentAttributedTextCellView>(*view, instrumentNode(*view, *equity));
    const auto futureCell = cellFor<InstrumentAttributedTextCellView>(*view, instrumentNode(*view, *future));
    ASSERT_NE(equityCell, nullptr);
    ASSERT_NE(futureCell, nullptr);
    EXPECT_FALSE(equityCell->name()->matchRanges().isEmpty());
    EXPECT_FALSE(equityCell->description()->matchRanges().isEmpty());
    EXPECT_FALSE(futureCell->name()->matchRanges().isEmpty());
    // The future's description holds AB too, in ABC future, yet stays plain: a match in the text
    // is not enough for a highlight there.
    EXPECT_TRUE(futureCell->description()->matchRanges().isEmpty());
    EXPECT_EQ(futureCell->description()->text, "ABC future");
    EXPECT_EQ(equityCell->exchange(), "EX2");
    // The delay: both images and the tool tip with its minutes; none without a delay.
    EXPECT_FALSE(equityCell->image.isNull());
    EXPECT_FALSE(equityCell->selectedImage.isNull());
    EXPECT_TRUE(equityCell->delayTip().contains("15"));
    EXPECT_TRUE(futureCell->image.isNull());
    EXPECT_TRUE(futureCell->selectedImage.isNull());
    // The flag by the instrument's country; none without one.
    EXPECT_FALSE(equityCell->flag().isNull()) << "DE";
    EXPECT_TRUE(futureCell->flag().isNull());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(equityCell.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "ABEQ");
    // The mark's tool tip shows over the mark, not elsewhere on the row.
    const auto restOn = [&](QPoint at) {
        // A new QEvent starts as accepted, so a false result means that it was refused, not just
        // left alone. The event carries the point in the cell's own coordinates and in global
        // ones, the latter for placing the tip.
        QHelpEvent rest(QEvent::ToolTip, at, equityCell->mapToGlobal(at));
        QApplication::sendEvent(equityCell.get(), &rest);
        return rest.isAccepted();
    };
    ASSERT_TRUE(restOn(equityCell->delayMarkRect().center()));
    EXPECT_EQ(QToolTip::text(), equityCell->delayTip());
    QToolTip::hideText();
    EXPECT_FALSE(restOn(QPoint(1, 1))) << "no tip off the mark";
    EXPECT_TRUE(equityCell->selectCheckBox->isHidden());
    // A reused cell forgets the marks of its earlier row: the delay mark
    // shown, its tool tip and the flag.
    ASSERT_FALSE(equityCell->delayMark().isNull());
    // configure() must set each mark, also to nothing: the cell of the delayed, flagged equity is
    // handed the future, and a mark passed over would still be ABEQ's.
    view->configure(equityCell.get(), instrumentNode(*view, *future));
    EXPECT_TRUE(equityCell->image.isNull());
    EXPECT_TRUE(equityCell->toolTip().isEmpty());
    EXPECT_TRUE(equityCell->delayMark().isNull());
    EXPECT_TRUE(equityCell->delayTip().isEmpty());
    EXPECT_TRUE(equityCell->flag().isNull());
    // Back on a delayed row it shows the mark and the flag again.
    view->configure(equityCell.get(), instrumentNode(*view, *equity));
    EXPECT_FALSE(equityCell->delayMark().isNull());
    EXPECT_FALSE(equityCell->flag().isNull());
    // Cells are kept across reloads: one that showed a waiting instrument's
    // busy mark shows none on a group's row.
    FilteredInstrument* waiting = instrumentNode(*view, *equity);
    // isNonFixed makes the node count as waiting, so its row shows the busy mark. The flag is set
    // by hand on the live node and taken back at the end.
    waiting->isNonFixed = true;
    view->configure(equityCell.get(), waiting);
    EXPECT_FALSE(equityCell->isProggresHidden());
    FilteredInstrumentGroup* group = exchangeNode(*view, "EX2")->sortedArray.front()->sortedArray.front();
    view->configure(equityCell.get(), group);
    EXPECT_TRUE(equityCell->isProggresHidden());
    waiting->isNonFixed = false;
}

// A row's texts are worked out once per node and kept while the tree
// stays: a theme change colours them anew, and a rebuild for another text
// highlights that text (its new nodes may sit where the old ones were).
TEST_F(LookupOutlineTest, RowTextsFollowTheThemeAndTheRebuiltText) {
    const auto equity =
        add("ABEQ", "EX2", KXInstrumentType::equities, 1, [](Instrument& i) { i.overview = "ABC equity"; });
    const auto view = lookup(InstrumentLookupType::multiSelect);
    view->filterView->searchField()->setText("AB");
    view->rebuildTree();
    const auto cell = cellFor<InstrumentAttributedTextCellView>(*view, instrumentNode(*view, *equity));
    ASSERT_NE(cell, nullptr);
    // Reads the colour of the name's first format run each time it is called, so it follows a
    // later configure() of the same cell.
    const auto nameInk = [&] { return cell->name()->formats.front().format.foreground().color(); };
    const QColor light = nameInk();
    EXPECT_EQ(light, Colors::shared().lookupTextColor());

    // The reader answers dark first, applyTheme then changes the shared colours, applyColors lets
    // the view take them up, and configure() at last fills the cell once more from the same node.
    installColorThemeReader([] { return ColorTheme::dark; });
    ColorManager::applyTheme(ColorTheme::dark);
    view->applyColors();
    view->configure(cell.get(), instrumentNode(*view, *equity));
    const QColor dark = Colors::shared().lookupTextColor();
    // If the two themes had the same ink, the next check would pass with stale texts, so the test
    // stops here in that case.
    ASSERT_NE(dark, light);
    EXPECT_EQ(nameInk(), dark);
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
    view->applyColors();

    // In ABEQ the letters EQ start at position 2, AB at 0 and BE at 1. Each start differs from the
    // one before, so a highlight kept from the earlier text would show at the wrong place.
    for (const auto& [typed, matchStart] : {std::pair{"EQ", 2}, std::pair{"AB", 0}, std::pair{"BE", 1}}) {
        view->filterView->searchField()->setText(typed);
        view->rebuildTree();
        // The cell is kept over the rebuild but the node is looked up anew, as the rebuild
        // replaced the nodes of the tree.
        view->configure(cell.get(), instrumentNode(*view, *equity));
        const auto matches = cell->name()->matchRanges();
        ASSERT_EQ(matches.size(), 1) << typed;
        EXPECT_EQ(matches.front().start, matchStart) << typed;
    }
}

// The exchange's text on a row of the shown tree is drawn in the theme's
// exchange ink, not in the tree's text colour (the row lies on the view's
// viewport, whose text role is not the one the ink is set on).
TEST_F(LookupOutlineTest, ExchangeTextIsDrawnInTheExchangeInkInBothThemes) {
    const auto equity = add("ABEQ", "EX2");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const auto view = lookup(InstrumentLookupType::multiSelect);
        view->resize(560, 520);
        view->show();
        view->filterView->searchField()->setText("AB");
        view->rebuildTree();
        QApplication::processEvents();
        auto* cell = qobject_cast<InstrumentAttributedTextCellView*>(
            view->outlineView->cellViewForItem(instrumentNode(*view, *equity)));
        ASSERT_NE(cell, nullptr) << static_cast<int>(theme);
        ASSERT_EQ(cell->exchange(), "EX2");
        const QColor ink = Colors::shared().lookupExchangeTextColor();
        const QColor treeText = cell->palette().color(QPalette::Text);
        ASSERT_NE(ink.rgb(), treeText.rgb());
        // The row's first line right of the name holds only the exchange's
        // text (no flag, no mark): its strongest pixel is the text's ink.
        const QImage shown = cell->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor ground = cell->palette().color(QPalette::Base);
        // Sum of the differences in red, green and blue, from 0 for the same colour to 765 for
        // black against white.
        const auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        // Starts at the ground colour, distance 0, so a pixel has to lie farther from the ground
        // to replace it. In an area without text it would stay the ground.
        QColor strongest = ground;
        // The upper half is the row's first line and the right half lies beyond the short name
        // ABEQ. Both bounds come from the image's own size, so they hold on a scaled screen too.
        for (int y = 0; y < shown.height() / 2; ++y) {
            for (int x = shown.width() / 2; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                if (distance(pixel, ground) > distance(strongest, ground)) {
                    strongest = pixel;
                }
            }
        }
        // Edge pixels are blends of ink and ground and lie closer to the ground, so the farthest
        // pixel is the best sample of the ink; 12 leaves room for a slight blend even there. The
        // second check then rules out the tree's text colour.
        EXPECT_LE(distance(strongest, ink), 12)
            << strongest.name().toStdString() << " theme " << static_cast<int>(theme);
        EXPECT_GT(distance(strongest, treeText), 60) << strongest.name().toStdString();
    }
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

TEST(LookupCellWidths, NameAndExchangeShareTheirRoom) {
    struct Case {
        double name, exchange;
        std::optional<double> nameWidth, exchangeWidth;
        double description;
    };
    // Bounds 200 and 150.
    const Case cases[] = {
        {250, 40, 310, std::nullopt, 310}, {100, 170, std::nullopt, 170, 180}, {260, 160, 200, 150, 200},
        {120, 60, 200, 150, 290},          {100, 300, std::nullopt, 250, 100},
    };
    for (const Case& c : cases) {
        // The two share 350. A name over 200 beside a short exchange takes what is left, 350 - 40
        // = 310. An exchange over 150 beside a short name takes its own width up to what is left:
        // 170 stays, 300 beside 100 is cut to 250. The other width is then unset. With both over
        // or both under, the bounds themselves are given. The description gets 350 less the
        // exchange's real room: 350 - 60 = 290, or 350 - 150 = 200 where 160 was cut to 150.
        const auto widths = InstrumentLookupViewController::instrumentCellWidths(c.name, c.exchange);
        EXPECT_EQ(widths.name, c.nameWidth) << c.name << "/" << c.exchange;
        EXPECT_EQ(widths.exchange, c.exchangeWidth) << c.name << "/" << c.exchange;
        EXPECT_EQ(widths.description, c.description) << c.name << "/" << c.exchange;
    }
}

// The row's widths take a bound of the name's width where it is plain ASCII
// and short; it must never fall below the laid-out width, or a name that does
// not fit would be given the room of one that does.
TEST(LookupCellWidths, TheNamesBoundIsNeverBelowItsLaidOutWidth) {
    test::lookupApplication();
    HighlightedLabel label;
    for (const char* name :
         {"EU", "AEUBC12", "EUR/USD.FX", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "Ünïcødé € ÉU"}) {
        // The names run from two letters to a long run of W and one outside ASCII, so they cover
        // the quick bound and the cases where it does not apply. The search text eu matches in
        // some of them, so highlighted names are measured too.
        label.setHighlightedText(highlightedName(QString::fromUtf8(name), QStringLiteral("eu")));
        const double exact = label.textWidth();
        EXPECT_GT(exact, 0) << name;
        EXPECT_GE(label.textWidthBound(), exact) << name;
    }
}

// The widths found are kept per text: the same text in another font is
// measured again, not given the width it had in the first.
TEST(LookupCellWidths, ATextInAnotherFontIsMeasuredAgain) {
    test::lookupApplication();
    // Changes the font of a label that already has its text and then measures, so a width kept by
    // text alone would come back unchanged.
    const auto widthAt = [](HighlightedLabel& label, int pixels) {
        QFont font = label.font();
        font.setPixelSize(pixels);
        label.setFont(font);
        return label.textWidth();
    };
    HighlightedLabel label;
    label.setHighlightedText(highlightedTitle(QStringLiteral("EURUSD"), std::nullopt, QString()));
    const double small = widthAt(label, 10);
    const double large = widthAt(label, 20);
    // Doubling the pixel size should about double the width; 1.5 leaves room for hinting and
    // rounding.
    EXPECT_GT(large, small * 1.5);
    HighlightedLabel other;
    other.setHighlightedText(highlightedTitle(QStringLiteral("EURUSD"), std::nullopt, QString()));
    // A second label with the same text at 10 pixels must get the small width, although the text
    // was last measured at 20; the first label still gets the large one.
    EXPECT_EQ(widthAt(other, 10), small);
    EXPECT_EQ(widthAt(label, 20), large);
}

} // namespace
} // namespace quantelo
