/*
 * Drives the ladder panel through its menu items, buttons, setters, hot keys, notifications and
 * quote callbacks, and checks what arrives in the ladder view and the order builder. A fixture
 * owns the cache, a quote store that delivers nothing and the context; tests put trade column
 * makers, order commands or hot keys into that context before they create a panel. Panels come
 * either from make(), which loads the view without showing it, or from decode(), which restores
 * saved keys. Timing is under the tests' control: the ladder gets a replaced clock and, where
 * deferral matters, a replaced delayed runner, so redraw limits are checked without waiting.
 */
#include "market/superdom/panel/SuperDOMViewController.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/datasource/DataSourceParentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "protocol/KXPanelId.h"
#include "settings/HotKeyManager.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "trading/RiskPlan.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/operations/ChartTradingDelegate.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// Counts subscriptions but delivers nothing. Tests call the panel's quote callbacks themselves, so
// each redraw can be traced to one call.
struct LadderNoQuotes : PanelQuoteStore {
    int subscriptions = 0;
    void subscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {
        ++subscriptions;
    }
    void unsubscribe(KXSubscriptionType, const SymbolID&, const std::shared_ptr<IQuoteListener>&) override {}
    void scheduleSubscriptionUpdate() override {}
};

// Sets nothing but the ID. The result is not const, so a test can still add a risk plan before
// filing it in the cache.
std::shared_ptr<Account> ladderAccount(std::int64_t id) {
    auto made = std::make_shared<Account>();
    made->accountID = id;
    return made;
}

// The queue is declared first so that it outlives the cache, the store and the context. The
// context is read when a panel is made, so later additions need a new panel.
struct LadderPanelFixture {
    test::ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<LadderNoQuotes> store = std::make_shared<LadderNoQuotes>();
    PanelContext context;

    LadderPanelFixture() {
        test::marketApplication();
        context.lookups = SessionLookups([cache = cache] { return cache; });
        context.quotes = store;
        // A single account to begin with; the account selector test relies on that and adds the
        // second one itself.
        cache->accountsDictionary.setValue(ladderAccount(7), 7);
    }
    // Loads the child widgets but does not show the panel. Code that needs real visibility calls
    // show() itself or asks isVisibleTo().
    std::unique_ptr<SuperDOMViewController> make() {
        auto panel = std::make_unique<SuperDOMViewController>(context);
        panel->resize(500, 600);
        panel->loadViewIfNeeded();
        return panel;
    }
    // Restores a panel the way a workspace would, through the factory registered under the panel's
    // name. The result is null when the saved object is refused.
    std::unique_ptr<BaseViewController> decode(const nlohmann::json& object) {
        PanelRegistry registry;
        SuperDOMViewController::registerIn(registry);
        return registry.factory(SuperDOMViewController::registryName)->decode(context, object);
    }
};

TEST(SuperDOMViewControllerTest, MenuButtonAndSetterStayInStep) {
    LadderPanelFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    // "change" is handed the wanted value, but only the setter case uses it; a menu item or button
    // simply toggles. "item" or "button" is null where the case has no such control to compare.
    struct Case {
        const char* name;
        std::function<void(bool)> change;
        std::function<bool()> flag;
        QAction* item;
        QLButton* button;
    };
    const Case cases[] = {
        {"compress by menu",
         [&](bool on) {
             panel->compressSpreadMenuItem->trigger();
             (void)on;
         },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"compress by button", [&](bool) { panel->compressSpreadButton->click(); },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"compress by setter", [&](bool on) { panel->setCompressSpread(on); },
         [&] { return view.compressSpread; }, panel->compressSpreadMenuItem, panel->compressSpreadButton},
        {"auto-centring by button", [&](bool) { panel->autocentringButton->click(); },
         [&] { return view.autocentring; }, panel->autocenterMenuItem, panel->autocentringButton},
        {"mouse trading by button", [&](bool) { panel->mouseTradingButton->click(); },
         [&] { return view.mouseTradingEnabled; }, nullptr, panel->mouseTradingButton},
        {"day high and low by menu", [&](bool) { panel->dayHighLowMenuItem->trigger(); },
         [&] { return view.showDayHighLow; }, panel->dayHighLowMenuItem, nullptr},
        {"full bars by menu", [&](bool) { panel->fullSizeBarsMenuItem->trigger(); },
         [&] { return view.fullCellSize; }, panel->fullSizeBarsMenuItem, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two steps take the switch over and back. Three cases share the compress switch, and each
        // leaves it as it found it.
        for (int step = 0; step < 2; ++step) {
            // Read before the change: if the flag is off, the first step wants it on and the
            // second wants it off again, whatever the default is.
            const bool wanted = !c.flag();
            c.change(wanted);
            EXPECT_EQ(c.flag(), wanted);
            if (c.item) {
                EXPECT_EQ(c.item->isChecked(), wanted);
            }
            if (c.button) {
                EXPECT_EQ(c.button->isChecked(), wanted);
            }
        }
    }
}

// Checks what each setter costs: nothing, a clearing of the rows, or a clearing with a new
// centring. The second half checks the one-shot centring request, the mouse trading tool tip and
// the selected box.
TEST(SuperDOMViewControllerTest, OnlyAChangedSwitchRefreshesTheLadder) {
    LadderPanelFixture f;
    auto panel = f.make();
    SuperDOMView& view = *panel->superDOMView;
    view.symbol = test::makeLadderView(10, 10)->symbol;
    view.account = ladderAccount(7);
    view.autocentring = false;
    // The centring gate open: a re-centre moves the ladder.
    view.setClock([] { return 100.0; });
    // Together with the fixed clock reading of 100, these times keep the centring gate from
    // depending on how long the test takes.
    view.mouseMovingTime = 100;
    view.lastScrollEventTime = 0;
    view.updateAll();
    // "cleared" means the rows were dropped, "recentred" that the ladder's start price moved. The
    // two are checked apart because most switches do the first without the second.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool cleared;
        bool recentred;
    };
    // The first case writes back the value already held and must do nothing. The last price switch
    // really changes but keeps the rows, and compressing the spread is the only case that also
    // re-centres.
    const Case cases[] = {
        {"the value held", [&] { panel->setShowDayHighLow(view.showDayHighLow); }, false, false},
        {"last price", [&] { panel->setShowLastPriceIndicator(!view.showLastPriceIndicator); }, false, false},
        {"high and low", [&] { panel->setShowDayHighLow(!view.showDayHighLow); }, true, false},
        {"settlement", [&] { panel->setShowSettlementPrice(!view.showSettlementPrice); }, true, false},
        {"previous settlement", [&] { panel->setShowPrevSettlementPrice(!view.showPrevSettlementPrice); },
         true, false},
        {"antagonistic bars", [&] { panel->setAntagonisticSizeBars(!view.antagonisticSizeBars); }, true,
         false},
        {"full bars", [&] { panel->setFullSizeBars(!view.fullCellSize); }, true, false},
        {"compress", [&] { panel->setCompressSpread(!view.compressSpread); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 12345 is a marker, set afresh for each case: any other start price after the change
        // means that the ladder centred itself.
        view.series->startPriceInTicks = 12345;
        view.series->buildRows(true);
        ASSERT_FALSE(view.series->superDomRows.empty());
        const auto marked = view.series->superDomRows.front();
        c.change();
        // The list may be empty after a clearing, so that is tested before front() is read. An
        // empty list and a new first row both count as cleared.
        const bool sameRow =
            !view.series->superDomRows.empty() && view.series->superDomRows.front() == marked;
        EXPECT_EQ(!sameRow, c.cleared);
        EXPECT_EQ(view.series->startPriceInTicks != 12345, c.recentred);
    }
    // The auto-centring button sets the one-shot, the menu does not: turned
    // on by the button, the ladder centres at its next build even though the
    // pointer over it keeps the centring gate shut.
    view.autocentring = false;
    // Brings the menu item into line with the field that was just written directly. setChecked()
    // does not emit triggered, so the trigger() on the next line is the one that turns centring
    // on.
    panel->autocenterMenuItem->setChecked(false);
    panel->autocenterMenuItem->trigger();
    EXPECT_TRUE(view.autocentring);
    EXPECT_FALSE(view.series->autocenterAction);
    // With the pointer over the ladder the ordinary gate is shut, so a centring seen below can
    // only be due to the one-shot flag.
    view.pointerOver = true;
    ASSERT_FALSE(view.allowsAutocenter());
    // The menu left centring on, so this click turns it off. The second click, further down, is
    // the one that sets the one-shot.
    panel->autocentringButton->click();
    EXPECT_FALSE(view.autocentring);
    // Gives the ladder a bid and ask to centre on, in ticks, far enough from 12345 that centring
    // must move the start price.
    test::setLadderBidAsk(view, 100, 102);
    view.series->startPriceInTicks = 12345;
    panel->autocentringButton->click();
    EXPECT_TRUE(view.autocentring);
    EXPECT_TRUE(view.series->autocenterAction);
    // The build uses the one-shot up: the start price moves and the flag is down afterwards, so a
    // later build does not centre again on its account.
    view.series->buildRows(false);
    EXPECT_NE(view.series->startPriceInTicks, 12345);
    EXPECT_FALSE(view.series->autocenterAction);
    view.pointerOver = false;
    // The mouse-trading switch is an icon: its tool tip says whether it is on
    // and what a click does.
    for (const bool on : {true, false}) {
        panel->setMouseTrading(on);
        const std::string tip = panel->mouseTradingButton->toolTip().toStdString();
        EXPECT_EQ(tip, localized(on ? "panel.superDOM.mouseTrading.toolTip.on"
                                    : "panel.superDOM.mouseTrading.toolTip.off"));
        // Equality with the localized text would also hold if both sides were wrong in the same
        // way, so the English wording is looked for as well.
        EXPECT_NE(tip.find(on ? "is on" : "is off"), std::string::npos) << tip;
        EXPECT_EQ(panel->mouseTradingButton->isChecked(), on);
    }
    // Mouse trading drops the selected box.
    view.tradingRenderer->selectedTradingBox = std::make_shared<DomTradingObjectsBox>(true);
    // The loop above ended with mouse trading off, so this turns it on, and the change must let go
    // of the box set on the line before.
    panel->setMouseTrading(!view.mouseTradingEnabled);
    EXPECT_FALSE(view.tradingRenderer->selectedTradingBox);
}

// Covers which saved objects restore a panel, how the flags survive saving before and after the
// view is loaded, and when the account selector appears.
TEST(SuperDOMViewControllerTest, SavedKeysAndTheAccountSelector) {
    LadderPanelFixture f;
    struct Case {
        const char* name;
        nlohmann::json keys;
        bool restores;
        bool formHidden;
        bool widgetHidden;
    };
    // The form flag decides whether a panel is restored at all: missing, or a string instead of a
    // boolean, gives null. In the first case "hideDataSourceWidget" is left out and is expected to
    // read as hidden.
    const Case cases[] = {
        {"form hidden", {{"oeIsHidden", true}}, true, true, true},
        {"widget open", {{"oeIsHidden", false}, {"hideDataSourceWidget", false}}, true, false, false},
        {"no form flag", nlohmann::json::object(), false, false, false},
        {"form flag not a flag", {{"oeIsHidden", "yes"}}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto restored = f.decode(c.keys);
        // Compares both ways, so a panel restored from bad keys fails as well as a good one
        // refused.
        ASSERT_EQ(restored != nullptr, c.restores);
        if (!restored) {
            continue;
        }
        auto& panel = static_cast<SuperDOMViewController&>(*restored);
        EXPECT_EQ(panel.oeIsHidden, c.formHidden);
        EXPECT_EQ(panel.hideDataSourceWidget, c.widgetHidden);
        // Saved before the view: the stored flag.
        EXPECT_EQ(panel.encoded().at("oeIsHidden"), c.formHidden);
        // From here on the values are saved with a view in place, and must come out the same as
        // the stored ones.
        panel.loadViewIfNeeded();
        EXPECT_EQ(panel.encoded().at("hideDataSourceWidget"), c.widgetHidden);
    }
    // One account: no selector; two: a selector.
    auto single = f.make();
    // The panel itself is never shown, so isVisible() would be false in either case. isVisibleTo()
    // asks whether the selector would show if the panel did.
    EXPECT_FALSE(single->selectAccountView->isVisibleTo(single.get()));
    // Added before the second panel is made, since that panel is the one expected to find two
    // accounts.
    f.cache->accountsDictionary.setValue(ladderAccount(8), 8);
    auto two = f.make();
    EXPECT_TRUE(two->selectAccountView->isVisibleTo(two.get()));
}

// Takes orders and alerts without acting on them. The tests only need an object whose identity
// they can compare.
struct LadderColumnDelegate : ChartTradingDelegate {
    void placeOrderAtPrice(const Order&) override {}
    void modifyOrders(std::vector<Order>) override {}
    void modifyPosition(const Position&) override {}
    void closePositions(std::vector<Position>) override {}
    void cancelOrders(std::vector<Order>) override {}
    void removeAlort(const AlortModel&) override {}
    void editAlort(const AlortModel&) override {}
    void createAlort(const AlortModel&) override {}
    void modifyAlort(const AlortModel&) override {}
};

// The trade column the context's maker hands over: placed beside the ladder,
// shown or hidden as "oeIsHidden" says, the ladder trading through it, its
// order following the panel's account; no maker, no column.
TEST(SuperDOMViewControllerTest, TheTradeColumnComesFromTheContextsMaker) {
    LadderPanelFixture f;
    // Made while the context has no maker: no view, no order builder, and a ladder with nothing to
    // trade through.
    auto bare = f.make();
    EXPECT_EQ(bare->tradingView(), nullptr);
    EXPECT_EQ(bare->orderBuilder(), nullptr);
    EXPECT_TRUE(bare->superDOMView->tradingDelegate.expired());
    // With no column to hide, the wish is still kept and saved, so it is not lost for a later
    // session.
    bare->setTradingFormHidden(true);
    EXPECT_EQ(bare->encoded().at("oeIsHidden"), true);

    std::vector<std::pair<KXPanelId, KXPanelId>> ids;
    std::shared_ptr<MarketOperationsBuilder> handed;
    int refreshes = 0;
    // Records the panel IDs and keeps the builder, so the test can compare it with the panel's own
    // and change it from outside.
    f.context.tradeColumn = [&](const PanelContext&, std::shared_ptr<MarketOperationsBuilder> builder,
                                KXPanelId outPanelID, KXPanelId innerPanelID) {
        ids.emplace_back(outPanelID, innerPanelID);
        handed = std::move(builder);
        PanelContext::TradeColumn made;
        made.view = std::make_shared<QWidget>();
        // The test keeps no reference of its own. The ladder holds the delegate weakly, so it is
        // the panel that has to keep it alive.
        made.delegate = std::make_shared<LadderColumnDelegate>();
        made.refresh = [&refreshes] { ++refreshes; };
        return made;
    };
    for (const bool storedHidden : {false, true}) {
        SCOPED_TRACE(storedHidden ? "stored hidden" : "stored shown");
        ids.clear();
        auto restored = f.decode({{"oeIsHidden", storedHidden}});
        ASSERT_TRUE(restored);
        auto& panel = static_cast<SuperDOMViewController&>(*restored);
        panel.resize(500, 600);
        panel.loadViewIfNeeded();
        // Shown for real, because isVisible() below is true only when the parents are visible too.
        panel.show();
        ASSERT_NE(panel.tradingView(), nullptr);
        // Exactly one request per panel; the list was cleared at the start of the round for this.
        ASSERT_EQ(ids.size(), 1U);
        EXPECT_EQ(ids.front(), std::make_pair(KXPanelId::desktop_SuperDOM, KXPanelId::desktop_SuperDOM));
        // In the content stack, in the holder that scrolls it.
        QWidget* holder = panel.tradingView()->parentWidget()->parentWidget();
        // A scroll area puts its content into a viewport, so the area itself is two parents up
        // from the column's view.
        ASSERT_NE(qobject_cast<QScrollArea*>(holder), nullptr);
        EXPECT_EQ(holder->parentWidget(), panel.contentStackView);
        EXPECT_EQ(panel.tradingView()->isVisible(), !storedHidden);
        // The weak pointer must lead to the same object the panel returns, not merely to some live
        // delegate.
        EXPECT_EQ(panel.superDOMView->tradingDelegate.lock(), panel.tradingDelegate());
        ASSERT_EQ(handed, panel.orderBuilder());
        EXPECT_EQ(handed->orderType, OrderType::limit);
        // The toggle both ways, and what it saves.
        panel.setTradingFormHidden(!storedHidden);
        // After the first toggle the view shows exactly when it was stored hidden. The second
        // toggle goes back, and saving follows both times.
        EXPECT_EQ(panel.tradingView()->isVisible(), storedHidden);
        EXPECT_EQ(panel.encoded().at("oeIsHidden"), !storedHidden);
        panel.setTradingFormHidden(storedHidden);
        EXPECT_EQ(panel.encoded().at("oeIsHidden"), storedHidden);
        // An account change points the order at it, parameters reset, and
        // reads the column again.
        f.cache->accountsDictionary.setValue(ladderAccount(9), 9);
        // "handed" is the panel's own builder, so this amount of 4 is the one the account change
        // has to clear.
        handed->amount = Decimal(std::int64_t{4});
        const int before = refreshes;
        panel.applyAccount(f.cache->accountWithID(9));
        EXPECT_EQ(handed->accountID, 9);
        EXPECT_FALSE(handed->amount);
        // More refreshes than before is enough; how often one account change reads the column is
        // left open.
        EXPECT_GT(refreshes, before);
    }
}

// The account's positions as the position store counts them: net or the
// latest one.
struct LadderPositionCounts : PanelOrderCommands {
    // Two separate answers, so a test can tell from the resulting amount which one the panel asked
    // for. An empty value stands for no open position.
    std::optional<Decimal> net;
    std::optional<Decimal> latest;
    void cancelLastOrder(std::int64_t, const std::optional<SymbolID>&) override {}
    void cancelOrders(std::function<bool(const Order&)>) override {}
    void cancelLastPriceOrders(MarketOperationType, std::shared_ptr<const SymbolInfo>,
                               std::shared_ptr<const Account>) override {}
    void closePositions(std::function<bool(const Position&)>) override {}
    // Ignores the account and the instrument; "asNet" alone picks the answer.
    std::optional<Decimal> openPositionsQuantity(std::int64_t, const SymbolInfo&, bool asNet) const override {
        return asNet ? net : latest;
    }
};

TEST(SuperDOMViewControllerTest, TheQuantityHotKeyTakesTheOpenPositions) {
    struct Case {
        const char* name;
        TradingPositionType type;
        std::optional<Decimal> net;
        std::optional<Decimal> latest;
        Decimal expected;
    };
    // With several positions a side the net counts, so 5 is taken and not the latest 2. A net of
    // -4 becomes a quantity of 4, without its sign. With one position the latest, 3, is taken and
    // not the net 5, and with none the amount of 7 stays.
    const Case cases[] = {
        {"several a side: net of 3 and 2", TradingPositionType::multiplePositionPerSide,
         Decimal(std::int64_t{5}), Decimal(std::int64_t{2}), Decimal(std::int64_t{5})},
        {"several a side, net short", TradingPositionType::multiplePositionPerSide, Decimal(std::int64_t{-4}),
         Decimal(std::int64_t{2}), Decimal(std::int64_t{4})},
        {"one position: the position", TradingPositionType::onePosition, Decimal(std::int64_t{5}),
         Decimal(std::int64_t{3}), Decimal(std::int64_t{3})},
        {"no position: unchanged", TradingPositionType::onePosition, std::nullopt, std::nullopt,
         Decimal(std::int64_t{7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since orders and column maker must be in the context before
        // the panel is made.
        LadderPanelFixture f;
        auto counts = std::make_shared<LadderPositionCounts>();
        counts->net = c.net;
        counts->latest = c.latest;
        f.context.orders = counts;
        int refreshes = 0;
        f.context.tradeColumn = [&refreshes](const PanelContext&, std::shared_ptr<MarketOperationsBuilder>,
                                             KXPanelId, KXPanelId) {
            PanelContext::TradeColumn made;
            made.view = std::make_shared<QWidget>();
            made.delegate = std::make_shared<LadderColumnDelegate>();
            made.refresh = [&refreshes] { ++refreshes; };
            return made;
        };
        auto panel = f.make();
        auto instrument = std::make_shared<Instrument>();
        instrument->tradingPositionType = c.type;
        // The instrument carries the position type, which decides between net and latest, so it
        // has to be applied before the hot key is used.
        panel->applyInstrument(
            test::SymbolBuilder().id(SymbolID(7, 1001)).name("ES").instrument(instrument).shared());
        // Written after the instrument is applied, so nothing that step does to the order can
        // replace the starting amount of 7.
        panel->orderBuilder()->amount = Decimal(std::int64_t{7});
        const int before = refreshes;
        // The key counts as handled even when there is no position and the amount stays as it was.
        EXPECT_TRUE(panel->performHotKeyAction(HotKeyAction::setQtyToOpenedPositions, std::nullopt));
        EXPECT_EQ(panel->orderBuilder()->amount, std::optional<Decimal>(c.expected));
        // The column is read again only when a quantity was found. In each case net and latest are
        // either both set or both empty, so testing one of them is enough.
        EXPECT_EQ(refreshes > before, c.net.has_value());
    }
}

// "RISK_PLAN_UPDATE" reads the column again only for the plan of the panel's
// account, as the cache now holds the account.
TEST(SuperDOMViewControllerTest, OnlyTheAccountsRiskPlanRefreshesTheColumn) {
    LadderPanelFixture f;
    int refreshes = 0;
    f.context.tradeColumn = [&refreshes](const PanelContext&, std::shared_ptr<MarketOperationsBuilder>,
                                         KXPanelId, KXPanelId) {
        PanelContext::TradeColumn made;
        made.view = std::make_shared<QWidget>();
        made.delegate = std::make_shared<LadderColumnDelegate>();
        made.refresh = [&refreshes] { ++refreshes; };
        return made;
    };
    // Builds an account tied to a plan and returns it as a pointer to const, the form posted with
    // the notifications. Filing it in the cache takes a const_pointer_cast, because the dictionary
    // stores mutable accounts.
    const auto withPlan = [](std::int64_t accountID, std::int64_t planID) {
        auto account = ladderAccount(accountID);
        account->riskPlanID = planID;
        return std::shared_ptr<const Account>(account);
    };
    const auto plan = [](std::int64_t planID) {
        auto made = std::make_shared<RiskPlan>();
        made->riskPlanID = planID;
        return std::shared_ptr<const RiskPlan>(made);
    };
    f.cache->accountsDictionary.setValue(std::const_pointer_cast<Account>(withPlan(7, 1)), 7);
    auto panel = f.make();
    panel->applyAccount(f.cache->accountWithID(7));
    // The account's plan changes to 3 after the panel took its record.
    f.cache->accountsDictionary.setValue(std::const_pointer_cast<Account>(withPlan(7, 3)), 7);
    // Only plan 3 is known to the cache. Plans 4 and 5 appear in the cases below without being
    // filed.
    f.cache->riskPlanDictionary.set({{3, plan(3)}});
    struct Case {
        const char* name;
        Notification notification;
        bool refreshes;
    };
    // The panel was given account 7 with plan 1, while the cache now says plan 3. That plan 3
    // refreshes shows that the cached record is consulted. A notice may carry the account instead;
    // it then counts only for account 7 and only if its plan is in the cache, so plan 5 does
    // nothing.
    const Case cases[] = {
        {"the account's plan", Notification("RISK_PLAN_UPDATE", plan(3)), true},
        {"another plan", Notification("RISK_PLAN_UPDATE", plan(4)), false},
        {"the account, its plan known", Notification("RISK_PLAN_UPDATE", withPlan(7, 3)), true},
        {"another account of the plan", Notification("RISK_PLAN_UPDATE", withPlan(8, 3)), false},
        {"the account, its plan unknown", Notification("RISK_PLAN_UPDATE", withPlan(7, 5)), false},
        {"no object", Notification("RISK_PLAN_UPDATE"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = refreshes;
        f.context.notifications->post(c.notification);
        // Read straight after posting, without draining the main queue, so the refresh has to
        // happen during the post itself.
        EXPECT_EQ(refreshes > before, c.refreshes);
    }
}

TEST(SuperDOMViewControllerTest, OnlyTheLaddersInstrumentRedrawsIt) {
    LadderPanelFixture f;
    auto panel = f.make();
    const auto ladder = test::makeLadderView(10, 10);
    panel->applyInstrument(ladder->symbol);
    // A clock a second on at each reading: every request that marks the
    // ladder redraws it at once, leaving it unmarked for the next case.
    double seconds = 0;
    // Each reading returns a later second, starting at 1, so the limit on redraw frequency never
    // holds a request back here.
    panel->superDOMView->setClock([&seconds] { return seconds += 1; });
    const SymbolID own = ladder->symbol->symbolID();
    // Carries the symbol ID and nothing else, because the ID alone decides whether the panel
    // reacts.
    const auto line = [](const SymbolID& id) {
        auto entry = std::make_shared<QuoteLevel2>();
        entry->symbolID = id;
        return entry;
    };
    const auto book = [](const SymbolID& id) {
        auto made = std::make_shared<QuoteLevel2Book>();
        made->symbolId = id;
        return made;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        int redraws;
    };
    // A single line is matched by its tradable, so one from the next route still redraws. A whole
    // book is matched by the full ID, so the same change of route leaves the ladder alone.
    const Case cases[] = {
        {"a line of the instrument", [&] { panel->level2Changed(line(own)); }, 1},
        {"a line of another route, same tradable",
         [&] { panel->level2Changed(line(SymbolID(own.routeID() + 1, own.tradableID()))); }, 1},
        {"a line of another instrument", [&] { panel->level2Changed(line(SymbolID(own.routeID(), 99))); }, 0},
        {"the book", [&] { panel->level2Refreshed(book(own)); }, 1},
        {"the book of another route",
         [&] { panel->level2Refreshed(book(SymbolID(own.routeID() + 1, own.tradableID()))); }, 0},
        {"a quote of the instrument",
         [&] { panel->newQuote(ladder->symbol->quote(), KXSubscriptionType::quoteLevel1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter keeps running over all cases, so each one looks at the difference its own
        // call makes.
        const int before = panel->redrawRequests();
        c.call();
        EXPECT_EQ(panel->redrawRequests() - before, c.redraws);
    }
}

TEST(SuperDOMViewControllerTest, AThousandQuotesInASecondRedrawTheLadderAtMostFourTimes) {
    LadderPanelFixture f;
    auto panel = f.make();
    const auto ladder = test::makeLadderView(10, 10);
    panel->applyInstrument(ladder->symbol);
    SuperDOMView& view = *panel->superDOMView;
    double time = 0;
    // Deferred blocks with the simulated time at which they fall due. They run only when the loop
    // below finds them.
    std::vector<std::pair<double, std::function<void()>>> due;
    // The delay comes in milliseconds and the clock counts seconds: a block deferred by 250 at
    // time 0.1 is due at 0.35.
    view.setDelayedRunner([&](int milliseconds, std::function<void()> block) {
        due.emplace_back(time + milliseconds / 1000.0, std::move(block));
    });
    view.setClock([&] { return time; });
    int redraws = 0;
    const int marks = panel->redrawRequests();
    // One quote for each simulated millisecond, from 0 to 0.999. Blocks that are due run before
    // the quote of that moment, as a timer would have fired by then.
    for (int call = 0; call < 1000; ++call) {
        time = call / 1000.0;
        // The deferred blocks that fell due; those that redraw stamp the view.
        for (auto it = due.begin(); it != due.end();) {
            if (it->first <= time) {
                const auto block = std::move(it->second);
                it = due.erase(it);
                // A changed stamp is how a redraw is told from a block that ran and found nothing
                // to do.
                const double before = view.lastUpdateDepthView.load();
                block();
                if (view.lastUpdateDepthView.load() != before) {
                    ++redraws;
                }
            } else {
                ++it;
            }
        }
        const double stamp = view.lastUpdateDepthView.load();
        // A quote may also redraw at once, without a deferred block, so the stamp is compared
        // around this call as well.
        panel->newQuote(ladder->symbol->quote(), KXSubscriptionType::quoteLevel1);
        if (view.lastUpdateDepthView.load() != stamp) {
            ++redraws;
        }
    }
    EXPECT_LE(redraws, 4);
    // The lower bound matters as much as the upper one: a steady stream of quotes must not keep
    // putting the redraw off.
    EXPECT_GE(redraws, 3);
    // The quotes stop: the last one is drawn, by the redraw that was due.
    time = 1.5;
    // The list is emptied before the blocks run, so anything they schedule goes into a new list
    // and does not disturb this loop. All of them run, since time has moved past their due
    // moments.
    for (auto& [at, block] : std::exchange(due, {})) {
        block();
    }
    // The last quote came at 0.999, so a stamp at or after that means it is on the screen.
    EXPECT_GE(view.lastUpdateDepthView.load(), 0.999);
    EXPECT_FALSE(view.redrawPending());
    // Quotes that arrive while a redraw is pending add no request, or the difference would be near
    // 1000. The extra one is the closing redraw, which the loop's counter did not see.
    EXPECT_EQ(panel->redrawRequests() - marks, redraws + 1) << "each marking quote drawn once";
}

TEST(SuperDOMViewControllerTest, ShiftReachesTheLadderOnlyWhileThePanelIsTheResponder) {
    LadderPanelFixture f;
    auto hotKeys = std::make_shared<HotKeyManager>();
    // Must be in the context before the panel is made, as the panel is given the context in its
    // constructor.
    f.context.hotKeys = hotKeys;
    QWidget window;
    auto* other = new QLineEdit(&window);
    // The window is the panel's Qt parent while the unique pointer owns it. Being declared later,
    // the panel is destroyed first and takes itself off the window, so it is not deleted twice.
    // The line edit belongs to the window alone.
    auto panel = std::make_unique<SuperDOMViewController>(f.context, &window);
    panel->loadViewIfNeeded();
    window.resize(500, 600);
    window.show();
    // The native window handle exists only once the window has been shown, and the key events are
    // sent to it.
    ASSERT_TRUE(window.windowHandle());
    // Sends the key to the window, not to the ladder, so that it has to find its way through the
    // hot key handling. The event is delivered before the call returns.
    const auto shift = [&](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Shift, type == QEvent::KeyPress ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    };
    SuperDOMView& view = *panel->superDOMView;

    hotKeys->setLastResponder(other);
    shift(QEvent::KeyPress);
    EXPECT_FALSE(view.shiftPressed);
    // Released again so that the next part starts without a key held down.
    shift(QEvent::KeyRelease);

    // The same key now reaches the ladder; nothing but the last responder has changed.
    hotKeys->setLastResponder(panel.get());
    shift(QEvent::KeyPress);
    EXPECT_TRUE(view.shiftPressed);
    shift(QEvent::KeyRelease);
    EXPECT_FALSE(view.shiftPressed);

    // The focus leaving the panel lets Shift go.
    shift(QEvent::KeyPress);
    // Shift must really be held here, or the check after the focus change would prove nothing.
    ASSERT_TRUE(view.shiftPressed);
    panel->setFocus();
    other->setFocus();
    QCoreApplication::processEvents();
    // Some platforms do not activate a test window, and then the focus never moves. The check is
    // made only if the line edit really has it.
    if (QApplication::focusWidget() == other) {
        EXPECT_FALSE(view.shiftPressed);
    }
}

} // namespace
} // namespace quantelo
