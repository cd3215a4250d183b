/*
 * Drives the whole instrument lookup through its widgets: a fixture fills a DataCache with
 * invented instruments, builds a controller in one of three modes and reads back button texts,
 * rows, selection and answers. The cache is filled before the controller is made, because the
 * fresh controller already shows a tree built from it. Typed filter text is followed by a direct
 * rebuildTree call, so the tree is current when the next line reads it. Answers arrive through a
 * recording delegate, requests for instruments through a callback into the fixture.
 */
#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/tree/FilteredInstrument.h"
#include "lookup/tree/InstrumentAttributedTextCellView.h"
#include "lookup/tree/LookupInstrumentTypeCell.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/containers/ModalWindowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Keeps each answer of the lookup for later comparison. One call of the set answer appends to both
// sets and all, so equal positions in the two belong together; a single pick goes to its own list
// and leaves them untouched.
class RecordingClient final : public QObject, public InstrumentLookupViewControllerDelegate {
public:
    void didSelectSymbols(InstrumentLookupViewController&, const std::unordered_set<SymbolID>& symbols,
                          bool allSelected) override {
        sets.push_back(symbols);
        all.push_back(allSelected);
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID& symbol) override {
        single.push_back(symbol);
    }
    std::vector<std::unordered_set<SymbolID>> sets;
    std::vector<bool> all;
    std::vector<SymbolID> single;
};

// A cache of equities on the exchanges given, one instrument each.
class InstrumentLookupTest : public ::testing::Test {
protected:
    // add() writes through symbolsDictionary.get(), so an empty dictionary has to be in place
    // before the first symbol is added.
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    // Puts one symbol into the cache and returns it for comparison. The running number serves as
    // instrument ID and within the symbol ID, so two calls do not collide. Exchange and type are
    // also entered among the available ones; adding LSE twice still leaves one exchange for the
    // picker.
    std::shared_ptr<const SymbolInfo> add(const std::string& name, const std::string& exchange,
                                          KXInstrumentType type = KXInstrumentType::equities,
                                          std::int64_t group = 0) {
        const auto id = ++next;
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(id, type, name));
        instrument->tradingEx = exchange;
        instrument->instrumentGroupID = group;
        const auto symbol = test::treeSymbol(instrument, SymbolID(7, id, false, id), name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([&](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(type); });
        return symbol;
    }

    // Builds a controller over the fixture's cache. The callbacks keep a pointer to the fixture
    // and the delegate is its member, so the returned controller must not outlive the test body; a
    // local unique_ptr sees to that.
    std::unique_ptr<InstrumentLookupViewController>
    lookup(InstrumentLookupType type, std::vector<std::shared_ptr<const SymbolInfo>> selected = {}) {
        InstrumentLookupServices services;
        services.dataCache = cache;
        services.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        auto made = std::make_unique<InstrumentLookupViewController>(services, type, std::move(selected));
        made->setDelegate(&client);
        return made;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    RecordingClient client;
    std::vector<std::int32_t> requested;
    std::int32_t next = 0;
};

TEST_F(InstrumentLookupTest, PickersHideUnderTwoEntriesAndButtonsFollowTheMode) {
    add("A", "LSE");
    add("B", "LSE", KXInstrumentType::forex);
    struct Case {
        InstrumentLookupType type;
        bool addShown, selectAllShown, infoShown;
        QString title;
    };
    // In the check-box mode the tree starts with everything checked, hence 2 for the two
    // instruments added; the other modes begin with no row selected and show the plain word.
    const std::vector<Case> cases{
        {InstrumentLookupType::singleSelect, false, false, true, "Add"},
        {InstrumentLookupType::multiSelect, true, false, true, "Add"},
        {InstrumentLookupType::checkBoxes, true, true, false, "Select [2]"},
    };
    for (const auto& c : cases) {
        const auto view = lookup(c.type);
        EXPECT_TRUE(view->exchangePicker->isHidden()) << "one exchange";
        EXPECT_FALSE(view->instrumentTypePicker->isHidden()) << "two types";
        EXPECT_EQ(!view->addSymbolBtn->isHidden(), c.addShown) << static_cast<int>(c.type);
        EXPECT_EQ(!view->selectAllCheckBtn->isHidden(), c.selectAllShown) << static_cast<int>(c.type);
        EXPECT_EQ(!view->infoButton->isHidden(), c.infoShown) << static_cast<int>(c.type);
        EXPECT_EQ(view->addSymbolBtn->text(), c.title) << static_cast<int>(c.type);
    }
    EXPECT_EQ(lookup(InstrumentLookupType::checkBoxes)->selectAllCheckBtn->text(), "Select all");
}

TEST_F(InstrumentLookupTest, TheAddButtonCountsTheSelectedInstruments) {
    add("A", "LSE");
    add("B", "LSE");
    add("C", "LSE");
    const auto view = lookup(InstrumentLookupType::multiSelect);
    EXPECT_FALSE(view->addSymbolBtn->isEnabled());
    view->expandSecondLevel();
    QTreeView& outline = *view->outlineView->outlineView();
    // Row 0 at the top is the exchange LSE, row 0 beneath it the type equities; the three
    // instruments are children of that type row.
    const QModelIndex type = outline.model()->index(0, 0, outline.model()->index(0, 0));
    ASSERT_EQ(outline.model()->rowCount(type), 3) << "the only group's instruments stand under the type";
    for (int row = 0; row < 3; ++row) {
        outline.selectionModel()->select(outline.model()->index(row, 0, type), QItemSelectionModel::Select);
    }
    EXPECT_EQ(view->addSymbolBtn->text(), "Add [3]");
    EXPECT_TRUE(view->addSymbolBtn->isEnabled());
    outline.selectionModel()->clearSelection();
    EXPECT_EQ(view->addSymbolBtn->text(), "Add");
    EXPECT_FALSE(view->addSymbolBtn->isEnabled());
}

TEST_F(InstrumentLookupTest, AllIsShownOnlyForAnUnfixedListWithEverythingChecked) {
    add("A", "LSE");
    add("B", "NYSE");
    EXPECT_EQ(lookup(InstrumentLookupType::checkBoxes)->addSymbolBtn->text(), "Select [2]") << "fixed list";

    // The word All takes two conditions: the user's list is unfixed, and nothing is unchecked or
    // filtered out. With the flag set, the same two symbols that gave Select [2] give Select
    // [All].
    auto user = std::make_shared<UserMessage>();
    user->isUseUnfixedList = true;
    cache->user.set(user);
    const auto view = lookup(InstrumentLookupType::checkBoxes);
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [All]");
    view->filterView->searchField()->setText("A");
    view->rebuildTree();
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [1]") << "a filter text leaves A alone";
    view->filterView->searchField()->setText("");
    view->rebuildTree();
    view->selectAll(false);
    EXPECT_EQ(view->addSymbolBtn->text(), "Select");
    EXPECT_FALSE(view->addSymbolBtn->isEnabled());
    EXPECT_EQ(view->selectAllCheckBtn->checkState(), Qt::Unchecked);
}

TEST_F(InstrumentLookupTest, AnEmptyTreeHasSelectAllOn) {
    EXPECT_EQ(lookup(InstrumentLookupType::checkBoxes)->selectAllCheckBtn->checkState(), Qt::Checked);
}

TEST_F(InstrumentLookupTest, EscapeClosesWithoutAnAnswerAndDownSelectsRowZero) {
    add("A", "LSE");
    add("B", "NYSE");
    auto view = lookup(InstrumentLookupType::multiSelect);
    // The window is declared after the view and so is destroyed first, while the view it was built
    // on still exists.
    ModalWindowController window(*view);
    window.setWindowTitle("Symbol lookup");
    window.show();
    EXPECT_EQ(view->windowAccessibilityID(), "Symbol lookup_windowID");

    QTest::keyClick(view->filterView->searchField(), Qt::Key_Down);
    const QModelIndexList selected = view->outlineView->outlineView()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
    EXPECT_FALSE(selected.front().parent().isValid());

    QTest::keyClick(view->filterView->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Closing by Escape must not look like an answer of no symbols, so neither delegate call may
    // have been made.
    EXPECT_TRUE(client.sets.empty());
    EXPECT_TRUE(client.single.empty());
}

TEST_F(InstrumentLookupTest, AddRequestsSymbolsTheCacheNoLongerHoldsAndHandsBackTheirIDs) {
    const auto a = add("A", "LSE");
    const auto view = lookup(InstrumentLookupType::checkBoxes);
    // The symbol leaves the cache after the tree was built. The tree still has its checked node,
    // so the answer carries the ID, and the instrument of the missing symbol is requested.
    cache->symbolsDictionary.get()->removeValue(a->symbolID());
    view->addSymbolAction();
    EXPECT_EQ(requested, std::vector<std::int32_t>{a->symbolID().instrumentID()});
    ASSERT_EQ(client.sets.size(), 1U);
    EXPECT_EQ(client.sets.front(), std::unordered_set<SymbolID>{a->symbolID()});
    // This lookup sits in no titled window, so the title part of the ID is empty and just the
    // suffix is left.
    EXPECT_EQ(lookup(InstrumentLookupType::singleSelect)->windowAccessibilityID(), "_windowID");
}

// The node a row stands for.
const FilteredObject* nodeOf(InstrumentLookupViewController& view, const QModelIndex& index) {
    // An unchecked cast: it holds because the outline's items are FilteredObject nodes. Callers
    // find the concrete node type with dynamic_cast.
    return static_cast<const FilteredObject*>(view.outlineView->itemAtIndex(index));
}

// The full names of the instrument rows under every exchange and type (the
// tree opened to its instruments).
std::vector<std::string> instrumentRows(InstrumentLookupViewController& view) {
    // Looks exactly three levels down, so it finds instruments directly under a type. Where a type
    // shows two or more groups, its children are group rows, which the dynamic_cast skips together
    // with the instruments beneath them; the function suits trees with one group per type.
    view.expandSecondLevel();
    std::vector<std::string> names;
    const QAbstractItemModel& model = *view.outlineView->outlineView()->model();
    for (int e = 0; e < model.rowCount(); ++e) {
        const QModelIndex exchange = model.index(e, 0);
        for (int t = 0; t < model.rowCount(exchange); ++t) {
            const QModelIndex type = model.index(t, 0, exchange);
            for (int i = 0; i < model.rowCount(type); ++i) {
                if (const auto* node =
                        dynamic_cast<const FilteredInstrument*>(nodeOf(view, model.index(i, 0, type)))) {
                    names.push_back(node->symbol->fullSymbolName());
                }
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(InstrumentLookupTest, TheFilterTextNarrowsTheTreeByNameOrDescription) {
    add("AAPL", "NASDAQ");
    add("MSFT", "NASDAQ");
    add("IBM", "NYSE");
    // Built by hand because add() has no way to set an overview; ID 90 lies clear of the running
    // numbers 1 to 3 already given out.
    auto described =
        std::make_shared<Instrument>(*test::treeInstrument(90, KXInstrumentType::equities, "VOD"));
    described->tradingEx = "NYSE";
    const auto vod =
        test::treeSymbol(described, SymbolID(7, 90, false, 90), "VOD",
                         [](SymbolInfo::Fields& f) { f.defaultOverview = "Vodafone, not Microsoft"; });
    cache->symbolsDictionary.get()->setValue(vod, vod->symbolID());
    struct Case {
        const char* text;
        std::vector<std::string> shown;
    };
    // Case does not count, and a match may sit in the middle of the name or description. A finds
    // AAPL by name and VOD by the a in Vodafone, but not MSFT, although its exchange NASDAQ has an
    // A: the exchange name is not searched. micro finds VOD through the word Microsoft in its
    // description.
    const std::vector<Case> cases{
        {"MSF", {"MSFT"}},      {"msf", {"MSFT"}}, {"micro", {"VOD"}},
        {"A", {"AAPL", "VOD"}}, {"ZZZ", {}},       {"", {"AAPL", "IBM", "MSFT", "VOD"}},
    };
    const auto view = lookup(InstrumentLookupType::multiSelect);
    for (const Case& c : cases) {
        view->filterView->searchField()->setText(c.text);
        view->rebuildTree();
        EXPECT_EQ(instrumentRows(*view), c.shown) << c.text;
    }
}

// The check box of a row's cell on screen.
QCheckBox* boxOf(InstrumentLookupViewController& view, const QModelIndex& index) {
    // Instrument rows, type rows and exchange rows have different cell classes, so each is tried
    // in turn. qobject_cast passes null through, so a row without a cell ends in a null result.
    QWidget* cell = view.outlineView->cellViewForItem(view.outlineView->itemAtIndex(index));
    if (auto* row = qobject_cast<InstrumentAttributedTextCellView*>(cell)) {
        return row->selectCheckBox;
    }
    if (auto* typeRow = qobject_cast<LookupInstrumentTypeCell*>(cell)) {
        return typeRow->selectCheckBox;
    }
    auto* exchange = qobject_cast<InstrumentCellView*>(cell);
    return exchange != nullptr ? exchange->checkBox.data() : nullptr;
}

Qt::CheckState markOf(InstrumentLookupViewController& view, const QModelIndex& index) {
    QCheckBox* box = boxOf(view, index);
    // A missing box gives -1, which equals none of the three Qt states, so the comparison fails
    // instead of crashing on a null pointer.
    return box != nullptr ? box->checkState() : Qt::CheckState(-1);
}

TEST_F(InstrumentLookupTest, CheckingARowKeepsTheOpenRowsOpen) {
    add("A", "LSE");
    add("B", "LSE");
    add("C", "NYSE");
    const auto view = lookup(InstrumentLookupType::checkBoxes);
    // The cells must exist before boxOf can find them, so the view is shown, the rows are opened
    // and the pending events are run.
    view->show();
    view->expandSecondLevel();
    QApplication::processEvents();
    QTreeView& outline = *view->outlineView->outlineView();
    const QAbstractItemModel& model = *outline.model();
    const QModelIndex lse = model.index(0, 0);
    const QModelIndex equities = model.index(0, 0, lse);
    ASSERT_TRUE(outline.isExpanded(lse));
    ASSERT_TRUE(outline.isExpanded(equities));
    ASSERT_EQ(model.rowCount(equities), 2);
    QCheckBox* first = boxOf(*view, model.index(0, 0, equities));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    // click() toggles the box and sends the clicked signal, as a user's click does. Three symbols
    // were checked at first, so unchecking A leaves Select [2].
    first->click();
    EXPECT_TRUE(outline.isExpanded(lse)) << "the exchange stays open";
    EXPECT_TRUE(outline.isExpanded(equities)) << "the type stays open";
    EXPECT_EQ(markOf(*view, model.index(0, 0, equities)), Qt::Unchecked);
    EXPECT_EQ(markOf(*view, equities), Qt::PartiallyChecked) << "the parents follow";
    EXPECT_EQ(markOf(*view, lse), Qt::PartiallyChecked);
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [2]");

    // A mixed box steps to on: every leaf beneath is checked again.
    boxOf(*view, lse)->click();
    EXPECT_EQ(markOf(*view, lse), Qt::Checked);
    EXPECT_EQ(markOf(*view, model.index(0, 0, equities)), Qt::Checked);
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [3]");

    // Row 1 under equities is B and top-level row 1 is NYSE, so the checks below look at a leaf
    // and at a whole second exchange.
    view->selectAll(false);
    EXPECT_TRUE(outline.isExpanded(equities)) << "select-all keeps them open too";
    EXPECT_EQ(markOf(*view, model.index(1, 0, equities)), Qt::Unchecked);
    EXPECT_EQ(markOf(*view, model.index(1, 0)), Qt::Unchecked);
}

TEST_F(InstrumentLookupTest, SelectedSymbolsAreRevealedAndSelectedWhenTheLookupOpens) {
    // Equities of LSE in two groups (both shown), forex of LSE in one (hidden).
    add("A", "LSE", KXInstrumentType::equities, 1);
    const auto deep = add("B", "LSE", KXInstrumentType::equities, 2);
    const auto underType = add("EURUSD", "LSE", KXInstrumentType::forex, 5);
    add("C", "NYSE");
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<const SymbolInfo>> selected;
        std::vector<const SymbolInfo*> shown; // the selected rows' symbols
        int expandedDepth;                    // rows opened on the way to the last one
    };
    // The depth counts open rows above the selected one: B lies under LSE, equities and group 2,
    // which makes 3, while EURUSD lies under LSE and forex, as its lone group has no row, which
    // makes 2.
    const std::vector<Case> cases = {
        {"a symbol in a shown group: exchange, type and group open", {deep}, {deep.get()}, 3},
        {"a type's only group has no row: exchange and type open", {underType}, {underType.get()}, 2},
        {"empty entries are passed, each symbol is added to the selection",
         {nullptr, deep, underType},
         {deep.get(), underType.get()},
         2},
    };
    for (const Case& c : cases) {
        const auto made = lookup(InstrumentLookupType::multiSelect, c.selected);
        std::vector<const SymbolInfo*> shown;
        QTreeView& tree = *made->outlineView->outlineView();
        for (const QModelIndex& index : tree.selectionModel()->selectedIndexes()) {
            const auto* instrument = dynamic_cast<const FilteredInstrument*>(nodeOf(*made, index));
            ASSERT_NE(instrument, nullptr) << c.what;
            shown.push_back(instrument->symbol.get());
            int opened = 0;
            // Climbs from the selected row to the top and counts the open ones; a closed ancestor
            // lowers the count and fails the case.
            for (QModelIndex above = index.parent(); above.isValid(); above = above.parent()) {
                opened += tree.isExpanded(above) ? 1 : 0;
            }
            if (instrument->symbol == c.selected.back()) {
                EXPECT_EQ(opened, c.expandedDepth) << c.what;
            }
        }
        // Both lists are sorted by address, as the order in which the selection model lists its
        // rows is of no interest here.
        std::sort(shown.begin(), shown.end());
        std::vector<const SymbolInfo*> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.what;
        EXPECT_EQ(made->addSymbolBtn->text(), "Add [" + QString::number(c.shown.size()) + "]") << c.what;
    }
    // A symbol the tree does not hold (another exchange) opens nothing
    // beyond the exchanges, which an empty filter leaves open.
    auto unknownInstrument = std::make_shared<Instrument>(*deep->instrument());
    // The symbol is not entered in the cache and its exchange has no row, so there is nothing in
    // the tree to reveal.
    unknownInstrument->tradingEx = "XETRA";
    const auto unknown = test::treeSymbol(unknownInstrument, SymbolID(7, 99, false, 99), "Z");
    const auto made = lookup(InstrumentLookupType::singleSelect, {unknown});
    QTreeView& tree = *made->outlineView->outlineView();
    EXPECT_TRUE(tree.selectionModel()->selectedIndexes().isEmpty());
    const QAbstractItemModel& model = *tree.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex exchange = model.index(row, 0);
        EXPECT_TRUE(tree.isExpanded(exchange));
        for (int type = 0; type < model.rowCount(exchange); ++type) {
            EXPECT_FALSE(tree.isExpanded(model.index(type, 0, exchange)));
        }
    }
}

TEST_F(InstrumentLookupTest, AFilterTextOpensWhatItFoundAnEmptyOneOnlyTheExchanges) {
    add("MSFT", "NASDAQ", KXInstrumentType::equities, 1);
    add("MSCI", "NASDAQ", KXInstrumentType::equities, 2);
    add("IBM", "NYSE");
    const auto view = lookup(InstrumentLookupType::multiSelect);
    view->filterView->searchField()->setText("MS");
    view->rebuildTree();
    QTreeView& outline = *view->outlineView->outlineView();
    // The model object stays the same across the rebuild further down, so this reference can be
    // kept; the indexes cannot and are taken anew.
    const QAbstractItemModel& model = *outline.model();
    ASSERT_EQ(model.rowCount(), 1) << "only NASDAQ holds the text";
    const QModelIndex nasdaq = model.index(0, 0);
    const QModelIndex equities = model.index(0, 0, nasdaq);
    EXPECT_TRUE(outline.isExpanded(nasdaq));
    EXPECT_TRUE(outline.isExpanded(equities));
    ASSERT_EQ(model.rowCount(equities), 2) << "two groups";
    for (int group = 0; group < 2; ++group) {
        const QModelIndex row = model.index(group, 0, equities);
        EXPECT_TRUE(outline.isExpanded(row)) << group;
        // Two groups under one type get a row each, and each holds a single match, MSFT or MSCI,
        // so the filter has to open exchange, type and group for the instruments to be seen.
        EXPECT_EQ(model.rowCount(row), 1) << group << ": its instrument's row is made";
    }

    view->filterView->searchField()->setText("");
    view->rebuildTree();
    ASSERT_EQ(model.rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(outline.isExpanded(model.index(row, 0)));
        // Clearing the text brings IBM and with it NYSE back and closes the types again, so the
        // opening done for MS does not linger.
        EXPECT_FALSE(outline.isExpanded(model.index(0, 0, model.index(row, 0))));
    }
}

TEST_F(InstrumentLookupTest, ColoursFollowTheTheme) {
    add("A", "LSE");
    Colors& colors = Colors::shared();
    // Colors::shared() is one object for the whole process. The old values are kept in the order
    // in which the end of the test puts them back, and the checks between are EXPECT, which do not
    // leave the test early.
    const QColor saved[] = {colors.outlineViewBackgroundColor(), colors.textFieldTextColor(),
                            colors.windowsBackground(), colors.windowsHeaderBackground()};
    // Four different colours, so a palette role filled from the wrong source shows up as a
    // mismatch.
    colors.setOutlineViewBackgroundColor(QColor(10, 20, 30));
    colors.setTextFieldTextColor(QColor(200, 210, 220));
    colors.setWindowsBackground(QColor(40, 50, 60));
    colors.setWindowsHeaderBackground(QColor(70, 80, 90));
    for (const ColorTheme theme : {ColorTheme::dark, ColorTheme::light}) {
        installColorThemeReader([theme] { return theme; });
        const auto made = lookup(InstrumentLookupType::multiSelect);
        ModalWindowController window(*made);
        made->applyColors();
        EXPECT_EQ(made->outlineView->outlineView()->palette().color(QPalette::Base), QColor(10, 20, 30));
        EXPECT_EQ(made->addSymbolBtn->palette().color(QPalette::ButtonText), QColor(200, 210, 220));
        EXPECT_EQ(made->palette().color(QPalette::Window), QColor(40, 50, 60));
        EXPECT_EQ(window.palette().color(QPalette::Window), QColor(70, 80, 90));
        EXPECT_EQ(made->outlineView->outlineView()->frameShape(),
                  theme == ColorTheme::dark ? QFrame::Box : QFrame::StyledPanel);
    }
    installColorThemeReader({});
    colors.setOutlineViewBackgroundColor(saved[0]);
    colors.setTextFieldTextColor(saved[1]);
    colors.setWindowsBackground(saved[2]);
    colors.setWindowsHeaderBackground(saved[3]);
}

} // namespace
} // namespace quantelo
