// Over the demo platform, logged on as the demo user: every registered panel
// kind is reachable from the main menu, the "+ Add a panel" picker or the
// toolbar's menus, and each opens from there.

#include "ShellTestSupport.h"
#include "support/ScopedMachineTimeZone.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "account/AccountPropertyEditors.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/buttons/QLSegmentedControl.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "info/branding/BrandingToolController.h"
#include "info/scanners/GainersLosersListViewController.h"
#include "info/scanners/HighLowListViewController.h"
#include "info/scanners/MarketConsensusViewController.h"
#include "info/symbolinfo/SymbolInfoViewController.h"
#include "lookup/LookupPropertyEditors.h"
#include "market/superdom/AggressorRowItem.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssPropertyItem.h"
#include "messages/news/RssRowItem.h"
#include "messages/news/RssTableAdapter.h"
#include "messages/news/RssTableViewController.h"
#include "messages/notifications/NotificationsViewController.h"
#include "messages/products/ProductsViewController.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "reports/ReportViewController.h"
#include "reports/messagelog/FullLoggingTableViewController.h"
#include "services/ExternalLinkBox.h"
#include "session/Session.h"
#include "session/connection/SessionStatus.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelKinds.h"
#include "shell/menu/MainMenuManager.h"
#include "shell/toolbar/ToolbarWidgetControl.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/TableGroup.h"
#include "tables/panel/TableViewController.h"
#include "trading/Order.h"
#include "trading/TradingPropertyEditors.h"
#include "workspace/containers/CollectionViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The fixture stands up the whole terminal over the simulator and logs on in SetUp, so a test
// starts with a session whose transfer may still be under way. That is why the tests begin by
// waiting for the main account.
class DemoPanelsWalkSimulatorTest : public test::SimulatorFixture {
protected:
    // The demo tells of the day's trades and orders in its platform's day
    // (Europe/Berlin), the reports list the day of the terminal's zone: in
    // another zone the two days part around its midnight. So the machine's
    // zone and the terminal's chosen one are the platform's, set before the
    // simulator and the terminal start (the test's end gives them back).
    DemoPanelsWalkSimulatorTest() { FormatType::setGlobalTimeZone("Europe/Berlin"); }
    // A member's initializer runs before the constructor's body, so the machine's zone is set
    // first and the terminal's zone after it.
    test::ScopedMachineTimeZone platformZone_{"Europe/Berlin"};

    void SetUp() override {
        test::shellApplication();
        // The texts the user reads: the walk looks for the panels' empty texts.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // English is fixed because showsAnEmptyText compares with English texts; in another
        // language it would match none, and a panel that says it is empty could pass for a filled
        // one.
        AppLocale::setLanguage(AppLocale::English);
        installTradingPropertyEditors();
        installAccountPropertyEditors();
        installLookupPropertyEditors();
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        // copy_file below does not create folders, so the data folder must exist first. It also
        // refuses to overwrite, which means the folder must not hold a file with a seed's name
        // already.
        std::filesystem::create_directories(dataFolder());
        startSimulator(test::scenario("demo.json"));
        // The data folder the demo is started with: its seeds, and the
        // simulator's feed in the feed list.
        for (const auto& seed :
             std::filesystem::directory_iterator(test::sourceRoot() / "sim/scenarios/data")) {
            std::filesystem::copy_file(seed.path(),
                                       std::filesystem::path(dataFolder()) / seed.path().filename());
        }
        // The feed's address is known once the simulator runs, so the feed list is written after
        // the start and before the logon.
        ASSERT_FALSE(sim_->newsFeedAddress().empty());
        ASSERT_TRUE(
            saveRssPropertiesFile({RssPropertyItem(true, "Demo news (local)", sim_->newsFeedAddress())}));
        // The root composes the session's stores (the broker's tools among them).
        root_ = std::make_unique<ApplicationRoot>(test::session());
        root_->workspaces()->workspaces = {std::make_shared<Workspace>()};
        registerPanelKinds(root_->registry());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "demo-panels-walk-test"));
    }

    // The queued work is drained while the root still exists, since it may refer to the root's
    // objects; the main queue goes last because the root may still use it as it is destroyed.
    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        root_.reset();
        mainQueue_.reset();
    }

    static void drain() {
        // Handling one event can post another, so a single pass may leave work behind. Five passes
        // settle short chains, and the fixed number keeps a timer that fires again and again from
        // holding the test.
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Triggers every shown, enabled item of the menu and of its submenus.
    static void triggerAll(QMenu& menu) {
        // actions() returns its list by value, so a menu that changes its items while one is
        // triggered does not disturb the loop.
        for (QAction* item : menu.actions()) {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled()) {
                continue;
            }
            if (QMenu* sub = item->menu()) {
                triggerAll(*sub);
            } else {
                item->trigger();
            }
        }
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::unique_ptr<ApplicationRoot> root_;
};

// Three routes put class names into one set: the main menu, the picker and the toolbar. The hooks
// record a name in place of opening a panel. The set is then compared with the registered kinds,
// and after that the kinds in it are opened.
TEST_F(DemoPanelsWalkSimulatorTest, EveryRegisteredKindOpensFromAMenuThePickerOrTheToolbar) {
    const std::shared_ptr<DataCache> cache = test::session().dataCache();
    ASSERT_TRUE(waitFor([&] {
        drain();
        return cache->mainUsersAccount() != nullptr;
    }));
    std::set<std::string> reached;
    const auto reach = [&reached](const std::string& className) { reached.insert(className); };

    // The main menu, as the demo user's rules and the broker's tools fill it.
    MainMenuManager::Hooks hooks;
    hooks.openPanel = reach;
    // The walk triggers the items behind these hooks too, so they do nothing: neither a window nor
    // a browser opens through them.
    hooks.showAlorts = [] {};
    hooks.openUrl = [](const QUrl&) {};
    hooks.mainAccount = [cache]() -> std::shared_ptr<const Account> { return cache->mainUsersAccount(); };
    hooks.linkTools = [] {
        std::vector<std::shared_ptr<const LinkTool>> tools;
        const std::shared_ptr<ExternalLinkBox> box = test::session().externalLinkBox();
        if (!box) {
            return tools;
        }
        for (const auto& tool : box->linkTokenLangTools()) {
            tools.push_back(tool);
        }
        for (const auto& tool : box->linkNoneTools()) {
            tools.push_back(tool);
        }
        return tools;
    };
    // Whichever internal tool is chosen, one kind shows it, so the tool's name and address are
    // dropped and that kind is recorded.
    hooks.openInternalTool = [&reach](const std::string&, const QUrl&) {
        reach(BrandingToolController::registryName);
    };
    // The broker's tools come with the transfer.
    const auto linkTools = hooks.linkTools;
    // The function was copied out just above because hooks is moved into the menu further down.
    // The tools are awaited before the menu is filled. The wait is an EXPECT, so without them the
    // walk still goes on and names the kinds it then misses.
    EXPECT_TRUE(waitFor(
        [&] {
            drain();
            return !linkTools().empty();
        },
        std::chrono::seconds(10)))
        << "the demo's link tools: box " << (test::session().externalLinkBox() != nullptr) << ", cache "
        << cache->linkTools.get().size();
    MainMenuManager menu(&root_->registry(), std::move(hooks));
    QMenuBar bar;
    menu.fill(bar);
    // The logon is reported before the walk, since triggerAll passes over hidden and disabled
    // items.
    menu.loginCompleted(SessionStatus::ready);
    for (QMenu* shown : menu.menus()) {
        triggerAll(*shown);
    }

    // The "+" picker of an empty workspace.
    OpenPanels openPanels;
    openPanels.registry = &root_->registry();
    {
        RootViewController view(openPanels);
        view.addNewPanel(view.addNewPanelButton);
        ASSERT_TRUE(view.popover);
        // Being offered in the picker counts as reached; no entry is clicked.
        for (const std::string& kind : view.popover->classNames()) {
            reach(kind);
        }
    }

    // The toolbar's account menu and its notifications button.
    ToolbarWidgetControl::Services services;
    services.openPanel = reach;
    services.hasPanelKind = [this](const std::string& name) {
        return root_->registry().factory(name) != nullptr;
    };
    services.showCloseAccountDialog = [](std::shared_ptr<const CloseAccountResponse>) {};
    ToolbarWidgetControl toolbar(root_->panelContext(), std::move(services));
    const std::unique_ptr<QMenu> accountMenu = toolbar.makeAccountMenu();
    triggerAll(*accountMenu);
    // The notifications button is not part of the account menu, so it has its own call, made when
    // the user's rules allow it. If they do not, a kind reached by this button alone shows up as
    // unreached.
    if (cache->mainUsersAccount()->rules.allowNotifications) {
        toolbar.showNotifications();
    }
    // The message log opens by its typed sequence only.
    reach("FullLoggingTableViewController");

    // Names that have no factory are left out: panelNames() may list kinds that are not
    // registered.
    std::vector<std::string> unreached;
    for (const std::string_view name : PanelRegistry::panelNames()) {
        if (root_->registry().factory(name) != nullptr && !reached.count(std::string(name))) {
            unreached.emplace_back(name);
        }
    }
    EXPECT_TRUE(unreached.empty()) << "reached by no menu: " << testing::PrintToString(unreached);

    // Each kind reached opens.
    for (const std::string& kind : reached) {
        SCOPED_TRACE(kind);
        if (root_->registry().factory(kind) == nullptr) {
            continue;
        }
        // As the menus open them: from the template, or a dialog without one.
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        if (!panel) {
            panel = makeModalController(root_->registry(), kind);
        }
        ASSERT_NE(panel, nullptr) << "reached but not made";
        // The panel is not shown, so it gets a size by hand for its layout. The view is loaded and
        // its queued work run; what the panel then contains is not looked at here.
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        drain();
    }
}

// The panels fed by the platform show its data a few seconds after they open
// from their templates, as the menus open them.
TEST_F(DemoPanelsWalkSimulatorTest, TheFedPanelsShowDataSoonAfterOpening) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(waitFor([&] {
        drain();
        return test::session().dataCache()->mainUsersAccount() != nullptr;
    }));
    // Returns null when the kind cannot be made. The callers need no check for that: dynamic_cast
    // of a null pointer gives null, just as it does for a controller of another type, and their
    // ASSERT_NE catches both.
    const auto opened = [this](const char* kind) {
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        if (panel) {
            panel->resize(800, 500);
            panel->loadViewIfNeeded();
            panel->viewWillAppear();
        }
        return panel;
    };

    {
        SCOPED_TRACE("gainers and losers");
        const std::unique_ptr<BaseViewController> made =
            opened(GainersLosersListViewController::kRegistryName);
        auto* panel = dynamic_cast<GainersLosersListViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        // Both sides must have rows: gainers alone, with no losers, keep the wait going until the
        // 8 seconds are over.
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return !panel->shownInfos(GainersLosersSide::gainers).empty() &&
                       !panel->shownInfos(GainersLosersSide::losers).empty();
            },
            8s))
            << panel->shownInfos(GainersLosersSide::gainers).size() << " gainers, "
            << panel->shownInfos(GainersLosersSide::losers).size() << " losers";
    }
    {
        // A new panel checks no broker: its table lists the brokers that traded.
        SCOPED_TRACE("aggressor balance");
        const std::unique_ptr<BaseViewController> made =
            opened(AggressorBalanceViewController::kRegistryName);
        auto* panel = dynamic_cast<AggressorBalanceViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        const auto brokers = [panel] {
            // The size is read under the calculation's own lock, as trades may be added to it from
            // another thread. The lock ends with the lambda, so it is not held while drain() runs.
            RecursiveMutexLock lock(panel->calculation()->lockObject);
            return panel->calculation()->aggressorObjects.size();
        };
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return brokers() > 0;
            },
            8s))
            << "the period's trades of "
            << (panel->currentSymbol ? "the selected instrument" : "no instrument");
    }
    {
        // The demo's feed list names the simulator's news feed.
        SCOPED_TRACE("news");
        const std::unique_ptr<BaseViewController> made = opened(RssTableViewController::kRegistryName);
        auto* panel = dynamic_cast<RssTableViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        // Its first show loads the feed list.
        panel->show();
        // The lambda returns a copy of the rows, so the loop below walks a list that stays put
        // even if the adapter refills its own.
        const auto shown = [panel] { return panel->adapter()->filteredArrayRowItems; };
        EXPECT_TRUE(waitFor(
            [&] {
                drain();
                return shown().size() >= 6;
            },
            8s))
            << shown().size() << " news rows";
        std::set<std::string> subjects;
        for (const RowItemPtr& row : shown()) {
            // Rows that carry no news item give null here and are skipped; the subjects and the
            // source are checked for news rows alone.
            if (const RssItem* item = RssRowItem::itemOf(*row)) {
                subjects.insert(item->subject);
                EXPECT_EQ(item->source, "Quantelo demo news");
            }
        }
        EXPECT_TRUE(subjects.count("Euro firms as inflation data beat forecasts"))
            << testing::PrintToString(subjects);
    }
    {
        SCOPED_TRACE("reports");
        const std::unique_ptr<BaseViewController> made = opened(ReportViewController::kRegistryName);
        auto* panel = dynamic_cast<ReportViewController*>(made.get());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->availableReports.empty());
        EXPECT_FALSE(panel->dynProperties.empty()) << "the report's kind, accounts and period";
    }
    drain();
}

// The texts a panel shows while it has nothing to show.
bool showsAnEmptyText(const QWidget& panel, std::string& which) {
    // The whole label must match once trimmed: " No data " counts, "No data yet" does not. A panel
    // that gets a new empty text needs it added here, or the walk does not notice that text.
    static const QStringList kEmptyTexts = {
        QStringLiteral("No data to show"), QStringLiteral("Waiting for data…"),
        QStringLiteral("No data available"), QStringLiteral("No feeds"), QStringLiteral("No data")};
    for (const QLabel* label : panel.findChildren<QLabel*>()) {
        // isVisibleTo passes over labels hidden inside the panel, such as an empty text put away
        // when the data came, without asking whether the panel itself is on screen.
        if (label->isVisibleTo(&panel) && kEmptyTexts.contains(label->text().trimmed())) {
            which = label->text().toStdString();
            return true;
        }
    }
    return false;
}

std::size_t tableRows(BaseViewController& panel) {
    // Zero stands for a controller that is no table, a table not built yet and one without an
    // adapter, so a caller can poll from the moment the panel is made. The count is of the
    // filtered rows, those left after the adapter's filter.
    auto* table = dynamic_cast<TableViewController*>(&panel);
    if (!table || !table->quickTable() || !table->quickTable()->adapter()) {
        return 0;
    }
    return table->quickTable()->adapter()->filteredArrayRowItems.size();
}

// Every kind that shows the platform's data, opened from its template as the
// menus open it and shown, has some a few seconds later and says nowhere
// that it has none.
TEST_F(DemoPanelsWalkSimulatorTest, EveryKindThatShowsDataIsNotEmptySoonAfterOpening) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(waitFor([&] {
        drain();
        return test::session().dataCache()->mainUsersAccount() != nullptr;
    }));
    using Count = std::function<std::size_t(BaseViewController&)>;
    const Count rows = tableRows;
    // Maps a kind to a function that counts what it shows; the loop at the end waits until the
    // count is above 0. For panels with two sides the smaller count is taken, so that one filled
    // side cannot hide an empty one.
    std::map<std::string, Count> shown = {
        {"WatchListTableViewController", rows},
        {"PositionsTableViewController", rows},
        {"FilledOrdersTableViewController", rows},
        {"OrdersHistoryTableViewController", rows},
        {"WorkingOrdersTableViewController", rows},
        {"TimeSalesTableViewController", rows},
        {"AccountDetailsTableViewController", rows},
        {"EventLogTableViewController", rows},
        {"SymbolInfoViewController",
         [](BaseViewController& panel) {
             std::size_t lines = 0;
             for (const TableGroup& group :
                  dynamic_cast<SymbolInfoViewController&>(panel).quickTable()->tableGroups()) {
                 lines += group.objects.size();
             }
             return lines;
         }},
        {"FullLoggingTableViewController", rows},
        {"AssetsPanelViewController", rows},
        {"RssTableViewController", rows},
        {"HighLowListViewController",
         [](BaseViewController& panel) {
             auto& list = dynamic_cast<HighLowListViewController&>(panel);
             return std::min(list.shownInfos(HighLowSide::highs).size(),
                             list.shownInfos(HighLowSide::lows).size());
         }},
        {"GainersLosersListViewController",
         [](BaseViewController& panel) {
             auto& list = dynamic_cast<GainersLosersListViewController&>(panel);
             return std::min(list.shownInfos(GainersLosersSide::gainers).size(),
                             list.shownInfos(GainersLosersSide::losers).size());
         }},
        {"MarketConsensusViewController",
         [](BaseViewController& panel) {
             auto& consensus = dynamic_cast<MarketConsensusViewController&>(panel);
             // Starts at the largest value so that the first side replaces it. With 5 longs and 3
             // shorts the result is 3; a side without a table or model counts as 0.
             std::size_t least = SIZE_MAX;
             for (const auto side :
                  {MarketConsensusViewController::Side::longs, MarketConsensusViewController::Side::shorts}) {
                 const QTableView* table = consensus.table(side);
                 least =
                     std::min<std::size_t>(least, table && table->model() ? table->model()->rowCount() : 0);
             }
             return least;
         }},
        {"AggressorBalanceViewController",
         [](BaseViewController& panel) {
             auto& aggressor = dynamic_cast<AggressorBalanceViewController&>(panel);
             RecursiveMutexLock lock(aggressor.calculation()->lockObject);
             return aggressor.calculation()->aggressorObjects.size();
         }},
        {"ReportViewController",
         [](BaseViewController& panel) {
             auto& reports = dynamic_cast<ReportViewController&>(panel);
             return std::min(reports.availableReports.size(), reports.dynProperties.size());
         }},
    };
    // What the user does first: the message log logs once it is started,
    // the symbol information shows the instrument its link gives it, the
    // aggressor balance draws a broker once one of those its table lists is
    // ticked (its chart says it has no data until then).
    const std::map<std::string, std::function<void(BaseViewController&)>> firstSteps = {
        {"AggressorBalanceViewController",
         [this](BaseViewController& panel) {
             AggressorDataViewController& data =
                 *dynamic_cast<AggressorBalanceViewController&>(panel).aggressorDataViewController();
             // ASSERT leaves just this lambda, so after a failure here the walk still goes on to
             // the wait for the panel's data and then to the next kind.
             ASSERT_TRUE(waitFor(
                 [&] {
                     drain();
                     return !data.adapter()->arrayRowItems.empty();
                 },
                 std::chrono::seconds(8)))
                 << "no broker listed";
             auto* first = dynamic_cast<AggressorRowItem*>(data.adapter()->arrayRowItems.front().get());
             ASSERT_NE(first, nullptr);
             // No mouse click happens, so the test sets the mark first and then reports it:
             // checkBoxClicked gets the row with its new state.
             first->isChecked = true;
             data.checkBoxClicked(*first);
         }},
        {"FullLoggingTableViewController",
         [](BaseViewController& panel) {
             auto& log = dynamic_cast<FullLoggingTableViewController&>(panel);
             log.btnLoggingToggle->toggleState();
             log.toggleLogging();
         }},
        {"SymbolInfoViewController",
         [](BaseViewController& panel) {
             panel.setSelectedSymbol(test::session().dataCache()->symbolWithID(SymbolID(1, 1001)));
         }},
        // The event log shows what happened today: the user's first order.
        {"EventLogTableViewController",
         [this](BaseViewController&) {
             Order order;
             order.symbolID = SymbolID(1, 1001);
             // The account is there because the test waited for it at its start. The order asks
             // for amount 1 of instrument 1001 at market, and it is placed when the event log's
             // turn comes, so kinds opened later may show it too.
             order.accountID = test::session().dataCache()->mainUsersAccount()->accountID;
             order.operationType = MarketOperationType::buy;
             order.orderType = OrderType::market;
             order.validity = OrderValidity::day;
             order.setAmount(Decimal(1));
             root_->executor()->placeOrder(order);
         }},
    };
    // The instrument panels: an instrument, and nothing in them that says
    // it has no data.
    const Count instrument = [](BaseViewController& panel) {
        // The bool becomes 1 or 0, so an instrument panel passes hasData when it has a symbol and
        // shows none of the empty texts.
        return static_cast<std::size_t>(panel.selectedSymbol() != nullptr);
    };
    for (const char* kind : {"MarketDepthTableViewController", "SuperDOMViewController",
                             "ChartPanelViewController", "OrderEntryViewController"}) {
        shown.emplace(kind, instrument);
    }
    // The broker's notifications listed, and the product subscriptions the
    // first tab counts in its title ("Subscriptions (2)").
    shown.emplace("NotificationsViewController", [](BaseViewController& panel) -> std::size_t {
        const QListView* list = dynamic_cast<NotificationsViewController&>(panel).listView();
        return list && list->model() ? static_cast<std::size_t>(list->model()->rowCount()) : 0;
    });
    shown.emplace("ProductsViewController", [](BaseViewController& panel) -> std::size_t {
        const QLSegmentedControl* tabs = dynamic_cast<ProductsViewController&>(panel).segmentedControl();
        if (!tabs || tabs->segments.empty()) {
            return 0;
        }
        // Takes the digits between parentheses: "Subscriptions (2)" gives 2. A title without them
        // gives 0, as does "(0)", and both keep the wait going.
        const QRegularExpressionMatch count =
            QRegularExpression(QStringLiteral("\\((\\d+)\\)")).match(tabs->segments.front().title);
        return count.hasMatch() ? count.captured(1).toULongLong() : 0;
    });
    // The forms show what the user types.
    const std::set<std::string> forms = {"ChangePasswordViewController", "WithdrawalViewController",
                                         "BrandingToolController"};

    for (const std::string_view name : PanelRegistry::panelNames()) {
        const std::string kind(name);
        if (root_->registry().factory(kind) == nullptr || forms.count(kind)) {
            continue;
        }
        SCOPED_TRACE(kind);
        const auto count = shown.find(kind);
        // A registered kind that is in neither shown nor forms ends the test here, so whoever
        // registers a kind must also say how its data is counted or list it as a form.
        ASSERT_TRUE(count != shown.end()) << "a kind the walk does not check";
        // There is no fallback to a dialog as in the first test; a kind made by
        // makeModalController alone has to be among the forms.
        std::unique_ptr<BaseViewController> panel = makePanelController(root_->registry(), kind);
        ASSERT_NE(panel, nullptr);
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        panel->viewWillAppear();
        panel->show();
        // The first step runs after the panel is shown and before the wait, on the loaded view.
        // Kinds without one go straight to the wait.
        if (const auto step = firstSteps.find(kind); step != firstSteps.end()) {
            step->second(*panel);
        }
        std::string emptyText;
        const auto hasData = [&] {
            drain();
            // The empty texts are looked at once the count is above 0. So a panel with rows that
            // still says "No data" goes on waiting, and one that stays at 0 leaves emptyText
            // blank.
            return count->second(*panel) > 0 && !showsAnEmptyText(*panel, emptyText);
        };
        EXPECT_TRUE(waitFor(hasData, 8s))
            << count->second(*panel) << " shown; " << (emptyText.empty() ? "" : "says \"" + emptyText + "\"");
        panel->hide();
        // The panel is destroyed and the work it left queued is run before the next kind opens, so
        // two panels of the walk do not live side by side.
        panel.reset();
        drain();
    }
}

} // namespace
} // namespace quantelo
