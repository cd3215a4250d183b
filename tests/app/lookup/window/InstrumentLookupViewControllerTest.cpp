#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "workspace/containers/ModalWindowController.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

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
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    std::shared_ptr<const SymbolInfo> add(const std::string& name, const std::string& exchange,
                                          KXInstrumentType type = KXInstrumentType::equities) {
        const auto id = ++next;
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(id, type, name));
        instrument->tradingEx = exchange;
        const auto symbol = test::treeSymbol(instrument, SymbolID(7, id, false, id), name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->availableExchanges.modify([&](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(type); });
        return symbol;
    }

    std::unique_ptr<InstrumentLookupViewController> lookup(InstrumentLookupType type) {
        InstrumentLookupServices services;
        services.dataCache = cache;
        services.requestInstrument = [this](std::int32_t id) { requested.push_back(id); };
        auto made = std::make_unique<InstrumentLookupViewController>(services, type);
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
    QTreeView& outline = *view->outlineView;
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

    auto user = std::make_shared<UserMessage>();
    user->isUseUnfixedList = true;
    cache->user.set(user);
    const auto view = lookup(InstrumentLookupType::checkBoxes);
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [All]");
    view->filterView->searchField()->setText("A");
    view->rebuildTree();
    EXPECT_EQ(view->addSymbolBtn->text(), "Select [2]") << "a filter text";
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
    ModalWindowController window(*view);
    window.setWindowTitle("Symbol lookup");
    window.show();
    EXPECT_EQ(view->windowAccessibilityID(), "Symbol lookup_windowID");

    QTest::keyClick(view->filterView->searchField(), Qt::Key_Down);
    const QModelIndexList selected = view->outlineView->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
    EXPECT_FALSE(selected.front().parent().isValid());

    QTest::keyClick(view->filterView->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(client.sets.empty());
    EXPECT_TRUE(client.single.empty());
}

TEST_F(InstrumentLookupTest, AddRequestsSymbolsTheCacheNoLongerHoldsAndHandsBackTheirIDs) {
    const auto a = add("A", "LSE");
    const auto view = lookup(InstrumentLookupType::checkBoxes);
    cache->symbolsDictionary.get()->removeValue(a->symbolID());
    view->addSymbolAction();
    EXPECT_EQ(requested, std::vector<std::int32_t>{a->symbolID().instrumentID()});
    ASSERT_EQ(client.sets.size(), 1U);
    EXPECT_EQ(client.sets.front(), std::unordered_set<SymbolID>{a->symbolID()});
    EXPECT_EQ(lookup(InstrumentLookupType::singleSelect)->windowAccessibilityID(), "_windowID");
}

} // namespace
} // namespace quantelo
