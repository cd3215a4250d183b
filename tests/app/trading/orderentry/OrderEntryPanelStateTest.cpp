/*
 * Drives real order entry panels inside a Qt test process and checks what they save, restore,
 * validate, rebuild and show. The fixture supplies the world around a panel: an account, an
 * instrument, a cache, a notification center of its own and a clock that moves when a test moves
 * it. SetUp must fill the environment and the context before any order or panel is built from
 * them. The service callbacks read and count through fixture members, so a test changes a member,
 * sends a quote, notification or click, and then looks at the counters and the panel. Work queued
 * for the main thread needs drainPanelEvents before its effect can be checked.
 */
#include "trading/orderentry/OrderEntryViewController.h"

#include "../OrderEntryTestSupport.h"

#include "cache/StoreNotification.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/datasource/DataSourceButtonView.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectInstrumentView.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/QtMainQueue.h"
#include "session/connection/SessionNotification.h"
#include "support/Patience.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/RiskPlan.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/OEInfoView.h"
#include "workspace/PanelContext.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/LinkControl.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using test::OrderEntryWorld;

// Runs the work that is due now, without waiting for timers that are not due yet. Handling one
// event can post another, so five passes let short chains finish; a test that depends on elapsed
// time has to sleep and call it again.
void drainPanelEvents() {
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// gtest builds a new fixture for each test, so the counters, the clock and the world start afresh.
// The theme and the branding settings are shared by the whole process, so SetUp and TearDown put
// them into a known state.
class OrderEntryPanelStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt allows no widget before the application object exists.
        test::testApplication();
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        installTradingPropertyEditors();
        // SavedStateComesBackWithItsOrderAndFlags changes this process-wide flag, so the value
        // found here is kept for TearDown.
        savedInfoOpened_ = KXBrandingSettings::shared().oeInfoOpened;
        world.account->rules.allowTradingOutOfSession = true;
        // The same id as the RiskPlan posted in the notification test; that match is what makes
        // the plan the panel's own.
        world.account->riskPlanID = 5;
        instrument->instrumentID = 1000;
        // The symbol gets the very object the fixture holds, so a test can post an update for it
        // by passing the same pointer.
        world.symbolBuilder().instrument(instrument);
        // No test here answers a confirmation, so orders go through without one.
        world.settings->confirmOrderPlacement = false;
        environment = world.environment();
        // The lookup lambda owns its own pointer to the cache and does not capture the fixture, so
        // it stays valid wherever the context is copied.
        const std::shared_ptr<DataCache> cache = world.cache;
        context.lookups = SessionLookups([cache] { return cache; });
        context.settings = world.settings;
        context.notifications = center;
    }
    void TearDown() override { KXBrandingSettings::shared().oeInfoOpened = savedInfoOpened_; }

    // Gives a new builder on each call, so two panels do not edit the same order. The values are a
    // base for the tests: a limit buy of 1 at 49.0. Tests that need to recognise their own value
    // change it first, such as the amount of 3 in the saved state test.
    std::shared_ptr<MarketOperationsBuilder> makeOrder() {
        auto order = std::make_shared<MarketOperationsBuilder>(environment);
        order->accountID = OrderEntryWorld::kAccountID;
        order->symbolID = world.symbolID;
        order->orderType = OrderType::limit;
        order->side = MarketOperationType::buy;
        order->amount = Decimal::one();
        order->price = Decimal::fromDouble(49.0);
        return order;
    }

    // The callbacks capture the fixture and read its members when they are called, so a refusal, a
    // clock value or an active flag set after the panel was built still takes effect.
    OrderEntryViewController::Services services() {
        OrderEntryViewController::Services made;
        // An empty refusal lets the order pass; a text is the reason the panel is to show. The
        // count tells whether a notification led to a validation at all.
        made.tradingCheck = [this](const Order&, const Account*) {
            ++tradingChecks;
            return refusal;
        };
        // The completion is dropped, so no margin answer ever arrives in these tests and the count
        // of requests is the whole result.
        made.margin.checkMargin = [this](const Order&, OEMarginViewController::MarginCompletion) {
            ++marginChecks;
        };
        made.margin.now = [this] { return clock; };
        made.applicationIsActive = [this] { return active; };
        return made;
    }

    // Without an argument the panel gets a fresh order from makeOrder. A caller that passes its
    // own builder keeps a pointer to it and can prepare it before the view is loaded.
    std::unique_ptr<OrderEntryViewController>
    makePanel(std::shared_ptr<MarketOperationsBuilder> order = nullptr) {
        auto panel =
            std::make_unique<OrderEntryViewController>(context, order ? order : makeOrder(), services());
        // Set before the view loads, because the margin toggle test expects to find the block open
        // from the start.
        panel->hideMarginReqInfo = false;
        panel->resize(460, 400);
        panel->loadViewIfNeeded();
        return panel;
    }

    // A rebuild notes the focused row's kind (none here) in the order.
    static void markBeforeRebuild(OrderEntryViewController& panel) {
        // Leverage serves as a marker: no focused row produces it here, so it stays in the order
        // until a rebuild overwrites it.
        panel.builder()->currentSelection = PropertyType::leverage;
    }
    // Has a meaning only after markBeforeRebuild. Since the marker is gone after one rebuild, it
    // must be set again before each step that is to be judged.
    static bool rebuilt(const OrderEntryViewController& panel) {
        return panel.builder()->currentSelection != PropertyType::leverage;
    }

    // Declared first and so destroyed last: the queue outlives the world, the context and the
    // other members.
    ScopedQtMainQueue mainQueue_;
    OrderEntryWorld world;
    std::shared_ptr<Instrument> instrument = std::make_shared<Instrument>();
    OrderEntryEnvironment environment;
    // Separate from the default center, so what a test posts reaches only observers that
    // registered on this one.
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    PanelContext context;
    std::optional<std::string> refusal;
    int tradingChecks = 0;
    int marginChecks = 0;
    // Tests move it by 100 between steps where the time since the last margin check could matter.
    double clock = 100;
    bool active = true;

private:
    bool savedInfoOpened_ = false;
};

// One encoded panel is the base for all cases; each case edits a copy of its JSON and decodes
// that. This shows which keys are required, which have a fallback and what the fallback is.
TEST_F(OrderEntryPanelStateTest, SavedStateComesBackWithItsOrderAndFlags) {
    auto order = makeOrder();
    order->side = MarketOperationType::sell;
    order->amount = Decimal::fromDouble(3);
    auto panel = makePanel(order);
    panel->setMarginBlockHidden(true, true);
    panel->oeInfoView->setBottomContainerHidden(false);
    panel->dswView->setDisplayWidget(true);
    const nlohmann::ordered_json saved = panel->encoded();
    ASSERT_TRUE(saved.contains("marketOperationsBuilder"));
    // The flags are stored in the negative: the widget turned on with setDisplayWidget(true) is
    // saved as hideDataSourceWidget false.
    EXPECT_EQ(saved["hideMarginReqInfo"], true);
    EXPECT_EQ(saved["isOeInfoViewHidden"], false);
    EXPECT_EQ(saved["hideDataSourceWidget"], false);

    // The change is applied to the copied JSON and brandingOpened to the shared settings, both
    // before decoding. For a case with decodes false the last two fields are not looked at.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> change;
        bool brandingOpened;
        bool decodes;
        bool marginHidden;
        bool widgetShown;
    };
    // The saved margin key wins over the branding: in the first case the branding is open and the
    // block still comes back hidden. Without the key the branding decides, open giving a visible
    // block and closed a hidden one. The order itself has no fallback, so an unreadable or absent
    // one makes decode return null.
    const Case cases[] = {
        {"the four keys", [](nlohmann::json&) {}, true, true, true, true},
        {"no widget key: hidden", [](nlohmann::json& o) { o.erase("hideDataSourceWidget"); }, true, true,
         true, false},
        {"no margin key, branding open", [](nlohmann::json& o) { o.erase("hideMarginReqInfo"); }, true, true,
         false, true},
        {"no margin key, branding closed", [](nlohmann::json& o) { o.erase("hideMarginReqInfo"); }, false,
         true, true, true},
        {"builder unreadable", [](nlohmann::json& o) { o["marketOperationsBuilder"] = "broken"; }, true,
         false, false, false},
        {"builder missing", [](nlohmann::json& o) { o.erase("marketOperationsBuilder"); }, true, false, false,
         false},
    };
    for (const Case& c : cases) {
        // Going through text gives each case an untouched copy and the plain json type that decode
        // takes, as when the state is read back from a file.
        nlohmann::json object = nlohmann::json::parse(saved.dump());
        c.change(object);
        KXBrandingSettings::shared().oeInfoOpened = c.brandingOpened;
        auto restored = OrderEntryViewController::decode(context, object);
        ASSERT_EQ(restored != nullptr, c.decodes) << c.what;
        if (!restored) {
            continue;
        }
        restored->resize(460, 400);
        restored->loadViewIfNeeded();
        EXPECT_EQ(restored->marginViewController->isHidden(), c.marginHidden) << c.what;
        EXPECT_EQ(restored->dswView->displayWidget(), c.widgetShown) << c.what;
        // No case edits isOeInfoViewHidden, so its saved value has to survive in each panel that
        // decodes.
        EXPECT_FALSE(restored->oeInfoView->secondaryContainer->isHidden()) << c.what;
        const MarketOperationsBuilder& back = *restored->builder();
        EXPECT_EQ(back.symbolID, world.symbolID) << c.what;
        EXPECT_EQ(back.accountID, OrderEntryWorld::kAccountID) << c.what;
        // The side is not part of the stored order: it starts afresh.
        EXPECT_EQ(back.side, MarketOperationType::buy) << c.what;
        EXPECT_EQ(back.orderType, OrderType::limit) << c.what;
        ASSERT_TRUE(back.amount) << c.what;
        // The 3 differs from makeOrder's amount of 1, so it can only have come from the saved
        // order.
        EXPECT_DOUBLE_EQ(back.amount->doubleValue(), 3.0) << c.what;
    }
}

TEST_F(OrderEntryPanelStateTest, WindowLevelFollowsTheOnTopButtonAndTheApplication) {
    auto panel = makePanel();
    // In a window of its own, only the on-top button keeps that window above
    // every application's; the active application's level does not.
    QWidget window;
    // Qt's parent owns this panel and deletes it together with the window, so there is no smart
    // pointer.
    auto* windowed = new OrderEntryViewController(context, makeOrder(), services(), &window);
    windowed->loadViewIfNeeded();
    window.show();
    // The on-top button outranks the application state: with it the level is 2, active or not.
    // Without it the level is 1 while the application is active and 0 otherwise.
    struct Case {
        bool onTop;
        bool applicationActive;
        int level;
        bool aboveEveryApplication;
    };
    for (const Case& c : {Case{true, true, 2, true}, Case{true, false, 2, true}, Case{false, true, 1, false},
                          Case{false, false, 0, false}}) {
        for (OrderEntryViewController* shown : {panel.get(), windowed}) {
            shown->onTopAction(c.onTop);
            if (c.applicationActive) {
                shown->applyActiveWindowLevel();
            } else {
                shown->applyInactiveWindowLevel();
            }
            EXPECT_EQ(shown->windowLevel(), c.level) << c.onTop << c.applicationActive;
        }
        // Level 1 must not set the window flag. In the third case windowLevel() is 1 while the
        // hint stays off, which is what keeps an active panel from covering other applications.
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.aboveEveryApplication)
            << c.onTop << c.applicationActive;
    }
    // The order entry never offers attach-detach; the account link only with two accounts.
    ASSERT_NE(panel->linkControl(), nullptr);
    EXPECT_FALSE(panel->linkControl()->styleMask.contains(LinkStyleMask::attach));
    EXPECT_FALSE(panel->linkControl()->styleMask.contains(LinkStyleMask::accountLink));
    auto second = std::make_shared<Account>();
    second->accountID = 8;
    world.cache->accountsDictionary.setValue(second, 8);
    // A new panel is built because the second account has to be in the cache before the link
    // control is set up.
    auto withTwo = makePanel();
    EXPECT_TRUE(withTwo->linkControl()->styleMask.contains(LinkStyleMask::accountLink));

    // A dialog-style panel's window has no minimise button; a window-style one has.
    for (const auto style :
         {OrderEntryViewController::DisplayStyle::dialog, OrderEntryViewController::DisplayStyle::window}) {
        QWidget host;
        auto* hosted = new OrderEntryViewController(context, makeOrder(), services(), &host);
        // The style has to be in place before the view loads and the host is shown, since the
        // window's buttons follow from it.
        hosted->displayStyle = style;
        hosted->loadViewIfNeeded();
        host.show();
        EXPECT_EQ(host.windowFlags().testFlag(Qt::WindowMinimizeButtonHint),
                  style == OrderEntryViewController::DisplayStyle::window);
    }

    // Docked in the main window, the panel leaves the main window's level,
    // title and buttons alone (kept on top, it hid every other window).
    QMainWindow main;
    main.setWindowTitle("Quantelo");
    auto* docked = new OrderEntryViewController(context, makeOrder(), services(), &main);
    main.setCentralWidget(docked);
    docked->loadViewIfNeeded();
    main.show();
    docked->onTopAction(true);
    // The panel still keeps its own level of 2; only the effect on the window is left out when
    // that window is the main one.
    EXPECT_EQ(docked->windowLevel(), 2);
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(main.windowTitle(), "Quantelo");
}

// Each notification is judged by two independent signs: how many trading checks it caused and
// whether the rows were rebuilt. A change of data calls for a check, a change of price settings
// for new rows, and the panel's own risk plan for both.
TEST_F(OrderEntryPanelStateTest, NotificationsValidateOrRebuildWhileShown) {
    auto panel = makePanel();
    panel->show();
    drainPanelEvents();
    // Observing begins with showing the panel. Without it the cases that expect zero checks would
    // pass for the wrong reason.
    ASSERT_TRUE(panel->isObserving());
    auto otherInstrument = std::make_shared<Instrument>();
    otherInstrument->instrumentID = 2000;
    auto otherAccount = std::make_shared<Account>();
    otherAccount->accountID = 99;
    // The plan id is the same as the panel's, so the account id of 99 is what marks this account
    // as a stranger.
    otherAccount->riskPlanID = 5;
    auto plan = std::make_shared<RiskPlan>();
    plan->riskPlanID = 5;
    struct Case {
        const char* what;
        Notification notification;
        int level1Checks;
        bool rebuilt;
        std::optional<std::string> refusalBefore;
    };
    const Case cases[] = {
        {"other instrument",
         Notification(StoreNotification::instrumentUpdated(),
                      std::shared_ptr<const Instrument>(otherInstrument)),
         0, false, std::nullopt},
        {"own instrument",
         Notification(StoreNotification::instrumentUpdated(), std::shared_ptr<const Instrument>(instrument)),
         1, false, std::nullopt},
        {"other account's risk plan",
         Notification(SessionNotification::riskPlanUpdate(), std::shared_ptr<const Account>(otherAccount)), 0,
         false, std::nullopt},
        {"own risk plan",
         Notification(SessionNotification::riskPlanUpdate(), std::shared_ptr<const RiskPlan>(plan)), 1, true,
         std::nullopt},
        {"account data", Notification(StoreNotification::accountUpdate()), 1, false, std::nullopt},
        {"lock change shows the refusal", Notification(SessionNotification::tradingLockStatusChanged()), 1,
         false, std::string("trading is locked")},
        {"prices follow the market again", Notification(Settings::useStopLimitInsteadStopNotification()), 0,
         true, std::nullopt},
        {"prices kept", Notification(Settings::showPriceInOffsetDidChangedNotification()), 0, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The refusal must be set before the post, because tradingCheck reads it while the
        // notification is handled. The counter and the marker are reset for each case, or an
        // earlier case would show through in the later ones.
        refusal = c.refusalBefore;
        panel->builder()->needUpdatePriceToCurrentPrice = false;
        tradingChecks = 0;
        markBeforeRebuild(*panel);
        center->post(c.notification);
        EXPECT_EQ(tradingChecks, c.level1Checks) << c.what;
        EXPECT_EQ(rebuilt(*panel), c.rebuilt) << c.what;
        if (c.refusalBefore) {
            EXPECT_EQ(panel->error(), c.refusalBefore) << c.what;
            EXPECT_EQ(panel->lastErrorLevel, ValidationLevel::level1) << c.what;
        }
    }
    // Only the settings that reset prices make the price rows take the market again.
    panel->builder()->price = Decimal::fromDouble(49.0);
    center->post(Notification(Settings::showPriceInOffsetDidChangedNotification()));
    ASSERT_TRUE(panel->builder()->price);
    EXPECT_DOUBLE_EQ(panel->builder()->price->doubleValue(), 49.0);
    center->post(Notification(Settings::offsetTypeChangedNotification()));
    ASSERT_TRUE(panel->builder()->price);
    EXPECT_NE(panel->builder()->price->doubleValue(), 49.0);

    // Lock lifted: the refusal goes.
    refusal.reset();
    // The refusal is not cleared by resetting the member alone: the panel has to run its check
    // again, and the lock notification is what makes it do so.
    center->post(Notification(SessionNotification::tradingLockStatusChanged()));
    EXPECT_EQ(panel->error(), std::nullopt);

    // Nothing runs once the view is gone.
    panel->hide();
    // While the panel was shown, the own instrument caused a check and the price settings a
    // rebuild. Posting both again after hide() therefore tells a panel that stopped observing from
    // one that was merely not concerned.
    tradingChecks = 0;
    markBeforeRebuild(*panel);
    center->post(
        Notification(StoreNotification::instrumentUpdated(), std::shared_ptr<const Instrument>(instrument)));
    center->post(Notification(SessionNotification::profitsUpdated()));
    center->post(Notification(Settings::offsetTypeChangedNotification()));
    EXPECT_EQ(tradingChecks, 0);
    EXPECT_FALSE(rebuilt(*panel));
    EXPECT_FALSE(panel->isObserving());
}

TEST_F(OrderEntryPanelStateTest, QuotesAndTheLinkedInstrument) {
    auto panel = makePanel();
    panel->show();
    drainPanelEvents();
    clock = 200;
    auto own = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(world.symbol));
    // Kept in a local because the quote takes only a weak pointer to its symbol.
    auto otherSymbol = test::SymbolBuilder().id(SymbolID(100, 2, false, 2001)).name("OTHER").shared();
    auto other = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(otherSymbol));

    // A quote of another instrument changes nothing.
    panel->builder()->needUpdatePriceToCurrentPrice = true;
    marginChecks = 0;
    panel->handleQuote(other);
    EXPECT_TRUE(panel->builder()->needUpdatePriceToCurrentPrice);
    EXPECT_EQ(marginChecks, 0);

    // The first quote asks one margin check and takes the price flags; later ones do neither.
    panel->dpBuilder()->setNeedCalculateRisks(true);
    panel->handleQuote(own);
    EXPECT_EQ(marginChecks, 1);
    EXPECT_FALSE(panel->builder()->needUpdatePriceToCurrentPrice);
    EXPECT_FALSE(panel->dpBuilder()->needCalculateRisks());
    // The same step of 100 lets a margin check through in the toggle test, so the count staying at
    // 1 here comes from the rule for later quotes and not from the clock.
    clock = 300;
    markBeforeRebuild(*panel);
    panel->handleQuote(own);
    EXPECT_EQ(marginChecks, 1);
    EXPECT_FALSE(rebuilt(*panel));

    // A quote from the store's queue reaches the panel on the main thread only.
    panel->builder()->needUpdatePriceToCurrentPrice = true;
    // The join makes sure newQuote has returned. The main thread has run no events since, so a
    // flag that had already changed would mean the panel was touched from the other thread.
    std::thread([&] { panel->newQuote(own, KXSubscriptionType::quoteLevel1); }).join();
    EXPECT_TRUE(panel->builder()->needUpdatePriceToCurrentPrice);
    drainPanelEvents();
    EXPECT_FALSE(panel->builder()->needUpdatePriceToCurrentPrice);

    // Linking the instrument shown does nothing; another clears prices and protection.
    panel->builder()->slControlEnabled = true;
    panel->updateSymbolSelector(world.symbolID);
    EXPECT_TRUE(panel->builder()->price);
    EXPECT_TRUE(panel->builder()->slControlEnabled);
    // The id of the OTHER symbol above; it differs from the panel's own, so the call counts as a
    // real change.
    const SymbolID next(100, 2, false, 2001);
    panel->updateSymbolSelector(next);
    EXPECT_EQ(panel->builder()->symbolID, next);
    EXPECT_FALSE(panel->builder()->price);
    EXPECT_FALSE(panel->builder()->slControlEnabled);
}

TEST_F(OrderEntryPanelStateTest, TheLastQuoteOfABurstIsShown) {
    auto panel = makePanel();
    panel->show();
    drainPanelEvents();
    ASSERT_NE(panel->oeInfoView, nullptr);
    // Quotes from the store's queue, each published to the instrument first;
    // the main thread runs between the first and the rest, so these wait for
    // the end of the frame the first was shown in.
    const auto burst = [&](int from, int to) {
        // The values follow from the step: step 1 gives a bid of 49.01, step 100 a bid of 50.00
        // and an ask of 50.04. Joining before returning means the whole burst is queued before the
        // main thread handles any of it.
        std::thread([&] {
            for (int step = from; step <= to; ++step) {
                auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(world.symbol));
                quote->setRealBid(49.00 + 0.01 * step);
                quote->setRealAsk(49.04 + 0.01 * step);
                world.symbol->liveQuote()->publish(quote);
                panel->newQuote(quote, KXSubscriptionType::quoteLevel1);
            }
        }).join();
    };
    burst(1, 1);
    drainPanelEvents();
    EXPECT_EQ(panel->oeInfoView->bidText().text, "49.01");
    burst(2, 100);
    drainPanelEvents();
    // The end of a frame needs real time to pass, so draining once may find nothing due. The loop
    // sleeps in short steps and gives up after two seconds; the checks below then report the text
    // that was left.
    const auto end = test::deadlineAfter(std::chrono::seconds(2));
    while (panel->oeInfoView->bidText().text != "50.00" && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        drainPanelEvents();
    }
    EXPECT_EQ(panel->oeInfoView->bidText().text, "50.00");
    EXPECT_EQ(panel->oeInfoView->askText().text, "50.04");
}

TEST_F(OrderEntryPanelStateTest, TheMarginToggleFollowsTheThemeAndAsksAtOnce) {
    struct Case {
        ColorTheme theme;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c : {Case{ColorTheme::light, "closePanelTriangle", "openPanelTriangle"},
                          Case{ColorTheme::dark, "arrow-oe", "arrow-oe-open"}}) {
        world.settings->setDefaultColorTheme(c.theme);
        auto panel = makePanel();
        // Reads the property anew on each call, since the image name changes with each toggle.
        const auto image = [&] { return panel->hideButton->property("imageName").toString().toStdString(); };
        EXPECT_EQ(image(), c.shown);
        EXPECT_TRUE(panel->showMarginInfoMenuItem->isChecked());
        clock += 100;
        // Building the panel may already have asked for a margin check, so counting starts here.
        marginChecks = 0;
        panel->showMarginInfoMenuItem->trigger();
        EXPECT_TRUE(panel->marginViewController->isHidden());
        EXPECT_EQ(image(), c.hidden);
        EXPECT_FALSE(panel->showMarginInfoMenuItem->isChecked());
        EXPECT_EQ(marginChecks, 0);
        // Shown again: it asks at once.
        clock += 100;
        // Hidden through the menu item and shown through the button: both controls have to act on
        // the same state.
        panel->hideButton->click();
        EXPECT_FALSE(panel->marginViewController->isHidden());
        EXPECT_EQ(image(), c.shown);
        EXPECT_EQ(marginChecks, 1);
    }
}

TEST_F(OrderEntryPanelStateTest, AlertModeAddsTheOrderAndCloses) {
    auto order = makeOrder();
    order->orderEntryType = MarketOperationsBuilder::OrderEntryType::alort;
    auto panel = makePanel(order);
    EXPECT_EQ(panel->tradeButton, nullptr);
    ASSERT_NE(panel->addOrderBtn, nullptr);
    std::vector<Order> added;
    auto token = center->addObserver(
        OrderEntryViewController::addOrderChangedNotification, [&added](const Notification& notification) {
            // The notification carries a shared pointer and objectAs returns a pointer to that,
            // hence the double dereference; the order is copied so that it can be examined after
            // the click.
            if (const auto* made = notification.objectAs<std::shared_ptr<const Order>>()) {
                added.push_back(**made);
            }
        });
    panel->show();
    drainPanelEvents();
    const QImage picture = panel->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(
        QString::fromStdString((test::artefactFolder("trading") / "order-entry-alert-mode.png").string()));
    panel->addOrderBtn->click();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front().clientPanelID, KXPanelId::desktop_OE);
    EXPECT_FALSE(panel->isVisible());
    // The observer writes into a local vector while the center belongs to the fixture and lives
    // longer, so it is removed before the vector goes.
    center->removeObserver(token);
}

// A selector without a host (a lookup window's, say) hands its immediate
// choices to the first detached order entry window's instrument row; the
// other windows and the later order entry windows get nothing.
TEST_F(OrderEntryPanelStateTest, SelectorsWithoutAHostChooseForTheFirstDetachedOrderEntryWindow) {
    // Needed before the panels are built, so that their instrument row is a selector that can take
    // a choice.
    installLookupPropertyEditors();
    const SymbolID betaID(100, 2, false, 1000);
    auto beta =
        test::SymbolBuilder(world.symbolBuilder()).id(betaID).name("BETA").route(world.route).shared();
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    symbols->setValue(world.symbol, world.symbolID);
    symbols->setValue(beta, betaID);
    world.cache->symbolsDictionary.set(symbols);

    OpenPanels open;
    // The fallback is shared by all selectors in the process and the one set below refers to a
    // local, so the earlier one is put back at the end.
    auto saved = SelectInstrumentView::fallbackDelegate();
    SelectInstrumentView::fallbackDelegate() = [&open] {
        return OrderEntryViewController::firstDetachedInstrumentRow(open);
    };
    // A closed window may already be deleted; QPointer then turns null, and deleting null does
    // nothing.
    std::vector<QPointer<TabWindowController>> windows;
    const auto present = [&](QWidget* content) {
        auto* window = new TabWindowController(&open);
        windows.emplace_back(window);
        window->setContentViewController(content);
        window->present(QRectF(100, 80, 460, 400));
        drainPanelEvents();
        return window;
    };
    SelectInstrumentView orphan(context.lookups);

    // No window: the choice reaches nobody.
    orphan.selectSymbol(betaID);
    EXPECT_EQ(OrderEntryViewController::firstDetachedInstrumentRow(open), nullptr);

    present(new QLabel(QStringLiteral("not an order entry panel")));
    EXPECT_EQ(OrderEntryViewController::firstDetachedInstrumentRow(open), nullptr);

    // Ownership passes to the window that takes the panel as its content; the raw pointers remain
    // for the checks.
    auto* first = makePanel().release();
    auto* second = makePanel().release();
    TabWindowController* firstWindow = present(first);
    present(second);
    ASSERT_NE(first->instrumentRowHost(), nullptr) << "the form's instrument row is a selector";
    EXPECT_EQ(OrderEntryViewController::firstDetachedInstrumentRow(open), first->instrumentRowHost());

    orphan.selectSymbol(betaID);
    drainPanelEvents();
    EXPECT_EQ(first->builder()->symbolID, betaID);
    // Both panels started with the same symbol, so the second still having it shows that the
    // choice went to one window and not to all.
    EXPECT_EQ(second->builder()->symbolID, world.symbolID);

    // The first window closes: the next order entry window takes the choices.
    firstWindow->close();
    drainPanelEvents();
    orphan.selectSymbol(betaID);
    drainPanelEvents();
    EXPECT_EQ(second->builder()->symbolID, betaID);

    // The windows were given the address of the local list of open panels, so they are deleted
    // while it still exists.
    for (const QPointer<TabWindowController>& window : windows) {
        delete window.data();
    }
    SelectInstrumentView::fallbackDelegate() = saved;
}

TEST_F(OrderEntryPanelStateTest, PicturesOfARestoredPanel) {
    for (const bool dark : {false, true}) {
        ColorManager::applyTheme(dark ? ColorTheme::dark : ColorTheme::light);
        auto source = makePanel();
        source->setMarginBlockHidden(true, true);
        source->dswView->setDisplayWidget(true);
        auto restored =
            OrderEntryViewController::decode(context, nlohmann::json::parse(source->encoded().dump()));
        ASSERT_NE(restored, nullptr);
        restored->resize(460, 400);
        restored->loadViewIfNeeded();
        restored->show();
        drainPanelEvents();
        const QImage picture = restored->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (test::artefactFolder("trading") /
             (dark ? "order-entry-restored-dark.png" : "order-entry-restored-light.png"))
                .string()));
        EXPECT_TRUE(restored->marginViewController->isHidden());
        EXPECT_TRUE(restored->dswView->displayWidget());
    }
    // The theme is process-wide and the loop ends with the dark one.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
