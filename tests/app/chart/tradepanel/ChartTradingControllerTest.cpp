// The chart's trade column: its buttons in their order, the trade buttons'
// errors by account, instrument, order type and session, and the hot
// buttons by the orders and positions of the column's account and tradable.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartWindow.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "chart/tradepanel/MouseTradingWidget.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertEnvironment.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "settings/Settings.h"
#include "support/ConnectedTradingContext.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Sets up an account that may trade and one symbol on one route, held in a cache the column looks
// things up in. Tests then take away a single permission, order type or entry and watch which
// buttons react.
class ChartTradingControllerTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;

    // The application comes first because widgets need it. The account is complete before offer
    // runs, since offer puts it into the cache it builds.
    void SetUp() override {
        test::chartApplication();
        installTradingPropertyEditors();
        account_ = std::make_shared<Account>();
        account_->accountID = kAccount;
        // From here on every rule is set to its permissive side, so that a refusal in a test comes
        // from the one thing the test changed.
        account_->rules.allowTrading = true;
        account_->tradingStatus = AccountTradingStatus::active;
        account_->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account_->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account_->rules.allowTradingOutOfSession = true;
        // The first number is the route part: the hot button test builds its other tradable by
        // changing just this one.
        symbolID_ = SymbolID(100, 1, false, 1000);
        context_.settings = Settings::makeForTesting();
        context_.notifications = std::make_shared<NotificationCenter>();
        // Looks at cache_ on each call and holds no copy, so a cache exchanged by a later offer is
        // the one that gets used.
        context_.lookups = SessionLookups([this] { return cache_; });
        offer({OrderType::market, OrderType::limit});
    }

    // The instrument's route offers these order types.
    void offer(const std::vector<OrderType>& types, const Quote& quote = {}) {
        // Builds route, instrument, symbol and cache from scratch. Orders and positions put into
        // the former cache are gone afterwards, so tests that need other order types call it first
        // and make the column next.
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        for (const OrderType type : types) {
            // An order type without an entry here is one the route doesn't offer. The refusal
            // tests rely on that by leaving market out.
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {1};
        cache_ = std::make_shared<DataCache>();
        // Entered under the id the builder uses. An id with no entry, such as 99, is how the tests
        // get an unknown account.
        cache_->accountsDictionary.setValue(account_, kAccount);
        cache_->setMainUsersAccount(account_);
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route)
                      .instrument(instrument)
                      .environment(test::environmentTradingIn())
                      .quote(quote)
                      .tickSize(0.01, 2)
                      .lotSize(Decimal::one())
                      .shared();
        // The dictionary is filled first and handed to the cache as a whole, keyed by the same id
        // the builder carries.
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
    }

    // Hands the builder to the column, which shares it. Tests reach it again through
    // column->builder() and change account or instrument behind the column's back.
    std::unique_ptr<ChartTradingController> makeColumn() {
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        // Limit is the starting type, yet the market buttons are still checked for a market order,
        // as the refusal tests show.
        builder->orderType = OrderType::limit;
        builder->symbolID = symbolID_;
        builder->accountID = kAccount;
        return ChartTradingController::makeController(context_, builder, KXPanelId::desktop_ChartVisual,
                                                      KXPanelId::desktop_Chart_OE);
    }

    // Collects the errors in the order of the TradeButton values, so a result can be indexed by
    // the enum, as in refused[ChartTradingController::buyMarket]. An empty entry means the button
    // has no error.
    static std::vector<std::optional<std::string>> errors(const ChartTradingController& column) {
        std::vector<std::optional<std::string>> all;
        for (int button = 0; button < ChartTradingController::tradeButtonCount; ++button) {
            all.push_back(column.tradeButtonError(static_cast<ChartTradingController::TradeButton>(button)));
        }
        return all;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    test::ScopedManualMainQueue queue_;
    PanelContext context_;
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
};

// The tool tip Qt shows for the widget, or none.
QWidget* shownToolTip() {
    // Qt has no public class for its tool tip label, so it is found by class name among the
    // top-level windows. The visibility test leaves out a label that exists but is hidden.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Reads the buttons back from the layout, so it checks where they really sit and not just which
// ones exist.
TEST_F(ChartTradingControllerTest, TheMarketButtonsSitNextToTheMiddleInBothButtonOrders) {
    for (const bool reversed : {false, true}) {
        // Set before the column is made, and a new column is made for each value.
        context_.settings->reversButtonsOrders = reversed;
        const auto column = makeColumn();
        std::vector<QWidget*> order;
        for (int at = 0; at < column->layout()->count(); ++at) {
            // Null for layout items that hold no widget, such as stretches, hence the check that
            // follows.
            QWidget* view = column->layout()->itemAt(at)->widget();
            if (view != nullptr &&
                (dynamic_cast<QLButton*>(view) != nullptr || view->objectName() == QLatin1String("spacer"))) {
                // Spacers are noted as nullptr, so the expected lists can name their places
                // without knowing the widgets.
                order.push_back(dynamic_cast<QLButton*>(view) != nullptr ? view : nullptr);
            }
        }
        const ChartTradingController& c = *column;
        // Reversing mirrors the six trade buttons around the middle spacer. Both lists keep the
        // market buttons beside that spacer, and the five hot buttons stay in the same order at
        // the end.
        const std::vector<QWidget*> expected = reversed ? std::vector<QWidget*>{nullptr,
                                                                                c.addBidButton,
                                                                                c.buyAskButton,
                                                                                c.buyMarketButton,
                                                                                nullptr,
                                                                                c.sellMarketButton,
                                                                                c.sellBidButton,
                                                                                c.addAskButton,
                                                                                nullptr,
                                                                                c.closeButton,
                                                                                c.reverseButton,
                                                                                c.cancelBuyButton,
                                                                                c.cancelSellButton,
                                                                                c.cancelAllButton}
                                                        : std::vector<QWidget*>{nullptr,
                                                                                c.addAskButton,
                                                                                c.sellBidButton,
                                                                                c.sellMarketButton,
                                                                                nullptr,
                                                                                c.buyMarketButton,
                                                                                c.buyAskButton,
                                                                                c.addBidButton,
                                                                                nullptr,
                                                                                c.closeButton,
                                                                                c.reverseButton,
                                                                                c.cancelBuyButton,
                                                                                c.cancelSellButton,
                                                                                c.cancelAllButton};
        EXPECT_EQ(order, expected) << reversed;
        EXPECT_EQ(c.addBidButton->text(),
                  QString::fromStdString(localized("panel.newOrderEntry.AddBitButton")));
        // The two buttons of a pair belong to one value, by which the branding can forbid them.
        // The market button has none, so that list has nothing to match it with.
        EXPECT_EQ(c.buyAskButton->viewInfo(), ViewInfoData::chartBuyAskSellBid);
        EXPECT_EQ(c.addAskButton->viewInfo(), ViewInfoData::chartBuyBidSellAsk);
        EXPECT_FALSE(c.buyMarketButton->viewInfo());
    }
}

TEST_F(ChartTradingControllerTest, TheBrandingHidesButtonPairsAndTheSpacersGoWithTheBuyButtons) {
    // A reference into settings shared by the whole process, so the assignment below takes effect
    // everywhere until the saved list is put back.
    auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    const std::vector<ViewInfoData> saved = forbidden;
    forbidden = {ViewInfoData::chartBuyAskSellBid, ViewInfoData::chartBuyBidSellAsk};
    const auto column = makeColumn();
    // isVisible is true only when the parents are shown too, so without this the checks for
    // visible buttons would fail.
    column->show();
    // The casts give the list one element type, as the members are of different button classes.
    for (const QLButton* button :
         {static_cast<QLButton*>(column->buyAskButton), static_cast<QLButton*>(column->sellBidButton),
          static_cast<QLButton*>(column->addBidButton), static_cast<QLButton*>(column->addAskButton)}) {
        EXPECT_FALSE(button->isVisible()) << button->text().toStdString();
    }
    EXPECT_TRUE(column->buyMarketButton->isVisible());
    // The market pair still has a buy button to separate, so the spacers stay although four of the
    // six trade buttons are hidden.
    EXPECT_TRUE(column->firstEmptyView->isVisible());
    // The market pair hidden too: nothing is left to keep apart.
    column->buyMarketButton->setVisible(false);
    column->sellMarketButton->setVisible(false);
    // The buttons were hidden directly and not through the menu or a settings row, so the spacers
    // are brought up to date by hand.
    column->updateSpacers();
    EXPECT_FALSE(column->firstEmptyView->isVisible());
    EXPECT_FALSE(column->secondEmptyView->isVisible());
    column->buyMarketButton->setVisible(true);
    column->updateSpacers();
    EXPECT_TRUE(column->secondEmptyView->isVisible());
    // Other tests in the same process make columns as well and expect every pair to be allowed.
    forbidden = saved;
}

// The column's menu: its entries in order, each pair button turned over on
// its own, check marks read from the buttons each time the menu opens, the
// protective orders cleared from the order when turned off.
TEST_F(ChartTradingControllerTest, TheMenuTurnsButtonsOverOneByOne) {
    const auto column = makeColumn();
    column->show();
    ASSERT_NE(column->contextMenu, nullptr);
    // Taken once: the entries keep their positions for the life of the menu, and the numbers below
    // refer to them.
    const QList<QAction*> actions = column->contextMenu->actions();
    // The position in this list is the number passed to item() later: 0 protective orders, 2 to 4
    // the button pairs, 6 to 10 the hot buttons. A null stands for a separator.
    const std::vector<const char*> keys{
        "property.showCloseOrders",        nullptr,
        "property.buy_SellMarket",         "property.buyAsk_SellBid",
        "property.buyBid_SellAsk",         nullptr,
        "chart.tradePanel.closePositions", "chart.tradePanel.reversePositions",
        "chart.tradePanel.cancelBuy",      "chart.tradePanel.cancelSell",
        "chart.tradePanel.cancelAll"};
    // Has to stop the test on failure, because the loop and the later numbers index into actions.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(keys.size()));
    for (std::size_t at = 0; at < keys.size(); ++at) {
        SCOPED_TRACE(at);
        if (keys[at] == nullptr) {
            EXPECT_TRUE(actions[at]->isSeparator());
        } else {
            EXPECT_EQ(actions[at]->text(), QString::fromStdString(localized(keys[at])));
            EXPECT_TRUE(actions[at]->isEnabled());
        }
    }
    const auto item = [&](int at) { return dynamic_cast<ChartContextMenuItem*>(actions[at]); };
    // Sends the signal the menu gives before it opens, which refreshes the check marks without a
    // menu popping up and waiting for input.
    const auto opened = [&] { Q_EMIT column->contextMenu->aboutToShow(); };

    // A pair shown half: the check mark follows buy at ask; choosing it swaps.
    column->sellBidButton->hide();
    opened();
    EXPECT_TRUE(item(3)->isChecked());
    // Each button of the pair is turned over from its own state: buy at ask was shown and goes,
    // sell at bid was hidden and comes back.
    item(3)->trigger();
    // isHidden tells whether the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(column->buyAskButton->isHidden());
    EXPECT_FALSE(column->sellBidButton->isHidden());
    opened();
    // Sell at bid is showing now, yet the mark is off, because it goes by the buy button alone.
    EXPECT_FALSE(item(3)->isChecked());

    // Every buy button hidden: the spacers go.
    item(2)->trigger();
    // After this the last of the three buy buttons is gone. Sell at bid is still shown, which
    // proves that the spacers depend on the buy side only.
    item(4)->trigger();
    EXPECT_TRUE(column->buyMarketButton->isHidden());
    EXPECT_TRUE(column->sellMarketButton->isHidden());
    EXPECT_TRUE(column->addAskButton->isHidden());
    EXPECT_TRUE(column->firstEmptyView->isHidden());
    EXPECT_TRUE(column->secondEmptyView->isHidden());
    item(2)->trigger();
    // One buy button back is enough for the spacer to return.
    EXPECT_FALSE(column->firstEmptyView->isHidden());

    // A hot button entry shows and hides its button only.
    item(8)->trigger();
    EXPECT_TRUE(column->cancelBuyButton->isHidden());
    // Cancel sell stays, so the hot buttons are switched singly, unlike the trade buttons that go
    // in pairs.
    EXPECT_FALSE(column->cancelSellButton->isHidden());
    opened();
    EXPECT_FALSE(item(8)->isChecked());
    EXPECT_TRUE(item(9)->isChecked());

    // The protective orders off: gone from the rows and cleared from the order.
    MarketOperationsBuilder& order = *column->builder();
    // Gives the order live protective values first, so that the checks after switching off have
    // something to find cleared.
    order.slControlEnabled = true;
    order.tpControlEnabled = true;
    order.slPrice = Decimal::fromString("9.5");
    order.tpPrice = Decimal::fromString("11");
    // The order was changed directly, so the rows are rebuilt to take up the new values.
    column->rebuildOrderEntryViews();
    opened();
    EXPECT_TRUE(item(0)->isChecked());
    // Three effects are expected: the option is off, the flags and prices are removed from the
    // order, and the rows are no longer among the properties. An order placed afterwards can't
    // carry a price the user no longer sees.
    item(0)->trigger();
    EXPECT_FALSE(column->dpBuilder()->showClosingOrders);
    EXPECT_FALSE(order.slControlEnabled);
    EXPECT_FALSE(order.tpControlEnabled);
    EXPECT_FALSE(order.slPrice);
    EXPECT_FALSE(order.tpPrice);
    EXPECT_EQ(column->dynProperties.count(PropertyType::slPrice), 0U);
    EXPECT_EQ(column->dynProperties.count(PropertyType::tpPrice), 0U);
    opened();
    EXPECT_FALSE(item(0)->isChecked());
    item(0)->trigger();
    // Switching back on restores the option itself. The prices cleared before are not asked for.
    EXPECT_TRUE(column->dpBuilder()->showClosingOrders);

    // The branding forbids a pair: its entry is hidden.
    auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    const std::vector<ViewInfoData> saved = forbidden;
    forbidden = {ViewInfoData::chartBuyAskSellBid};
    // A second column, because the branding is changed only now and the first one was made without
    // it.
    const auto branded = makeColumn();
    const QList<QAction*> brandedActions = branded->contextMenu->actions();
    // The entry is hidden and not removed, so the positions of the others stay as they were.
    EXPECT_FALSE(brandedActions[3]->isVisible());
    EXPECT_TRUE(brandedActions[4]->isVisible());
    forbidden = saved;
}

// The same choices as settings rows: their kinds, keys, group and views;
// each made row applies its value, and a row that outlives the column does
// nothing.
TEST_F(ChartTradingControllerTest, SettingsRowsApplyTheirValueWhenMadeAndWhenChanged) {
    // Not const, because the end of the test destroys the column while its rows live on.
    auto column = makeColumn();
    column->show();
    struct Row {
        const char* key;
        bool label;
        std::optional<ViewInfoData> viewInfo;
    };
    // Positions matter here too: rows 1 to 4 are the protective orders and the three pairs, rows 6
    // to 10 the hot buttons, and 0 and 5 are headings.
    const std::vector<Row> expected{
        {"property.quickTrading", true, std::nullopt},
        {"property.showCloseOrders", false, std::nullopt},
        {"property.buy_SellMarket", false, std::nullopt},
        {"property.buyAsk_SellBid", false, ViewInfoData::chartBuyAskSellBid},
        {"property.buyBid_SellAsk", false, ViewInfoData::chartBuyBidSellAsk},
        {"chart.tradePanel.hotButtons", true, std::nullopt},
        {"chart.tradePanel.hotButtons.close", false, std::nullopt},
        {"chart.tradePanel.hotButtons.reverse", false, std::nullopt},
        {"chart.tradePanel.hotButtons.cancelBuy", false, std::nullopt},
        {"chart.tradePanel.hotButtons.cancelSell", false, std::nullopt},
        {"chart.tradePanel.hotButtons.cancelAll", false, std::nullopt},
    };
    // Made with the present choices, the rows leave the order's views alone.
    const std::vector<QWidget*> views = column->labelWIthStackViews;
    // The rows are made for two groups to show that the group is taken from the caller, while the
    // subgroup stays the same.
    for (const EPropertyGroupID group : {EPropertyGroupID::chartOrderEntry, EPropertyGroupID::view}) {
        const DynPropertyList rows = column->buildProperties(group);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t at = 0; at < rows.size(); ++at) {
            SCOPED_TRACE(expected[at].key);
            const DynProperty& row = *rows[at];
            EXPECT_EQ(row.groupID, group);
            EXPECT_EQ(row.subGroupId, EPropertySubGroupID::view);
            EXPECT_EQ(row.viewInfo, expected[at].viewInfo);
            if (expected[at].label) {
                ASSERT_NE(dynamic_cast<const LabelDynProperty*>(&row), nullptr);
                // A heading has nothing to store, so its key is missing or empty.
                EXPECT_FALSE(row.key && !row.key->empty());
                EXPECT_EQ(row.label(), localized(expected[at].key));
            } else {
                ASSERT_NE(dynamic_cast<const BoolDynProperty*>(&row), nullptr);
                EXPECT_EQ(row.key, std::string(expected[at].key));
                // Everything is shown in a new column, so every switch starts as on.
                EXPECT_TRUE(dynamic_cast<const BoolDynProperty&>(row).value());
            }
        }
    }
    EXPECT_EQ(column->getProperties().front()->groupID, EPropertyGroupID::chartOrderEntry);
    EXPECT_EQ(column->labelWIthStackViews, views);

    // Made while the protective orders are off: the order's are cleared again.
    MarketOperationsBuilder& order = *column->builder();
    column->setShowClosingOrders(false);
    // Set after the option went off, as though the order had been given a stop from elsewhere in
    // the meantime.
    order.slControlEnabled = true;
    order.slPrice = Decimal::fromString("9.5");
    DynPropertyList rows = column->buildProperties(EPropertyGroupID::chartOrderEntry);
    EXPECT_FALSE(dynamic_cast<BoolDynProperty&>(*rows[1]).value());
    // Nobody touched a row: making it with the value false was enough to clear the order again.
    EXPECT_FALSE(order.slControlEnabled);
    EXPECT_FALSE(order.slPrice);
    // A changed row acts on the column at once, with no separate step to apply it.
    dynamic_cast<BoolDynProperty&>(*rows[1]).setValue(true);
    EXPECT_TRUE(column->dpBuilder()->showClosingOrders);

    // The market pair off with the other two buy buttons hidden: no spacers.
    column->buyAskButton->hide();
    column->addBidButton->hide();
    // Buy at ask and add bid are hidden already, so turning the market pair off takes the last buy
    // button and the spacers with it.
    dynamic_cast<BoolDynProperty&>(*rows[2]).setValue(false);
    EXPECT_TRUE(column->buyMarketButton->isHidden());
    EXPECT_TRUE(column->sellMarketButton->isHidden());
    EXPECT_TRUE(column->firstEmptyView->isHidden());
    EXPECT_TRUE(column->secondEmptyView->isHidden());
    // Sets both buttons of the pair to the given value, unlike the menu, which turns each one
    // over.
    dynamic_cast<BoolDynProperty&>(*rows[4]).setValue(true);
    EXPECT_FALSE(column->addBidButton->isHidden());
    EXPECT_FALSE(column->addAskButton->isHidden());
    EXPECT_FALSE(column->firstEmptyView->isHidden());
    dynamic_cast<BoolDynProperty&>(*rows[10]).setValue(false);
    EXPECT_TRUE(column->cancelAllButton->isHidden());
    EXPECT_FALSE(column->cancelSellButton->isHidden());

    // Outlived: the rows change nothing and do not crash.
    column.reset();
    // The column is destroyed by now and the rows are still held. One row that clears order values
    // and one that shows buttons are tried, as both would otherwise reach into the column.
    dynamic_cast<BoolDynProperty&>(*rows[1]).setValue(false);
    dynamic_cast<BoolDynProperty&>(*rows[3]).setValue(false);
}

// Each case breaks one condition and expects the same error on all six trade buttons, since none
// of these conditions depends on side or order type.
TEST_F(ChartTradingControllerTest, TradeButtonErrorsFollowAccountInstrumentAndSession) {
    const auto column = makeColumn();
    MarketOperationsBuilder& order = *column->builder();
    const std::optional<std::string> none;
    const struct {
        const char* what;
        // 99 is not in the cache. The other cases use the fixture's account.
        std::int64_t accountID;
        bool withSymbol;
        bool outOfSession;
        std::optional<std::string> text;
    } cases[] = {
        {"unknown account", 99, true, true, localized("alert_incorrect_account")},
        {"no instrument", kAccount, false, true, localized("alert_incorrect_symbol")},
        {"out of session, not allowed", kAccount, true, false,
         localized("alert_operation_is_not_allowed_by_session")},
        {"out of session, allowed", kAccount, true, true, none},
    };
    for (const auto& c : cases) {
        order.accountID = c.accountID;
        order.symbolID = c.withSymbol ? std::optional<SymbolID>(symbolID_) : std::nullopt;
        // The symbol counts as out of session throughout, so this rule alone decides between the
        // last two cases.
        account_->rules.allowTradingOutOfSession = c.outOfSession;
        column->updateTradeButtonErrors(ValidationLevel::level0);
        // Six trade buttons with one text each. In the last case the text is empty, which means
        // six times no error.
        EXPECT_EQ(errors(*column), std::vector<std::optional<std::string>>(6, c.text)) << c.what;
        // One button stands for the enabled state and another for the tool tip: an error has to
        // switch the button off and also say why.
        EXPECT_EQ(column->addBidButton->isEnabled(), !c.text) << c.what;
        EXPECT_EQ(column->sellMarketButton->toolTip().toStdString(), c.text.value_or("")) << c.what;
    }
}

// Errors are kept between checks of different levels. A cheap check on every quote must not wipe
// out a refusal found by a more basic one.
TEST_F(ChartTradingControllerTest, AnOrderTypeRefusalSurvivesQuotesUntilTheNextFullCheck) {
    // Market is left out, so only the two market buttons have reason to be refused.
    offer({OrderType::limit});
    const auto column = makeColumn();
    // Level 1 is the check that looks at the order type. At level 0 the same column reports
    // nothing, as the end of the test shows.
    column->updateTradeButtonErrors(ValidationLevel::level1);
    const std::vector<std::optional<std::string>> refused = errors(*column);
    // Stops here if there is no refusal, because the comparisons that follow would hold for two
    // empty errors as well.
    ASSERT_TRUE(refused[ChartTradingController::buyMarket]);
    EXPECT_EQ(refused[ChartTradingController::sellMarket], refused[ChartTradingController::buyMarket]);
    // These four send limit orders, which the route does offer.
    for (const auto button : {ChartTradingController::addBid, ChartTradingController::buyAsk,
                              ChartTradingController::sellBid, ChartTradingController::addAsk}) {
        EXPECT_FALSE(refused[button]) << button;
    }
    EXPECT_FALSE(column->buyMarketButton->isEnabled());
    EXPECT_TRUE(column->buyAskButton->isEnabled());
    // Quotes check at level 2: the refusal stays.
    column->quoteArrived();
    column->quoteArrived();
    // Two quotes, so the refusal is shown to outlast more than the first check after it.
    EXPECT_EQ(errors(*column), refused);
    // A check of level 0 replaces it.
    column->updateTradeButtonErrors(ValidationLevel::level0);
    // The route still has no market orders. The refusal is gone because level 0 starts from a
    // clean state and doesn't look at order types.
    EXPECT_EQ(errors(*column), std::vector<std::optional<std::string>>(6));
    EXPECT_TRUE(column->buyMarketButton->isEnabled());
}

TEST_F(ChartTradingControllerTest, HotButtonsActOnlyOnTheColumnsAccountAndTradable) {
    const auto column = makeColumn();
    // Everything but the route part equals the column's symbol, so an order on route 200 is as
    // close to a match as possible without being one.
    const auto addOrder = [this](std::int64_t id, MarketOperationType side, std::int32_t route) {
        auto order = std::make_shared<Order>();
        order->accountID = kAccount;
        order->symbolID = SymbolID(route, 1, false, 1000);
        order->operationType = side;
        // Goes straight into the cache with no notice to the column, which is why states() runs
        // the validation itself.
        cache_->ordersDictionary.setValue(order, id);
    };
    const auto addPosition = [this](std::int64_t id, std::int32_t route) {
        auto position = std::make_shared<Position>();
        position->accountID = kAccount;
        position->symbolID = SymbolID(route, 1, false, 1000);
        cache_->positionsDictionary.setValue(position, id);
    };
    // Validates first and then reads the buttons in the order close, reverse, cancel buy, cancel
    // sell, cancel all.
    const auto states = [&column] {
        column->validateHotButtons();
        return std::vector<bool>{column->closeButton->isEnabled(), column->reverseButton->isEnabled(),
                                 column->cancelBuyButton->isEnabled(), column->cancelSellButton->isEnabled(),
                                 column->cancelAllButton->isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "nothing";
    addOrder(1, MarketOperationType::sell, 100);
    // A sell order switches on cancel sell and cancel all. Cancel buy needs a buy order, and close
    // and reverse need a position.
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true})) << "a sell order";
    // If routes were ignored, this buy order would enable cancel buy, and the position after it
    // close and reverse.
    addOrder(2, MarketOperationType::buy, 200);
    addPosition(3, 200);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true})) << "another route";
    addPosition(4, 100);
    // Now the position is on the column's own route. Cancel buy is still off, because the only buy
    // order is on the other one.
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true, true})) << "a position";
    // Without the account all are off; without an instrument nothing changes.
    column->builder()->accountID = 99;
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "unknown account";
    // The unknown account has just switched everything off. Going back and validating again
    // restores a mixed state, so the next check can tell keeping the states from clearing them.
    column->builder()->accountID = kAccount;
    (void)states();
    column->builder()->symbolID.reset();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true, true})) << "no instrument";
}

// The boxes' application: the main window is where a box without a presenter
// would open.
class MainWindowBoxes final : public AlertEnvironment {
public:
    explicit MainWindowBoxes(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    void playSound(AlertSound) override {}
    void writeDoNotShowAgain(const std::string&, bool) override {}
    QWidget* defaultPresenter() override { return mainWindow_; }

private:
    // Borrowed, not owned: the window must outlive this object's use of it.
    QWidget* mainWindow_;
};

// A click on the ladder or the chart asks to place the order: the question
// opens over the window of the panel that holds the column (a SuperDOM in a
// window of its own), not over the main window behind it.
TEST_F(ChartTradingControllerTest, ThePlacementQuestionOpensOverThePanelsWindow) {
    QWidget mainWindow;
    mainWindow.resize(900, 700);
    mainWindow.show();
    // Goes into the context before the builder and the column are made, since both are given that
    // context.
    context_.alertEnvironment = std::make_shared<MainWindowBoxes>(&mainWindow);
    context_.settings->confirmOrderPlacement = true;
    // Turned off so that the confirmation is the only question. A second box would upset the
    // count.
    context_.settings->warnIdenticalOrder = false;
    QWidget panelWindow;
    panelWindow.resize(300, 600);
    auto builder =
        std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
    builder->symbolID = symbolID_;
    builder->accountID = kAccount;
    builder->amount = Decimal::one();
    // Declared after panelWindow, so the column is destroyed before the window that holds it.
    const auto column = ChartTradingController::makeController(context_, builder, KXPanelId::desktop_SuperDOM,
                                                               KXPanelId::desktop_SuperDOM, &panelWindow);
    panelWindow.show();

    QWidget* shownOver = nullptr;
    QWidget* shownParent = nullptr;
    int questions = 0;
    // Queued before the order is placed, because placeOrderAtPrice doesn't return while the
    // question is open. The box runs an event loop of its own, and the timer fires inside it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<Alert*>(QApplication::activeModalWidget())) {
            ++questions;
            // Both are read while the box is open, as it may be gone once it has been answered.
            shownOver = box->presentingWindow();
            shownParent = box->parentWidget();
            // Answers no, which closes the box and lets placeOrderAtPrice return.
            box->cancelAction();
        }
    });
    // A way out if the box isn't answered: after five seconds it is closed and the test fails,
    // where otherwise the run would hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<Alert*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the question stayed open";
            box->done(0);
        }
    });
    watchdog.start(5000);
    Order atPrice;
    atPrice.orderType = OrderType::limit;
    atPrice.operationType = MarketOperationType::buy;
    atPrice.setPrice(Decimal::fromDouble(10.5));
    // Blocks until the question has been answered by the timer above.
    column->placeOrderAtPrice(atPrice);

    // Counted only when an Alert was the active modal window, so 0 would mean that no question
    // came up, and the two pointers would be null.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(shownOver, &panelWindow);
    EXPECT_EQ(shownParent, &panelWindow);
}

// The column in both themes with a refused order type: the market buttons
// off, the pointer's tool tip on the buy market button telling why.
TEST_F(ChartTradingControllerTest, TheColumnWithARefusalsToolTipInBothThemes) {
    offer({OrderType::limit});
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::light ? "light" : "dark";
        // Applied before the column is made, so the widgets are built in the theme they are
        // pictured in.
        ColorManager::applyTheme(theme);
        const auto column = makeColumn();
        column->resize(column->sizeHint());
        column->show();
        // Level 1 brings the order type refusal, whose text becomes the tool tip.
        column->updateTradeButtonErrors(ValidationLevel::level1);
        QApplication::processEvents();
        ASSERT_FALSE(column->buyMarketButton->isEnabled()) << name;
        const QString tip = column->buyMarketButton->toolTip();
        ASSERT_FALSE(tip.isEmpty()) << name;

        // The centre of the button in the column's coordinates. It serves twice: mapped to the
        // screen for the tool tip, and as it is for placing the tip in the picture.
        const QPoint anchor =
            column->buyMarketButton->mapTo(column.get(), column->buyMarketButton->rect().center());
        // Shown by a direct call, so the test needs no pointer resting on the button and no
        // waiting for Qt's delay.
        QToolTip::showText(column->mapToGlobal(anchor), tip, column->buyMarketButton);
        QApplication::processEvents();
        QWidget* shown = shownToolTip();
        ASSERT_NE(shown, nullptr) << name;
        const QImage tipPicture = shown->grab().toImage();
        const QImage columnPicture = column->grab().toImage();
        // The tool tip is a window of its own and doesn't appear in a grab of the column, so the
        // two are joined in one picture. The width holds both plus the offset of 8, and the height
        // grows if the tip reaches below the column.
        QImage picture(columnPicture.width() + tipPicture.width() + 8,
                       std::max(columnPicture.height(), anchor.y() + tipPicture.height() + 8),
                       QImage::Format_ARGB32);
        picture.fill(column->palette().color(QPalette::Window));
        {
            // Its block ends before the picture is saved, so painting is finished by then.
            QPainter painter(&picture);
            painter.drawImage(0, 0, columnPicture);
            painter.drawImage(anchor.x() + 8, anchor.y() + 8, tipPicture);
        }
        // Put away before the next theme, where the search for a visible tip should find the new
        // one.
        QToolTip::hideText();
        EXPECT_TRUE(test::keepChartPicture(picture, std::string("trade-column-refusal-") + name + ".png"));
    }
    // The theme is shared by the process, so the tests that follow get the light one back.
    ColorManager::applyTheme(ColorTheme::light);
}

// A chart with mouse trading on in both themes: the widget with the
// column's order rows at the top, the pointer above the ask with its two
// labels, a buy stop and a sell limit.
TEST_F(ChartTradingControllerTest, QuickTradingLabelsAndTheWidgetInBothThemes) {
    Quote quote;
    // A market of 39.75 to 40.25 leaves the price 50 used below clearly above the ask.
    quote.setRealBid(39.75);
    quote.setRealAsk(40.25);
    quote.setLastPrice(40);
    // Stop is offered as well, since a buy above the ask is a stop order.
    offer({OrderType::market, OrderType::limit, OrderType::stop}, quote);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::light ? "light" : "dark";
        ColorManager::applyTheme(theme);
        const auto column = makeColumn();
        Chart chart;
        chart.model->setSymbol(symbol_);
        chart.model->setAccount(account_);
        test::showBars(chart, 60);
        chart.setMouseTradeEnabled(true);
        chart.show();
        (void)chart.grab();
        // The bar is made with a provisional width and sized again once the builder has told it
        // how many rows it has.
        auto* widget = new MouseTradingWidget(QRect(48, 2, 344, MouseTradingWidget::barHeight), &chart);
        widget->updateWithBuilder(column->builder());
        widget->resize(MouseTradingWidget::widthFor(widget->rowCount()), MouseTradingWidget::barHeight);
        widget->show();
        // A bar without rows would still give a picture, only an empty one.
        EXPECT_GT(widget->rowCount(), 0) << name;

        // The y of price 50 is asked from the chart's own converter, after the chart has been
        // shown and drawn once, so the pointer lands on that price whatever the scale.
        const QPointF at(400, chart.mainWindow->pointConverter->yFromValue(50));
        // Sent as real events, entering first and moving next, so the labels come about by the
        // same path as with a mouse.
        QEnterEvent entered(at, at, chart.mapToGlobal(at));
        QApplication::sendEvent(&chart, &entered);
        QMouseEvent moved(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&chart, &moved);
        const std::vector<ChartTradingRenderer::Label> labels = chart.chartTradingRenderer->labels();
        // One label for each side. The size is asserted because both are indexed next.
        ASSERT_EQ(labels.size(), 2U) << name;
        EXPECT_TRUE(labels[0].buy) << name;
        EXPECT_FALSE(labels[1].buy) << name;
        // The labels belong to the pointer position just sent, so the chart is refreshed before
        // the picture is taken.
        chart.refresh(true, true);
        EXPECT_TRUE(
            test::keepChartPicture(chart.grab().toImage(), std::string("quick-trading-") + name + ".png"));
    }
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
