// Quick trading in the chart's price area: which order each button places
// where the price lies against the bid and the ask, and the gestures that
// place nothing or one order only.
#include "../ChartTestApplication.h"

#include "accounts/Account.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "controls/views/ChartMouseEvent.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "support/ConnectedTradingContext.h"
#include "support/SymbolBuilder.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The orders the layer hands the delegate, as "buy limit 100".
class QuickTradingDelegate final : public ChartTradingDelegate {
public:
    // Tests compare the whole list, so an extra order fails them as much as a wrong one.
    std::vector<std::string> placed;

    void placeOrderAtPrice(const Order& order) override {
        std::string line = order.isBuy() ? "buy " : "sell ";
        // Any type outside these three becomes "other", which no expected text contains, so an
        // unexpected type shows up as a mismatch.
        line += order.orderType == OrderType::limit       ? "limit "
                : order.orderType == OrderType::stop      ? "stop "
                : order.orderType == OrderType::stopLimit ? "stop-limit "
                                                          : "other ";
        // QString::number drops trailing zeros: 101.0 is written as "101" and 101.02 as "101.02".
        line += QString::number(order.price().doubleValue()).toStdString();
        // Only an order with a second price gets the slash. For a stop-limit the limit price comes
        // first and the stop price after it, as in "101.02/101".
        if (order.price2()) {
            line += "/" + QString::number(order.price2()->doubleValue()).toStdString();
        }
        placed.push_back(line);
    }
    void modifyOrders(std::vector<Order>) override {}
    void modifyPosition(const Position&) override {}
    void closePositions(std::vector<Position>) override {}
    void cancelOrders(std::vector<Order>) override {}
    void removeAlort(const AlortModel&) override {}
    void editAlort(const AlortModel&) override {}
    void createAlort(const AlortModel&) override {}
    void modifyAlort(const AlortModel&) override {}
};

// The renderer runs without a chart. What it would ask of one, such as the price at a point, the
// price area or whether bars are on show, is answered by closures over the fixture's fields. They
// read the fields at each call, so a test changes a condition by setting a field, with no further
// call to the renderer.
class ChartTradingRendererTest : public ::testing::Test {
protected:
    // The price area is 400 points high: 110 at the top, 90 at the bottom,
    // 20 points a unit.
    static double quickTradingY(double price) { return (110 - price) * 20; }

    void SetUp() override {
        test::chartApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        account_ = std::make_shared<Account>();
        account_->accountID = 5;
        account_->rules.allowTrading = true;
        account_->tradingStatus = AccountTradingStatus::active;
        account_->rules.visibilityInstrumentGroup = {AccountRules::kAllID};
        account_->rules.visibilityRoutes = {static_cast<std::int32_t>(AccountRules::kAllID)};
        account_->rules.allowTradingOutOfSession = true;
        renderer_.setAccount(account_);
        renderer_.setSymbol(makeSymbol({OrderType::limit, OrderType::stop, OrderType::stopLimit}));
        renderer_.chart.priceArea = [] { return QRectF(0, 0, 400, 400); };
        // The inverse of quickTradingY(): the price 101 lies at y = 180, and 110 - 180 / 20 gives
        // 101 again. An empty result stands for a point that has no price.
        renderer_.chart.priceAt = [this](QPointF at) -> std::optional<double> {
            if (!hasPrice) {
                return std::nullopt;
            }
            return 110 - at.y() / 20;
        };
        renderer_.chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &delegate_; };
        renderer_.chart.tradingLineBusy = [this] { return lineBusy; };
        renderer_.chart.hasBars = [this] { return bars; };
        renderer_.services.useStopLimitInsteadStop = [this] { return stopLimit; };
        // Two ticks of 0.01, so the limit price of a stop-limit lies 0.02 away from its stop
        // price.
        renderer_.services.limitOffsetTicks = [] { return Decimal(std::int64_t{2}); };
        renderer_.mouseTradeEnabled = true;
    }

    // Builds a tradable symbol with one route that takes just the given order types; a type left
    // out has no validity on the route and is refused. The instrument must list the route's ID,
    // here 1. Without a high limit, the price is not capped.
    std::shared_ptr<const SymbolInfo> makeSymbol(const std::vector<OrderType>& types,
                                                 std::optional<double> highLimit = std::nullopt) {
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->tradeMode = Route::kTradingFlag;
        for (const OrderType type : types) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day};
        }
        auto instrument = std::make_shared<Instrument>();
        instrument->tradeMode = TradeMode::tradingAllowed;
        instrument->tradeRouteIDs = {1};
        // The bid of 99 and the ask of 101 leave room between them, so that 100 is above the one
        // and below the other and both buttons give a limit order.
        Quote quote;
        quote.setRealBid(99.0);
        quote.setRealAsk(101.0);
        return test::SymbolBuilder()
            .id(SymbolID(1, 1, false, 10))
            .name("ACME")
            .route(route)
            .instrument(instrument)
            .environment(test::environmentTradingIn())
            .quote(quote)
            .tickSize(0.01, 2)
            .with([highLimit](SymbolInfo::Fields& fields) {
                // The switch and the value come from the same optional, so the limit is never on
                // without a price.
                fields.enableHighLimit = highLimit.has_value();
                fields.priceHighLimit = highLimit;
            })
            .shared();
    }

    // The x of 200 is inside the price area, so y alone decides whether a point is in it. The base
    // event is null unless a test needs the renderer to see the Qt event type.
    ChartMouseEvent event(double y, Qt::MouseButton button, const QSinglePointEvent* base = nullptr) {
        ChartMouseEvent made;
        made.location = QPointF(200, y);
        made.button = button;
        made.baseEvent = base;
        return made;
    }
    // The order goes out at the release, not at the press, so both handlers have to run, in this
    // order.
    void click(double y, Qt::MouseButton button) {
        ChartMouseEvent down = event(y, button);
        renderer_.processMouseDown(down);
        ChartMouseEvent up = event(y, button);
        renderer_.processMouseUp(up);
    }
    // The labels at the pointer.
    std::size_t labelsAt(double y) {
        // The labels belong to the pointer's last position, so the move must come before they are
        // counted.
        ChartMouseEvent move = event(y, Qt::NoButton);
        renderer_.processMouseMove(move);
        return renderer_.labels().size();
    }

    ChartTradingRenderer renderer_;
    QuickTradingDelegate delegate_;
    std::shared_ptr<Account> account_;
    bool hasPrice = true;
    bool lineBusy = false;
    bool bars = true;
    bool stopLimit = false;
};

TEST_F(ChartTradingRendererTest, EachButtonPlacesTheOrderWhereThePriceLies) {
    // Left buys and right sells. A buy at or above the ask of 101 is a stop and below it a limit;
    // a sell at or below the bid of 99 is a stop and above it a limit. The rows at exactly 101 and
    // 99 fix the bounds on the stop side.
    const struct {
        Qt::MouseButton button;
        double price;
        bool stopLimit;
        std::string order;
    } cases[] = {
        {Qt::LeftButton, 101.0, false, "buy stop 101"},
        {Qt::LeftButton, 105.0, false, "buy stop 105"},
        {Qt::LeftButton, 100.0, false, "buy limit 100"},
        {Qt::LeftButton, 95.0, false, "buy limit 95"},
        {Qt::RightButton, 99.0, false, "sell stop 99"},
        {Qt::RightButton, 95.0, false, "sell stop 95"},
        {Qt::RightButton, 100.0, false, "sell limit 100"},
        {Qt::RightButton, 105.0, false, "sell limit 105"},
        {Qt::LeftButton, 101.0, true, "buy stop-limit 101.02/101"},
        {Qt::RightButton, 99.0, true, "sell stop-limit 98.98/99"},
        {Qt::LeftButton, 100.0, true, "buy limit 100"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.order);
        delegate_.placed.clear();
        // The setting changes stops only. A buy at 101 gets the limit 101 + 0.02 = 101.02, a sell
        // at 99 gets 99 - 0.02 = 98.98, and the buy limit at 100 stays as it is.
        stopLimit = item.stopLimit;
        click(quickTradingY(item.price), item.button);
        EXPECT_EQ(delegate_.placed, std::vector<std::string>{item.order});
    }
    // One label for the buy and one for the sell, as both are possible at this price.
    EXPECT_EQ(labelsAt(quickTradingY(100.0)), 2u);
    ChartMouseEvent over = event(quickTradingY(100.0), Qt::NoButton);
    // Asserted before it is dereferenced. The blank shape hides the system pointer where quick
    // trading is active.
    ASSERT_TRUE(renderer_.getCursor(over));
    EXPECT_EQ(renderer_.getCursor(over)->shape(), Qt::BlankCursor);
}

TEST_F(ChartTradingRendererTest, GesturesThatPlaceNothingOrOneOrder) {
    const double between = quickTradingY(100.0);

    // A drag of either button: it stays the chart's (a left one pans) and
    // places nothing. Only a right press is the layer's, so the chart's
    // menu stays shut.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        ChartMouseEvent down = event(between, button);
        EXPECT_EQ(renderer_.processMouseDown(down), button == Qt::RightButton);
        // 30 points down is 1.5 units, the price 98.5, still inside the price area. It is the
        // movement that prevents the order, not a point outside.
        ChartMouseEvent drag = event(between + 30, button);
        // Each button has its own drag handler, and neither may claim the event.
        EXPECT_FALSE(button == Qt::LeftButton ? renderer_.processMouseDragged(drag)
                                              : renderer_.processRightMouseDragged(drag));
        ChartMouseEvent up = event(between + 30, button);
        EXPECT_EQ(renderer_.processMouseUp(up), button == Qt::RightButton);
        EXPECT_TRUE(delegate_.placed.empty());
    }

    // Double clicks of either button: the second press never trades.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        delegate_.placed.clear();
        click(between, button);
        // Qt reports the second press of a double click as MouseButtonDblClick. The renderer can
        // tell it from a plain press by the base event only, so that event has to stay alive while
        // the press is handled.
        const QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(200, between), QPointF(200, between),
                                 button, button, Qt::NoModifier);
        ChartMouseEvent press = event(between, button, &second);
        EXPECT_EQ(renderer_.processMouseDown(press), button == Qt::RightButton);
        ChartMouseEvent release = event(between, button);
        // The sequences end differently: the left one in the double click handler, the right one
        // in a normal release, which is still claimed to keep the menu shut.
        if (button == Qt::LeftButton) {
            renderer_.processDoubleClick(release);
        } else {
            EXPECT_TRUE(renderer_.processMouseUp(release));
        }
        // The one order is from the first click.
        EXPECT_EQ(delegate_.placed.size(), 1u);
    }

    // No price (a relative chart without its base), no bar on show, a line
    // hovered or dragged, outside the price area, mouse trading off: no
    // label, no order.
    delegate_.placed.clear();
    // Each condition is set alone and undone before the next one. The list is not cleared in
    // between, so the single check at the end covers every click of this part.
    bars = false;
    EXPECT_EQ(labelsAt(between), 0u);
    click(between, Qt::LeftButton);
    bars = true;
    hasPrice = false;
    EXPECT_EQ(labelsAt(between), 0u);
    click(between, Qt::LeftButton);
    hasPrice = true;
    lineBusy = true;
    EXPECT_EQ(labelsAt(between), 0u);
    click(between, Qt::LeftButton);
    lineBusy = false;
    // The point is below the area, which ends at 400. priceAt still answers there, with 110 - 25 =
    // 85, so it is the area that rules it out.
    EXPECT_EQ(labelsAt(500), 0u);
    click(500, Qt::LeftButton);
    renderer_.mouseTradeEnabled = false;
    click(between, Qt::LeftButton);
    EXPECT_TRUE(delegate_.placed.empty());

    // Held by the key: one order, then off.
    renderer_.mouseTradeEnabled = true;
    // With this flag set, the first order also switches mouseTradeEnabled off, and the second
    // click finds quick trading inactive.
    renderer_.cmndMouseTradingEnabled = true;
    click(between, Qt::LeftButton);
    click(between, Qt::LeftButton);
    EXPECT_EQ(delegate_.placed, std::vector<std::string>{"buy limit 100"});
    EXPECT_FALSE(renderer_.mouseTradeEnabled);
}

TEST_F(ChartTradingRendererTest, AnOrderTypeTheInstrumentRefusesHasNoLabelAndNoOrder) {
    // At 100 both buttons would need a limit order, which this route does not take. At 105 the buy
    // becomes a stop and is allowed, while the sell would still be a limit.
    renderer_.setSymbol(makeSymbol({OrderType::stop}));
    EXPECT_EQ(labelsAt(quickTradingY(100.0)), 0u);
    click(quickTradingY(100.0), Qt::LeftButton);
    click(quickTradingY(100.0), Qt::RightButton);
    EXPECT_TRUE(delegate_.placed.empty());
    // Above the ask: the buy stop only.
    EXPECT_EQ(labelsAt(quickTradingY(105.0)), 1u);
    click(quickTradingY(105.0), Qt::LeftButton);
    EXPECT_EQ(delegate_.placed, std::vector<std::string>{"buy stop 105"});
}

// Above the instrument's high limit nothing is shown or sent; a trading
// lock or an account that may not trade turns quick trading off.
TEST_F(ChartTradingRendererTest, PriceLimitsAndTheTradingRulesKeepOrdersBack) {
    // 103 is under the limit of 104 and gives a buy stop and a sell limit, hence two labels. 105
    // is over it, and both sides are refused, although the route takes both types.
    renderer_.setSymbol(makeSymbol({OrderType::limit, OrderType::stop}, 104.0));
    EXPECT_EQ(labelsAt(quickTradingY(103.0)), 2u);
    EXPECT_EQ(labelsAt(quickTradingY(105.0)), 0u);
    click(quickTradingY(105.0), Qt::LeftButton);
    click(quickTradingY(105.0), Qt::RightButton);
    EXPECT_TRUE(delegate_.placed.empty());
    click(quickTradingY(103.0), Qt::RightButton);
    EXPECT_EQ(delegate_.placed, std::vector<std::string>{"sell limit 103"});

    delegate_.placed.clear();
    // The renderer shares this account object, so the change counts at once, without another
    // setAccount().
    account_->rules.allowTrading = false;
    EXPECT_EQ(labelsAt(quickTradingY(103.0)), 0u);
    click(quickTradingY(103.0), Qt::LeftButton);
    EXPECT_TRUE(delegate_.placed.empty());

    // Asked again at the release: a right taken away while the button is
    // down places nothing; given back before it, the click trades.
    for (const bool allowedAtRelease : {false, true}) {
        SCOPED_TRACE(allowedAtRelease ? "allowed again" : "taken away");
        delegate_.placed.clear();
        account_->rules.allowTrading = true;
        ChartMouseEvent down = event(quickTradingY(103.0), Qt::RightButton);
        renderer_.processMouseDown(down);
        // Taken away in both rounds and given back in the second, so that round shows that a loss
        // in the middle of the click does not cancel it: only the state at the release counts.
        account_->rules.allowTrading = false;
        account_->rules.allowTrading = allowedAtRelease;
        ChartMouseEvent up = event(quickTradingY(103.0), Qt::RightButton);
        EXPECT_TRUE(renderer_.processMouseUp(up)) << "a right release keeps the menu shut";
        EXPECT_EQ(delegate_.placed.size(), allowedAtRelease ? 1u : 0u);
    }
}

} // namespace
} // namespace quantelo
