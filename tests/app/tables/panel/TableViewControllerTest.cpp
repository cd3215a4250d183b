/*
 * Drives a records-backed table panel through its public surface and checks what the user would
 * see: title counts, filters, grouping, menus, selection, settings, saved state, theme colours and
 * trading permission. The tests share a fixture session that supplies the context, cache,
 * workspace and notifications, and most build their panels from the same twelve records, so the
 * expected counts can be worked out by hand. Changes travel from a panel control or a posted
 * notification to the adapter's filter or the table, and are read back from the filtered rows and
 * the panel name. Where a change arrives by notification, the session has to be drained before the
 * result is read. Process-wide settings such as the theme reader, the test mode and the popup slot
 * are put back by the tests that change them.
 */
#include "../TablePanelTestSupport.h"
#include "../TableTestSupport.h"

#include "account/AssetPanelRowItem.h"
#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "controls/inputs/KXTextEdit.h"
#include "instruments/SymbolInfo.h"
#include "platform/AppFolders.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "settings/Settings.h"
#include "support/TestPaths.h"
#include "tables/engine/model/TablePanelHooks.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/DatesFilteringModel.h"
#include "tables/filters/QuickFilteringModel.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/ValuesFilteringModel.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/MarketOperation.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/positions/PositionsRowItem.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/SymbolInfoPopupSlot.h"
#include "workspace/records/ToolbarPreferences.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace quantelo {
namespace {

using test::PanelRecord;
using test::RecordsPanel;

constexpr double kFirstDay = 1.7e12;
// The milliseconds of 24 hours: 24 * 60 * 60 * 1000. Both constants are doubles, but the sums
// built from them are whole numbers small enough for a double to hold exactly, so casting one back
// to an integer loses nothing.
constexpr double kDay = 86'400'000;

// Twelve records, three of them on account 5, one a day.
std::vector<PanelRecord> twelveRecords() {
    // The expected numbers throughout the tests come from this data. Changing a name, a price
    // step, the alternation of the groups or the account split changes the counts 3 and 12, the
    // search matches and the column filter result.
    std::vector<PanelRecord> records;
    const char* names[] = {"EURUSD", "GBPUSD", "USDJPY", "AUDUSD", "EURGBP", "EURJPY",
                           "NZDUSD", "USDCAD", "USDCHF", "GBPJPY", "XAUUSD", "XAGUSD"};
    for (int at = 0; at < 12; ++at) {
        // For example, at = 6 gives NZDUSD, price 7.0, group Majors, account 6, six days after the
        // first. Rows 0 to 2 are on account 5, and the groups alternate, so each group has six
        // rows.
        records.push_back(
            {names[at], 1.0 + at, at % 2 == 0 ? "Majors" : "Crosses", at < 3 ? 5 : 6, kFirstDay + at * kDay});
    }
    return records;
}

// Matches on the identifier stored as the action's data, not on its caption. The result is null
// for a key without a menu item, and the callers trigger it directly, so the key has to go through
// addGroupByItem first.
QAction* groupItemFor(RecordsPanel& panel, const QString& key) {
    for (QAction* item : panel.groupByMenu->actions()) {
        if (item->data().toString() == key) {
            return item;
        }
    }
    return nullptr;
}

// Keeps the menu's order and lists the data of the ticked items. A ticked item without data would
// appear as an empty string, so an empty list proves that such an item is unticked too.
std::vector<QString> tickedGroupItems(RecordsPanel& panel) {
    std::vector<QString> ticked;
    for (QAction* item : panel.groupByMenu->actions()) {
        if (item->isChecked()) {
            ticked.push_back(item->data().toString());
        }
    }
    return ticked;
}

// GoogleTest builds a new fixture for each test, so accounts, symbols and preferences added to the
// session by one test are not seen by the next. Panels that are locals of a test body are
// destroyed before the session they use.
class TableViewControllerTest : public ::testing::Test {
protected:
    test::TablePanelSession session;
};

TEST_F(TableViewControllerTest, TheTitleCountsTheRowsShownAndAll) {
    {
        // The count update comes before any name is set, and the name must stay empty instead of
        // turning into a bare count. The second setName shows that the table name is taken once:
        // it stays Positions after Later is set.
        RecordsPanel panel(twelveRecords());
        panel.loadViewIfNeeded();
        // Before a name nothing changes; the first name becomes the table name.
        panel.updateRowsCount();
        EXPECT_EQ(panel.name(), QString());
        panel.setName("Positions");
        panel.setName("Later");
        EXPECT_EQ(panel.tableName, QString("Positions"));
    }
    struct Case {
        const char* name;
        bool needCount;
        bool accountLinked;
        bool watchlist;
        bool searchOpen;
        QString title;
    };
    // The filter leaves 3 of 12 rows in each case; what varies is how the title reports them. The
    // pair 3/12 needs the account link style, and on a watchlist the open search bar as well.
    // Otherwise the title gives the total of 12, or no count when needCount is off.
    const Case cases[] = {
        {"no count", false, true, false, false, "Positions"},
        {"not account-linked", true, false, false, false, "Positions (12)"},
        {"account-linked", true, true, false, false, "Positions (3/12)"},
        {"watchlist, search closed", true, true, true, false, "Positions (12)"},
        {"watchlist, search open", true, true, true, true, "Positions (3/12)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new panel for each case, because the table name sticks to the first name given and the
        // link style and filter would carry over.
        RecordsPanel panel(twelveRecords());
        panel.watchlist = c.watchlist;
        panel.needCount = c.needCount;
        panel.loadViewIfNeeded();
        panel.setName("Positions");
        if (!c.accountLinked) {
            panel.linkControl()->styleMask.remove(LinkStyleMask::accountLink);
        }
        panel.toolBar()->showFilter = c.searchOpen;
        // The account filter is set on the adapter itself, so the title is tested apart from the
        // toolbar link. The order matters: applyFilter rebuilds the filtered rows, and
        // updateRowsCount then turns their number into the title.
        panel.adapter->filterAccount = "5";
        panel.adapter->applyFilter();
        panel.updateRowsCount();
        EXPECT_EQ(panel.name(), c.title);
        // The search view is told of the 3 filtered rows in each case, including those whose title
        // shows just the total or no count.
        EXPECT_EQ(panel.toolBar()->filterView()->filteredRowsCount, 3);
    }
}

// With the account link on, the table shows the toolbar account's rows;
// turned off, the filter is lifted and every row shows again.
TEST_F(TableViewControllerTest, TheToolbarsAccountFiltersTheRowsOnlyWhileTheLinkIsOn) {
    session.addAccount(5);
    session.addAccount(6);
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    panel.linkControl()->styleMask.insert(LinkStyleMask::accountLink);
    panel.setName("Positions");
    ToolbarPreferences& toolbar = session.workspace().toolbarPreferences;
    // Assigned as a plain field, which announces nothing. The panel learns of the account when
    // linkTurned posts its notification.
    toolbar.widgetAccountID = 5;
    // Plays the part of the toolbar's link button: the stored flag is changed first, since the
    // panel reads it when it handles the notification, and the queue is drained before the counts
    // are taken from the refiltered rows.
    const auto linkTurned = [&](bool on) {
        toolbar.storedLinkActive = on;
        session.context.notifications->post(accountLinkChangedNotification);
        session.drain();
        panel.updateRowsCount();
    };
    linkTurned(true);
    EXPECT_EQ(panel.adapter->filterAccount, std::optional<std::string>("5"));
    EXPECT_EQ(panel.name(), QString("Positions (3/12)"));
    linkTurned(false);
    // A lifted filter is an absent value, not an empty account string.
    EXPECT_EQ(panel.adapter->filterAccount, std::nullopt);
    EXPECT_EQ(panel.name(), QString("Positions (12)"));
}

TEST_F(TableViewControllerTest, GroupByTicksOneItemAndTheTickedItemUngroups) {
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    panel.addGroupByItem("panel.group");
    panel.addGroupByItem("panel.name");
    // An item with no data, connected to groupByAction by hand because it does not come from
    // addGroupByItem. It has to be checkable, so that triggering it ticks it first and the panel
    // then has a tick to clear.
    auto* unnamed = panel.groupByMenu->addAction("unnamed");
    unnamed->setCheckable(true);
    QObject::connect(unnamed, &QAction::triggered, &panel,
                     [&panel, unnamed] { panel.groupByAction(unnamed); });
    QuickTable& table = *panel.quickTable();

    groupItemFor(panel, "panel.group")->trigger();
    EXPECT_TRUE(table.isGrouped());
    EXPECT_EQ(table.groupByIdentifier(), "panel.group");
    EXPECT_EQ(panel.groupedByString, QString("panel.group"));
    EXPECT_EQ(tickedGroupItems(panel), std::vector<QString>{"panel.group"});

    // Choosing another column moves both the grouping and the tick. The items are separate
    // checkable actions, so the panel itself has to untick panel.group.
    groupItemFor(panel, "panel.name")->trigger();
    EXPECT_EQ(table.groupByIdentifier(), "panel.name");
    EXPECT_EQ(tickedGroupItems(panel), std::vector<QString>{"panel.name"});

    // An item without identifier unticks the rest and changes nothing else.
    unnamed->trigger();
    EXPECT_TRUE(tickedGroupItems(panel).empty());
    EXPECT_EQ(table.groupByIdentifier(), "panel.name");

    // Two triggers are needed. The unnamed item cleared the ticks but left the table grouped by
    // panel.name, so the first trigger ticks that item again with the grouping unchanged, and the
    // second finds it ticked and ungroups.
    groupItemFor(panel, "panel.name")->trigger();
    groupItemFor(panel, "panel.name")->trigger();
    EXPECT_FALSE(table.isGrouped());
    EXPECT_TRUE(tickedGroupItems(panel).empty());
    EXPECT_FALSE(panel.groupedByString.has_value());

    // A restored grouping ticks its item as it is added.
    RecordsPanel restored(twelveRecords());
    // The grouping is set while the menu has no items yet, as when a saved table is restored. The
    // tick can therefore come only from addGroupByItem comparing the new item's key with the
    // table's current grouping.
    restored.quickTable()->setGroupByIdentifier("panel.group");
    restored.addGroupByItem("panel.group");
    restored.addGroupByItem("panel.name");
    EXPECT_EQ(tickedGroupItems(restored), std::vector<QString>{"panel.group"});
}

TEST_F(TableViewControllerTest, RowItemsOfTheContextMenuHideWithoutRows) {
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    // Stands for an action that works on rows. It is added straight to the table's menu, so the
    // panel has to treat it as a row item without being told.
    QAction* close = panel.tableViewMenu->addAction("Close");
    const auto rows = panel.adapter->arrayRowItems;
    // An empty row list is a right click on the empty part of the table. The items that concern
    // the whole table stay visible, because they make sense without a row.
    panel.quickTableRowsRightClicked(*panel.quickTable(), {}, nullptr);
    EXPECT_FALSE(close->isVisible());
    for (QAction* kept :
         {panel.toolBar()->filterItem(), panel.showTotalsItem, panel.groupByItem, panel.settingsMenuItem()}) {
        EXPECT_TRUE(kept->isVisible()) << kept->text().toStdString();
        EXPECT_TRUE(panel.tableViewMenu->actions().contains(kept)) << kept->text().toStdString();
    }
    // The same action comes back with one row, so its visibility has to be worked out again at
    // each right click and not just switched off once.
    panel.quickTableRowsRightClicked(*panel.quickTable(), {rows.front()}, nullptr);
    EXPECT_TRUE(close->isVisible());
}

TEST_F(TableViewControllerTest, OneSelectedOperationRowLinksItsInstrument) {
    const auto known = session.addSymbol(1);
    const auto quoteOnly = session.addSymbol(9, 0);
    const auto tradable = session.addSymbol(9, 2);
    RecordsPanel panel;
    panel.loadViewIfNeeded();
    // Builds a plain row that carries nothing but an operation with the given symbol id, the one
    // thing the selection handler needs here.
    const auto rowOf = [](std::optional<SymbolID> symbolID) {
        auto operation = std::make_shared<MarketOperation>();
        operation->symbolID = symbolID;
        auto row = std::make_shared<RowItem>();
        row->setMarketOperation(operation);
        return row;
    };
    QuickTable& table = *panel.quickTable();
    const auto first = panel.selectedSymbolID();

    // Two rows link nothing.
    panel.quickTableDidSelectRows(table, {rowOf(known->symbolID()), rowOf(known->symbolID())});
    EXPECT_EQ(panel.selectedSymbolID(), first);

    panel.quickTableDidSelectRows(table, {rowOf(known->symbolID())});
    EXPECT_EQ(panel.selectedSymbolID(), known->symbolID());

    // An id the cache does not know: the tradable's route that trades, else none.
    session.cache().symbolsByTradableID.set({{9, {quoteOnly, tradable}}});
    panel.quickTableDidSelectRows(table, {rowOf(SymbolID(99, 9))});
    EXPECT_EQ(panel.selectedSymbolID(), tradable->symbolID());
    // Nothing is filed under tradable id 4. The earlier selection stays and the panel reports the
    // instrument as not available. The count of exactly 1 also shows that the earlier selections
    // raised no such report.
    panel.quickTableDidSelectRows(table, {rowOf(SymbolID(99, 4))});
    EXPECT_EQ(panel.selectedSymbolID(), tradable->symbolID());
    EXPECT_EQ(panel.instrumentsNotAvailable, 1);
}

TEST_F(TableViewControllerTest, SymbolInfoOpensThroughTheRootWindowsSlot) {
    const auto symbol = session.addSymbol(1);
    const auto account = session.addAccount(5);
    RecordsPanel panel;
    panel.loadViewIfNeeded();
    panel.setSelectedSymbolID(symbol->symbolID());
    panel.setSelectedAccount(account);
    // Without the slot nothing opens.
    const auto previous = installShowSymbolInfoPopup({});
    EXPECT_NO_THROW(panel.showSymbolInfo());
    std::vector<std::pair<SymbolID, std::int64_t>> opened;
    installShowSymbolInfoPopup(
        [&opened](const std::shared_ptr<const SymbolInfo>& shown, const std::shared_ptr<const Account>& owner,
                  QWidget*) { opened.emplace_back(shown->symbolID(), owner->accountID); });
    panel.showSymbolInfo();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front(), std::make_pair(symbol->symbolID(), std::int64_t{5}));
    // An account the cache no longer knows opens nothing.
    session.cache().accountsDictionary.removeAll();
    panel.showSymbolInfo();
    EXPECT_EQ(opened.size(), 1U);
    installShowSymbolInfoPopup(previous);
}

TEST_F(TableViewControllerTest, TheSearchBarFiltersAndClosingItShowsEveryRow) {
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    panel.showSearch();
    EXPECT_TRUE(panel.toolBar()->showFilter);
    KXTextEdit* field = panel.toolBar()->filterView()->searchField();
    // Setting the text runs the search as typing would. EUR is found in EURUSD, EURGBP and EURJPY,
    // which gives the 3 rows and the 3 in the result text.
    field->setText("EUR");
    EXPECT_EQ(panel.adapter->filteredArrayRowItems.size(), 3U);
    EXPECT_EQ(panel.toolBar()->filterView()->resultField()->text(), "0/3");

    // Another field's change is not the search.
    KXTextEdit other(KXColoringStyle::classic);
    other.setText("USD");
    panel.textDidChange(&other);
    EXPECT_EQ(panel.adapter->filteredArrayRowItems.size(), 3U);

    // Closing has to undo the whole search: the field's text, the adapter's filter string and the
    // filtered rows. If one were left, the table would stay filtered with no search bar to show
    // why.
    panel.toolBar()->filterView()->close();
    EXPECT_FALSE(panel.toolBar()->showFilter);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(panel.adapter->filterString(), "");
    EXPECT_EQ(panel.adapter->filteredArrayRowItems.size(), 12U);

    // A panel without search opens none.
    RecordsPanel noSearch;
    noSearch.loadViewIfNeeded();
    // The flag changes after the view is loaded, so applyFilterAvailability is called to carry it
    // over to the toolbar. After that showSearch must do nothing, and the menu item must be hidden
    // as well.
    noSearch.needFilter = false;
    noSearch.applyFilterAvailability();
    noSearch.showSearch();
    EXPECT_FALSE(noSearch.toolBar()->showFilter);
    EXPECT_FALSE(noSearch.toolBar()->filterItem()->isVisible());
}

TEST_F(TableViewControllerTest, TableSettingsSwitchAutoResortingAndTotals) {
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    const auto properties = panel.tableProperties(false);
    // Stops the test before the indexed reads below if the list is too short. The order of the
    // entries is part of what is checked.
    ASSERT_GE(properties.size(), 3U);
    EXPECT_EQ(properties[0]->key, "property.autoResorting");
    EXPECT_EQ(properties[1]->key, "property.ShowTotals");
    // Compares the pointers, not the keys: the list must hand out the toolbar's own property, so
    // that an edit in the settings acts on this toolbar.
    EXPECT_EQ(properties[2], panel.toolBar()->showToolBarDynProperty());
    EXPECT_EQ(properties[2]->priority, 887);
    auto resorting = std::dynamic_pointer_cast<BoolDynProperty>(properties[0]);
    auto totals = std::dynamic_pointer_cast<BoolDynProperty>(properties[1]);
    ASSERT_TRUE(resorting && totals);
    QuickTable& table = *panel.quickTable();
    EXPECT_FALSE(table.autoresortingTimerIsActive());
    // The property acts at once on the table's timer. Switching it off has to stop the timer and
    // clear allowAutoResorting too, since the flag could otherwise outlast the timer.
    resorting->setValue(true);
    EXPECT_TRUE(table.autoresortingTimerIsActive());
    resorting->setValue(false);
    EXPECT_FALSE(table.autoresortingTimerIsActive());
    EXPECT_FALSE(table.allowAutoResorting);

    // The totals have two controls, the property and the menu item. A change through the property
    // must untick the menu item, so that the next trigger turns the totals on and does not repeat
    // the off state.
    totals->setValue(false);
    EXPECT_FALSE(table.showTotal());
    EXPECT_FALSE(panel.showTotalsItem->isChecked());
    panel.showTotalsItem->trigger();
    EXPECT_TRUE(table.showTotal());

    // Panels without these settings offer neither.
    panel.availableAllowAutoResortingDynProperty = false;
    panel.availableShowTotalDynProperty = false;
    // With both settings withheld the toolbar's property moves up to the front, so the other two
    // are left out of the list and not merely disabled.
    EXPECT_EQ(panel.tableProperties(true).front(), panel.toolBar()->showToolBarDynProperty());
}

TEST_F(TableViewControllerTest, AReconnectionSubscribesTheKindsAndReloadsTheRows) {
    const auto symbol = session.addSymbol(1);
    RecordsPanel panel(twelveRecords());
    panel.loadViewIfNeeded();
    panel.setSelectedSymbolID(symbol->symbolID());
    // Loading the view may already have loaded the rows, so the reloads are counted from here and
    // not from zero.
    const int loads = panel.adapter->loads;
    panel.updateAfterReconnect();
    // The kinds list is still empty, so a reconnection makes no call on the quote store, yet the
    // rows are reloaded. They number 12 again and not 24, because a reload replaces the rows.
    EXPECT_TRUE(session.quotes->calls.empty());
    EXPECT_EQ(panel.adapter->loads, loads + 1);
    EXPECT_EQ(panel.adapter->arrayRowItems.size(), 12U);

    // With one kind and one selected symbol, a reconnection makes a single recorded call on the
    // store, and it still reloads the rows.
    panel.kinds = {KXSubscriptionType::quoteLevel1};
    panel.updateAfterReconnect();
    EXPECT_EQ(session.quotes->calls, std::vector<std::string>{"+1@1"});
    EXPECT_EQ(panel.adapter->loads, loads + 2);
}

TEST_F(TableViewControllerTest, TheSavedTableComesBackOnlyIntoARestoredPanel) {
    nlohmann::ordered_json saved;
    {
        RecordsPanel panel(twelveRecords());
        panel.loadViewIfNeeded();
        // Each value differs from a new panel's: another column order, a descending sort, no
        // totals and a switched toolbar item. A restore that silently did nothing would therefore
        // fail the comparisons below.
        panel.quickTable()->applyColumnOrder({"panel.group", "panel.time", "panel.price", "panel.name"});
        panel.quickTable()->setSortDescriptor({"panel.price", false});
        panel.setShowTotals(false);
        auto* refresh = new QPushButton(QStringLiteral("Refresh"));
        panel.toolBar()->appendMenuItemForControl(refresh);
        panel.toolBar()->menuItemSelected(panel.toolBar()->contextMenu()->actions().front());
        saved = panel.encoded();
    }
    ASSERT_TRUE(saved.contains("quickTable"));
    ASSERT_TRUE(saved.contains("toolBar"));
    const auto order = [](RecordsPanel& panel) {
        std::vector<std::string> identifiers;
        for (const auto& column : panel.adapter->columnsDictionary.orderedColumns()) {
            identifiers.push_back(column->identifier);
        }
        return identifiers;
    };
    // The panel encodes to an ordered JSON type while the decoder is given the plain one. Going
    // through text converts between them and shows that the state survives being written out and
    // read again.
    const nlohmann::json object = nlohmann::json::parse(saved.dump());

    RecordsPanel restored(twelveRecords());
    // The state has to be decoded before the view is loaded, because loading is the step that
    // applies it to the columns.
    restored.initFromDecoder(object);
    restored.loadViewIfNeeded();
    EXPECT_EQ(order(restored),
              (std::vector<std::string>{"panel.group", "panel.time", "panel.price", "panel.name"}));
    EXPECT_EQ(restored.quickTable()->sortDescriptor(), (QuickTableSortDescriptor{"panel.price", false}));
    EXPECT_FALSE(restored.quickTable()->showTotal());
    EXPECT_EQ(restored.toolBar()->itemsState, (ToolBarView::ItemsState{{"Refresh", 0}}));

    // The saved grouping comes back with the groups the user had opened.
    nlohmann::json grouped = object;
    // The grouping is written into the saved object by hand, with one group open and one closed,
    // so that neither a default of all open nor one of all closed could pass.
    grouped["quickTable"]["isGrouped"] = true;
    grouped["quickTable"]["groupByIdentifier"] = "panel.group";
    grouped["quickTable"]["opendGroups"] = {{"Majors", true}, {"Crosses", false}};
    RecordsPanel regrouped(twelveRecords());
    regrouped.initFromDecoder(grouped);
    regrouped.loadViewIfNeeded();
    // The groups are built when the data is reloaded, so the open flags can be read only after
    // this call.
    regrouped.quickTable()->reloadData(true, false, true);
    std::map<QString, bool> open;
    for (const auto& group : regrouped.quickTable()->tableGroups()) {
        open[group.name] = group.isOpen;
    }
    EXPECT_EQ(open, (std::map<QString, bool>{{"Crosses", false}, {"Majors", true}}));

    // A new panel given the same state keeps its own columns.
    RecordsPanel fresh(twelveRecords());
    // The state goes straight into the table's holder, past initFromDecoder. Decoding succeeds,
    // yet the columns stay in their default order, because the panel itself was not marked as
    // restored.
    ASSERT_TRUE(fresh.quickTableRestored->decodeState(saved["quickTable"]));
    fresh.loadViewIfNeeded();
    EXPECT_EQ(order(fresh),
              (std::vector<std::string>{"panel.name", "panel.price", "panel.group", "panel.time"}));

    // A sort without "ascending", or a toolbar of the wrong shape, fails the panel.
    for (const char* path : {"/quickTable/sortingDescriptor/ascending", "/toolBar/itemsState"}) {
        SCOPED_TRACE(path);
        // A new copy for each path, so that one fault is present at a time and each is shown to
        // fail on its own.
        nlohmann::json broken = object;
        if (std::string(path) == "/toolBar/itemsState") {
            broken["toolBar"]["itemsState"] = 3;
        } else {
            broken["quickTable"]["sortingDescriptor"].erase("ascending");
        }
        RecordsPanel failing;
        EXPECT_THROW(failing.initFromDecoder(broken), std::invalid_argument);
    }
}

// Finds the filter model of a column and checks that it has the wanted type. The result is null
// both for a column without a filter and for a model of another type. The lookup uses find, so
// asking for an unknown column does not add an entry.
template <typename Model>
std::shared_ptr<Model> modelOf(RecordsPanel& panel, const std::string& identifier) {
    const auto found = panel.adapter->filteringManager.columnFilters.find(identifier);
    return found == panel.adapter->filteringManager.columnFilters.end()
               ? nullptr
               : std::dynamic_pointer_cast<Model>(found->second->filteringModel);
}

std::vector<std::string> shownNames(RecordsPanel& panel) {
    std::vector<std::string> names;
    for (const auto& row : panel.adapter->filteredArrayRowItems) {
        // The cast is unchecked, so this helper is limited to panels whose rows were loaded from
        // PanelRecord objects.
        names.push_back(static_cast<const PanelRecord*>(row->object.get())->name);
    }
    return names;
}

TEST_F(TableViewControllerTest, ColumnFiltersOfEveryKindComeBackOnlyIntoARestoredPanel) {
    const std::vector<std::string> expected{"NZDUSD", "USDCHF", "XAUUSD"};
    nlohmann::ordered_json saved;
    {
        RecordsPanel panel(twelveRecords());
        panel.loadViewIfNeeded();
        // The four filters add up. USD and Majors together leave rows 0, 2, 6, 8 and 10; a price
        // from 5.5 drops rows 0 and 2, priced 1 and 3; the date from row 6 onwards keeps the rest.
        // That leaves NZDUSD, USDCHF and XAUUSD.
        modelOf<QuickFilteringModel>(panel, "panel.name")->matchingValueChanged(QString("USD"));
        modelOf<SimpleFilteringModel>(panel, "panel.group")
            ->setEqualityStringValues(std::vector<std::string>{"Majors"});
        // An empty text leaves that side of the range open, here the upper border, and likewise
        // for the later date below.
        modelOf<ValuesFilteringModel>(panel, "panel.price")->setBorders("5.5", QString());
        const auto dates = modelOf<DatesFilteringModel>(panel, "panel.time");
        // The bound is given as text made by the model's own dateText, so the test does not depend
        // on the date format. It is the day of row 6 itself, and NZDUSD must stay in.
        dates->setBounds(
            QString::fromStdString(dates->dateText(static_cast<std::int64_t>(kFirstDay + 6 * kDay))),
            QString());
        ASSERT_EQ(shownNames(panel), expected);
        saved = panel.encoded();
    }
    const nlohmann::json object = nlohmann::json::parse(saved.dump());
    RecordsPanel restored(twelveRecords());
    restored.initFromDecoder(object);
    restored.loadViewIfNeeded();
    EXPECT_EQ(shownNames(restored), expected);
    for (const auto& column : restored.adapter->columnsDictionary.orderedColumns()) {
        // The rows alone could match by chance if one filter were lost, since the price and the
        // date cut overlap. Checking the state of each column shows that all four came back.
        EXPECT_EQ(column->filterState, ColumnItemFilterState::active) << column->identifier;
    }

    // A new panel given the same table state filters nothing.
    RecordsPanel fresh(twelveRecords());
    ASSERT_TRUE(fresh.quickTableRestored->decodeState(saved["quickTable"]));
    fresh.loadViewIfNeeded();
    EXPECT_EQ(fresh.adapter->filteredArrayRowItems.size(), 12U);
    EXPECT_FALSE(fresh.adapter->filteringManager.isFiltered());
}

TEST_F(TableViewControllerTest, ATablePanelKeepsASnapshotOfItsTableOnlyInTestMode) {
    // A reference into the shared settings, so the assignments below change the mode for the whole
    // process. The earlier value goes back at the end, and the mode is set before each panel is
    // built because the snapshot object is expected as soon as the view is loaded.
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "test mode" : "no test mode");
        testMode = on;
        RecordsPanel panel(twelveRecords());
        panel.loadViewIfNeeded();
        EXPECT_EQ(panel.quickTable()->tableTestObject != nullptr, on);
    }
    testMode = saved;
}

// A table panel class first used under the light theme files its colours as
// its defaults; a panel of the class opened under the dark theme shows the
// dark palette, also from a file an earlier run wrote with the light colours
// alone. Leaves the dark panel's picture.
TEST_F(TableViewControllerTest, DefaultColoursFiledUnderOneThemeFollowTheOther) {
    const std::filesystem::path data = test::makeTempDir("table-colours");
    const ScopedDataFolder folder(data.string());
    // Installs the reader that answers which theme is current and applies the theme in the same
    // step, so the two cannot disagree while colours are being resolved.
    const auto applyTheme = [](ColorTheme theme) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
    };
    // Pairs a colour field of the table, as a pointer to member, with the palette entry it should
    // show, so one loop can change or compare the fields on different tables.
    struct Shown {
        KXColor QuickTable::*field;
        ColorEntry entry;
    };
    const Shown shown[] = {
        {&QuickTable::backgroundColor, ColorEntry::lightBackgroundColor},
        {&QuickTable::rowBackgroundColor, ColorEntry::tableCellBackgroundColor},
        {&QuickTable::rowTextColor, ColorEntry::columnTextColor},
        {&QuickTable::headerBackgroundColor, ColorEntry::tableHeaderColor},
        {&QuickTable::selectedRowBackgroundColor, ColorEntry::tableSelectedRowBackgroundColor}};
    struct Case {
        const char* name;
        // Both halves the light theme's colour, as the tables kept them.
        bool flattened;
    };
    for (const Case& c : {Case{"filed now", false}, Case{"filed flat by an earlier run", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder and a new property manager. Otherwise the second
        // case would read the file left by the first and not file its own flattened colours.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        PropertyManager manager;
        applyTheme(ColorTheme::light);
        std::vector<QColor> light;
        {
            RecordsPanel first(twelveRecords());
            first.loadViewIfNeeded();
            QuickTable& table = *first.quickTable();
            for (const Shown& entry : shown) {
                if (c.flattened) {
                    // Replaces the colour with one built from its current value, which is the
                    // light one at this point, so the dark half is lost before the defaults are
                    // filed.
                    table.*entry.field = KXColor((table.*entry.field).currentColor());
                }
                // Taken while the light theme is applied, because the palette answers for the
                // current theme. The values are copied for the comparison made after the switch to
                // dark.
                light.push_back(Colors::shared().color(entry.entry));
            }
            manager.restoreProperties(first, nullptr);
            // The first restore finds no file and has to write the defaults. Without the file the
            // second panel would have nothing to read, and its dark colours would prove nothing.
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(generalPropertiesFolder()) /
                                                "PropertiesRecordsPanel.json"));
        }
        applyTheme(ColorTheme::dark);
        RecordsPanel second(twelveRecords());
        second.loadViewIfNeeded();
        manager.restoreProperties(second, nullptr);
        const QuickTable& table = *second.quickTable();
        for (std::size_t at = 0; at < std::size(shown); ++at) {
            const QColor& dark = Colors::shared().color(shown[at].entry);
            EXPECT_EQ((table.*shown[at].field).currentColor(), dark) << at;
            // Index 1 is the row background. If the two themes shared that colour, the comparison
            // above would pass even for a panel stuck in light colours.
            if (at == 1) {
                ASSERT_NE(dark, light[at]) << "the themes differ in the row colour";
            }
        }
        if (!c.flattened) {
            second.resize(520, 320);
            second.show();
            session.drain();
            EXPECT_TRUE(second.grab().toImage().save(QString::fromStdString(
                (test::tablesArtefactFolder() / "panel-dark-after-light-defaults.png").string())));
        }
    }
    applyTheme(ColorTheme::light);
    // Comes after applyTheme, which installs a reader of its own. In the other order that reader
    // would stay installed for later tests.
    installColorThemeReader(nullptr);
    std::filesystem::remove_all(data);
}

TEST_F(TableViewControllerTest, PicturesOfSearchGroupingAndTitle) {
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    // The search bar open with its match drawn highlighted.
    {
        RecordsPanel panel(twelveRecords());
        panel.resize(520, 320);
        panel.show();
        session.drain();
        // The panel is shown and drained before the search opens, and drained again after the text
        // is set, so the grab shows the finished layout. The lower-case jpy finds USDJPY, EURJPY
        // and GBPJPY, so the match ignores case.
        panel.showSearch();
        panel.toolBar()->filterView()->searchField()->setText("jpy");
        session.drain();
        EXPECT_TRUE(panel.toolBar()->filterView()->isVisible());
        EXPECT_EQ(panel.adapter->filteredArrayRowItems.size(), 3U);
        const QImage picture = panel.grab().toImage();
        EXPECT_TRUE(picture.save(
            QString::fromStdString((test::tablesArtefactFolder() / "panel-search.png").string())));
    }
    // A panel grouped by a column, beside its Group by menu.
    {
        RecordsPanel panel(twelveRecords());
        panel.resize(520, 320);
        panel.show();
        session.drain();
        panel.addGroupByItem("panel.group");
        panel.addGroupByItem("panel.name");
        groupItemFor(panel, "panel.group")->trigger();
        session.drain();
        EXPECT_EQ(panel.quickTable()->tableGroups().size(), 2U);
        const QImage table = panel.grab().toImage();
        const QImage menu = panel.groupByMenu->grab().toImage();
        // Wide enough for both images side by side and as tall as the taller one. The new image
        // has undefined pixels, so it is filled first; otherwise the strip below the shorter image
        // would be random.
        QImage picture(table.width() + menu.width(), std::max(table.height(), menu.height()),
                       QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, table);
        painter.drawImage(table.width(), 0, menu);
        // The painter has to let go of the image before it is saved.
        painter.end();
        EXPECT_TRUE(picture.save(
            QString::fromStdString((test::tablesArtefactFolder() / "panel-grouped.png").string())));
    }
    // The title with its counts on the panel's tab.
    {
        QTabWidget tabs;
        // Allocated with new because addTab hands the panel to the tab widget, which deletes it
        // when it goes out of scope.
        auto* panel = new RecordsPanel(twelveRecords());
        tabs.addTab(panel, QString());
        tabs.resize(520, 360);
        tabs.show();
        session.drain();
        panel->setName("Positions");
        panel->linkControl()->styleMask.insert(LinkStyleMask::accountLink);
        // The account filter, its application and the count follow in that order, and the tab text
        // is then copied from the panel by hand. Three of the twelve rows are on account 5, hence
        // 3/12.
        panel->adapter->filterAccount = "5";
        panel->adapter->applyFilter();
        session.drain();
        panel->updateRowsCount();
        tabs.setTabText(0, panel->name());
        EXPECT_EQ(panel->name(), "Positions (3/12)");
        const QImage picture = tabs.grab().toImage();
        EXPECT_TRUE(picture.save(
            QString::fromStdString((test::tablesArtefactFolder() / "panel-title.png").string())));
    }
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

TEST_F(TableViewControllerTest, CloseImagesAreEnabledOnlyWhenTheMainAccountMayTrade) {
    RecordsPanel panel;
    panel.loadViewIfNeeded();
    auto& table = *panel.quickTable();
    const auto delegate = table.delegate();
    ASSERT_TRUE(delegate);
    // No main account: no trading.
    EXPECT_FALSE(delegate->quickTableTradingAllowed(table));
    // The delegate is asked again after each change of the main account, so the answer has to come
    // from the cache at the time of the call and not from when the panel was built.
    for (const bool allowed : {false, true}) {
        auto account = std::make_shared<Account>();
        account->rules.allowTrading = allowed;
        session.cache().setMainUsersAccount(account);
        EXPECT_EQ(delegate->quickTableTradingAllowed(table), allowed);
    }
    // Trading locked by the broker's trading password: no close image either.
    bool unlocked = false;
    PanelContext context = session.context;
    // The last pass of the loop left a main account that may trade, so the lock alone decides
    // here. The handler reads the local variable at each call, and flipping it later changes the
    // answer of the panel already built.
    context.connection.isTradingUnlocked = [&unlocked] { return unlocked; };
    RecordsPanel locked(context, {});
    locked.loadViewIfNeeded();
    auto& lockedTable = *locked.quickTable();
    EXPECT_FALSE(lockedTable.delegate()->quickTableTradingAllowed(lockedTable));
    unlocked = true;
    EXPECT_TRUE(lockedTable.delegate()->quickTableTradingAllowed(lockedTable));
}

// Two sessions' panels in one process: each table marks the instruments its
// own context's quote store follows, and nothing without a store.
TEST_F(TableViewControllerTest, ATablesQuoteMarksFollowItsOwnContextsQuoteStore) {
    // A quote store that reports one subscriber for a single instrument and none for others. The
    // marks depend on subscriberCount alone, so the remaining overrides do nothing.
    class FollowedQuotes final : public PanelQuoteStore {
    public:
        explicit FollowedQuotes(SymbolID followed) : followed_(followed) {}
        void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {
        }
        void unsubscribe(KXSubscriptionType, const SymbolID&,
                         const std::shared_ptr<IQuoteListener>&) override {}
        void scheduleSubscriptionUpdate() override {}
        std::size_t subscriberCount(const SymbolID& symbolID,
                                    const std::vector<KXSubscriptionType>&) const override {
            return symbolID == followed_ ? 1 : 0;
        }

    private:
        const SymbolID followed_;
    };
    // The two ids differ only in their second part, so the comparison has to use the whole id.
    const SymbolID eurUsd(1, 1001);
    const SymbolID gbpUsd(1, 1002);
    PanelContext firstContext = session.context;
    firstContext.quotes = std::make_shared<FollowedQuotes>(eurUsd);
    PanelContext secondContext = session.context;
    secondContext.quotes = std::make_shared<FollowedQuotes>(gbpUsd);
    PanelContext noStore = session.context;
    noStore.quotes = nullptr;
    RecordsPanel first(firstContext, {});
    RecordsPanel second(secondContext, {});
    RecordsPanel alone(noStore, {});
    for (RecordsPanel* panel : {&first, &second, &alone}) {
        // The hooks must exist even for the panel without a store. There quotesFollowed answers
        // false, so the table can ask without knowing whether a store is present.
        ASSERT_NE(panel->quickTable()->panelHooks(), nullptr);
    }
    EXPECT_TRUE(first.quickTable()->panelHooks()->quotesFollowed(eurUsd));
    EXPECT_FALSE(first.quickTable()->panelHooks()->quotesFollowed(gbpUsd));
    EXPECT_TRUE(second.quickTable()->panelHooks()->quotesFollowed(gbpUsd));
    EXPECT_FALSE(second.quickTable()->panelHooks()->quotesFollowed(eurUsd));
    EXPECT_FALSE(alone.quickTable()->panelHooks()->quotesFollowed(eurUsd));
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// The toolbar's account, moved as the user moves it, filters the rows of
// every kind a table holds: a position, an order, a trade or an asset balance
// shows only under its own account, a balance whose account is gone shows
// under none, and a row of no account (a report's line) always shows.
TEST_F(TableViewControllerTest, TheToolbarAccountFiltersEveryKindOfRow) {
    const auto five = session.addAccount(5);
    const auto six = session.addAccount(6);
    PanelContext context = session.context;
    // The panel gets a notification centre of its own, and moveTo posts to this same one. Using
    // the session's centre in one of the two places would leave the panel unaware of the move.
    context.notifications = std::make_shared<NotificationCenter>();
    RecordsPanel panel(context, {});
    panel.loadViewIfNeeded();

    std::vector<std::pair<std::string, RowItemPtr>> rows;
    for (const auto& account : {five, six}) {
        const std::string id = std::to_string(account->accountID);
        auto position = std::make_shared<Position>();
        position->accountID = account->accountID;
        rows.emplace_back("position " + id, std::make_shared<PositionsRowItem>(position));
        auto order = std::make_shared<Order>();
        order->accountID = account->accountID;
        rows.emplace_back("order " + id, std::make_shared<WorkingOrdersRowItem>(order));
        auto trade = std::make_shared<Trade>();
        trade->accountID = account->accountID;
        rows.emplace_back("trade " + id, std::make_shared<FilledOrdersRowItem>(trade));
        auto balance = std::make_shared<AssetBalance>("ACME", account, CalculationMethod::last,
                                                      AssetTradingMode::general);
        rows.emplace_back("balance " + id,
                          AssetPanelRowItem::make(balance, panel.adapter->columnsDictionary, false, nullptr));
    }
    {
        auto gone = std::make_shared<Account>();
        // Its id is 5, and the block drops the test's last pointer to it. The lists below leave
        // this balance out even under account 5, so a balance has to find its account alive to
        // match.
        gone->accountID = 5;
        auto balance =
            std::make_shared<AssetBalance>("ACME", gone, CalculationMethod::last, AssetTradingMode::general);
        rows.emplace_back("balance of a gone account",
                          AssetPanelRowItem::make(balance, panel.adapter->columnsDictionary, false, nullptr));
    }
    {
        // A report's line: an operation on a row of no account kind.
        auto line = std::make_shared<RowItem>();
        auto operation = std::make_shared<MarketOperation>();
        // The operation names account 6, yet the row must also show under account 5. The filter
        // goes by the kind of row, not by an account id found on the operation.
        operation->accountID = 6;
        line->setMarketOperation(operation);
        rows.emplace_back("report line", line);
        rows.emplace_back("row of no object", std::make_shared<RowItem>());
    }
    // The rows are put in place directly, without a load or a call to applyFilter. The first
    // filtering has to come from the toolbar's move.
    panel.adapter->arrayRowItems.clear();
    for (const auto& [name, row] : rows) {
        panel.adapter->arrayRowItems.push_back(row);
    }
    // Finds rows by pointer, since they hold different kinds of object and not the records that
    // the free function of the same name expects. The result follows the order in which the rows
    // were built, so the table's sorting does not affect it.
    const auto shownNames = [&] {
        std::vector<std::string> shown;
        for (const auto& [name, row] : rows) {
            const auto& filtered = panel.adapter->filteredArrayRowItems;
            if (std::find(filtered.begin(), filtered.end(), row) != filtered.end()) {
                shown.push_back(name);
            }
        }
        return shown;
    };

    ToolbarPreferences& toolbar = session.workspace().toolbarPreferences;
    toolbar.storedLinkActive = true;
    // Changes the account through the setter, which notifies, unlike a plain assignment to the
    // field. The drain lets the panel refilter before the rows are read.
    const auto moveTo = [&](std::int64_t accountID) {
        toolbar.setWidgetAccountID(accountID, false, &session.cache(), context.notifications);
        session.drain();
    };
    moveTo(5);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"position 5", "order 5", "trade 5", "balance 5",
                                                      "report line", "row of no object"}));
    moveTo(6);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"position 6", "order 6", "trade 6", "balance 6",
                                                      "report line", "row of no object"}));
    // An account the cache does not know lifts the filter.
    moveTo(9);
    EXPECT_EQ(shownNames().size(), rows.size());
}

} // namespace
} // namespace quantelo
