/*
 * Builds the shared ground for tests of trading lines: the account goes into a trading context,
 * the context into an environment, and route, instrument and environment into a symbol that a
 * chart then shows. Tests make an operation with order() or position(), wrap it in a view that
 * uses renderer_, and act on that view. What the view requests passes through the renderer's
 * tradingDelegate into delegate_, which turns it into short texts in its log. The account is
 * shared by pointer throughout, so a rule that a test changes later is seen by the context and the
 * operations too.
 */
#pragma once

// A chart of rising bars with an instrument that offers limit and stop-limit
// orders (no stops), a connected account that may trade, and the chart's
// trading delegate recording what the lines hand it.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/trading/AlortToolView.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "chart/trading/OrderToolView.h"
#include "chart/trading/PositionToolView.h"
#include "chart/trading/SLLToolView.h"
#include "chart/trading/SLToolView.h"
#include "chart/trading/STPToolView.h"
#include "chart/trading/TPToolView.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtils.h"
#include "support/ConnectedTradingContext.h"
#include "support/SymbolBuilder.h"
#include "trading/AlortModel.h"
#include "trading/MarginLeverage.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace quantelo::test {

// Ties the account to the operations: orders and positions carry this ID, and the context below
// answers to no other once the fixture has built it.
inline constexpr std::int64_t kOrderLinesAccount = 5;

// Connected, with the test's account.
class OrderLinesTradingContext final : public ConnectedTradingContext {
public:
    explicit OrderLinesTradingContext(std::shared_ptr<const Account> account)
        : account_(std::move(account)) {}
    // Gives null for another ID or when there is no account. The pointer is tested first, before
    // its ID is read.
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }

private:
    // Const here, yet the same object as the fixture's changeable account_, so later changes of
    // its rules show through.
    std::shared_ptr<const Account> account_;
};

// What the lines hand the chart's trading delegate.
class OrderLinesDelegate final : public ChartTradingDelegate {
public:
    void placeOrderAtPrice(const Order&) override { log.push_back("place"); }
    // Logs how many orders came in one call, not which: two orders give the single entry "modify
    // 2".
    void modifyOrders(std::vector<Order> orders) override {
        log.push_back("modify " + std::to_string(orders.size()));
    }
    void modifyPosition(const Position&) override { log.push_back("position"); }
    // One entry for each position, such as "close 21"; an empty list leaves no trace.
    void closePositions(std::vector<Position> positions) override {
        for (const Position& position : positions) {
            log.push_back("close " + std::to_string(position.positionID));
        }
    }
    void cancelOrders(std::vector<Order> orders) override {
        for (const Order& order : orders) {
            log.push_back("cancel " + std::to_string(order.orderID));
        }
    }
    void removeAlort(const AlortModel& alort) override {
        log.push_back("remove " + std::to_string(alort.alortID));
    }
    void editAlort(const AlortModel& alort) override {
        log.push_back("edit " + std::to_string(alort.alortID));
    }
    // This call and the next are not logged, so a test about them needs a delegate of its own.
    void createAlort(const AlortModel&) override {}
    void modifyAlort(const AlortModel&) override {}

    // In order of the calls. Nothing here clears it, but each test gets a fresh fixture and so
    // starts with an empty log.
    std::vector<std::string> log;
};

// Bid, ask and last at 40.
inline Quote orderLinesQuote() {
    // There is no spread, so a buy and a sell are both judged against 40 and expected distances
    // are the same on either side.
    Quote quote;
    quote.setRealBid(40);
    quote.setRealAsk(40);
    quote.setLastPrice(40);
    return quote;
}

// Turns an empty value into "none", so a comparison fails with a readable text instead of
// dereferencing nothing.
inline std::string orderLinesNumber(const std::optional<Decimal>& value) {
    return value ? value->description() : std::string("none");
}

class OrderLinesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the chart is built, as Qt widgets need an application object.
        chartApplication();
        account_ = std::make_shared<Account>();
        account_->accountID = kOrderLinesAccount;
        account_->rules.allowTrading = true;
        account_->rules.allowSLTP = true;
        account_->tradingStatus = AccountTradingStatus::active;
        account_->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account_->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account_->rules.allowTradingOutOfSession = true;
        // The environment must be ready before the symbol, which is built with it.
        environment_ = environmentTradingIn(std::make_shared<OrderLinesTradingContext>(account_));

        // Limit and stop-limit orders, but no stop orders.
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        // An order type without an entry here is not offered. Stops and trailing stops have none,
        // which is why a plain stop-loss badge is refused.
        for (const OrderType type : {OrderType::market, OrderType::limit, OrderType::stopLimit}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        // Names the route by its routeID above; the two numbers must agree.
        instrument->tradeRouteIDs = {1};
        // A tick of 0.25 makes one point 4 ticks, so a stop 3 points away reads as 12 ticks.
        symbol_ = SymbolBuilder()
                      .id(SymbolID(100, 1, false, 1000))
                      .name("ACME")
                      .route(route)
                      .instrument(instrument)
                      .environment(environment_)
                      .quote(orderLinesQuote())
                      .tickSize(0.25, 2)
                      .lotSize(Decimal::one())
                      .with([](SymbolInfo::Fields& fields) { fields.lotStep = Decimal::one(); })
                      .shared();
        chart_ = std::make_unique<Chart>();
        chart_->model->setSymbol(symbol_);
        showBars(*chart_, 60);
        // Renders the chart once so that tests start with a window already laid out; the picture
        // is dropped.
        chart_->grab();
        renderer_ = chart_->tradingToolsRenderer;
        // Ends the set-up here when there is no renderer, before it is dereferenced below.
        ASSERT_TRUE(renderer_);
        window_ = chart_->mainWindow.get();
        renderer_->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &delegate_; };
    }

    // An order for 1 unit. Every call uses ID 11, so a test that registers several must number
    // them itself. For a stop-limit order the price given is the limit, and the caller adds the
    // stop with setPrice2.
    std::shared_ptr<Order> order(OrderType type, MarketOperationType side, double price) const {
        auto made = std::make_shared<Order>();
        made->orderID = 11;
        made->accountID = kOrderLinesAccount;
        made->account = account_;
        made->setSymbol(symbol_);
        made->operationType = side;
        made->orderType = type;
        made->validity = OrderValidity::gtc;
        made->setAmount(Decimal::one());
        made->setPrice(Decimal::fromDouble(price));
        made->createdDate = dateFromMilliseconds(kChartBarsStart);
        return made;
    }

    // A position of 3 units, so one point of movement is worth 3 in the tests' profit formula. It
    // has no protection until a test sets it.
    std::shared_ptr<Position> position(MarketOperationType side, double price) const {
        auto made = std::make_shared<Position>();
        made->positionID = 21;
        made->accountID = kOrderLinesAccount;
        made->account = account_;
        made->setSymbol(symbol_);
        made->operationType = side;
        made->setAmount(Decimal(std::int64_t{3}));
        made->setPrice(Decimal::fromDouble(price));
        return made;
    }

    // The line with a stop loss and a take profit child (placeholders while
    // the order carries none).
    template <typename View>
    std::shared_ptr<View> lineWithChildren(std::shared_ptr<const MarketOperation> operation) {
        // The parent comes first because both children take it when made; they are then stored on
        // it.
        std::shared_ptr<View> line = View::make(std::move(operation), renderer_);
        line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer_, line, nullptr);
        line->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer_, line, nullptr);
        return line;
    }

    // Keeps a missing text apart from an empty one, which comes back as "".
    static std::string text(const std::optional<QString>& value) {
        return value ? value->toStdString() : std::string("(none)");
    }
    // Asks the window's converter on each call, so the result follows the current price scale.
    double y(double price) const { return window_->pointConverter->yFromValue(price); }

    std::shared_ptr<Account> account_;
    // What the symbol reads of its session: a connected one with the account.
    std::shared_ptr<SymbolEnvironment> environment_;
    std::shared_ptr<SymbolInfo> symbol_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<TradingToolsRenderer> renderer_;
    // Not owned: it points into chart_ and is valid as long as that lives.
    ChartWindow* window_ = nullptr;
    OrderLinesDelegate delegate_;
};

} // namespace quantelo::test
