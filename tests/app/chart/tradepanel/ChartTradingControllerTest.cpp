// The chart's trade column: its buttons in their order, the trade buttons'
// errors by account, instrument, order type and session, and the hot
// buttons by the orders and positions of the column's account and tradable.
#include "../ChartTestApplication.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "settings/Settings.h"
#include "support/ConnectedTradingContext.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"

#include <QLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

class ChartTradingControllerTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kAccount = 7;

    void SetUp() override {
        test::chartApplication();
        installTradingPropertyEditors();
        account_ = std::make_shared<Account>();
        account_->accountID = kAccount;
        account_->rules.allowTrading = true;
        account_->tradingStatus = AccountTradingStatus::active;
        account_->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account_->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account_->rules.allowTradingOutOfSession = true;
        symbolID_ = SymbolID(100, 1, false, 1000);
        context_.settings = Settings::makeForTesting();
        context_.notifications = std::make_shared<NotificationCenter>();
        context_.lookups = SessionLookups([this] { return cache_; });
        offer({OrderType::market, OrderType::limit});
    }

    // The instrument's route offers these order types.
    void offer(const std::vector<OrderType>& types) {
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        for (const OrderType type : types) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {1};
        cache_ = std::make_shared<DataCache>();
        cache_->accountsDictionary.setValue(account_, kAccount);
        cache_->setMainUsersAccount(account_);
        symbol_ = test::SymbolBuilder()
                      .id(symbolID_)
                      .name("ACME")
                      .route(route)
                      .instrument(instrument)
                      .tickSize(0.01, 2)
                      .lotSize(Decimal::one())
                      .shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbolID_);
        cache_->symbolsDictionary.set(symbols);
    }

    std::unique_ptr<ChartTradingController> makeColumn() {
        auto builder =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(context_));
        builder->orderType = OrderType::limit;
        builder->symbolID = symbolID_;
        builder->accountID = kAccount;
        return ChartTradingController::makeController(context_, builder, KXPanelId::desktop_ChartVisual,
                                                      KXPanelId::desktop_Chart_OE);
    }

    static std::vector<std::optional<std::string>> errors(const ChartTradingController& column) {
        std::vector<std::optional<std::string>> all;
        for (int button = 0; button < ChartTradingController::tradeButtonCount; ++button) {
            all.push_back(column.tradeButtonError(static_cast<ChartTradingController::TradeButton>(button)));
        }
        return all;
    }

    test::ManualMainQueue queue_;
    PanelContext context_;
    std::shared_ptr<DataCache> cache_;
    std::shared_ptr<Account> account_;
    SymbolID symbolID_;
    std::shared_ptr<SymbolInfo> symbol_;
    test::ScopedConnectedTrading trading_;
};

TEST_F(ChartTradingControllerTest, TheMarketButtonsSitNextToTheMiddleInBothButtonOrders) {
    for (const bool reversed : {false, true}) {
        context_.settings->reversButtonsOrders = reversed;
        const auto column = makeColumn();
        std::vector<QWidget*> order;
        for (int at = 0; at < column->layout()->count(); ++at) {
            QWidget* view = column->layout()->itemAt(at)->widget();
            if (view != nullptr &&
                (dynamic_cast<QLButton*>(view) != nullptr || view->objectName() == QLatin1String("spacer"))) {
                order.push_back(dynamic_cast<QLButton*>(view) != nullptr ? view : nullptr);
            }
        }
        const ChartTradingController& c = *column;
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
        EXPECT_EQ(c.buyAskButton->viewInfo(), ViewInfoData::chartBuyAskSellBid);
        EXPECT_EQ(c.addAskButton->viewInfo(), ViewInfoData::chartBuyBidSellAsk);
        EXPECT_FALSE(c.buyMarketButton->viewInfo());
    }
}

TEST_F(ChartTradingControllerTest, TheBrandingHidesButtonPairsAndTheSpacersGoWithTheBuyButtons) {
    auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    const std::vector<ViewInfoData> saved = forbidden;
    forbidden = {ViewInfoData::chartBuyAskSellBid, ViewInfoData::chartBuyBidSellAsk};
    const auto column = makeColumn();
    column->show();
    for (const QLButton* button :
         {static_cast<QLButton*>(column->buyAskButton), static_cast<QLButton*>(column->sellBidButton),
          static_cast<QLButton*>(column->addBidButton), static_cast<QLButton*>(column->addAskButton)}) {
        EXPECT_FALSE(button->isVisible()) << button->text().toStdString();
    }
    EXPECT_TRUE(column->buyMarketButton->isVisible());
    EXPECT_TRUE(column->firstEmptyView->isVisible());
    // The market pair hidden too: nothing is left to keep apart.
    column->buyMarketButton->setVisible(false);
    column->sellMarketButton->setVisible(false);
    column->updateSpacers();
    EXPECT_FALSE(column->firstEmptyView->isVisible());
    EXPECT_FALSE(column->secondEmptyView->isVisible());
    column->buyMarketButton->setVisible(true);
    column->updateSpacers();
    EXPECT_TRUE(column->secondEmptyView->isVisible());
    forbidden = saved;
}

TEST_F(ChartTradingControllerTest, TradeButtonErrorsFollowAccountInstrumentAndSession) {
    const auto column = makeColumn();
    MarketOperationsBuilder& order = *column->builder();
    const std::optional<std::string> none;
    const struct {
        const char* what;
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
        account_->rules.allowTradingOutOfSession = c.outOfSession;
        column->updateTradeButtonErrors(ValidationLevel::level0);
        EXPECT_EQ(errors(*column), std::vector<std::optional<std::string>>(6, c.text)) << c.what;
        EXPECT_EQ(column->addBidButton->isEnabled(), !c.text) << c.what;
        EXPECT_EQ(column->sellMarketButton->toolTip().toStdString(), c.text.value_or("")) << c.what;
    }
}

TEST_F(ChartTradingControllerTest, AnOrderTypeRefusalSurvivesQuotesUntilTheNextFullCheck) {
    offer({OrderType::limit});
    const auto column = makeColumn();
    column->updateTradeButtonErrors(ValidationLevel::level1);
    const std::vector<std::optional<std::string>> refused = errors(*column);
    ASSERT_TRUE(refused[ChartTradingController::buyMarket]);
    EXPECT_EQ(refused[ChartTradingController::sellMarket], refused[ChartTradingController::buyMarket]);
    for (const auto button : {ChartTradingController::addBid, ChartTradingController::buyAsk,
                              ChartTradingController::sellBid, ChartTradingController::addAsk}) {
        EXPECT_FALSE(refused[button]) << button;
    }
    EXPECT_FALSE(column->buyMarketButton->isEnabled());
    EXPECT_TRUE(column->buyAskButton->isEnabled());
    // Quotes check at level 2: the refusal stays.
    column->quoteArrived();
    column->quoteArrived();
    EXPECT_EQ(errors(*column), refused);
    // A check of level 0 replaces it.
    column->updateTradeButtonErrors(ValidationLevel::level0);
    EXPECT_EQ(errors(*column), std::vector<std::optional<std::string>>(6));
    EXPECT_TRUE(column->buyMarketButton->isEnabled());
}

TEST_F(ChartTradingControllerTest, HotButtonsActOnlyOnTheColumnsAccountAndTradable) {
    const auto column = makeColumn();
    const auto addOrder = [this](std::int64_t id, MarketOperationType side, std::int32_t route) {
        auto order = std::make_shared<Order>();
        order->accountID = kAccount;
        order->symbolID = SymbolID(route, 1, false, 1000);
        order->operationType = side;
        cache_->ordersDictionary.setValue(order, id);
    };
    const auto addPosition = [this](std::int64_t id, std::int32_t route) {
        auto position = std::make_shared<Position>();
        position->accountID = kAccount;
        position->symbolID = SymbolID(route, 1, false, 1000);
        cache_->positionsDictionary.setValue(position, id);
    };
    const auto states = [&column] {
        column->validateHotButtons();
        return std::vector<bool>{column->closeButton->isEnabled(), column->reverseButton->isEnabled(),
                                 column->cancelBuyButton->isEnabled(), column->cancelSellButton->isEnabled(),
                                 column->cancelAllButton->isEnabled()};
    };
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "nothing";
    addOrder(1, MarketOperationType::sell, 100);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true})) << "a sell order";
    addOrder(2, MarketOperationType::buy, 200);
    addPosition(3, 200);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true, true})) << "another route";
    addPosition(4, 100);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true, true})) << "a position";
    // Without the account all are off; without an instrument nothing changes.
    column->builder()->accountID = 99;
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false, false})) << "unknown account";
    column->builder()->accountID = kAccount;
    (void)states();
    column->builder()->symbolID.reset();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true, true})) << "no instrument";
}

} // namespace
} // namespace quantelo
