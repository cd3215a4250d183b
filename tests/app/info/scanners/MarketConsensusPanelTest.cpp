// The market consensus panel over a fake scanner port: its tabs and the
// scanner shown, the ranked rows of both sides, unknown symbols, clicks and
// the context menu, what the menu opens, the colour settings, the saved
// scanner, the row view and pictures of the panel.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/MarketConsensusIndicatorView.h"
#include "info/scanners/MarketConsensusItem.h"
#include "info/scanners/MarketConsensusTableCellView.h"
#include "info/scanners/MarketConsensusViewController.h"
#include "instruments/AlgorithmAvailable.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/kinds/ColorDynProperty.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelScannerStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using Side = MarketConsensusViewController::Side;

// Plays the scanner store for the panel. It offers one consensus scanner for each entry in names,
// keeps the receiver the panel subscribes with, and lets a test push rows to that receiver through
// deliver.
class FakeConsensusScanners final : public PanelScannerStore {
public:
    std::vector<Available> availableAlgorithms(AlgorithmType type,
                                               const std::vector<std::int64_t>&) const override {
        std::vector<Available> made;
        // A request for another algorithm type gets an empty list, so offers reach the panel only
        // if it asks for consensus scanners.
        if (type == AlgorithmType::marketConsensus) {
            for (const std::string& name : names) {
                auto algorithm = std::make_shared<AlgorithmAvailable>();
                algorithm->name = name;
                algorithm->type = type;
                // The order of names is kept, so any sorting seen in a test is done by the panel.
                made.push_back(std::move(algorithm));
            }
        }
        return made;
    }
    std::vector<Available> availableAlgorithmsOfTypes(const std::vector<AlgorithmType>&) const override {
        return {};
    }
    void subscribe(AlgorithmType type, const Receiver& receiver) override {
        subscriptions.push_back(type);
        // Only the latest receiver is kept. When a test makes a second panel, later deliveries go
        // to that one and no longer to the first.
        current = receiver;
    }
    void subscribeToAlgorithms(const std::vector<std::int64_t>&, const Receiver&) override {}
    void unsubscribe(const Receiver&) override { ++unsubscriptions; }

    // Delivers from another thread, as the store does.
    void deliver(const AlgorithmDelegate::Infos& infos, AlgorithmSubType subType) {
        // The lock fails if no panel has subscribed or the receiver is gone. The assertion then
        // leaves deliver only; the calling test runs on with the failure recorded.
        const auto receiver = current.lock();
        ASSERT_TRUE(receiver);
        // The thread has its own copies of the receiver, rows and subtype. The join means the call
        // has returned before deliver does, but work it queued for the main thread still needs
        // settle to run.
        std::thread([receiver, infos, subType] { receiver->algorithmInfosChanged(infos, subType); }).join();
    }

    // Read on each availableAlgorithms call, so a test that wants other offers sets this before it
    // makes the panel.
    std::vector<std::string> names;
    std::vector<AlgorithmType> subscriptions;
    int unsubscriptions = 0;
    // Held weakly, so the fake never keeps a receiver alive beyond its owner.
    std::weak_ptr<AlgorithmDelegate> current;
};

// Builds one delivered row. The algorithm name ties it to a scanner, and the tradable ID decides
// whether the cache knows its symbol: 1001 to 1003 are known from the fixture's constructor, 1009
// is not until a test adds it.
std::shared_ptr<const AlgorithmInfo> row(const std::string& algorithm, std::int64_t tradable,
                                         const std::string& name, std::optional<double> percent,
                                         std::optional<bool> expert = false) {
    auto info = std::make_shared<AlgorithmInfo>(33, SymbolID(1, tradable));
    info->algorithmName = algorithm;
    info->instrumentName = name;
    info->changeInPercent = percent;
    info->expertChoice = expert;
    return info;
}

// Holds what a panel needs: a symbol cache, the fake store, and a context that records symbol
// requests and opened panels. A test usually makes a panel, calls fill to deliver rows and run the
// queued work, then reads the panel's items and widgets.
struct MarketConsensusPanelTest : ::testing::Test {
    // The panel's main-thread work runs on the GUI thread, as in the application.
    std::unique_ptr<ScopedQtMainQueue> mainQueue = [] {
        // The application is created before the queue that works on its thread. As the first
        // member, mainQueue is built before the cache, store and context and destroyed after them.
        test::testApplication();
        return std::make_unique<ScopedQtMainQueue>();
    }();
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeConsensusScanners> scanners = std::make_shared<FakeConsensusScanners>();
    PanelContext context;
    std::vector<std::int64_t> requested;
    // Raw pointers taken from the open-tab notifications. The fixture owns them and deletes them
    // in its destructor.
    std::vector<BaseViewController*> opened;
    // Declared after opened, so the registrations are destroyed before the vector their callback
    // writes to.
    std::vector<ObserverRegistration> observers;
    int chartsMade = 0;

    MarketConsensusPanelTest() {
        test::testApplication();
        // Set before any panel exists, because tests compare localized texts such as the waiting
        // placeholder.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // know dereferences this dictionary, so it has to be in place before the loop below.
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        for (const auto& [tradable, name] :
             {std::pair<std::int64_t, const char*>{1001, "EUR/USD"}, {1002, "GBP/USD"}, {1003, "USD/JPY"}}) {
            know(tradable, name);
        }
        // This assignment replaces the whole lookups object, so the request hook has to be set
        // after it or it would be lost.
        context.lookups = SessionLookups::over(cache);
        // Only records the ID and supplies nothing, so an unknown symbol stays unknown until a
        // test calls know.
        context.lookups.requests.requestInstrumentByTradableID = [this](std::int64_t id) {
            requested.push_back(id);
        };
        context.scanners = scanners;
        context.notifications = std::make_shared<NotificationCenter>();
        observers.push_back(observe(context.notifications,
                                    RootWindowController::shouldOpenTabInWindowNotification,
                                    [this](const Notification& note) {
                                        // objectAs gives a pointer to the stored panel pointer, or
                                        // null when the notification carries something else, which
                                        // is then ignored.
                                        if (const auto* panel = note.objectAs<BaseViewController*>()) {
                                            opened.push_back(*panel);
                                        }
                                    }));
        // Not in alphabetical order, so sorted tabs differ from the offered order. A panel without
        // a saved name starts on Experts, the first after sorting.
        scanners->names = {"Majors", "Experts"};
    }
    ~MarketConsensusPanelTest() override {
        // The destructor body runs before the members are destroyed, so the opened panels are
        // deleted while the cache and context still exist.
        for (BaseViewController* panel : opened) {
            delete panel;
        }
    }

    // Adds a symbol to the cache without telling the panel. A test that adds one later must also
    // post instrumentNew for the panel to look again.
    void know(std::int64_t tradable, const char* name) {
        auto symbol = test::SymbolBuilder().id(SymbolID(1, tradable)).name(name).shared();
        symbol->setDefaultFullSymbolName(name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
    }

    // Makes a loaded but unshown panel. With saved settings it is restored from them, otherwise it
    // is marked as new; either happens before the view loads, so the first load already sees the
    // right state.
    std::unique_ptr<MarketConsensusViewController> makePanel(const nlohmann::json* saved = nullptr) {
        MarketConsensusViewController::Services services;
        services.makeChart = [this]() -> std::unique_ptr<BaseViewController> {
            // Counts the request and returns no chart, which lets a test tell that a chart was
            // asked for although none opened.
            ++chartsMade;
            return nullptr;
        };
        auto panel = std::make_unique<MarketConsensusViewController>(context, services);
        if (saved != nullptr) {
            panel->initFromDecoder(*saved);
        } else {
            panel->isNewController = true;
        }
        panel->resize(640, 320);
        panel->loadViewIfNeeded();
        return panel;
    }

    // Runs the main-thread work that deliveries leave behind. Ten rounds of 5 ms come to about 50
    // ms, far below the 500 ms delay that the unknown-symbol test checks, so settling does not
    // normally reach that refresh.
    static void settle() {
        for (int round = 0; round < 10; ++round) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static std::vector<std::string> names(const MarketConsensusViewController& panel, Side side) {
        std::vector<std::string> made;
        for (const auto& item : panel.items(side)) {
            // Prefers the resolved symbol's full name and falls back to the item's own name, so an
            // item without a symbol can still be listed.
            made.push_back(item->symbol ? item->symbol->fullSymbolName() : item->name);
        }
        return made;
    }

    // Delivers rows of both scanners, longs first. For Majors the longs are 64, 41.5 and 41.5,
    // where the equal pair tests the order of ties, and the only short is GBP/USD at 58.5. The
    // Experts rows among them show whether the panel filters by scanner: its only long is EUR/USD
    // at 70.
    void fill() {
        scanners->deliver({row("Majors", 1001, "EUR/USD", 64, true), row("Majors", 1002, "GBP/USD", 41.5),
                           row("Experts", 1001, "EUR/USD", 70), row("Majors", 1003, "USD/JPY", 41.5)},
                          AlgorithmSubType::marketConsensusLong);
        scanners->deliver({row("Majors", 1002, "GBP/USD", 58.5), row("Experts", 1002, "GBP/USD", 45)},
                          AlgorithmSubType::marketConsensusShort);
        settle();
    }
};

TEST_F(MarketConsensusPanelTest, TabsFollowTheOfferedScanners) {
    struct Case {
        const char* name;
        std::vector<std::string> offered;
        // Without a value the selectedName key is left out of the saved settings altogether.
        std::optional<std::string> saved;
        bool tabsShown;
        std::vector<std::string> sortedNames;
        std::vector<std::string> longs;
    } cases[] = {
        {"one scanner: no tabs, its rows whatever was saved",
         {"Majors"},
         "Gone",
         false,
         {},
         {"EUR/USD", "GBP/USD", "USD/JPY"}},
        {"two: sorted, the saved one chosen",
         {"Majors", "Experts"},
         "Majors",
         true,
         {"Experts", "Majors"},
         {"EUR/USD", "GBP/USD", "USD/JPY"}},
        {"two, the saved one gone: the first sorted",
         {"Majors", "Experts"},
         "Gone",
         true,
         {"Experts", "Majors"},
         {"EUR/USD"}},
        {"none: nothing shown", {}, std::nullopt, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by all cases, so the offers are replaced before each panel is made.
        scanners->names = c.offered;
        nlohmann::json saved = nlohmann::json::object();
        if (c.saved) {
            saved["selectedName"] = *c.saved;
        }
        const auto panel = makePanel(&saved);
        // Subscriptions pile up over the cases, so the last entry belongs to the panel just made.
        EXPECT_EQ(scanners->subscriptions.back(), AlgorithmType::marketConsensus);
        // The same rows arrive in each case, even when no scanner is offered. The lists then
        // differ only through the scanner the panel chose.
        fill();
        // The panel is never shown here, so isVisible would be false for its children whatever
        // their state. isHidden reads the widget's own flag instead.
        EXPECT_EQ(!panel->tabsBackground()->isHidden(), c.tabsShown);
        EXPECT_EQ(panel->sortedNames(), c.sortedNames);
        EXPECT_EQ(names(*panel, Side::longs), c.longs);
        // The placeholder and the rows exclude each other: it is hidden exactly when the side has
        // rows.
        EXPECT_EQ(panel->placeholder(Side::longs)->isHidden(), !c.longs.empty());
    }
}

TEST_F(MarketConsensusPanelTest, RowsRankByShareAndAPickShowsItsScannerAtTheTop) {
    nlohmann::json saved = {{"selectedName", "Majors"}};
    const auto panel = makePanel(&saved);
    // Nothing has been delivered yet, so the placeholder stands in for the rows.
    EXPECT_FALSE(panel->placeholder(Side::longs)->isHidden());
    EXPECT_EQ(panel->placeholder(Side::longs)->text().toStdString(), "Waiting for data…");
    fill();
    // Largest first; equal shares keep the delivered order.
    EXPECT_EQ(names(*panel, Side::longs), (std::vector<std::string>{"EUR/USD", "GBP/USD", "USD/JPY"}));
    EXPECT_EQ(names(*panel, Side::shorts), (std::vector<std::string>{"GBP/USD"}));
    // The delivery's subtype decides the side, and the side decides the operation: shorts become
    // sell items and longs buy items.
    EXPECT_EQ(panel->items(Side::shorts)[0]->type, MarketOperationType::sell);
    EXPECT_EQ(panel->items(Side::longs)[0]->type, MarketOperationType::buy);

    // The same delivery again reloads nothing.
    const int before = panel->reloads(Side::longs);
    // fill builds new row objects with equal values, so an unchanged reload count shows that the
    // panel compares contents and not pointers.
    fill();
    EXPECT_EQ(panel->reloads(Side::longs), before);

    panel->table(Side::longs)->verticalScrollBar()->setValue(5);
    auto pick = std::make_shared<UnderlinedItem>();
    // A tab's ID is the scanner name itself, which is how the pick finds its rows.
    pick->id = "Experts";
    panel->didSelectUnderlinedItem(pick);
    EXPECT_EQ(panel->selectedName(), "Experts");
    // No delivery takes place between the pick and this check, so the panel must have kept the
    // Experts rows while it showed Majors.
    EXPECT_EQ(names(*panel, Side::longs), (std::vector<std::string>{"EUR/USD"}));
    // 70 is the Experts share for EUR/USD; 64 would mean the Majors row was still shown.
    EXPECT_EQ(panel->items(Side::longs)[0]->percent, 70);
    EXPECT_EQ(panel->table(Side::longs)->verticalScrollBar()->value(), 0);
    // The pick is written under the same key that makePanel feeds back through initFromDecoder.
    EXPECT_EQ(panel->encoded()["selectedName"], "Experts");
}

TEST_F(MarketConsensusPanelTest, AnUnknownSymbolIsAskedForOnceAndShownAfterItArrives) {
    const auto panel = makePanel();
    // No name was saved, so the panel shows Experts. The row has to belong to that scanner, or it
    // would stay out of the list for another reason.
    const auto unknown = {row("Experts", 1009, "EUR/CHF", 90)};
    scanners->deliver(unknown, AlgorithmSubType::marketConsensusLong);
    settle();
    scanners->deliver(unknown, AlgorithmSubType::marketConsensusLong);
    settle();
    // Two deliveries of the same unknown symbol lead to a single request.
    EXPECT_EQ(requested, (std::vector<std::int64_t>{1009}));
    // The row is held back while its symbol is missing, rather than shown under its delivered
    // name.
    EXPECT_TRUE(panel->items(Side::longs).empty());

    know(1009, "EUR/CHF");
    // Started before the notifications, so the elapsed time covers the whole delay.
    QElapsedTimer clock;
    clock.start();
    context.notifications->post(Notification(StoreNotification::instrumentNew()));
    context.notifications->post(Notification(StoreNotification::instrumentNew()));
    settle();
    EXPECT_TRUE(panel->items(Side::longs).empty()) << "shown only after the 500 ms";
    // The 3000 ms limit makes a refresh that never comes fail the checks below instead of hanging
    // the test.
    while (panel->items(Side::longs).empty() && clock.elapsed() < 3000) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // 50 ms below the nominal delay, as a coarse timer may fire a little early.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_EQ(names(*panel, Side::longs), (std::vector<std::string>{"EUR/CHF"}));
    EXPECT_EQ(requested.size(), 1u);
}

TEST_F(MarketConsensusPanelTest, ClicksAndTheContextMenu) {
    const nlohmann::json majors = {{"selectedName", "Majors"}};
    const auto panel = makePanel(&majors);
    fill();
    // A long click links the row and clears the short side's highlight.
    panel->tableMouseDown(Side::shorts, 0);
    EXPECT_TRUE(panel->items(Side::shorts)[0]->isLeftSelected);
    panel->tableMouseDown(Side::longs, 0);
    // One highlight is shared by both sides, so a click on a long row clears the short one.
    EXPECT_FALSE(panel->items(Side::shorts)[0]->isLeftSelected);
    EXPECT_TRUE(panel->items(Side::longs)[0]->isLeftSelected);
    // Asserted because the next line dereferences the optional.
    ASSERT_TRUE(panel->selectedSymbolID());
    EXPECT_EQ(panel->selectedSymbolID()->tradableID(), 1001);
    // Outside the rows: the highlight goes, the linked symbol stays.
    panel->tableMouseDown(Side::longs, -1);
    EXPECT_FALSE(panel->items(Side::longs)[0]->isLeftSelected);
    EXPECT_EQ(panel->selectedSymbolID()->tradableID(), 1001);

    const QString none =
        QString::fromStdString(localized("panel.marketConsensus.tootlip.noInstrumentSelected"));
    // A row of -1 means the click hit no row, so the menu has no target. The items then stay in
    // the menu but are disabled, with a tooltip that gives the reason.
    panel->tableRightMouseDown(Side::longs, -1);
    panel->tableMenu(Side::longs);
    for (QAction* item : {panel->orderEntryItem(Side::longs), panel->chartItem(Side::longs),
                          panel->symbolInfoItem(Side::longs)}) {
        EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(item->toolTip(), none);
    }
    panel->tableRightMouseDown(Side::longs, 1);
    EXPECT_TRUE(panel->items(Side::longs)[1]->isRightSelected);
    panel->tableMenu(Side::longs);
    EXPECT_TRUE(panel->orderEntryItem(Side::longs)->isEnabled());
    EXPECT_NE(panel->orderEntryItem(Side::longs)->toolTip(), none);
    // The right-click highlight lasts only as long as the menu; closing it clears the mark on row
    // 1.
    panel->menuDidClose();
    EXPECT_FALSE(panel->items(Side::longs)[1]->isRightSelected);

    // Rules: charts forbidden, no chart item; without a main account, all.
    auto account = std::make_shared<Account>();
    account->accountID = 42;
    account->rules.allowChart = false;
    cache->setMainUsersAccount(account);
    // The menu is prepared again after each change of account, since the item states are read
    // after this call.
    panel->tableMenu(Side::shorts);
    // QAction keeps its own visible flag, so this can be checked without showing the menu.
    EXPECT_FALSE(panel->chartItem(Side::shorts)->isVisible());
    EXPECT_TRUE(panel->orderEntryItem(Side::shorts)->isVisible());
    cache->setMainUsersAccount(nullptr);
    panel->tableMenu(Side::shorts);
    EXPECT_TRUE(panel->chartItem(Side::shorts)->isVisible());
    EXPECT_TRUE(panel->symbolInfoItem(Side::shorts)->isVisible());
}

TEST_F(MarketConsensusPanelTest, TheMenuOpensABuyOrASellOrderEntryAndNothingIsSent) {
    const nlohmann::json majors = {{"selectedName", "Majors"}};
    const auto panel = makePanel(&majors);
    fill();
    struct Case {
        Side side;
        std::int64_t tradable;
        // GBP/USD is on both sides, so only the clicked side can explain why one entry buys and
        // the other sells.
        MarketOperationType type;
    } cases[] = {{Side::longs, 1002, MarketOperationType::buy},
                 {Side::shorts, 1002, MarketOperationType::sell}};
    for (const Case& c : cases) {
        // GBP/USD is second among the longs, behind EUR/USD at 64, and alone among the shorts.
        const int row = c.side == Side::longs ? 1 : 0;
        panel->tableRightMouseDown(c.side, row);
        panel->showOrderEntry(c.side);
        // Guards the back() call below, which is undefined on an empty vector.
        ASSERT_FALSE(opened.empty());
        auto* entry = dynamic_cast<OrderEntryViewController*>(opened.back());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->builder()->side, c.type);
        ASSERT_TRUE(entry->builder()->symbolID);
        EXPECT_EQ(entry->builder()->symbolID->tradableID(), c.tradable);
    }
    EXPECT_EQ(opened.size(), 2u);
    // A chart that the registry does not make opens nothing.
    panel->showChart(Side::longs);
    // The long side's right-clicked row from the first case still counts, so the factory is asked
    // once; its null result posts no panel.
    EXPECT_EQ(chartsMade, 1);
    EXPECT_EQ(opened.size(), 2u);
    // Without a right-clicked row nothing opens.
    panel->tableRightMouseDown(Side::longs, -1);
    panel->showOrderEntry(Side::longs);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MarketConsensusPanelTest, AColourSettingRecoloursTheTitleAndBarsAtOnce) {
    const nlohmann::json majors = {{"selectedName", "Majors"}};
    const auto panel = makePanel(&majors);
    fill();
    const DynPropertyList properties = panel->getProperties();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]->key, "panel.marketConsensus.topLongSymbols");
    EXPECT_EQ(properties[1]->key, "panel.marketConsensus.topShortSymbols");
    auto* longs = dynamic_cast<ColorDynProperty*>(properties[0].get());
    ASSERT_NE(longs, nullptr);
    // No settle follows, so the colour, title and bars must all change within this call.
    longs->setValue(KXColor(QColor(10, 200, 30)));
    EXPECT_EQ(panel->color(Side::longs), QColor(10, 200, 30));
    EXPECT_EQ(panel->title(Side::longs)->palette().color(QPalette::WindowText), QColor(10, 200, 30));
    // Each row is drawn by a widget set on its index. The cast gives null if the first row has
    // none or one of another type.
    auto* cell = dynamic_cast<MarketConsensusTableCellView*>(
        panel->table(Side::longs)->indexWidget(panel->table(Side::longs)->model()->index(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->indicatorView()->indicatorBackground, QColor(10, 200, 30));
}

TEST_F(MarketConsensusPanelTest, TestModePublishesEachSidesRows) {
    // A reference to the process-wide setting, so the old value is saved and put back for other
    // tests.
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    testMode = true;
    const nlohmann::json majors = {{"selectedName", "Majors"}};
    const auto panel = makePanel(&majors);
    // Restored before any rows arrive, yet the panel still publishes them below. It therefore
    // takes the flag while it is made and loaded, not at each delivery.
    testMode = saved;
    fill();
    // The rows are published as JSON in the table's accessible description.
    const auto drawn =
        nlohmann::json::parse(panel->table(Side::longs)->accessibleDescription().toStdString());
    ASSERT_EQ(drawn["visibleRows"].size(), 3u);
    EXPECT_EQ(drawn["visibleRows"][0]["cells"][0]["value"], "EUR/USD");
    // The second cell carries the expert mark, which fill sets only for the Majors EUR/USD long.
    EXPECT_EQ(drawn["visibleRows"][0]["cells"][1]["value"], "true");
    EXPECT_EQ(drawn["visibleRows"][0]["cells"][2]["value"], "64.00%");
    EXPECT_EQ(drawn["visibleRows"][1]["y"], 50);
    EXPECT_EQ(panel->table(Side::shorts)->accessibleName().toStdString(),
              "MarketConsensusViewController_ShortTableID");
    // Outside test mode nothing is published.
    const auto plain = makePanel(&majors);
    // The newer panel replaced the first as receiver, so these rows go to it, and an empty
    // description is not due to missing data.
    fill();
    EXPECT_TRUE(plain->table(Side::longs)->accessibleDescription().isEmpty());
}

// Runs without the fixture, so it sets up the application and resources itself. The background
// follows a precedence: right-click, then selection, then the parity of the row index.
TEST(MarketConsensusRowTest, ARowShowsItsItem) {
    test::testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    const Colors& colors = Colors::shared();
    struct Case {
        const char* name;
        bool right;
        bool left;
        int row;
        double percent;
        bool expert;
        ColorEntry background;
        const char* text;
        double barShare;
    } cases[] = {
        {"right-clicked and selected: the right-click colour", true, true, 3, 57.25, false,
         ColorEntry::tableRightClickSelectedRowBackgroundColor, "57.25%", 0.5725},
        {"selected, whatever the index", false, true, 1, 100, true,
         ColorEntry::tableSelectedRowBackgroundColor, "100.00%", 1},
        {"index 0: the odd colour", false, false, 0, 0, false, ColorEntry::tableOddRowBackgroundColor,
         "0.00%", 0},
        {"index 1: the even colour", false, false, 1, 12.5, true, ColorEntry::tableEvenRowBackgroundColor,
         "12.50%", 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null symbol forces the cell to fall back to the item's name.
        MarketConsensusItem item(SymbolID(1, 9001), "NAME ONLY", MarketOperationType::sell, c.expert,
                                 c.percent, nullptr);
        item.isRightSelected = c.right;
        item.isLeftSelected = c.left;
        MarketConsensusTableCellView cell;
        cell.resize(300, 25);
        cell.configure(item, QColor(Qt::blue), c.row);
        EXPECT_EQ(cell.backgroundView()->backgroundColor(), colors.color(c.background));
        EXPECT_EQ(cell.valueLabel()->text().toStdString(), c.text);
        EXPECT_EQ(cell.titleLabel()->text().toStdString(), "NAME ONLY") << "no symbol: its name";
        EXPECT_EQ(cell.checkImage()->isHidden(), !c.expert);
        EXPECT_TRUE(cell.valueLabel()->toolTip().contains(QString::fromStdString(c.text)));
        cell.indicatorView()->resize(200, 6);
        // The bar takes the item's share of the indicator's width: 57.25 percent of 200 gives
        // 114.5.
        EXPECT_DOUBLE_EQ(cell.indicatorView()->barRect().width(), 200 * c.barShare);
    }
    // Items equal by symbol, share, side and mark; highlights take no part.
    MarketConsensusItem a(SymbolID(1, 1), "A", MarketOperationType::buy, false, 5, nullptr);
    // The names differ as well, so the equality below shows that the name takes no part either.
    MarketConsensusItem b(SymbolID(1, 1), "B", MarketOperationType::buy, false, 5, nullptr);
    b.isLeftSelected = true;
    EXPECT_EQ(a, b);
    b.percent = 6;
    EXPECT_NE(a, b);
}

TEST_F(MarketConsensusPanelTest, PicturesInBothThemes) {
    const auto folder = test::artefactFolder("scanners");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader is installed before the theme is applied, and it captures the theme by value,
        // so it does not depend on the loop variable.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const nlohmann::json majors = {{"selectedName", "Majors"}};
        // Made after the theme is applied and destroyed at the end of the round, so no panel lives
        // through a theme change.
        const auto panel = makePanel(&majors);
        panel->show();
        fill();
        panel->tableMouseDown(Side::longs, 0);
        settle();
        const std::string name =
            std::string("market-consensus") + (theme == ColorTheme::dark ? "-dark.png" : "-light.png");
        // Checks only that the picture could be written; nothing compares its pixels.
        EXPECT_TRUE(panel->grab().save(QString::fromStdString((folder / name).string())));
    }
    // Reader and theme are process-wide, so both are reset for the tests that run afterwards.
    installColorThemeReader({});
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
