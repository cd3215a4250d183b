/*
 * Drives the watch list panel against an in-memory cache, a real list manager over a temporary
 * folder and a quote store that records subscriptions as strings. A test stores lists and caches
 * symbols, opens a panel, acts on it through its menus, keys, delegate or notifications, and
 * compares rows, subscriptions and the stored lists. Work on the main queue and Qt's events runs
 * when a test drains them, so most checks of a delayed effect follow a drain. Alerts and order
 * entries are recorded, and a test answers an alert by calling its okAction. Some tests register
 * the panel kind and build it through the registry, and the last ones save pictures.
 */
#include "market/watchlist/WatchListTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/views/CustomMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorManager.h"
#include "workspace/containers/TabItem.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace quantelo {
namespace {

// addAccount makes this route visible to its account. The hidden route below is left out of the
// account's rules, so a symbol there can be listed but opens no order entry.
constexpr std::int32_t kPanelVisibleRoute = 7;
constexpr std::int32_t kPanelHiddenRoute = 8;

// "+1@2" / "-4@2": a subscription (removal) of kind 1 (level 1) or 4 (level
// 3) for tradable 2.
class WatchListQuoteCalls : public PanelQuoteStore {
public:
    // The call is recorded and not passed on, so calls keeps the exact order in which the panels
    // asked. The listener is left out, so two panels sharing the store cannot be told apart.
    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>& /*listener*/) override {
        calls.push_back("+" + std::to_string(static_cast<int>(kind)) + "@" +
                        std::to_string(symbolID.tradableID()));
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                     const std::shared_ptr<IQuoteListener>& /*listener*/) override {
        calls.push_back("-" + std::to_string(static_cast<int>(kind)) + "@" +
                        std::to_string(symbolID.tradableID()));
    }
    // Does nothing, so that a test sees the requests themselves and no later batch.
    void scheduleSubscriptionUpdate() override {}
    std::vector<std::string> calls;
};

SymbolID panelSymbolOn(std::int32_t route, std::int64_t tradable) { return SymbolID(route, tradable); }
SymbolID panelSymbol(std::int64_t tradable) { return panelSymbolOn(kPanelVisibleRoute, tradable); }

class WatchListPanelTest : public ::testing::Test {
protected:
    // The application must exist before the first widget. The symbol dictionary is set here
    // because addSymbol dereferences it, and the context and services are filled before open
    // passes them to a panel.
    WatchListPanelTest() {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        cache_->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        context_.lookups = SessionLookups::over(cache_);
        context_.quotes = quotes_;
        context_.notifications = center_;
        context_.settings = Settings::makeForTesting();
        manager_ = std::make_shared<WatchListManager>(WatchListManager::Dependencies{
            [] { return std::string("SymbolListID_L_A"); }, center_, nullptr, folder_});
        context_.watchLists = manager_;
        // The alert is recorded and not shown, so no dialog waits for input; a test that needs its
        // picture calls show itself.
        services_.presentAlert = [this](Alert& alert) { alerts.push_back(&alert); };
        services_.openOrderEntry = [this](const std::shared_ptr<const SymbolInfo>& symbol) {
            opened.push_back(symbol->symbolID());
        };
        services_.presentSymbolEntry = [this](SelectInstrumentView&) { ++symbolEntries; };
    }

    // An instrumentID of 0 means that the tradable number is used for the instrument as well:
    // tradable 3 gives instrument 3, named S3, with the full name S3.SIM. This helper posts no
    // notice, so a panel that waits for the symbol hears of it only when the test posts one.
    std::shared_ptr<const SymbolInfo> addSymbol(const SymbolID& id, std::int32_t instrumentID = 0) {
        auto route = std::make_shared<Route>();
        route->routeID = id.routeID();
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID =
            instrumentID != 0 ? instrumentID : static_cast<std::int32_t>(id.tradableID());
        instrument->name = "S" + std::to_string(id.tradableID());
        auto made = test::SymbolBuilder()
                        .id(id)
                        .instrument(instrument)
                        .instrumentID(instrument->instrumentID)
                        .name(instrument->name)
                        .route(route)
                        .with([&](SymbolInfo::Fields& fields) {
                            fields.defaultFullSymbolName = instrument->name + ".SIM";
                        })
                        .shared();
        cache_->symbolsDictionary.get()->setValue(made, id);
        return made;
    }

    // The account sees one route and the instrument group 0. It joins the accounts dictionary but
    // is not made the main account; a test that needs that calls setMainUsersAccount as well.
    std::shared_ptr<Account> addAccount(std::int64_t id) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->rules.visibilityRoutes = {kPanelVisibleRoute};
        account->rules.visibilityInstrumentGroup = {0};
        cache_->accountsDictionary.setValue(account, id);
        return account;
    }

    // Saves without naming a panel, so an open panel receives it as a change made elsewhere and
    // shows it after a drain.
    void store(WatchLists lists) { manager_->setCurrentLists(std::move(lists)); }

    // A null state skips decoding, while an empty JSON object is decoded and simply lacks the
    // keys. isNewController and the state are set before the view loads. The drain then runs
    // whatever loading has queued, so the caller gets a settled panel.
    std::unique_ptr<WatchListTableViewController> open(const nlohmann::json& state = nullptr,
                                                       bool isNew = true) {
        auto panel = std::make_unique<WatchListTableViewController>(context_, services_);
        panel->isNewController = isNew;
        if (!state.is_null()) {
            panel->initFromDecoder(state);
        }
        panel->loadViewIfNeeded();
        drain();
        return panel;
    }

    void drain() {
        // A block from the main queue can post Qt events and an event can queue another block, so
        // one pass may leave work behind. The fixed number of passes ends the loop even when work
        // keeps coming.
        for (int pass = 0; pass < 5; ++pass) {
            main_->drain();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    static std::vector<std::int64_t> rowTradables(const WatchListTableViewController& panel) {
        std::vector<std::int64_t> tradables;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            tradables.push_back(row->symbolObject()->symbolID().tradableID());
        }
        // Sorted by number, so the expected values do not depend on the order in which the table
        // shows its rows.
        std::sort(tradables.begin(), tradables.end());
        return tradables;
    }

    static std::vector<QString> entryTitles(const WatchListTableViewController& panel) {
        std::vector<QString> titles;
        for (QAction* item : panel.listMenu->actions()) {
            // Separators become a dash, which lets one comparison cover the titles and the
            // grouping of the menu.
            titles.push_back(item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        return titles;
    }

    // A quote with a symbol and no prices is enough where a test only asks which row gets
    // refreshed.
    QuoteSnapshot quoteFor(const std::shared_ptr<const SymbolInfo>& symbol) {
        auto quote = std::make_shared<Quote>();
        quote->setSymbol(symbol);
        return quote;
    }

    // Declared first and so destroyed last: the cache, the manager and the other members go while
    // the manual queue is still in place.
    test::ScopedManualMainQueue main_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center_ = std::make_shared<NotificationCenter>();
    std::shared_ptr<WatchListQuoteCalls> quotes_ = std::make_shared<WatchListQuoteCalls>();
    const std::string folder_ = test::makeTempDir("watchlist-panel").string();
    std::shared_ptr<WatchListManager> manager_;
    PanelContext context_;
    WatchListPanelServices services_;
    std::vector<Alert*> alerts;
    std::vector<SymbolID> opened;
    int symbolEntries = 0;
};

TEST_F(WatchListPanelTest, SortAtFirstAppearanceOrAsRestored) {
    store({{"Main", {panelSymbol(1)}}});
    addSymbol(panelSymbol(1));
    // A saved state with a sort by bid, descending, and one with an empty key.
    nlohmann::json byBid;
    {
        auto saved = open();
        saved->quickTable()->setSortDescriptor({"panel.watchlist.Bid", false});
        nlohmann::ordered_json written;
        saved->encode(written);
        // encode writes ordered JSON while open takes the plain kind, so the state passes through
        // its text.
        byBid = nlohmann::json::parse(written.dump());
    }
    nlohmann::json emptyKey = byBid;
    // The direction stays descending in this state, yet the case expects ascending: an empty key
    // drops the whole saved sort and not just its column.
    emptyKey["quickTable"]["sortingDescriptor"]["key"] = "";
    struct Case {
        const char* what;
        bool isNew;
        nlohmann::json state;
        QuickTableSortDescriptor expected;
    };
    const Case cases[] = {
        {"new panel", true, nullptr, {"panel.watchlist.Instrument", true}},
        {"restored sort kept", false, byBid, {"panel.watchlist.Bid", false}},
        {"restored empty key", false, emptyKey, {"panel.watchlist.Instrument", true}},
    };
    for (const Case& c : cases) {
        auto panel = open(c.state, c.isNew);
        // The panel is not shown in this test, so its first appearance is called by hand; the
        // default sort is checked after it.
        panel->firstAppearance();
        drain();
        EXPECT_EQ(panel->quickTable()->sortDescriptor().key, c.expected.key) << c.what;
        EXPECT_EQ(panel->quickTable()->sortDescriptor().ascending, c.expected.ascending) << c.what;
        EXPECT_FALSE(panel->allowSort) << c.what;
    }
}

TEST_F(WatchListPanelTest, RestoresItsListAndWritesIt) {
    store({{"Main", {panelSymbol(1)}}, {"Other", {panelSymbol(2), panelSymbol(3)}}});
    for (int tradable = 1; tradable <= 3; ++tradable) {
        addSymbol(panelSymbol(tradable));
    }
    auto panel = open({{"currentListName", "Other"}}, false);
    EXPECT_EQ(panel->currentListName(), "Other");
    EXPECT_EQ(rowTradables(*panel), (std::vector<std::int64_t>{2, 3}));
    // Writing the state writes the lists file too, without a notice.
    const std::filesystem::path file = std::filesystem::path(folder_) / "WatchListSymbols.json";
    // The earlier store already wrote the file. With it removed, its presence after encode proves
    // that encode wrote it.
    std::filesystem::remove(file);
    int notices = 0;
    const ObserverRegistration counting =
        observe(center_, WatchListManager::kDidChangeNotification, [&](const Notification&) { ++notices; });
    nlohmann::ordered_json written;
    panel->encode(written);
    EXPECT_EQ(written["currentListName"], "Other");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(notices, 0);
    // Without the key the first list is shown.
    auto fresh = open(nlohmann::json::object(), false);
    EXPECT_EQ(fresh->currentListName(), "Main");
}

TEST_F(WatchListPanelTest, QuotesAreCoalescedIntoOneRowRefreshPerTick) {
    store({{"Main", {panelSymbol(1), panelSymbol(2)}}});
    const auto first = addSymbol(panelSymbol(1));
    addSymbol(panelSymbol(2));
    const auto unlisted = addSymbol(panelSymbol(9));
    auto panel = open();
    // Ten quotes for one symbol must end as one row. The quote for 9, which is cached but not
    // listed, and the null snapshot must add none.
    for (int quote = 0; quote < 10; ++quote) {
        panel->newQuote(quoteFor(first), KXSubscriptionType::quoteLevel1);
    }
    panel->newQuote(quoteFor(unlisted), KXSubscriptionType::quoteLevel1);
    panel->newQuote(QuoteSnapshot(), KXSubscriptionType::quoteLevel1);
    // No events run between the quotes and this call, so the panel's own timer cannot have taken
    // them first. The second call below finds nothing because this one cleared what was noted.
    const WatchListQuoteFeed::Tick tick = panel->updateTimerFired();
    ASSERT_EQ(tick.rows.size(), 1u);
    EXPECT_FALSE(tick.allRows);
    EXPECT_EQ(tick.rows.front()->symbolObject()->symbolID(), panelSymbol(1));
    EXPECT_TRUE(panel->updateTimerFired().empty());
    // The panel's own timer drains what is noted.
    panel->newQuote(quoteFor(first), KXSubscriptionType::quoteLevel1);
    // This waits on the real timer, so the two seconds are an upper bound and not a fixed delay.
    EXPECT_TRUE(main_->drainUntil([&] { return panel->feed()->pending().empty(); }, std::chrono::seconds(2)));
}

TEST_F(WatchListPanelTest, FundingColumnRefreshesEveryRowOncePerSecond) {
    using namespace std::chrono_literals;
    const auto start = WatchListQuoteFeed::Clock::now();
    auto row = std::make_shared<RowItem>();
    struct Step {
        std::chrono::milliseconds at;
        bool shown;
        bool noted;
        bool allRows;
        std::size_t rows;
    };
    // The steps share one feed and build on each other. The hidden tick at 1200 ms must not
    // restart the second, or the one at 1500 ms would come too early to refresh all rows. The
    // refresh at 1500 ms does restart it: 1800 and 2100 ms are within the second, and 2600 ms is
    // 1100 ms later.
    const Step steps[] = {
        {300ms, false, false, false, 0}, // hidden, no quotes: nothing
        {1200ms, false, true, false, 1}, // hidden: the noted row
        {1500ms, true, true, true, 0},   // shown, a second passed: all rows, noted kept
        {1800ms, true, false, false, 1}, // within the second: the kept row
        {2100ms, true, false, false, 0}, // nothing noted
        {2600ms, true, false, true, 0},  // the next second
    };
    // The feed is used without a panel and gets its times as arguments, so the test needs no
    // waiting and no timer.
    WatchListQuoteFeed feed(start);
    feed.addRow(panelSymbol(1), row);
    for (const Step& step : steps) {
        feed.fundingColumnShown = step.shown;
        if (step.noted) {
            feed.note(panelSymbol(1));
        }
        const WatchListQuoteFeed::Tick tick = feed.tick(start + step.at);
        // For a full refresh the flag is set and the row list stays empty, so code that handles a
        // tick must look at both.
        EXPECT_EQ(tick.allRows, step.allRows) << step.at.count();
        EXPECT_EQ(tick.rows.size(), step.rows) << step.at.count();
    }
}

TEST_F(WatchListPanelTest, ContextMenuTitlesAndSymbolInformation) {
    store({{"Main", {panelSymbol(1), panelSymbol(2), panelSymbol(3)}}});
    for (int tradable = 1; tradable <= 3; ++tradable) {
        addSymbol(panelSymbol(tradable));
    }
    auto panel = open();
    // A reference to the adapter's own array, so nothing in this test may reload the list while
    // the cases run.
    const auto& rows = panel->adapter()->arrayRowItems;
    ASSERT_EQ(rows.size(), 3u);
    const QString remove = QString::fromStdString(localized("panel.watchlist.menu.RemoveInstrument"));
    auto forbidding = std::make_shared<Account>();
    forbidding->accountID = 5;
    forbidding->rules.allowSymbolInfo = false;
    auto allowing = std::make_shared<Account>();
    allowing->accountID = 6;
    struct Case {
        const char* what;
        std::size_t rows;
        std::shared_ptr<const Account> main;
        QString title;
        bool infoVisible;
        bool infoEnabled;
    };
    const QString one = remove + " " + QString::fromStdString(rows.front()->symbolObject()->fullSymbolName());
    // The order of the cases matters: the one without rows expects the title that the case before
    // it left in place.
    const Case cases[] = {
        {"three rows", 3, nullptr, remove + " [3]", true, false},
        {"one row", 1, nullptr, one, true, true},
        {"no rows keep the title", 0, nullptr, one, true, false},
        // A hidden action is also disabled.
        {"forbidding main account", 1, forbidding, one, false, false},
        {"allowing main account", 1, allowing, one, true, true},
    };
    for (const Case& c : cases) {
        // A null account clears the main account that an earlier case or test step may have set,
        // and the symbol information is then offered.
        cache_->setMainUsersAccount(c.main);
        panel->prepareContextMenu(std::vector<RowItemPtr>(rows.begin(), rows.begin() + c.rows));
        EXPECT_EQ(panel->removeSelectedItem->text(), c.title) << c.what;
        EXPECT_EQ(panel->symbolInfoItem->isVisible(), c.infoVisible) << c.what;
        EXPECT_EQ(panel->symbolInfoItem->isEnabled(), c.infoEnabled) << c.what;
        // The symbol lists are in the menu while it is open, once.
        EXPECT_EQ(panel->tableViewMenu->actions().count(panel->symbolListsItem), 1) << c.what;
        panel->removeSymbolListsContextMenuItem();
        EXPECT_FALSE(panel->tableViewMenu->actions().contains(panel->symbolListsItem)) << c.what;
    }
    // The last case prepared the menu for the first row alone, so that row's symbol is the
    // selected one.
    EXPECT_EQ(panel->selectedSymbolID(), rows.front()->symbolObject()->symbolID());
}

TEST_F(WatchListPanelTest, ARightPressOnARowOpensTheRowsMenu) {
    store({{"Main", {panelSymbol(1), panelSymbol(2)}}});
    addSymbol(panelSymbol(1));
    addSymbol(panelSymbol(2));
    auto panel = open();
    panel->resize(600, 300);
    // The row rectangles are filled when the table paints. Without this grab the unshown panel
    // would have none, and the check below would stop the test.
    panel->quickTable()->grab(); // lays the rows out
    QuickTableRenderer& renderer = panel->quickTable()->renderer();
    ASSERT_FALSE(renderer.rowRects.empty());
    EXPECT_FALSE(panel->tableViewMenu->isVisible());
    // The press goes straight to the renderer at the centre of the first row, which avoids mapping
    // the point through the widgets.
    renderer.processRightMouseDown(renderer.rowRects.front().rect.center());
    EXPECT_TRUE(panel->tableViewMenu->isVisible()) << "the row's menu is shown";
    const QString remove = QString::fromStdString(localized("panel.watchlist.menu.RemoveInstrument"));
    EXPECT_TRUE(panel->removeSelectedItem->text().startsWith(remove + " "));
    const QString hotKeys = QString::fromStdString(localized("panel.menu.setHotKeys"));
    for (QAction* item : panel->tableViewMenu->actions()) {
        EXPECT_NE(item->text(), hotKeys) << "nothing opens the hot keys' preferences: not offered";
    }
    // The menu was really opened by the press, so it is closed before the panel goes away.
    panel->tableViewMenu->close();
}

TEST_F(WatchListPanelTest, DoubleClickOpensAnOrderEntryOnlyForAVisibleInstrument) {
    store({{"Main", {panelSymbol(1), panelSymbolOn(kPanelHiddenRoute, 2)}}});
    addSymbol(panelSymbol(1));
    addSymbol(panelSymbolOn(kPanelHiddenRoute, 2));
    addAccount(1);
    auto panel = open();
    // Iterates over a copy, so the loop stays valid even if a double click changes the adapter's
    // rows.
    for (const auto& row : panel->adapter()->arrayRowItems.toVector()) {
        // Calls the delegate as the table would. Both rows get a double click, but the account
        // sees only route 7, so symbol 2 on route 8 must not turn up in opened.
        panel->quickTable()->delegate()->quickTableDoubleClickRow(*panel->quickTable(), *row);
    }
    EXPECT_EQ(opened, std::vector<SymbolID>{panelSymbol(1)});
}

TEST_F(WatchListPanelTest, ReturnAndKeypadEnterOpenTheQuickSymbolEntry) {
    auto panel = open();
    // Return and the keypad's Enter have different key codes and must both work. A is the
    // counter-check, so three presses give two openings.
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_A, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(panel.get(), &press);
    }
    EXPECT_EQ(symbolEntries, 2);
    ASSERT_TRUE(panel->symbolEntry);
    EXPECT_FALSE(panel->symbolEntry->isSingleLookupType) << "its lookup picks several symbols";
    // Choosing there adds the symbol.
    store({{"Main", {}}});
    drain();
    panel->instrumentSelected(addSymbol(panelSymbol(4)));
    EXPECT_EQ(rowTradables(*panel), std::vector<std::int64_t>{4});
}

TEST_F(WatchListPanelTest, SubscriptionResponsesWithin300msGiveOneRedraw) {
    auto panel = open();
    // The five responses arrive with no drain between them, so they fall into one waiting period
    // and must give a single redraw.
    for (int response = 0; response < 5; ++response) {
        center_->post(Notification(StoreNotification::responseToSubscribe()));
    }
    QElapsedTimer clock;
    clock.start();
    // Real time has to pass for the redraw, so the loop keeps draining for 700 ms, well past the
    // 300 ms period.
    while (clock.elapsed() < 700) {
        drain();
    }
    EXPECT_EQ(panel->subscribeRedraws(), 1);
    // Posted after the first redraw, so it opens a new period. The clock still runs from the
    // start, which leaves about 500 ms until 1200 for the second redraw.
    center_->post(Notification(StoreNotification::responseToSubscribe()));
    while (clock.elapsed() < 1200) {
        drain();
    }
    EXPECT_EQ(panel->subscribeRedraws(), 2);
}

TEST_F(WatchListPanelTest, ListMenuChoosesAndFollowsTheLists) {
    // The mixed case is deliberate input for the order: Alpha, beta, Gamma ignores case, whereas a
    // comparison by character code would put beta last.
    store({{"beta", {panelSymbol(2)}}, {"Alpha", {panelSymbol(1)}}, {"Gamma", {}}});
    addSymbol(panelSymbol(1));
    addSymbol(panelSymbol(2));
    auto panel = open();
    const QString add = QString::fromStdString(localized("panel.watchlist.menu.Add new.."));
    const QString removeAll = QString::fromStdString(localized("webx.watchlist.savedLists.removeAllLists"));
    EXPECT_EQ(entryTitles(*panel),
              (std::vector<QString>{add, "-", "Alpha", "beta", "Gamma", "-", removeAll}));
    EXPECT_EQ(panel->currentListName(), "Alpha");
    EXPECT_EQ(panel->listPopupButton->text(), "Alpha");
    panel->listPopupButtonAction();
    EXPECT_TRUE(panel->listMenu->actions().back()->isEnabled());

    // Choosing beta: all lists unsubscribed, beta subscribed, its rows.
    quotes_->calls.clear();
    // The entries leave out the separators: 0 is the new-list entry, 1 is Alpha and 2 is beta.
    panel->customMenuItemSelected(panel->listMenuEntries()[2]);
    EXPECT_EQ(panel->currentListName(), "beta");
    EXPECT_EQ(rowTradables(*panel), std::vector<std::int64_t>{2});
    // Both listed symbols lose kinds 1 and 4 first, including symbol 2, which is then subscribed
    // again as the content of beta. Gamma is empty and adds no calls.
    EXPECT_EQ(quotes_->calls, (std::vector<std::string>{"-1@1", "-4@1", "-1@2", "-4@2", "+1@2", "+4@2"}));
    EXPECT_EQ(panel->listMenuEntries()[2]->checkmarkImage(), "checkmark");
    EXPECT_EQ(panel->listMenuEntries()[1]->checkmarkImage(), "linkNone");
    // The pictures are in the bundle: the mark, the clear mark and the add button's.
    EXPECT_FALSE(panel->listMenuEntries()[2]->checkmarkButton->icon().isNull());
    EXPECT_FALSE(panel->listMenuEntries()[1]->checkmarkButton->icon().isNull());
    EXPECT_FALSE(panel->listMenuEntries()[0]->actionButton->icon().isNull());
    panel->listMenuEntries()[2]->mouseEntered();
    EXPECT_EQ(panel->listMenuEntries()[2]->checkmarkImage(), "checkmarkHovered");
    EXPECT_FALSE(panel->listMenuEntries()[2]->checkmarkButton->icon().isNull());
    panel->listMenuEntries()[2]->mouseExited();

    // A second panel on Gamma keeps it while the first deletes beta.
    auto second = open({{"currentListName", "Gamma"}}, false);
    EXPECT_EQ(second->currentListName(), "Gamma");
    // This only raises the question. The list is deleted when okAction runs on the recorded alert,
    // so the size check comes in between.
    panel->confirmDeleteList("beta");
    ASSERT_EQ(alerts.size(), 1u);
    alerts.back()->okAction();
    drain();
    EXPECT_EQ(second->currentListName(), "Gamma");
    EXPECT_EQ(panel->currentListName(), "Alpha");
    // Six actions remain: the new-list entry, a separator, Alpha, Gamma, another separator and the
    // remove-all entry.
    EXPECT_EQ(entryTitles(*second).size(), 6u);

    // A load by another panel does not refresh this one.
    second->listPopupButton->setText("untouched");
    manager_->loadLists(panel.get());
    drain();
    EXPECT_EQ(second->listPopupButton->text(), "untouched");
}

TEST_F(WatchListPanelTest, NameDialogsCreateAndRename) {
    auto panel = open();
    // No list: only the new-list entry, and the proposed name ends in 1.
    EXPECT_EQ(panel->listMenu->actions().size(), 1);
    panel->listPopupButtonAction();
    EXPECT_FALSE(panel->listMenu->actions().back()->isEnabled());
    panel->customMenuItemSelected(panel->listMenuEntries()[0]);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back()->style(), AlertStyle::textFieldStyle);
    // The proposed name is the localized title with a number after it, starting at 1 when there
    // are no lists.
    EXPECT_EQ(alerts.back()->textField->text().toStdString(),
              localized("webx.watchlist.savedLists.newListTitle") + "1");
    // Two blanks are refused; the error's confirmation asks again.
    alerts.back()->textField->setText("  ");
    alerts.back()->okAction();
    // The growing count of alerts follows the dialogue: 1 is the name prompt, 2 the error about
    // the blank name, 3 the prompt that comes back once the error is confirmed.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts.back()->style(), AlertStyle::errorStyle);
    EXPECT_TRUE(manager_->currentLists().empty());
    alerts.back()->okAction();
    ASSERT_EQ(alerts.size(), 3u);
    alerts.back()->textField->setText("Work");
    alerts.back()->okAction();
    drain();
    EXPECT_EQ(panel->currentListName(), "Work");
    EXPECT_EQ(panel->listPopupButton->text(), "Work");

    // Renaming the current list keeps it current under the new name.
    addSymbol(panelSymbol(1));
    // Gives the list some content, so the check after the rename proves that the symbols move
    // along with the name.
    panel->addSymbols({panelSymbol(1)});
    // The secondary action of a list's entry asks for a new name, and its field starts with the
    // present one.
    panel->customMenuItemSecondaryAction(panel->listMenuEntries()[1]);
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alerts.back()->textField->text(), "Work");
    alerts.back()->textField->setText("Tech");
    alerts.back()->okAction();
    drain();
    EXPECT_EQ(panel->currentListName(), "Tech");
    EXPECT_EQ(rowTradables(*panel), std::vector<std::int64_t>{1});

    // Remove all: only the new-list entry and an empty table.
    panel->confirmRemoveAllLists();
    alerts.back()->okAction();
    drain();
    EXPECT_TRUE(manager_->currentLists().empty());
    EXPECT_EQ(panel->listMenu->actions().size(), 1);
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
}

TEST_F(WatchListPanelTest, AddingWithinTheRowLimitAndWaitingSymbols) {
    auto main = std::make_shared<Account>();
    main->accountID = 1;
    // The row limit is read from the main account's rules, so the account must be set as the main
    // one before symbols are added.
    main->rules.watchlistPanelRows = {10};
    cache_->setMainUsersAccount(main);
    auto panel = open();
    // No list at all: the proposed list holds them.
    for (int tradable = 1; tradable <= 8; ++tradable) {
        addSymbol(panelSymbol(tradable));
    }
    // The eight symbols are within the limit of 10. With no list to hold them, the panel makes one
    // under the name the dialog would propose, so no alert appears.
    panel->addSymbols({panelSymbol(1), panelSymbol(2), panelSymbol(3), panelSymbol(4), panelSymbol(5),
                       panelSymbol(6), panelSymbol(7), panelSymbol(8)});
    drain();
    const std::string first = localized("webx.watchlist.savedLists.newListTitle") + "1";
    EXPECT_EQ(panel->currentListName(), first);
    EXPECT_EQ(rowTradables(*panel).size(), 8u);

    // 8 stored, limit 10: three more are refused with the alert.
    panel->addSymbols({panelSymbol(9), panelSymbol(10), panelSymbol(11)});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back()->style(), AlertStyle::alertStyle);
    EXPECT_EQ(manager_->currentLists().at(first).size(), 8u);

    // Two fit; 9 is not in the cache yet and waits, 10 is added at once.
    addSymbol(panelSymbol(10), 10);
    quotes_->calls.clear();
    // 8 + 2 is 10, which equals the limit and is still accepted.
    panel->addSymbols({panelSymbol(9), panelSymbol(10)});
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(panel->waitingSymbols(), std::vector<SymbolID>{panelSymbol(9)});
    EXPECT_EQ(rowTradables(*panel).size(), 9u);
    // The waiting symbol 9 must not be subscribed before its instrument is known, so the calls
    // name 10 alone.
    EXPECT_EQ(quotes_->calls, (std::vector<std::string>{"+1@10", "+4@10"}));

    // Its instrument arrives: the row appears and it is subscribed.
    const auto nine = addSymbol(panelSymbol(9), 90);
    center_->post(Notification(StoreNotification::instrumentUpdated(), nine->instrument()));
    drain();
    EXPECT_TRUE(panel->waitingSymbols().empty());
    EXPECT_EQ(rowTradables(*panel).size(), 10u);
    EXPECT_EQ(manager_->currentLists().at(first).size(), 10u);
}

TEST_F(WatchListPanelTest, RemovingRowsUnsubscribesAndRefreshesTheOtherPanel) {
    store({{"Main", {panelSymbol(1), panelSymbol(2), panelSymbol(3)}}});
    for (int tradable = 1; tradable <= 3; ++tradable) {
        addSymbol(panelSymbol(tradable));
    }
    auto panel = open();
    // A second panel on the same list and the same quote store. Its calls land in the same record,
    // which is why the check further down searches for each call and does not compare the whole
    // sequence.
    auto other = open();
    quotes_->calls.clear();
    // The rows are gathered first, because removing them while walking the adapter's array would
    // change that array during the loop.
    std::vector<RowItemPtr> rows;
    for (const auto& row : panel->adapter()->arrayRowItems) {
        if (row->symbolObject()->symbolID() != panelSymbol(2)) {
            rows.push_back(row);
        }
    }
    panel->removeSymbolsOfRows(rows);
    drain();
    EXPECT_EQ(manager_->currentLists().at("Main"), WatchListSymbols{panelSymbol(2)});
    EXPECT_EQ(rowTradables(*panel), std::vector<std::int64_t>{2});
    EXPECT_EQ(rowTradables(*other), std::vector<std::int64_t>{2});
    for (const char* call : {"-1@1", "-4@1", "-1@3", "-4@3"}) {
        EXPECT_NE(std::find(quotes_->calls.begin(), quotes_->calls.end(), call), quotes_->calls.end())
            << call;
    }

    // Clearing keeps the list, empty, with the empty view's text.
    panel->removeAllSymbols();
    drain();
    ASSERT_TRUE(manager_->currentLists().contains("Main"));
    EXPECT_TRUE(manager_->currentLists().at("Main").empty());
    EXPECT_TRUE(panel->adapter()->arrayRowItems.empty());
    EXPECT_EQ(panel->emptyLabel->text().toStdString(), localized("panel.watchlist.noSymbols"));
}

// The order entry kind as the registry makes it (its own tests are elsewhere).
class OrderEntryStandIn : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(OrderEntryStandIn)
    using BaseViewController::BaseViewController;
};

TEST_F(WatchListPanelTest, TheRegisteredKindDecodesAndOpensTheRegistrysOrderEntry) {
    store({{"Main", {panelSymbol(1)}}, {"Other", {}}});
    addSymbol(panelSymbol(1));
    addAccount(1);
    PanelRegistry registry;
    ASSERT_TRUE(registerWatchListPanel(registry));
    // The order entry is made over the registry's context and posted on its centre.
    registry.setContext(std::make_shared<const PanelContext>(context_));
    PanelFactory orderEntry;
    orderEntry.decode = [](const PanelContext& context,
                           const nlohmann::json&) -> std::unique_ptr<BaseViewController> {
        return std::make_unique<OrderEntryStandIn>(context);
    };
    ASSERT_TRUE(registry.registerPanel("OrderEntryViewController", std::move(orderEntry)));
    const std::filesystem::path templates = test::makeTempDir("watchlist-templates");
    // A new order entry is made from a template in the bundle, so a minimal one is written, and
    // the guard below makes this folder the bundle for the rest of the test.
    std::ofstream(templates / "OrderEntryViewController.json") << "{}";
    const ScopedBundleResourceFolder bundle(templates);

    const PanelFactory* factory = registry.factory(WatchListTableViewController::kRegistryName);
    ASSERT_TRUE(factory && factory->decode && factory->makeNew);
    // An array is not a panel state, so decoding must return null and not a panel with default
    // values.
    EXPECT_FALSE(factory->decode(context_, nlohmann::json::array()));
    std::unique_ptr<BaseViewController> decoded = factory->decode(context_, {{"currentListName", "Other"}});
    auto* other = dynamic_cast<WatchListTableViewController*>(decoded.get());
    ASSERT_NE(other, nullptr);
    other->loadViewIfNeeded();
    drain();
    EXPECT_EQ(other->currentListName(), "Other");

    std::unique_ptr<BaseViewController> made = factory->makeNew(context_);
    auto* panel = dynamic_cast<WatchListTableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    drain();
    ASSERT_EQ(panel->adapter()->arrayRowItems.size(), 1u);
    // The registered factory is not given the fixture's services, so the order entry arrives
    // through a notification and not in the fixture's opened list.
    std::vector<BaseViewController*> posted;
    const ObserverRegistration opening =
        observe(context_.notifications, RootWindowController::shouldOpenTabInWindowNotification,
                [&](const Notification& note) {
                    if (const auto* object = note.objectAs<BaseViewController*>()) {
                        posted.push_back(*object);
                    }
                });
    const RowItemPtr row = panel->adapter()->arrayRowItems.front();
    panel->quickTable()->delegate()->quickTableDoubleClickRow(*panel->quickTable(), *row);
    drain();
    ASSERT_EQ(posted.size(), 1u);
    // The notification carries a bare pointer, so the test takes ownership to delete the
    // controller. This local name hides the fixture's opened.
    std::unique_ptr<BaseViewController> opened(posted.front());
    EXPECT_NE(dynamic_cast<OrderEntryStandIn*>(opened.get()), nullptr);
    EXPECT_EQ(opened->selectedSymbolID(), panelSymbol(1));
}

TEST_F(WatchListPanelTest, OnlyAnotherLinkedAccountRefreshesThePrices) {
    store({{"Main", {panelSymbol(1)}}});
    const auto symbol = addSymbol(panelSymbol(1));
    const auto first = addAccount(1);
    // The link needs this permission on the main account. The toolbar starts on account 1, and the
    // workspaces enter the context before the panel is opened.
    first->rules.allowAccountLinkedWorkspace = true;
    cache_->setMainUsersAccount(first);
    addAccount(2);
    auto workspaces = std::make_shared<WorkspaceManager>();
    workspaces->workspaces = {std::make_shared<Workspace>()};
    ToolbarPreferences& toolbar = workspaces->workspaces.front()->toolbarPreferences;
    toolbar.widgetAccountID = 1;
    context_.workspaces = workspaces;
    auto panel = open();
    const std::shared_ptr<ColumnItem> bid = panel->adapter()->columnsDictionary.column("panel.watchlist.Bid");
    ASSERT_TRUE(bid);
    // The cells belong to the columns shown, so the rows are made again by reloadCurrentList below
    // once the bid column is visible.
    bid->hidden = false;
    // Publishes on the symbol's live quote without telling the panel through newQuote. The row
    // therefore keeps its old price until something refreshes it, which makes a refresh visible.
    const auto publishBid = [&](double value) {
        auto quote = std::make_shared<Quote>();
        quote->setRealBid(value);
        quote->setSymbol(symbol);
        symbol->liveQuote()->publish(quote);
    };
    publishBid(1.25);
    panel->reloadCurrentList();
    ASSERT_EQ(panel->adapter()->arrayRowItems.size(), 1u);
    // The same row object is read to the end, so the change from 1.25 to 1.5 shows that its cells
    // are refreshed in place.
    const RowItemPtr row = panel->adapter()->arrayRowItems.front();
    const auto shownBid = [&] { return row->cellItem(*bid)->realValue(); };
    EXPECT_EQ(shownBid(), std::optional<double>(1.25));
    ASSERT_EQ(panel->selectedAccount()->accountID, 1);

    // A new price with no quote notice: the same account refreshes nothing.
    publishBid(1.5);
    panel->accountLinkChanged();
    drain();
    EXPECT_EQ(shownBid(), std::optional<double>(1.25));
    EXPECT_EQ(panel->selectedAccount()->accountID, 1);
    // The toolbar's account changes: the panel takes it and the rows refresh.
    toolbar.widgetAccountID = 2;
    panel->accountLinkChanged();
    drain();
    EXPECT_EQ(panel->selectedAccount()->accountID, 2);
    EXPECT_EQ(shownBid(), std::optional<double>(1.5));
    EXPECT_EQ(panel->adapter()->arrayRowItems.size(), 1u);
}

TEST_F(WatchListPanelTest, TheShippedTemplateMakesANewPanel) {
    store({{"Main", {panelSymbol(1)}}});
    addSymbol(panelSymbol(1));
    PanelRegistry registry;
    ASSERT_TRUE(registerWatchListPanel(registry));
    registry.setContext(std::make_shared<const PanelContext>(context_));
    // The guard must be in place before makePanelController, since the template is looked up in
    // the current bundle folder.
    const ScopedBundleResourceFolder shipped(test::sourceRoot() / "app" / "resources");

    std::unique_ptr<BaseViewController> made = makePanelController(registry, "WatchListTableViewController");
    auto* panel = dynamic_cast<WatchListTableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isNewController);
    panel->loadViewIfNeeded();
    drain();
    // No list named: the first one, with its row, sorted by instrument.
    EXPECT_EQ(panel->currentListName(), "Main");
    EXPECT_EQ(rowTradables(*panel), std::vector<std::int64_t>{1});
    EXPECT_EQ(panel->quickTable()->sortDescriptor().key, WatchListTableViewController::kInstrumentColumn);
    EXPECT_TRUE(panel->quickTable()->sortDescriptor().ascending);
}

// A new panel shows the class's shipped default columns: the bundle's
// settings file is the factory set when the user's folders hold none. Without
// it only the two exchange columns would show.
TEST_F(WatchListPanelTest, ANewPanelShowsTheShippedDefaultColumns) {
    ColorManager::applyTheme(ColorTheme::light);
    store({{"Main", {panelSymbol(1)}}});
    addSymbol(panelSymbol(1));
    PanelRegistry registry;
    ASSERT_TRUE(registerWatchListPanel(registry));
    registry.setContext(std::make_shared<const PanelContext>(context_));
    const ScopedBundleResourceFolder shipped(test::sourceRoot() / "app" / "resources");
    const ScopedDataFolder data(test::makeTempDir("watchlist-defaults").string());

    std::unique_ptr<BaseViewController> made = makePanelController(registry, "WatchListTableViewController");
    auto* panel = dynamic_cast<WatchListTableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(900, 300);
    // Unlike the tests that call firstAppearance, this one shows the panel, so the columns and the
    // sort are set up as they are on screen.
    panel->show();
    drain();
    std::vector<std::string> shown;
    for (const auto& column : panel->adapter()->columnsDictionary.orderedColumns()) {
        if (!column->hidden && column->identifier != ColumnItem::separatorIdentifier) {
            shown.push_back(column->identifier);
        }
    }
    // The name and the prices; the other columns would squeeze the name to
    // an ellipsis at a panel's first width and are offered in the settings.
    const std::vector<std::string> expected = {"panel.watchlist.Instrument", "panel.watchlist.Bid",
                                               "panel.watchlist.Ask", "panel.watchlist.Last",
                                               "panel.watchlist.ChangePr"};
    // Compared as sets, so the test fixes which columns show and leaves their order open.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
              std::set<std::string>(expected.begin(), expected.end()));
    // The table lays out the same columns, and sorts by one of them.
    std::set<std::string> laidOut;
    for (const auto& visible : panel->quickTable()->visibleColumns()) {
        laidOut.insert(visible.column->identifier);
    }
    // The walk over the dictionary skipped the separator, so it is taken out here too before the
    // sets are compared.
    laidOut.erase(ColumnItem::separatorIdentifier);
    EXPECT_EQ(laidOut, std::set<std::string>(expected.begin(), expected.end()));
    EXPECT_EQ(panel->quickTable()->sortDescriptor().key, WatchListTableViewController::kInstrumentColumn);
    // The picture is there to be looked at; whether saving it worked is not checked.
    panel->grab().save(QString::fromStdString(
        (test::artefactFolder("watchlist") / "new-watchlist-default-columns.png").string()));
    // The tab shows the panel kind's picture.
    EXPECT_TRUE(panelIcon(QStringLiteral("WatchListTableViewController"), Qt::black).has_value());
    panel->hide();
    // release() ends the ownership of made, so its destructor will not delete the panel. The panel
    // pointer is not used after the tab is deleted.
    auto* tab = new TabItem(made.release());
    tab->resize(160, 24);
    tab->grab().save(
        QString::fromStdString((test::artefactFolder("watchlist") / "watchlist-tab.png").string()));
    delete tab;
}

TEST_F(WatchListPanelTest, Pictures) {
    const std::filesystem::path folder = test::artefactFolder("watchlist");
    ColorManager::applyTheme(ColorTheme::light);
    store({{"Majors", {panelSymbol(1), panelSymbol(2), panelSymbol(3), panelSymbol(4)}},
           {"Futures", {}},
           {"Watch", {}}});
    const double bids[] = {1.0842, 1.2710, 154.21, 0.6612};
    std::vector<std::shared_ptr<const SymbolInfo>> symbols;
    const char* names[] = {"EUR/USD", "GBP/USD", "USD/JPY", "AUD/USD"};
    for (int tradable = 1; tradable <= 4; ++tradable) {
        auto quote = std::make_shared<Quote>();
        quote->setRealBid(bids[tradable - 1]);
        // The ask lies 0.0002 above the bid and the last price halfway between them; the moves
        // below keep the same distances.
        quote->setRealAsk(bids[tradable - 1] + 0.0002);
        quote->setLastPrice(bids[tradable - 1] + 0.0001);
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = tradable;
        instrument->name = names[tradable - 1];
        auto route = std::make_shared<Route>();
        route->routeID = kPanelVisibleRoute;
        route->name = "SIMDEMO";
        auto made =
            test::SymbolBuilder()
                .id(panelSymbol(tradable))
                .instrument(instrument)
                .instrumentID(tradable)
                .name(names[tradable - 1])
                .route(route)
                .with([&](SymbolInfo::Fields& fields) { fields.defaultFullSymbolName = names[tradable - 1]; })
                .tickSize(0.0001, 4)
                .quote(*quote)
                .shared();
        cache_->symbolsDictionary.get()->setValue(made, panelSymbol(tradable));
        symbols.push_back(made);
    }
    auto panel = open();
    panel->chooseList("Majors");
    ASSERT_EQ(panel->adapter()->arrayRowItems.size(), 4u);
    panel->resize(640, 220);
    for (const QuoteInfoData field : {QuoteInfoData::symbol, QuoteInfoData::bid, QuoteInfoData::ask,
                                      QuoteInfoData::last, QuoteInfoData::change}) {
        if (const auto column =
                panel->adapter()->columnsDictionary.column(std::string(localizedKey(field)))) {
            column->hidden = false;
        }
    }
    // The columns were unhidden directly on their items, so the table has to be told to lay them
    // out.
    panel->quickTable()->layoutColumns();
    // Rows made again over the shown columns.
    panel->reloadCurrentList();
    panel->quickTable()->sortByColumn("panel.watchlist.Instrument", true);
    panel->show();
    drain();
    // Two moves: up for the first two, down for the others.
    for (int round = 1; round <= 2; ++round) {
        for (std::size_t at = 0; at < symbols.size(); ++at) {
            // Works on a copy, so a quote object that was published earlier is not changed behind
            // its holders.
            auto moved = std::make_shared<Quote>(*symbols[at]->quote());
            const double step = (at < 2 ? 0.0003 : -0.0003) * round;
            moved->setRealBid(bids[at] + step);
            moved->setRealAsk(bids[at] + step + 0.0002);
            moved->setLastPrice(bids[at] + step + 0.0001);
            moved->setSymbol(symbols[at]);
            symbols[at]->liveQuote()->publish(moved);
            // Both calls are needed: publishing supplies the new price, and newQuote notes the row
            // that the tick below refreshes.
            panel->newQuote(moved, KXSubscriptionType::quoteLevel1);
        }
        panel->updateTimerFired();
        drain();
    }
    // The expectation covers the saving of the file and not what the picture shows.
    EXPECT_TRUE(panel->grab().save(QString::fromStdString((folder / "live-prices.png").string())));

    // The list pop-up with three lists.
    panel->listMenu->popup(panel->mapToGlobal(QPoint(0, 30)));
    drain();
    // Seven actions: the new-list entry, a separator, three lists, another separator and the
    // remove-all entry.
    EXPECT_EQ(panel->listMenu->actions().size(), 7);
    EXPECT_TRUE(panel->listMenu->grab().save(QString::fromStdString((folder / "list-popup.png").string())));
    // The pointer over the new-list entry and then over the current list.
    panel->listMenuEntries()[0]->mouseEntered();
    EXPECT_TRUE(panel->listMenu->grab().save(
        QString::fromStdString((folder / "list-popup-add-hovered.png").string())));
    panel->listMenuEntries()[0]->mouseExited();
    // By name the lists are Futures, Majors and Watch, so entry 2 after the new-list entry is
    // Majors, the current one.
    panel->listMenuEntries()[2]->mouseEntered();
    EXPECT_TRUE(panel->listMenu->grab().save(
        QString::fromStdString((folder / "list-popup-current-hovered.png").string())));
    panel->listMenuEntries()[2]->mouseExited();
    panel->listMenu->hide();

    // The context menu over three rows.
    const std::vector<RowItemPtr> three(panel->adapter()->arrayRowItems.begin(),
                                        panel->adapter()->arrayRowItems.begin() + 3);
    panel->prepareContextMenu(three);
    panel->tableViewMenu->popup(panel->mapToGlobal(QPoint(40, 60)));
    drain();
    EXPECT_TRUE(
        panel->tableViewMenu->grab().save(QString::fromStdString((folder / "removal-menu.png").string())));
    panel->tableViewMenu->hide();
    drain();

    // The row-limit alert.
    auto main = std::make_shared<Account>();
    main->accountID = 1;
    // The list already holds four symbols, so one more makes 5 against a limit of 4 and raises the
    // alert.
    main->rules.watchlistPanelRows = {4};
    cache_->setMainUsersAccount(main);
    panel->addSymbols({panelSymbol(9)});
    ASSERT_EQ(alerts.size(), 1u);
    // The fixture only records alerts, so it is shown by hand for its picture and then confirmed.
    alerts.back()->show();
    drain();
    EXPECT_TRUE(
        alerts.back()->grab().save(QString::fromStdString((folder / "row-limit-alert.png").string())));
    alerts.back()->okAction();
    drain();

    // An empty list.
    panel->chooseList("Watch");
    drain();
    EXPECT_TRUE(panel->grab().save(QString::fromStdString((folder / "empty-list.png").string())));
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
