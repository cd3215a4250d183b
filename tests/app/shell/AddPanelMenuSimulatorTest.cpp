// Over the demo platform, logged on: every panel kind the "+ Add a panel"
// picker lists opens from it (Positions, Working Orders and Order Entry made
// nothing: they had no template), and a watchlist made from the menu shows
// its instruments' names and prices whole at its default columns.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "account/AccountPropertyEditors.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/SymbolInfo.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "market/watchlist/WatchListManager.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "platform/AppFolders.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quantelo {
namespace {

class AddPanelMenuSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        // The form rows' editors, as the application installs them.
        installTradingPropertyEditors();
        installAccountPropertyEditors();
        installLookupPropertyEditors();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        std::filesystem::create_directories(dataFolder());
        startSimulator(test::scenario("demo.json"));
        root_ =
            std::make_unique<ApplicationRoot>(test::session(), ApplicationRoot::Options::composedElsewhere());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root_->registry());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "add-panel-menu-test"));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        root_.reset();
        mainQueue_.reset();
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    static void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<ApplicationRoot> root_;
};

TEST_F(AddPanelMenuSimulatorTest, EveryKindTheMenuListsOpensFromIt) {
    OpenPanels openPanels;
    openPanels.registry = &root_->registry();
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    std::vector<std::string> kinds;
    {
        RootViewController view(openPanels);
        ASSERT_TRUE(view.isWorkspaceEmpty());
        view.addNewPanel(view.addNewPanelButton);
        ASSERT_TRUE(view.popover);
        kinds = view.popover->classNames();
    }
    ASSERT_GE(kinds.size(), 4u);

    std::set<std::string> opened;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        RootViewController view(openPanels);
        view.resize(1000, 600);
        view.show();
        ASSERT_TRUE(view.isWorkspaceEmpty());
        view.addNewPanel(view.addNewPanelButton);
        ASSERT_TRUE(view.popover);
        ASSERT_EQ(view.popover->classNames(), kinds);
        view.popover->choose(kind);
        drain();
        EXPECT_FALSE(view.isWorkspaceEmpty()) << "the menu's entry made nothing";
        for (const char* kind :
             {"PositionsTableViewController", "WorkingOrdersTableViewController", "OrderEntryViewController",
              "WatchListTableViewController", "ChartPanelViewController", "TimeSalesTableViewController"}) {
            if (openPanels.countOpen(kind) > 0) {
                opened.insert(kind);
            }
        }
    }
    // Order entry is opened by other means than the picker.
    EXPECT_EQ(opened,
              (std::set<std::string>{"PositionsTableViewController", "WorkingOrdersTableViewController",
                                     "WatchListTableViewController", "ChartPanelViewController",
                                     "TimeSalesTableViewController"}));
}

// A new order entry panel from the menu said "Incorrect account": it trades
// on the user's main account.
TEST_F(AddPanelMenuSimulatorTest, ANewOrderEntryTradesOnTheMainAccount) {
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    std::unique_ptr<BaseViewController> made =
        makePanelController(root_->registry(), "OrderEntryViewController");
    auto* panel = dynamic_cast<OrderEntryViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(460, 420);
    panel->loadViewIfNeeded();
    EXPECT_EQ(panel->builder()->accountID, test::session().dataCache()->mainUsersAccount()->accountID);
    panel->show();
    drain();
    EXPECT_EQ(panel->builder()->accountID, test::session().dataCache()->mainUsersAccount()->accountID);
    panel->validate(ValidationLevel::level1);
    EXPECT_NE(panel->error().value_or(""), "Incorrect account");

    // The account field names that account (it showed no text).
    const auto cache = panel->panelContext().lookups.dataCache();
    ASSERT_TRUE(cache);
    const auto main = cache->mainUsersAccount();
    ASSERT_GE(cache->accountsDictionary.count(), 2u) << "the demo offers two accounts";
    const auto* field = panel->findChild<SelectAccountView*>();
    ASSERT_NE(field, nullptr) << "the form shows its account row";
    EXPECT_TRUE(field->textEdit->text().contains(QString::fromStdString(main->name)))
        << field->textEdit->text().toStdString() << " for " << main->name;
}

// The instrument column showed "…" for every name at its default width.
TEST_F(AddPanelMenuSimulatorTest, AWatchlistFromTheMenuShowsNamesAndPricesWhole) {
    const std::vector<SymbolID> listed = {SymbolID(1, 1001), SymbolID(1, 1002), SymbolID(1, 2001),
                                          SymbolID(1, 4001), SymbolID(2, 4002)};
    root_->watchLists()->setCurrentLists({{"Main", {listed.begin(), listed.end()}}});
    std::unique_ptr<BaseViewController> made =
        makePanelController(root_->registry(), "WatchListTableViewController");
    auto* panel = dynamic_cast<WatchListTableViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    // Half of a small main window.
    panel->resize(480, 300);
    panel->show();
    panel->loadViewIfNeeded();
    ASSERT_TRUE(waitFor([&] {
        if (panel->adapter()->arrayRowItems.size() != listed.size()) {
            return false;
        }
        const auto bid =
            panel->adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bid)));
        const auto ask =
            panel->adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::ask)));
        for (const auto& row : panel->adapter()->arrayRowItems) {
            if (!bid || !ask || !row->cellItem(*bid)->realValue() || !row->cellItem(*ask)->realValue()) {
                return false;
            }
        }
        return true;
    })) << panel->adapter()->arrayRowItems.size()
        << " rows";
    drain();
    QuickTable& table = *panel->quickTable();
    table.layoutColumns();
    const auto& columns = table.visibleColumns();
    ASSERT_GE(columns.size(), 3u);
    EXPECT_EQ(columns.front().column->identifier, std::string(localizedKey(QuoteInfoData::symbol)));
    const QFontMetricsF metrics(table.font());
    for (const auto& shown : columns) {
        SCOPED_TRACE(shown.column->identifier);
        const double room = shown.width - 2 * table.rowTextOffset;
        for (const auto& row : panel->adapter()->arrayRowItems) {
            const auto& text = row->cellItem(*shown.column)->stringValue();
            const QString value = QString::fromStdString(text.value_or(std::string()));
            EXPECT_LE(metrics.horizontalAdvance(value), room) << value.toStdString() << " in " << shown.width;
        }
    }
}

} // namespace
} // namespace quantelo
