/*
 * Drives a market depth panel through its public members and checks what it saves, draws,
 * subscribes to and orders. The tests share one pattern: a PanelFixture holds the cache, quote
 * store and context, the test fills these in, make() builds the panel from them, and the view is
 * then loaded or shown before its widgets are touched. Recording doubles stand at the panel's
 * edges: the quote store notes the book's size at a subscription, while the order and confirmation
 * doubles note what was sent and asked. No test waits for an answer, as the doubles reply within
 * the call that reaches them.
 */
#include "market/level2/MarketDepthTableViewController.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/ConfirmationPresenter.h"
#include "controls/datasource/DataSourceParentView.h"
#include "controls/keys/HotKeyAction.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "market/level2/MarketDepthView.h"
#include "platform/SerialQueue.h"
#include "properties/editors/CustomizeControl.h"
#include "protocol/PositionEnums.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/SimpleOEController.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <tuple>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A quote store that tells the test, at each level 2 subscription, how much
// book the panel still held.
class DepthQuoteStore : public PanelQuoteStore {
public:
    // Not owned. PanelFixture::make() points it at the newest panel; while it is null, subscribe()
    // records nothing.
    MarketDepthTableViewController* panel = nullptr;
    std::vector<std::pair<std::int64_t, std::size_t>> level2Subscriptions;

    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                   const std::shared_ptr<IQuoteListener>&) override {
        if (kind == KXSubscriptionType::quoteLevel2 && panel) {
            // Read inside the subscribe call, so the entry shows the book at that very moment.
            // Bids and asks are summed: a panel holding one bid and no asks gives 1, and a panel
            // that has already emptied its book gives 0.
            const auto sizes = panel->bookSizes();
            level2Subscriptions.emplace_back(symbolID.tradableID(), sizes.first + sizes.second);
        }
    }
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

// Everything but the identifier keeps its default; a test that needs a rule switched on sets it on
// the returned account.
std::shared_ptr<Account> account(std::int64_t id) {
    auto made = std::make_shared<Account>();
    made->accountID = id;
    return made;
}

// The members are built in the order written and destroyed in reverse, so the manual main queue is
// there before the rest and goes last. Tests declare the fixture before the panel, which makes the
// panel go first.
struct PanelFixture {
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<DepthQuoteStore> store = std::make_shared<DepthQuoteStore>();
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("depth-test");
    // Tests add their order commands, confirmations and callbacks here before they call make(),
    // since the panel is built from it.
    PanelContext context;

    PanelFixture() {
        // The lambda keeps its own pointer to the cache made above. Tests must therefore fill that
        // cache and not put another one in the member, which the lookups would not see.
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = store;
    }

    std::unique_ptr<MarketDepthTableViewController> make() {
        MarketDepthTableViewController::Services services;
        services.updateQueue = queue;
        auto panel = std::make_unique<MarketDepthTableViewController>(context, services);
        store->panel = panel.get();
        return panel;
    }

    // Goes the way of a saved workspace: the class registers itself, and its factory is found
    // under registryName. The result is null when the saved keys are refused, so callers check it
    // before the cast.
    std::unique_ptr<BaseViewController> decode(const nlohmann::json& object) {
        PanelRegistry registry;
        MarketDepthTableViewController::registerIn(registry);
        return registry.factory(MarketDepthTableViewController::registryName)->decode(context, object);
    }
};

TEST(MarketDepthTableViewControllerTest, SavedKeysAndWhatTheyRestore) {
    test::marketApplication();
    PanelFixture f;
    {
        // New: the widget closed; saved before it exists: no widget key.
        auto fresh = f.make();
        EXPECT_TRUE(fresh->hideDataSourceWidget);
        const nlohmann::ordered_json saved = fresh->encoded();
        EXPECT_EQ(saved.count("hideDataSourceWidget"), 0u);
        EXPECT_TRUE(saved.at("customizeControl").is_null());
        // Through text and back, as a saved file would go. With no widget key in the object the
        // restored panel falls back on the closed default, so absence must not count as an error.
        auto restored = f.decode(nlohmann::json::parse(saved.dump()));
        ASSERT_TRUE(restored);
        EXPECT_TRUE(static_cast<MarketDepthTableViewController&>(*restored).hideDataSourceWidget);
        // Loading the view makes the data source widget. From here on encoded() has a widget to
        // ask, which is why the key missing above is now present and true.
        fresh->loadViewIfNeeded();
        ASSERT_TRUE(fresh->dswView);
        EXPECT_FALSE(fresh->dswView->displayWidget());
        EXPECT_EQ(fresh->encoded().at("hideDataSourceWidget"), true);
    }
    struct Case {
        const char* name;
        nlohmann::json keys;
        // False means that decode gives no panel at all, not a panel with defaults.
        bool restores;
    };
    // The keys differ in how strict they are: a bad strip is dropped and the panel still comes
    // back, while a bad builder or widget flag fails the whole decode. The last row gives the flag
    // a proper boolean, which shows that the "yes" row fails for its type and not for the key
    // being there.
    const Case cases[] = {
        {"undecodable strip ignored", {{"customizeControl", {{"stringPresentation", 5}}}}, true},
        {"undecodable builder", {{"marketOperationsBuilder", "junk"}}, false},
        {"undecodable widget flag", {{"hideDataSourceWidget", "yes"}}, false},
        {"open widget", {{"hideDataSourceWidget", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto restored = f.decode(c.keys);
        EXPECT_EQ(restored != nullptr, c.restores);
    }
    // A restored builder reaches the order bar at the first appearance.
    nlohmann::json fields = nlohmann::json::object();
    MarketOperationsBuilder limit(OrderEntryEnvironment{});
    // The one field set by hand, so that finding it in the order bar below proves that the saved
    // builder got there.
    limit.orderType = OrderType::limit;
    limit.encodeFields(fields);
    auto restored = f.decode({{"marketOperationsBuilder", fields}});
    ASSERT_TRUE(restored);
    auto& panel = static_cast<MarketDepthTableViewController&>(*restored);
    panel.resize(800, 500);
    panel.show();
    ASSERT_TRUE(panel.simpleOE);
    EXPECT_EQ(panel.simpleOE->builder()->orderType, OrderType::limit);
}

TEST(MarketDepthTableViewControllerTest, ShowingRunsOneTimerAndANewInstrumentStartsFromAnEmptyBook) {
    test::marketApplication();
    PanelFixture f;
    // Added before the panel is made, and the only account in the cache, so the panel can pick it
    // without being told.
    f.cache->accountsDictionary.setValue(account(7), 7);
    auto panel = f.make();
    panel->resize(800, 500);
    panel->show();
    EXPECT_TRUE(panel->isUpdateTimerRunning());
    panel->hide();
    EXPECT_FALSE(panel->isUpdateTimerRunning());
    panel->show();
    EXPECT_TRUE(panel->isUpdateTimerRunning());
    // One start for each of the two shows. The hide between them stopped the first timer, so the
    // second show has to start another.
    EXPECT_EQ(panel->updateTimersStarted(), 2);
    // One account: the selector is hidden and that account is the panel's.
    EXPECT_FALSE(panel->selectAccountView->isVisibleTo(panel.get()));
    ASSERT_TRUE(panel->selectedAccount());
    EXPECT_EQ(panel->selectedAccount()->accountID, 7);

    const auto first = test::SymbolBuilder().id(SymbolID(1, 2001)).shared();
    const auto second = test::SymbolBuilder().id(SymbolID(1, 2002)).shared();
    panel->selectInstrument(first);
    auto record = std::make_shared<QuoteLevel2>();
    // Names the first instrument, the one selected at this point, so the record belongs to the
    // book on show.
    record->symbolID = SymbolID(1, 2001);
    record->side = Level2QuoteSide::bid;
    record->quoteID = "a";
    record->price = 10;
    record->size = 1;
    record->date = 1;
    // Handed straight to the panel, past the quote store, whose subscribe() never delivers
    // anything. The count is right as soon as the call returns; the main queue is not run in
    // between.
    panel->level2Changed(record);
    // The first of the pair counts the bids, so one bid record gives 1.
    EXPECT_EQ(panel->bookSizes().first, 1u);
    panel->selectInstrument(second);
    // Must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(f.store->level2Subscriptions.empty());
    // The order of steps is the point: the old book is emptied before the new subscription goes
    // out. The panel held one bid of 2001, so subscribing first would have recorded (2002, 1)
    // instead of (2002, 0), and a first answer could have mixed with old rows.
    EXPECT_EQ(f.store->level2Subscriptions.back(), (std::pair<std::int64_t, std::size_t>(2002, 0)));
}

TEST(MarketDepthTableViewControllerTest, AccountLinkedWorkspacesDisableTheSelector) {
    test::marketApplication();
    PanelFixture f;
    auto main = account(7);
    main->rules.allowAccountLinkedWorkspace = true;
    f.cache->accountsDictionary.setValue(main, 7);
    // With a second account the selector is not hidden for want of a choice, as it is with one
    // account. What is left to see is the linked workspace rule, which disables it but keeps it in
    // place.
    f.cache->accountsDictionary.setValue(account(8), 8);
    f.cache->setMainUsersAccount(main);
    auto panel = f.make();
    panel->loadViewIfNeeded();
    EXPECT_FALSE(panel->selectAccountView->isEnabled());
    // The panel is loaded but never shown, so isVisible() would be false in any case. isHidden()
    // tells only whether the selector itself was hidden.
    EXPECT_FALSE(panel->selectAccountView->isHidden());
}

TEST(MarketDepthTableViewControllerTest, TheRowsSnapshotButtonIsMadeInTestModeOnly) {
    test::marketApplication();
    // A reference into the shared settings: writing to it changes the flag for the whole process,
    // hence the copy kept below.
    bool& testMode = KXBrandingSettings::shared().testMode;
    const bool saved = testMode;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "test mode" : "normal run");
        // Set before the panel is made and loaded, as the button and its test object are created,
        // or left out, on the way there. Each pass builds a fresh panel for that reason.
        testMode = on;
        PanelFixture f;
        auto panel = f.make();
        panel->loadViewIfNeeded();
        const auto* rows = panel->findChild<QPushButton*>(QStringLiteral("MarketDepthRowsBtn"));
        EXPECT_EQ(rows != nullptr, on);
        EXPECT_EQ(panel->marketDepthView->marketDepthTestObject != nullptr, on);
    }
    // Reached even when a check in the loop fails, because the loop uses only EXPECT. An ASSERT
    // there would return from the test and leave the flag changed for the tests that follow.
    testMode = saved;
}

TEST(MarketDepthTableViewControllerTest, TheColumnsMenuFollowsTheKindsAndTheAggregation) {
    test::marketApplication();
    PanelFixture f;
    auto panel = f.make();
    panel->resize(800, 500);
    panel->loadViewIfNeeded();
    MarketDepthView& view = *panel->marketDepthView;
    ASSERT_NE(panel->headerMenu, nullptr);
    // Item texts in order, "-" for a separator, up to the restore item.
    const auto items = [&] {
        std::vector<std::string> shown;
        for (QAction* item : panel->headerMenu->actions()) {
            if (item->isSeparator()) {
                shown.push_back("-");
            } else if (item->isCheckable()) {
                shown.push_back(item->text().toStdString() + (item->isChecked() ? "+" : ""));
            }
        }
        return shown;
    };
    // The four items with "+" are the columns on by default; the column counts further down start
    // from these four.
    const std::vector<std::string> kinds{"Time",        "Price+", "Size+", "Source+", "-",           "MPID",
                                         "Total size+", "VWAP",   "-",     "Value",   "Total value", "-"};
    // The orders kind is forbidden by the default branding.
    EXPECT_EQ(items(), kinds);
    // Looks at the menu as it is now and gives null when no item has that text. It is called
    // afresh after each rebuild, so no pointer to an item of an earlier menu is used.
    const auto itemOf = [&](const std::string& text) -> QAction* {
        for (QAction* item : panel->headerMenu->actions()) {
            if (item->text().toStdString() == text) {
                return item;
            }
        }
        return nullptr;
    };
    // Gives an empty pointer for an unknown identifier. The uses below dereference the result
    // directly, so they pass only identifiers that the view itself names.
    const auto columnOf = [&](const std::string& identifier) {
        for (const auto& column : view.columnsAll) {
            if (column->identifier == identifier) {
                return column;
            }
        }
        return std::shared_ptr<CustomColumnItem>();
    };

    // Chosen twice: the item, the flag and the column item as before.
    QAction* mpid = itemOf("MPID");
    ASSERT_NE(mpid, nullptr);
    mpid->trigger();
    EXPECT_TRUE(mpid->isChecked());
    EXPECT_TRUE(view.allowMpidColumn);
    // The item's hidden value moves together with the allow flag here, not against it, so it does
    // not tell whether the column is drawn. The length of columnsAsk does: 4 by default, 5 with
    // MPID on, and 4 again after the second trigger.
    EXPECT_TRUE(columnOf(view.identifierMpid)->hidden) << "the flag holds: drawn";
    EXPECT_EQ(view.columnsAsk.size(), 5u);
    mpid->trigger();
    EXPECT_FALSE(mpid->isChecked());
    EXPECT_FALSE(view.allowMpidColumn);
    EXPECT_FALSE(columnOf(view.identifierMpid)->hidden);
    EXPECT_EQ(view.columnsAsk.size(), 4u);

    // From the settings: on now and after a rebuild.
    panel->setColumnVisible(*columnOf(view.identifierVwap), true);
    // Written after the call, so the checks below hold with the item's hidden value at true, both
    // on the present menu and on the one rebuildHeaderMenu() makes.
    columnOf(view.identifierVwap)->hidden = true;
    EXPECT_TRUE(itemOf("VWAP")->isChecked());
    EXPECT_TRUE(view.allowVwapColumn);
    panel->rebuildHeaderMenu();
    EXPECT_TRUE(itemOf("VWAP")->isChecked());
    // An unknown identifier changes no flag.
    panel->setColumnAllowed("panel.Level2.Nothing", true);
    // Still the four default columns and VWAP.
    EXPECT_EQ(view.columnsAsk.size(), 5u);

    // Aggregated: no source item and no separator in its place, at once.
    panel->setAggregateSize(true);
    const std::vector<std::string> aggregated{"Time",  "Price+", "Size+", "MPID",        "Total size+",
                                              "VWAP+", "-",      "Value", "Total value", "-"};
    EXPECT_EQ(items(), aggregated);
    panel->setAggregateSize(false);
    EXPECT_NE(itemOf("Source"), nullptr);

    // The strip hidden elsewhere: its item shows off when the menu opens.
    panel->customizeControl->setVisible(false);
    // The view submenu hangs on the first item of the context menu; another item placed before it
    // would break this lookup.
    QMenu* viewMenu = panel->contextMenu->actions().front()->menu();
    ASSERT_NE(viewMenu, nullptr);
    // Emitted by hand, as the menu is never opened on screen. The mark is brought up to date in
    // answer to this signal, not when the strip is hidden.
    Q_EMIT viewMenu->aboutToShow();
    EXPECT_FALSE(panel->level1MenuItem->isChecked());
}

TEST(MarketDepthTableViewControllerTest, PicturesOfTheContextAndColumnsMenus) {
    for (const bool dark : {false, true}) {
        // Applied before the panel is built, so its menus are made under the theme being pictured.
        test::applyMarketTheme(dark);
        PanelFixture f;
        auto panel = f.make();
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        const std::string theme = dark ? "dark" : "light";
        for (const auto& [menu, name] :
             {std::pair{panel->headerMenu, "columns"}, std::pair{panel->contextMenu, "context"}}) {
            // The menu is never shown, so it must be given its size before it is grabbed.
            menu->adjustSize();
            const QImage picture = menu->grab().toImage();
            EXPECT_FALSE(picture.isNull());
            // Kept for looking at, under names such as "level2-columns-menu-dark.png". No picture
            // is compared with a stored one; the test asks only that something was drawn.
            picture.save(QString::fromStdString(
                (test::artefactFolder("market") / ("level2-" + std::string(name) + "-menu-" + theme + ".png"))
                    .string()));
        }
    }
    // The last pass left the dark theme applied; the light one is put back for what runs next.
    test::applyMarketTheme(false);
}

// Orders handed to the library, and the position quantity it reports.
class QuickOrders : public PanelOrderCommands {
public:
    std::vector<Order> placed;
    std::vector<bool> netAsked;
    // Empty stands for no open position, which is not the same as a position of zero.
    std::optional<Decimal> quantity;

    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    // The answer handler is dropped without being called, so the panel never hears how an order
    // fared.
    void placeOrder(const Order& order, TradeAnswerHandler) override { placed.push_back(order); }
    std::optional<Decimal> openPositionsQuantity(std::int64_t, const SymbolInfo&, bool net) const override {
        // The overridden method is const, yet the question has to be noted. The cast is allowed
        // because the tests create the object as non-const.
        const_cast<QuickOrders*>(this)->netAsked.push_back(net);
        return quantity;
    }
};

// Says Yes to every question at once; records the refusals.
class YesPresenter : public ConfirmationPresenter {
public:
    std::shared_ptr<Alert> showConfirmation(const std::string&, const std::string& message,
                                            std::optional<std::string>, std::optional<std::string>,
                                            std::optional<std::string>, std::function<void()> onConfirm,
                                            std::function<void()>, bool, QWidget*) override {
        questions.push_back(message);
        // Runs before showConfirmation() returns, so an order that needs a Yes is already placed
        // when performHotKeyAction() comes back, and the tests can check it at once.
        onConfirm();
        return nullptr;
    }
    void showInformation(const std::string& message, QWidget*) override { messages.push_back(message); }
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

TEST(MarketDepthTableViewControllerTest, QuickTradingKeysAndWhatTheySend) {
    test::marketApplication();
    struct Case {
        const char* name;
        HotKeyAction action;
        // The number bound to the key: the quantity for the working amount actions, empty for
        // those that take theirs from the position.
        std::optional<std::int64_t> value;
        TradingPositionType positions;
        // What QuickOrders reports as the open position, with its sign.
        std::optional<Decimal> position;
        bool unlocked;
        bool hasAccount;
        // Orders sent: their quantity and side; the net flag asked.
        std::vector<std::pair<std::string, MarketOperationType>> sent;
        // Only the number of errors is compared, so the text in a row serves as a label. For the
        // refusals it is only whether there are any.
        std::vector<std::string> errors;
        std::vector<std::string> refusals;
    };
    const auto buy = MarketOperationType::buy;
    const auto sell = MarketOperationType::sell;
    const auto one = TradingPositionType::onePosition;
    const auto perSide = TradingPositionType::multiplePositionPerSide;
    // The order entry below holds an amount of 9, and no row expects 9: the quantity comes from
    // the key (2) or from the position (3, and -5 sent as 5). The side comes from the action and
    // not from the sign, so a position of -5 with a buy key gives a buy of 5.
    const Case cases[] = {
        {"working amount 2: the entry's order as a buy of 2",
         HotKeyAction::placeBuyOrderWorkingAmount,
         2,
         one,
         std::nullopt,
         true,
         true,
         {{"2", buy}},
         {},
         {}},
        {"position quantity, sell",
         HotKeyAction::placeSellOrderAmountPosition,
         std::nullopt,
         one,
         Decimal(3),
         true,
         true,
         {{"3", sell}},
         {},
         {}},
        {"a net of sells counts as its size",
         HotKeyAction::placeBuyOrderAmountPosition,
         std::nullopt,
         perSide,
         Decimal(-5),
         true,
         true,
         {{"5", buy}},
         {},
         {}},
        {"market by position without one: none",
         HotKeyAction::buyMarketByPositionAmount,
         std::nullopt,
         one,
         std::nullopt,
         true,
         true,
         {},
         {},
         {}},
        {"trading locked: none, an error event",
         HotKeyAction::placeBuyOrderWorkingAmount,
         1,
         one,
         std::nullopt,
         false,
         true,
         {},
         {"locked"},
         {}},
        {"no account: refused",
         HotKeyAction::placeBuyOrderWorkingAmount,
         1,
         one,
         std::nullopt,
         true,
         false,
         {},
         {},
         {"general.settings.hotkeys.refused.noAccount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        auto orders = std::make_shared<QuickOrders>();
        orders->quantity = c.position;
        // The doubles go into the context before make(). The vector and the presenter are local
        // but declared ahead of the panel, so they outlive it.
        f.context.orders = orders;
        f.context.connection.isTradingUnlocked = [unlocked = c.unlocked] { return unlocked; };
        std::vector<std::string> errors;
        f.context.trading.addErrorEvent = [&errors](const std::string& text) { errors.push_back(text); };
        YesPresenter presenter;
        // The presenter lives on the stack, so the shared pointer gets a deleter that does
        // nothing; the usual one would delete a local object.
        f.context.confirmations =
            std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {});
        auto instrument = std::make_shared<Instrument>();
        instrument->tradingPositionType = c.positions;
        const auto symbol = test::SymbolBuilder().id(SymbolID(1, 2001)).instrument(instrument).shared();
        if (c.hasAccount) {
            f.cache->accountsDictionary.setValue(account(7), 7);
        }
        // The entry's builder makes its order from the cache's instrument.
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        // Filed under the symbol's own identifier, the same one the entry is given below.
        symbols->setValue(symbol, symbol->symbolID());
        f.cache->symbolsDictionary.set(symbols);
        auto panel = f.make();
        // -1 goes with a cache that has no account, so the panel finds none to trade with.
        panel->selectedAccountID = c.hasAccount ? 7 : -1;
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        panel->selectInstrument(symbol);
        // Available only once the view is loaded. It is filled in after selectInstrument(), and
        // its symbol has to be the panel's, since a key sends nothing while the two differ.
        MarketOperationsBuilder& entry = *panel->simpleOE->builder();
        entry.symbolID = symbol->symbolID();
        entry.accountID = 7;
        entry.orderType = OrderType::market;
        entry.amount = Decimal(9);
        // True in every row, also where nothing is sent: the key counts as handled when trading is
        // locked, the account is missing or there is no position.
        EXPECT_TRUE(panel->performHotKeyAction(c.action, c.value));
        // Stops the row on a mismatch, as the loop below reads both lists by the same index.
        ASSERT_EQ(orders->placed.size(), c.sent.size());
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            EXPECT_EQ(orders->placed[i].amount().stringValue(), c.sent[i].first);
            EXPECT_EQ(orders->placed[i].operationType, c.sent[i].second);
            EXPECT_EQ(orders->placed[i].clientPanelID, KXPanelId::desktop_MarketDepth);
            ASSERT_TRUE(orders->placed[i].symbolID);
            EXPECT_EQ(*orders->placed[i].symbolID, symbol->symbolID());
        }
        if (c.position && !orders->netAsked.empty()) {
            // The net quantity is asked for just when the instrument keeps a position per side. So
            // the -5 row must have asked with true, and the row with a position of 3 with false.
            EXPECT_EQ(orders->netAsked.back(), c.positions == perSide);
        }
        EXPECT_EQ(errors.size(), c.errors.size());
        // The panel has a line: a refusal is told there, in no box.
        EXPECT_TRUE(presenter.messages.empty());
        // The line shows in the refused row alone. Locked trading goes to the error event instead
        // and leaves the line hidden.
        EXPECT_EQ(!panel->simpleOE->messageLine->isHidden(), !c.refusals.empty());
        if (!c.refusals.empty()) {
            EXPECT_FALSE(panel->simpleOE->messageLine->text().isEmpty());
        }
    }
}

// "Buy at bid" joins the bids with a limit buy at the bid, "sell at ask" the
// asks with a limit sell at the ask: neither crosses the spread.
TEST(MarketDepthTableViewControllerTest, BuyAtBidAndSellAtAskTakeTheirOwnSide) {
    test::marketApplication();
    // Each price is the one on the order's own side, so a key that took the opposite side would
    // fail on the price: a buy would go out at 1.3 instead of 1.2.
    const std::tuple<HotKeyAction, MarketOperationType, const char*> cases[] = {
        {HotKeyAction::buyBid, MarketOperationType::buy, "1.2"},
        {HotKeyAction::sellAsk, MarketOperationType::sell, "1.3"},
    };
    for (const auto& [action, side, price] : cases) {
        SCOPED_TRACE(price);
        PanelFixture f;
        auto orders = std::make_shared<QuickOrders>();
        f.context.orders = orders;
        f.context.connection.isTradingUnlocked = [] { return true; };
        YesPresenter presenter;
        f.context.confirmations =
            std::shared_ptr<ConfirmationPresenter>(&presenter, [](ConfirmationPresenter*) {});
        Quote quote;
        quote.setRealBid(1.2);
        quote.setRealAsk(1.3);
        // The quote sits on the symbol because the key takes its price from there. With a tick of
        // 0.1 both prices fall on the grid, at 12 and 13 ticks, so rounding has nothing to change.
        const auto symbol = test::SymbolBuilder()
                                .id(SymbolID(1, 2001))
                                .instrument(std::make_shared<Instrument>())
                                .tickSize(0.1, 1)
                                .quote(quote)
                                .shared();
        f.cache->accountsDictionary.setValue(account(7), 7);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol, symbol->symbolID());
        f.cache->symbolsDictionary.set(symbols);
        auto panel = f.make();
        panel->selectedAccountID = 7;
        panel->resize(800, 500);
        panel->loadViewIfNeeded();
        panel->selectInstrument(symbol);
        MarketOperationsBuilder& entry = *panel->simpleOE->builder();
        entry.symbolID = symbol->symbolID();
        entry.accountID = 7;
        // The key carries no number here, so this amount is the one that must be sent. The order
        // type is left alone on purpose of the check below: the limit has to come from the action.
        entry.amount = Decimal(4);
        EXPECT_TRUE(panel->performHotKeyAction(action, std::nullopt));
        ASSERT_EQ(orders->placed.size(), 1u);
        const Order& sent = orders->placed.front();
        EXPECT_EQ(sent.operationType, side);
        EXPECT_EQ(sent.orderType, OrderType::limit);
        // Compared as decimals made from text, so the double given to the quote must have become
        // exactly 1.2 or 1.3 on the way.
        EXPECT_EQ(sent.price(), Decimal::fromString(price));
        EXPECT_EQ(sent.amount(), Decimal(4));

        // Just after an instrument change the order bar may still show the
        // last one: the key sends nothing for either.
        entry.symbolID = SymbolID(1, 2002);
        EXPECT_TRUE(panel->performHotKeyAction(action, std::nullopt));
        // Still the one order from before, although the call again reports the key as handled.
        EXPECT_EQ(orders->placed.size(), 1u);
    }
}

} // namespace
} // namespace quantelo
