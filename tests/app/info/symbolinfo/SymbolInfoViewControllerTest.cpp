/*
 * Drives the symbol information panel, its pop-up and its popover with real widgets, against a
 * data cache, workspace list and notification centre that the fixture builds in memory. A test
 * puts accounts and symbols in the cache, makes a panel from the shared context, shows a symbol
 * and then runs the main queue by hand, since the table fills from that queue. State is read back
 * from table groups, the refresh button, recorded yield requests or pixels of a grabbed picture.
 * Cache and workspaces are held by shared pointer, so a test can change them after a panel exists
 * and the panel meets the change at its next fill.
 */
#include "info/symbolinfo/SymbolInfoViewController.h"

#include "SymbolInfoTestSupport.h"

#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/ColoredView.h"
#include "controls/views/InfoPopoverViewController.h"
#include "info/symbolinfo/SymbolInfoPopover.h"
#include "info/symbolinfo/SymbolInfoPopup.h"
#include "instruments/Route.h"
#include "session/connection/SessionNotification.h"
#include "stores/CommissionBox.h"
#include "support/ManualMainQueue.h"
#include "support/TestPaths.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "trading/CommissionPlan.h"
#include "trading/RiskPlanEntry.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::rowsOf;
using test::valueOf;
using T = KXInstrumentType;
using test::kHour;

// Holds the data one test shares among its panels. GoogleTest builds a new fixture for each test,
// so cached symbols, accounts and recorded requests do not leak from one test to the next.
class SymbolInfoViewControllerTest : public ::testing::Test {
protected:
    SymbolInfoViewControllerTest() {
        context.lookups = SessionLookups::over(cache);
        // Set after the lookups are assigned as a whole; the other way round, that assignment
        // would replace the recorder. The closure keeps a pointer to the fixture, so it must not
        // be called once the fixture is gone.
        context.lookups.requests.requestYield = [this](std::int32_t instrumentID, std::int32_t routeID) {
            yields.emplace_back(instrumentID, routeID);
        };
        workspaces->workspaces = {std::make_shared<Workspace>()};
        context.workspaces = workspaces;
        // publish() dereferences this dictionary without a check, so it has to exist before a test
        // adds a symbol.
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    }

    // The account goes into the cache and is also returned. Both are the same object, which lets a
    // test compare pointers with what the panel reports.
    std::shared_ptr<const Account> addAccount(std::int64_t id) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->name = "account " + std::to_string(id);
        cache->accountsDictionary.setValue(account, id);
        return account;
    }

    // The symbol as the data cache holds it from now on.
    std::shared_ptr<const SymbolInfo> publish(std::shared_ptr<SymbolInfo> symbol) {
        // The key is the symbol's own ID, so publishing a copy with the same ID replaces the
        // entry, while holders of the earlier pointer keep the old object.
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        return symbol;
    }

    // Trade session 5 has no hours unless a test installs them. That decides the number of groups:
    // two without the session, three once the picture test has installed it.
    std::shared_ptr<const SymbolInfo> bond() {
        return publish(world.symbol(T::bond, [](Instrument& instrument) {
            instrument.couponRateValue = 5.25;
            instrument.tradeSessionID = 5;
        }));
    }

    // The view is loaded before the adapter's clock is replaced. The clock captures the date by
    // value, so a panel stays at the moment it was made with, even if the fixture's date changes
    // later.
    std::unique_ptr<SymbolInfoViewController> makePanel() {
        auto panel = std::make_unique<SymbolInfoViewController>(context);
        panel->isNewController = true;
        panel->resize(320, 420);
        panel->loadViewIfNeeded();
        panel->adapter()->now = [at = now] { return at; };
        return panel;
    }

    void drain() {
        // Work run from the main queue can post Qt events, and handling those can queue more work,
        // so one round may leave something pending. Three rounds bound the wait; a longer chain of
        // hand-overs would need more.
        for (int pass = 0; pass < 3; ++pass) {
            main->drain();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Drains before returning, so a test can check the panel's reaction on the next line.
    void post(const std::string& name, std::any object = {}) {
        Notification notification(name);
        notification.object = std::move(object);
        context.notifications->post(notification);
        drain();
    }

    // Visibility is asked relative to the panel because several tests do not show it on screen,
    // and isVisible() is false under a hidden parent. The timer must run as well: a visible button
    // with a stopped timer does not count.
    static bool ticking(const SymbolInfoViewController& panel) {
        return panel.refreshButton()->isVisibleTo(&const_cast<SymbolInfoViewController&>(panel)) &&
               panel.refreshButton()->timer() && panel.refreshButton()->timer()->isActive();
    }

    // Members are built from top to bottom and destroyed in reverse, so this environment and the
    // manual queue are there before the cache and context and outlive them.
    test::SymbolInfoEnvironment world;
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<WorkspaceManager> workspaces = std::make_shared<WorkspaceManager>();
    PanelContext context;
    // Instrument ID first, route ID second, in the order the requests arrive. The list belongs to
    // the fixture, so requests from two panels of one test end up together.
    std::vector<std::pair<std::int32_t, std::int32_t>> yields;
    // Noon makes the hours easy to place: twelve hours earlier is the start of the day, and a 9 to
    // 17 session is running.
    Date now = test::localNoon(2024, 3, 6);
};

// Walks one panel through its states in a row, so each step starts from what the last one left:
// the equity has a running timer to stop, and the bond after it has to start it again.
TEST_F(SymbolInfoViewControllerTest, ABondTicksAnEquityStopsAndAMissingAccountOnlyEmptiesTheTable) {
    const auto account = addAccount(7);
    const auto panel = makePanel();
    EXPECT_FALSE(panel->quickTable()->emptyContentIsHidden());
    EXPECT_EQ(panel->emptyLabel()->text().toStdString(), localized("symbolInfo.NoSymbolSelected"));
    EXPECT_EQ(panel->name().toStdString(), localized("panel.watchlist.menu.SymbolInfo"));
    EXPECT_TRUE(panel->quickTable()->isGrouped());
    EXPECT_FALSE(panel->quickTable()->showHeader());
    EXPECT_TRUE(panel->getProperties().empty());

    const auto shown = bond();
    panel->showSymbol(shown, account);
    EXPECT_TRUE(panel->quickTable()->tableGroups().empty()) << "the table changes on the main queue";
    drain();
    ASSERT_EQ(panel->quickTable()->tableGroups().size(), 2u) << "general and trading information";
    EXPECT_TRUE(panel->quickTable()->emptyContentIsHidden());
    EXPECT_EQ(valueOf(rowsOf(panel->quickTable()->tableGroups()[0]), "symbolInfo.CouponRate"), "5.25 %");
    EXPECT_TRUE(ticking(*panel));
    // Shared pointers compare by address, so this asks for the very object passed in, not an equal
    // copy.
    EXPECT_EQ(panel->selectedSymbol(), shown);
    EXPECT_EQ(panel->selectedAccount(), account);

    // No account: the table empties, the button goes on.
    panel->showSymbol(shown, nullptr);
    drain();
    EXPECT_TRUE(panel->quickTable()->tableGroups().empty());
    EXPECT_FALSE(panel->quickTable()->emptyContentIsHidden());
    EXPECT_TRUE(ticking(*panel));

    const auto equity = publish(world.symbol(T::equities));
    panel->showSymbol(equity, account);
    drain();
    EXPECT_FALSE(ticking(*panel));
    EXPECT_FALSE(panel->refreshButton()->isVisibleTo(panel.get()));
    panel->showSymbol(shown, account);
    drain();
    EXPECT_TRUE(ticking(*panel));
}

// Two accounts are needed to tell the cases apart: 7 is passed to the panel, 8 is set as the
// widget's account. With the link on, the table shows 8 while the panel's own selection stays at
// 7.
TEST_F(SymbolInfoViewControllerTest, WithTheToolbarLinkTheTableFollowsTheWidgetAccount) {
    const auto own = addAccount(7);
    const auto widget = addAccount(8);
    const auto panel = makePanel();
    const auto shown = bond();
    panel->showSymbol(shown, own);
    drain();
    EXPECT_EQ(panel->adapter()->shownAccountID, 7) << "the link is off";
    EXPECT_FALSE(panel->adapter()->accountLinkActive) << "so the fees warn when plans differ";

    // The main account links the workspace: only a forced move changes the widget.
    auto main = std::make_shared<Account>(*own);
    // This local hides the fixture's queue of the same name. drain() still reaches the queue,
    // because it is a member function and looks the name up in the class.
    main->rules.allowAccountLinkedWorkspace = true;
    cache->setMainUsersAccount(main);
    workspaces->workspaces.front()->toolbarPreferences.widgetAccountID = 8;
    panel->showSymbol(shown, own);
    drain();
    EXPECT_EQ(panel->adapter()->shownAccountID, widget->accountID);
    EXPECT_TRUE(panel->adapter()->accountLinkActive);
    EXPECT_EQ(panel->selectedAccount(), own);
}

// The selected symbol object stays the same throughout while the cache entry is replaced, so a new
// name in the table shows that the refill read the cache.
TEST_F(SymbolInfoViewControllerTest, RefillsOnItsInstrumentsNewsOnlyAndAsksForTheSelectedYield) {
    const auto account = addAccount(7);
    const auto panel = makePanel();
    const auto shown = bond();
    panel->showSymbol(shown, account);
    drain();
    // Reads the first group at the time of the call. at() throws if the table is empty, and a
    // missing row gives an empty string, so either case fails the comparison.
    const auto symbolName = [&] {
        return valueOf(rowsOf(panel->quickTable()->tableGroups().at(0)), "symbolInfo.Symbol").value_or("");
    };
    ASSERT_EQ(symbolName(), "BOND:SIM");

    // The cache republishes the symbol with a new name.
    auto renamed = std::make_shared<SymbolInfo>(*shown);
    renamed->setDefaultFullSymbolName("BOND:NEW");
    publish(renamed);
    auto other = std::make_shared<Instrument>();
    // Differs from 90, the ID of the shown bond's instrument, which the yield request below
    // confirms.
    other->instrumentID = 91;
    // std::any keeps the exact type put into it, and a cast to any other type fails, so the
    // pointer to const is spelled out instead of passing the mutable pointer.
    post(StoreNotification::instrumentUpdated(), std::shared_ptr<const Instrument>(other));
    EXPECT_EQ(symbolName(), "BOND:SIM") << "another instrument's news";
    post(StoreNotification::instrumentUpdated(), shown->instrument());
    EXPECT_EQ(symbolName(), "BOND:NEW");

    // Copied from the first symbol again, under a third name, so the session update is told apart
    // from the instrument's news before it.
    renamed = std::make_shared<SymbolInfo>(*shown);
    renamed->setDefaultFullSymbolName("BOND:SESSION");
    publish(renamed);
    post(StoreNotification::sessionUpdate());
    EXPECT_EQ(symbolName(), "BOND:SESSION");

    // The button's refresh: the instrument on the selected symbol's route.
    panel->refresh();
    // Checked without draining, so the request must go out during refresh() itself. A count of one
    // also shows that filling the table earlier asked for no yield.
    ASSERT_EQ(yields.size(), 1u);
    EXPECT_EQ(yields[0], std::make_pair(std::int32_t{90}, std::int32_t{3}));
    const auto empty = makePanel();
    empty->refresh();
    EXPECT_EQ(yields.size(), 1u) << "no selected symbol, no request";
}

// The handler is called directly instead of through a click. A group without information text must
// leave the popover unmade, so that case comes first, while there is none yet.
TEST_F(SymbolInfoViewControllerTest, AGroupsInformationMarkOpensItsPopover) {
    const auto panel = makePanel();
    panel->show();
    drain();
    TableGroup plain;
    panel->quickTableGroupInfoClicked(*panel->quickTable(), plain, nullptr);
    EXPECT_EQ(panel->infoPopover(), nullptr);
    TableGroup fees;
    fees.infoStr = QStringLiteral("The fees of another account's plan");
    // No mouse event stands behind the direct call, so the cursor position is put in by hand
    // beforehand.
    panel->quickTable()->cursorPosition = QPointF(40, 12);
    panel->quickTableGroupInfoClicked(*panel->quickTable(), fees, nullptr);
    ASSERT_NE(panel->infoPopover(), nullptr);
    EXPECT_EQ(panel->infoPopover()->text(), *fees.infoStr);
    panel->hide();
}

// Saves a panel, destroys it and decodes a second one from the text. The restored panel stays
// empty after loading and draining, and fills when the session reports the end of the transfer.
TEST_F(SymbolInfoViewControllerTest, ARestoredPanelShowsItsSymbolAtTheEndOfTheTransfer) {
    const auto account = addAccount(7);
    const auto shown = bond();
    nlohmann::ordered_json saved;
    {
        const auto panel = makePanel();
        panel->showSymbol(shown, account);
        drain();
        // The user closed the general information.
        auto groups = panel->quickTable()->tableGroups();
        groups.at(0).isOpen = false;
        panel->quickTable()->setTableGroups(groups);
        saved = panel->encoded();
    }
    PanelRegistry registry;
    ASSERT_TRUE(SymbolInfoViewController::registerIn(registry));
    registry.setContext(std::make_shared<const PanelContext>(context));
    auto restored = decodePanelController(registry, SymbolInfoViewController::kRegistryName, saved.dump());
    // A plain view of the object that the decoded pointer above still owns; it is valid as long as
    // that pointer is.
    auto* panel = dynamic_cast<SymbolInfoViewController*>(restored.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    drain();
    EXPECT_TRUE(panel->quickTable()->tableGroups().empty());
    post(SessionNotification::didFinishTransfer());
    ASSERT_FALSE(panel->quickTable()->tableGroups().empty());
    EXPECT_EQ(valueOf(rowsOf(panel->quickTable()->tableGroups()[0]), "symbolInfo.Symbol"), "BOND:SIM");
    EXPECT_FALSE(panel->quickTable()->tableGroups()[0].isOpen);
    registry.setContext(nullptr);
}

TEST_F(SymbolInfoViewControllerTest, ThePopupIsTitledByItsSymbolAndEscapeClosesItsWindow) {
    const auto account = addAccount(7);
    const auto shown = bond();
    // The popup gets a maker returning the base type and finds out for itself whether the result
    // is a symbol information panel, which the empty popup further down relies on.
    SymbolInfoPopup popup(context, [this]() -> std::unique_ptr<BaseViewController> {
        return std::make_unique<SymbolInfoViewController>(context);
    });
    popup.loadViewIfNeeded();
    ASSERT_NE(popup.symbolInfoViewController(), nullptr);
    // Without a symbol the title is the bare menu text; with one, its name follows after a space.
    popup.show(nullptr, account);
    EXPECT_EQ(popup.name().toStdString(), localized("panel.watchlist.menu.SymbolInfo"));
    popup.show(shown, account);
    drain();
    EXPECT_EQ(popup.name().toStdString(), localized("panel.watchlist.menu.SymbolInfo") + " BOND:SIM");
    EXPECT_FALSE(popup.symbolInfoViewController()->quickTable()->tableGroups().empty());

    QWidget window;
    popup.setParent(&window);
    window.show();
    // An ordinary key goes first, to show that the window closes because of Escape and not because
    // of any key press. sendEvent() delivers at once and takes no ownership, so events on the
    // stack will do.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&popup, &other);
    EXPECT_TRUE(window.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&popup, &escape);
    EXPECT_FALSE(window.isVisible());
    // The window was declared after the popup, so it is destroyed first and would delete its
    // children, including this popup on the stack. Detaching prevents that, so no ASSERT that
    // could leave the test early belongs between the two setParent() calls.
    popup.setParent(nullptr);

    // A popup whose maker gives no symbol information panel stays empty.
    SymbolInfoPopup empty(context, [] { return std::unique_ptr<BaseViewController>(); });
    empty.loadViewIfNeeded();
    EXPECT_EQ(empty.symbolInfoViewController(), nullptr);
    // There is nothing to compare here: the step passes if showing a symbol without an inner panel
    // does no harm.
    empty.show(shown, account);

    SymbolInfoPopover popover(context, [this]() -> std::unique_ptr<BaseViewController> {
        return std::make_unique<SymbolInfoViewController>(context);
    });
    // No loadViewIfNeeded() call comes before this, so the popover must have its popup loaded by
    // the end of its constructor.
    ASSERT_NE(popover.symbolInfoPopup()->symbolInfoViewController(), nullptr);
    EXPECT_EQ(popover.size(), popover.symbolInfoPopup()->size());
}

// The panel with its groups, the pop-up and the empty panel, in both themes:
// group bands in the theme's band colour, the empty panel's label alone.
TEST_F(SymbolInfoViewControllerTest, PicturesInBothThemes) {
    const auto account = addAccount(7);
    const std::int64_t dayStart = millisecondsSince1970(now) - 12 * kHour;
    // Number 5 matches the bond's trade session. The main hours run from 9 to 17 and the panel's
    // clock stands at 12, so the picture is taken inside them.
    world.installSession(
        5, world.session({{"pre-open", 8 * kHour, 9 * kHour}, {"main", 9 * kHour, 17 * kHour}}, dayStart));
    const auto shown = bond();
    const auto bandOf = [](const QImage& picture, int y) {
        return picture.pixelColor(picture.width() / 2, y);
    };
    std::map<ColorTheme, QColor> bands;
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        SCOPED_TRACE(themeName);
        // The theme is applied before the panels are made, so they are built as well as painted in
        // its colours.
        ColorManager::applyTheme(theme);
        const auto panel = makePanel();
        panel->resize(360, 520);
        panel->show();
        panel->showSymbol(shown, account);
        drain();
        ASSERT_EQ(panel->quickTable()->tableGroups().size(), 3u);
        const QImage picture = panel->grab().toImage();
        // The file is for looking at; the checks below use the image in memory.
        picture.save(QString::fromStdString(
            (test::artefactFolder("info") / (std::string("symbol-info-") + themeName + ".png")).string()));
        // The first header band sits at the top of the rows.
        const QColor band = Colors::shared().color(ColorEntry::groupByRowBackgroundColor);
        // Half a row height down is the middle of the first row, which is a group band because the
        // table has no header of its own.
        EXPECT_EQ(bandOf(picture, static_cast<int>(panel->quickTable()->rowHeight() / 2)).rgb(), band.rgb());
        bands[theme] = band;

        const auto empty = makePanel();
        empty->resize(360, 200);
        empty->show();
        drain();
        const QImage emptyPicture = empty->grab().toImage();
        emptyPicture.save(QString::fromStdString(
            (test::artefactFolder("info") / (std::string("symbol-info-empty-") + themeName + ".png"))
                .string()));
        EXPECT_TRUE(empty->emptyLabel()->isVisibleTo(empty.get()));
        // Same height as in the filled panel, where the band was found, so a band drawn without
        // groups would show up here.
        EXPECT_NE(bandOf(emptyPicture, static_cast<int>(empty->quickTable()->rowHeight() / 2)).rgb(),
                  band.rgb());

        SymbolInfoPopup popup(context, [this]() -> std::unique_ptr<BaseViewController> {
            return std::make_unique<SymbolInfoViewController>(context);
        });
        popup.loadViewIfNeeded();
        // The popup's own show(symbol, account) hides the inherited function of that name, so the
        // plain one has to be named with its class.
        popup.QWidget::show();
        popup.show(shown, account);
        drain();
        const QImage popupPicture = popup.grab().toImage();
        popupPicture.save(QString::fromStdString(
            (test::artefactFolder("info") / (std::string("symbol-info-popup-") + themeName + ".png"))
                .string()));
        // The frame in the toolbar colour.
        EXPECT_EQ(popupPicture.pixelColor(1, popupPicture.height() / 2).rgb(),
                  Colors::shared().color(ColorEntry::toolBarBackgroundColor).rgb());
        popup.hide();
        panel->hide();
        empty->hide();
    }
    // If both themes gave the same band colour, the checks in the loop could pass without the
    // theme having changed.
    EXPECT_NE(bands[ColorTheme::light].rgb(), bands[ColorTheme::dark].rgb());
    // The theme belongs to the process and not to the fixture, so it is put back for the tests
    // that follow.
    ColorManager::applyTheme(ColorTheme::light);
}

// A future's trading, margin and fee groups in both themes: tick bands and
// commission ranges with their figures in the value cell's right 35 %.
TEST_F(SymbolInfoViewControllerTest, TradingMarginAndFeePicturesInBothThemes) {
    const auto account = addAccount(7);
    // Allowed because addAccount() creates the object as mutable. The cache holds the same object,
    // so it sees plan 4 too.
    auto editable = std::const_pointer_cast<Account>(account);
    editable->commissionPlanID = 4;
    auto plans = std::make_shared<test::FixedRiskPlans>();
    // The factor keeps the two entries apart: initial margin is 0.05 long and 0.06 short for
    // product 1, 0.10 and 0.12 for product 2, and the leverages are 40 and 20.
    for (const std::int64_t product : {1, 2}) {
        auto entry = std::make_shared<RiskPlanEntry>();
        entry->productType = product;
        entry->setMarginType(InstrumentMarginType::priceBasedCustomCoef);
        entry->setUseLongShortMargin(true);
        MarginCoefficient coefficient;
        coefficient.initMarginCallSize = 0.05 * static_cast<double>(product);
        coefficient.warnMarginCallSize = 0.04 * static_cast<double>(product);
        coefficient.holdMarginCallSize = 0.03 * static_cast<double>(product);
        coefficient.initMarginCallSizeShort = 0.06 * static_cast<double>(product);
        coefficient.warnMarginCallSizeShort = 0.05 * static_cast<double>(product);
        coefficient.holdMarginCallSizeShort = 0.04 * static_cast<double>(product);
        entry->marginCoeficients = {coefficient};
        entry->marginLeverages = {MarginLeverage(static_cast<std::int16_t>(40 / product))};
        plans->entries[product] = entry;
    }
    world.symbolEnvironment->setRiskPlans(plans);
    auto plan = std::make_shared<CommissionPlan>();
    plan->commissionPlanId = 4;
    CommissionEntry trading;
    trading.type = AccountOperationType::ACC_OP_TRADING;
    trading.assetID = 1;
    Commission perLot;
    perLot.values = {{OperationType::all, 0, 100, NAN, NAN, 0, 0, 2.5},
                     {OperationType::all, 100, -1, NAN, NAN, 0, 0, 1.25}};
    trading.commissions = {perLot};
    // The outer key is the instrument's ID and the inner one the operation type. The plan is then
    // filed under 4, the number given to the account, and asset 1 is named USD.
    plan->commissionsByInstrumentID[90][static_cast<std::int32_t>(trading.type)] = trading;
    cache->commissionPlanDictionary.set({{4, plan}});
    cache->assetTypeDictionary.setValue(AssetType("USD"), 1);
    // The box is made once, when the lambda is created, and each call returns that same one. It
    // shares the fixture's cache, where the plan and the asset already are.
    context.commissions = [box = std::make_shared<const CommissionBox>(cache)] { return box; };

    auto route = std::make_shared<Route>();
    route->routeID = 3;
    route->tradeMode = 3;
    const auto shown = publish(world.symbol(
        T::futures,
        [](Instrument& instrument) {
            instrument.exp2 = "USD";
            instrument.deliveryMethodID = DeliveryMethod::cash;
            instrument.tradingPositionType = TradingPositionType::netPositionFIFO;
            instrument.swapBuy = -1.5;
            instrument.swapMeasure = SwapMeasureType::percent;
        },
        [&route](SymbolInfo::Fields& fields) {
            fields.route = route;
            fields.priceLimitMeasure = PriceLimitMeasure::disable;
            fields.variableTickSizes = {VariableTickGroup(0, 0.25, 12.5), VariableTickGroup(1000, 0.5, 25),
                                        VariableTickGroup(5000, 1, 50)};
            // Taken after the list is filled, since front() on an empty vector is undefined. Tick
            // sizes of 0.25, 0.5 and 1 with costs of 12.5, 25 and 50 keep the same ratio of 50.
            fields.defaultTickGroup = fields.variableTickSizes.front();
        }));
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        SCOPED_TRACE(themeName);
        ColorManager::applyTheme(theme);
        const auto panel = makePanel();
        panel->resize(420, 900);
        panel->show();
        panel->showSymbol(shown, account);
        drain();
        // The general group closed, so the others fit.
        std::vector<TableGroup> groups = panel->quickTable()->tableGroups();
        ASSERT_GE(groups.size(), 4u);
        // The size check above guarantees a first group. The change is made in a local copy, so it
        // has to be handed back to the table, and the count below still sees the rows of the
        // closed group.
        groups.front().isOpen = false;
        panel->quickTable()->setTableGroups(groups);
        drain();
        std::size_t secondValues = 0;
        for (const TableGroup& group : groups) {
            for (const auto& object : group.objects) {
                // Rows of other kinds give null here and are skipped.
                const auto* item = dynamic_cast<const DualRowItem*>(object.get());
                if (item != nullptr && item->line()->alternativeValue) {
                    EXPECT_EQ(item->line()->alternativeWidthPercent, 35) << item->line()->name;
                    ++secondValues;
                }
            }
        }
        // Three tick groups give two figures each and the commission has two ranges, so 3 + 3 + 2
        // = 8. The count also makes sure the width check ran, as it would pass unnoticed if no row
        // had a second value.
        EXPECT_EQ(secondValues, 8u) << "three tick costs, three tick sizes, two commission ranges";
        const QImage picture = panel->grab().toImage();
        picture.save(QString::fromStdString(
            (test::artefactFolder("info") / (std::string("symbol-info-trading-") + themeName + ".png"))
                .string()));
        panel->hide();
    }
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
