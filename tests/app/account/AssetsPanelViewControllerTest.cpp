// The assets panel over a data cache: the selector and toolbar by the
// accounts on offer, the restored selection, the account link, the quote
// redraw throttle, the context menu, the sell road and the subscriptions.

#include "AssetsTestSupport.h"

#include "account/AssetPanelRowItem.h"
#include "account/AssetPanelTableAdapter.h"
#include "account/AssetsPanelViewController.h"
#include "cache/StoreNotification.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {
namespace {

using AssetsPanel = AssetsPanelViewController;

// A panel whose redraws are counted, over a clock and a timer of the test's.
class CountingPanel : public AssetsPanel {
public:
    CountingPanel(const PanelContext& context, Timing timing) : AssetsPanel(context, std::move(timing)) {}
    int redraws = 0;

protected:
    // Counts a redraw whether the test, a notification or delayed work asked for it, then draws as
    // usual so that the panel behaves as it would without the count.
    void redraw() override {
        ++redraws;
        AssetsPanel::redraw();
    }
};

class AssetsPanelViewControllerTest : public ::testing::Test {
protected:
    // The last argument of each symbol is its lot size, 10. ACME already knows its three
    // instruments, so its load asks nothing; BOLT has none and cannot be sold. ACME starts the day
    // at 100 and has sold 30, which leaves 70, or 7 lots.
    void SetUp() override {
        eur = world.account(10, "EUR");
        world.symbol(1, "P", "EUR", 4, 0, 10);
        world.symbol(2, "Z", "EUR", 4, 0, 10);
        world.symbol(3, "B", "EUR", 4, 0, 10);
        auto acme = world.assetType("ACME", SymbolID(1, 1));
        acme->tradeSymbolsID = std::vector<SymbolID>{SymbolID(1, 1), SymbolID(1, 2), SymbolID(1, 3)};
        world.assetType("BOLT");
        world.balance(eur, "ACME", 100, -30);
        world.balance(eur, "BOLT", 5, 0);
    }

    // Opens a panel in a fixed order: selection, view, queued work. A nullopt leaves the panel's
    // own accountIDs alone, while an empty vector stands for a saved selection that was empty. The
    // ids have to be in place before the view loads, because the rows of that first load depend on
    // them.
    std::unique_ptr<CountingPanel> open(std::optional<std::vector<std::int64_t>> restored = std::nullopt) {
        AssetsPanel::Timing timing;
        timing.now = [this] { return clock; };
        // Delayed work is kept, not run: a test reads the delay asked for and calls the work
        // itself, so no real time has to pass.
        timing.later = [this](int milliseconds, std::function<void()> work) {
            delays.push_back(milliseconds);
            pending.push_back(std::move(work));
        };
        auto panel = std::make_unique<CountingPanel>(world.context, std::move(timing));
        panel->isNewController = true;
        if (restored) {
            panel->accountIDs = *restored;
        }
        panel->loadViewIfNeeded();
        panel->resize(700, 300);
        world.drain();
        return panel;
    }
    // Finds the first row that holds the asset, in whichever account. The reference points into
    // the adapter's rows, so fetch it again after a load replaces them. When nothing matches, the
    // test is marked as failed but goes on with the first row, because a reference has to be
    // returned.
    const AssetPanelRowItem& rowOf(const AssetsPanel& panel, const std::string& asset) {
        for (const auto& row : panel.adapter()->arrayRowItems) {
            const auto* shown = dynamic_cast<const AssetPanelRowItem*>(row.get());
            if (shown != nullptr && shown->balance()->assetName == asset) {
                return *shown;
            }
        }
        ADD_FAILURE() << "no row of " << asset;
        return *dynamic_cast<const AssetPanelRowItem*>(panel.adapter()->arrayRowItems.front().get());
    }

    test::AssetsWorld world;
    std::shared_ptr<Account> eur;
    double clock = 100;
    std::vector<int> delays;
    std::vector<std::function<void()>> pending;
};

TEST_F(AssetsPanelViewControllerTest, OneAccountHidesTheSelectorTwoShowIt) {
    {
        const auto panel = open();
        // With one account there is nothing to choose, so the selector, the editing of the toolbar
        // and the account link are off together.
        EXPECT_TRUE(panel->selectAccountView()->isHidden());
        EXPECT_FALSE(panel->toolBar()->editable);
        ASSERT_NE(panel->linkControl(), nullptr);
        EXPECT_FALSE(panel->linkControl()->allowAccountLink);
    }
    // The number of accounts is looked at when a panel opens, so the second account is added
    // before the next one is made.
    world.account(20, "USD");
    const auto panel = open();
    EXPECT_FALSE(panel->selectAccountView()->isHidden());
    EXPECT_TRUE(panel->toolBar()->editable);
}

TEST_F(AssetsPanelViewControllerTest, TheRestoredSelectionStandsOnlyWhenEveryAccountIsKnown) {
    const auto usd = world.account(20, "USD");
    world.balance(usd, "ACME", 1, 0);
    struct Case {
        const char* name;
        std::vector<std::int64_t> restored;
        std::size_t rows;
    };
    // Three rows mean all accounts: ACME and BOLT of account 10 and ACME of account 20. With {20,
    // 99} the whole selection is dropped, not just the unknown id; keeping 20 would leave one row.
    for (const Case& c :
         {Case{"empty", {}, 3}, Case{"an unknown id", {20, 99}, 3}, Case{"one known", {20}, 1}}) {
        SCOPED_TRACE(c.name);
        const auto panel = open(c.restored);
        EXPECT_EQ(panel->adapter()->arrayRowItems.size(), c.rows);
        nlohmann::ordered_json saved;
        panel->encode(saved);
        // What is saved is the selection in force, not the one restored: both ids after a
        // fallback, one id when the restored choice stood.
        EXPECT_EQ(saved["accountIDs"].size(), c.rows == 1 ? 1u : 2u);
    }
    // A saved panel without its selection does not decode.
    AssetsPanel restored(world.context);
    EXPECT_THROW(restored.initFromDecoder(nlohmann::json::object()), std::invalid_argument);
    // Decoding is strict about types too: an id written as a string is refused, not converted to a
    // number.
    EXPECT_THROW(restored.initFromDecoder(nlohmann::json{{"accountIDs", {"10"}}}), std::invalid_argument);
}

TEST_F(AssetsPanelViewControllerTest, OneAccountChosenWhileLinkedMovesTheToolbarAccount) {
    world.account(20, "USD");
    Workspace& workspace = *world.context.workspaces->workspaces.front();
    // The link is a setting of the workspace, not of the panel, so it is switched on there before
    // the panel opens.
    workspace.toolbarPreferences.storedLinkActive = true;
    workspace.toolbarPreferences.widgetAccountID = 10;
    const auto panel = open();
    // The choice has two effects: the panel narrows its own rows to account 20 and, since a single
    // account was chosen, moves the toolbar from 10 to 20.
    panel->accountsSelected(std::vector<std::int64_t>{20});
    world.drain();
    EXPECT_EQ(workspace.toolbarPreferences.widgetAccountID, 20);
    EXPECT_EQ(panel->adapter()->selectedAccountIDs, (std::vector<std::int64_t>{20}));
}

// The panel's work runs on the hand-drained main queue; a load that ends
// must not start the next one by itself, or the queue never empties.
TEST_F(AssetsPanelViewControllerTest, LoadingEndsIdleAndALateInstrumentJoinsTheSellExchanges) {
    world.assetType("CORE");
    world.balance(eur, "CORE", 3, 0);
    const auto quoted = world.symbol(5, "Q", "EUR", 2);
    // Its instrument is not in the cache yet when the answer names it.
    const auto late = world.symbol(6, "R", "EUR", 2);
    // The shared pointer keeps the instrument alive outside the store, so the answer can still
    // carry it and the test can put it back later.
    world.symbols->removeValue(late->symbolID());
    // Fifty turns are far more than a load takes; a load that starts the
    // next fails here rather than hanging in AssetsWorld::drain.
    const auto settles = [this] {
        for (int turn = 0; turn < 50; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, 0);
            if (!world.main->runOne()) {
                break;
            }
        }
        return world.main->pending() == 0;
    };
    AssetsPanel::Timing timing;
    timing.now = [this] { return clock; };
    // Delayed work is dropped here, so whatever this panel shows has to come through the main
    // queue alone.
    timing.later = [](int, std::function<void()>) {};
    CountingPanel panel(world.context, std::move(timing));
    panel.loadViewIfNeeded();
    ASSERT_TRUE(settles());
    // BOLT and CORE ask where they trade; ACME knows.
    ASSERT_EQ(world.sent.size(), 2u);
    EXPECT_TRUE(panel.emptyLabel()->text().startsWith(QStringLiteral("Loading assets")));
    for (std::size_t index = 0; index < world.sent.size(); ++index) {
        // Requests are matched by asset name, so the test does not depend on whether BOLT or CORE
        // asks first.
        if (world.sent[index].params.assetName == "CORE") {
            world.answer(index, {quoted, late});
        } else {
            world.answer(index, {});
        }
    }
    ASSERT_TRUE(settles());
    EXPECT_FALSE(panel.adapter()->isLoading);
    EXPECT_FALSE(panel.emptyLabel()->text().startsWith(QStringLiteral("Loading assets")));
    // Still two: the end of the load asked nothing again, although BOLT's answer was empty and one
    // of CORE's instruments could not be found.
    EXPECT_EQ(world.sent.size(), 2u);
    EXPECT_EQ(rowOf(panel, "CORE").sellExchange->items, (std::vector<std::string>{"Q"}));

    world.symbols->setValue(late, late->symbolID());
    // The clock moves only by hand. One second puts it past the 800 ms redraw interval; work put
    // off by the throttle would be lost, as this panel's later() drops it.
    clock += 1;
    world.context.notifications->post(Notification(StoreNotification::instrumentNew()));
    ASSERT_TRUE(settles());
    // The filed ids named R all along. Once the instrument is in the store, the notification is
    // enough to have the row's exchanges worked out again.
    EXPECT_EQ(rowOf(panel, "CORE").sellExchange->items, (std::vector<std::string>{"Q", "R"}));
}

TEST_F(AssetsPanelViewControllerTest, QuoteRedrawsComeAtMostOncePerInterval) {
    const auto panel = open();
    // One second is longer than the 800 ms interval, so the next call draws at once. The count of
    // 1 also shows that opening the panel did not go through redraw().
    clock += 1;
    panel->updateWithTimeCheck();
    EXPECT_EQ(panel->redraws, 1);
    // Ten within 0.1 s: one redraw, 800 ms after the first.
    for (int i = 0; i < 10; ++i) {
        clock += 0.01;
        world.context.notifications->post(Notification(SessionNotification::profitsUpdated()));
    }
    world.drain();
    EXPECT_EQ(panel->redraws, 1);
    // A single delay for ten notifications: once the timer is scheduled, further ones add nothing
    // to it.
    EXPECT_EQ(delays, std::vector<int>{800});
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(panel->timerScheduled());
    // The clock stands only 0.1 s after the last redraw, well inside the interval, yet the delayed
    // work draws: it does not put itself off a second time. It also clears the scheduled flag, so
    // that the next burst can set a timer again.
    pending.front()();
    EXPECT_EQ(panel->redraws, 2);
    EXPECT_FALSE(panel->timerScheduled());
}

TEST_F(AssetsPanelViewControllerTest, TheContextMenuOffersEachExchangeOfOneRowOnly) {
    const auto panel = open();
    const auto& rows = panel->adapter()->arrayRowItems;
    ASSERT_EQ(rows.size(), 2u);
    // With two rows the menu has one disabled sell entry in front of the separator, because a sale
    // is prepared from a single balance.
    panel->quickTableRowsRightClicked(*panel->quickTable(), rows.toVector(), nullptr);
    ASSERT_NE(panel->contextMenu(), nullptr);
    QAction* first = panel->contextMenu()->actions().front();
    EXPECT_EQ(first->text(), QStringLiteral("Sell asset"));
    EXPECT_EQ(first->objectName(), QStringLiteral("errorIconSmall"));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(panel->contextMenu()->actions().at(1)->isSeparator());

    const auto& acme = rowOf(*panel, "ACME");
    // The handler takes shared pointers while rowOf gives a reference, so the owning pointer is
    // looked up by address.
    std::shared_ptr<RowItem> held;
    for (const auto& row : rows) {
        if (row.get() == &acme) {
            held = row;
        }
    }
    panel->quickTableRowsRightClicked(*panel->quickTable(), {held}, nullptr);
    QStringList titles;
    for (QAction* item : panel->contextMenu()->actions()) {
        // The sell entries end at the first separator; the rest of the menu is left out of the
        // comparison.
        if (item->isSeparator()) {
            break;
        }
        titles.push_back(item->text());
    }
    // ACME lists its instruments as P, Z, B. The menu puts P, the exchange of its own instrument,
    // first and then B before Z. An entry's position is therefore an index into the row's
    // exchanges, not into tradeSymbolsID.
    EXPECT_EQ(titles, (QStringList{"Sell on P", "Sell on B", "Sell on Z"}));
}

TEST_F(AssetsPanelViewControllerTest, SellingPrefillsADeliverySaleOfTheLotsAvailable) {
    // 50 at the start and 20 bought today: 70 held, 50 available to sell.
    world.assetType("CORE", SymbolID(1, 1))->tradeSymbolsID =
        std::vector<SymbolID>{SymbolID(1, 3), SymbolID(1, 1)};
    world.balance(eur, "CORE", 50, 20);
    const auto panel = open();
    for (const auto& [exchange, symbol] : {std::pair(0, SymbolID(1, 1)), std::pair(1, SymbolID(1, 3))}) {
        const auto sale = panel->sellBuilder(rowOf(*panel, "CORE"), exchange);
        ASSERT_TRUE(sale && sale->amount) << exchange;
        EXPECT_EQ(sale->symbolID, symbol) << "the chosen exchange's instrument";
        // The 50 available make 5 lots of 10; the 70 held would have made 7.
        EXPECT_EQ(sale->amount->doubleValue(), 5) << "the available quantity, in lots";
    }
    const auto& acme = rowOf(*panel, "ACME");
    // 100 at the start, 30 sold today, lots of 10: 7 lots, on the second exchange (B).
    const auto builder = panel->sellBuilder(acme, 1);
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->symbolID, SymbolID(1, 3));
    EXPECT_EQ(builder->accountID, 10);
    EXPECT_EQ(builder->side, MarketOperationType::sell);
    EXPECT_EQ(builder->productType, ProductType::delivery);
    ASSERT_TRUE(builder->amount);
    EXPECT_EQ(builder->amount->doubleValue(), 7);
    // ACME's exchanges have the indices 0 to 2, so 3 is out of range, and BOLT has no instrument
    // at all. Both give an empty result, not a builder with fields left open.
    EXPECT_FALSE(panel->sellBuilder(acme, 3));
    EXPECT_FALSE(panel->sellBuilder(rowOf(*panel, "BOLT"), 0));

    // The sell opens an order entry panel in a window; nothing is sent.
    std::vector<BaseViewController*> posted;
    // The notification's object is the new panel itself. It arrives before the click returns,
    // which is why the list is read below without draining the queue.
    const ObserverRegistration observer =
        observe(world.context.notifications, TabItem::shouldOpenTabInWindowNotification,
                [&](const Notification& note) {
                    if (const auto* panelPosted = note.objectAs<BaseViewController*>()) {
                        posted.push_back(*panelPosted);
                    }
                });
    // The adapter holds its rows as non-const; only the reference from rowOf is const, and the
    // click handler wants a mutable row.
    panel->quickTableRowClicked(*panel->quickTable(), const_cast<AssetPanelRowItem&>(acme));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(dynamic_cast<OrderEntryViewController*>(posted.front()), nullptr);
    // The panel is handed over as a plain pointer, so the test that received it has to delete it.
    delete posted.front();
}

// An instrument without a lot size cannot size the sale: the next one of
// the exchange that has one is taken; an exchange with none sells nothing.
TEST_F(AssetsPanelViewControllerTest, ASaleSkipsTheInstrumentsWithoutALotSize) {
    // B now has two instruments, 4 without a lot size and 3 with lots of 10, while N has only
    // number 5, without one. The list below puts 4 ahead of 3, so the sale has to step over it.
    world.symbol(4, "B", "EUR", 4, 0, 0);
    world.symbol(5, "N", "EUR", 4, 0, 0);
    world.assetType("LOTS", SymbolID(1, 4))->tradeSymbolsID =
        std::vector<SymbolID>{SymbolID(1, 4), SymbolID(1, 3), SymbolID(1, 5)};
    world.balance(eur, "LOTS", 40, 0);
    const auto panel = open();
    const auto& row = rowOf(*panel, "LOTS");
    // Gives the exchange's position in the row, or -1 when the row does not have it. The ASSERT
    // before each sale ends the test before -1 can reach sellBuilder.
    const auto index = [&](const std::string& exchange) {
        const auto& items = *row.sellExchange->items;
        const auto found = std::find(items.begin(), items.end(), exchange);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    };
    ASSERT_GE(index("B"), 0);
    const auto sale = panel->sellBuilder(row, index("B"));
    ASSERT_TRUE(sale && sale->amount);
    EXPECT_EQ(sale->symbolID, SymbolID(1, 3)) << "the instrument with a lot size";
    EXPECT_EQ(sale->amount->doubleValue(), 4) << "40 in lots of 10";
    ASSERT_GE(index("N"), 0);
    EXPECT_FALSE(panel->sellBuilder(row, index("N")));
}

TEST_F(AssetsPanelViewControllerTest, ShowingHidingAndReconnectingKeepThePricingQuotes) {
    const auto panel = open();
    panel->show();
    world.drain();
    // All three entries are for instrument 1, which prices ACME. The instruments of its other
    // exchanges are not subscribed, and BOLT has none.
    EXPECT_EQ(world.quotes->calls, (std::vector<std::string>{"+1@1", "+32@1", "+4@1"}));
    world.quotes->calls.clear();
    panel->hide();
    // Hiding takes back the same three in the same order, and does so at once, with no queue to
    // drain.
    EXPECT_EQ(world.quotes->calls, (std::vector<std::string>{"-1@1", "-32@1", "-4@1"}));
    world.quotes->calls.clear();
    panel->show();
    // The entries of this second show are thrown away, so that what follows is the work of
    // updateSubscriptions alone.
    world.quotes->calls.clear();
    // After a reconnect the connection has none: made again without removals.
    panel->updateSubscriptions();
    // The panel already holds these subscriptions, so comparing the old set with the new one would
    // find no difference and send nothing.
    EXPECT_EQ(world.quotes->calls, (std::vector<std::string>{"+1@1", "+32@1", "+4@1"}));
    EXPECT_EQ(panel->subscribedSymbols(), (std::unordered_set<SymbolID>{SymbolID(1, 1)}));
}

TEST_F(AssetsPanelViewControllerTest, InTestModeTheTablePublishesWhatItDraws) {
    // A reference into the shared settings: assigning to it changes the mode for the whole
    // process, hence the saved value put back at the end.
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    // The mode the panel finds when its view loads decides, not the one it
    // was made under.
    struct Case {
        bool made;
        bool loaded;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.loaded ? "on at load" : "off at load");
        testMode = c.made;
        // The two modes differ in both cases, so a panel that read the setting in its constructor
        // would fail each of them.
        auto panel = std::make_unique<AssetsPanel>(world.context);
        panel->isNewController = true;
        testMode = c.loaded;
        panel->loadViewIfNeeded();
        panel->resize(700, 300);
        world.drain();
        QuickTable& table = *panel->quickTable();
        ASSERT_EQ(table.tableTestObject != nullptr, c.loaded);
        // grab() forces a paint, and the description is read only after it because the table
        // publishes as it draws.
        table.grab();
        const std::string published = table.accessibleDescription().toStdString();
        if (!c.loaded) {
            EXPECT_TRUE(published.empty());
            continue;
        }
        const auto snapshot = nlohmann::json::parse(published);
        ASSERT_FALSE(snapshot["columns"].empty());
        for (const auto& column : snapshot["columns"]) {
            // A header left untranslated would show its identifier, such as
            // panel.assets.assetName.
            EXPECT_EQ(column["name"].get<std::string>().find("panel."), std::string::npos) << column;
        }
        std::vector<std::string> firstCells;
        for (const auto& row : snapshot["visibleRows"]) {
            ASSERT_TRUE(row.contains("cells"));
            // Cells and columns have to match in number, so that a reader of the snapshot can pair
            // them by index.
            EXPECT_EQ(row["cells"].size(), snapshot["columns"].size());
            firstCells.push_back(row["cells"][0]["value"].get<std::string>());
        }
        // One drawn row per held asset.
        EXPECT_EQ(firstCells.size(), 2u);
    }
    testMode = saved;
}

} // namespace
} // namespace quantelo
