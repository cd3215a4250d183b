// The stop-loss and take-profit lines: validity against their reference,
// texts, blocks, the placeholder badge, and what removing and the trailing
// switch hand the chart's trading delegate.
#include "OrderLinesFixture.h"

#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "foundation/locale/LanguageSwitch.h"
#include "trading/Validator.h"

#include <QImage>
#include <QPainter>

namespace quantelo {
namespace {

using test::orderLinesNumber;

// A profit of one per point and unit, in the account's USD.
class ProtectiveLinesTest : public test::OrderLinesFixture {
protected:
    // The base set-up must run first, because account_ and renderer_ do not exist before it. The
    // asset account is stored under 3, the same number as usd_'s assetID.
    void SetUp() override {
        OrderLinesFixture::SetUp();
        usd_ = std::make_shared<AssetType>("USD");
        usd_->assetID = 3;
        auto asset = std::make_shared<AssetAccount>();
        asset->assetType = usd_;
        account_->assetAccounts[3] = asset;
        // A buy gains when the close is above the open, a sell when it is below. A buy of 1 from
        // 40 to 37 gives -3; a sell of 3 from 40 to 38 gives 6.
        renderer_->services.profit = [](const SymbolInfo&, const Account&, MarketOperationType side,
                                        double quantity, double open, double close) -> std::optional<double> {
            return (side == MarketOperationType::buy ? close - open : open - close) * quantity;
        };
    }

    // Formats the expected amount through the account's own asset type, so the cases below state a
    // bare number and do not depend on how USD is written.
    std::string money(double value) const {
        return usd_->formattedText(value, CurrencySymbolFormat::acronym, true);
    }

    // The same object as the asset account's assetType, so expected and shown amounts are
    // formatted by one currency.
    std::shared_ptr<AssetType> usd_;
};

// Each case makes a parent and a closing line that has no order of its own, puts the line at a
// price and reads its texts. The tick is 0.25, so a stop at 37 under a buy at 40 is 3 / 0.25 = 12
// ticks away. A price on the wrong side of 40, or equal to it, gives the invalid text and hides
// the ticks.
TEST_F(ProtectiveLinesTest, TextsAndValidityAgainstTheReference) {
    struct Case {
        const char* name;
        // Decides the quantity as well as the kind of parent: the fixture's orders are for 1 unit
        // and its positions for 3. A stop one point away on the sell position therefore costs 3,
        // not 1.
        bool onPosition;
        MarketOperationType side;
        bool stopLoss;
        double linePrice;
        // Otherwise a plain number, which is parsed and formatted as money before it is compared.
        std::string description; // "invalid" for the invalid text
        bool ticksShown;
        // Compared only when ticksShown is true; the invalid cases leave it empty.
        std::string ticks;
    };
    // Parent at 40 (an order's price; a position's quote is 40 too).
    const std::vector<Case> cases = {
        {"buy order, stop below", false, MarketOperationType::buy, true, 37, "-3", true, "12t"},
        {"buy order, stop above", false, MarketOperationType::buy, true, 41, "invalid", false, ""},
        {"buy order, take profit at the price", false, MarketOperationType::buy, false, 40, "invalid", false,
         ""},
        {"buy order, take profit above", false, MarketOperationType::buy, false, 42, "2", true, "8t"},
        {"sell position, stop below the ask", true, MarketOperationType::sell, true, 39.5, "invalid", false,
         ""},
        {"sell position, stop above the ask", true, MarketOperationType::sell, true, 41, "-3", true, "4t"},
        {"sell position, take profit below", true, MarketOperationType::sell, false, 38, "6", true, "8t"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<OrderToolView> parent;
        if (c.onPosition) {
            // The position is opened at 40, which is also the quote, so its profit and its
            // distance are both counted from the same number.
            parent = PositionToolView::make(position(c.side, 40), renderer_);
        } else {
            parent = OrderToolView::make(order(OrderType::limit, c.side, 40), renderer_);
        }
        std::shared_ptr<ClosingOrderToolView> line;
        if (c.stopLoss) {
            line = ClosingOrderToolView::make<SLToolView>(renderer_, parent, nullptr);
        } else {
            line = ClosingOrderToolView::make<TPToolView>(renderer_, parent, nullptr);
        }
        // With a null order this temporary price is what places the line, so it has to be set
        // before any text is read.
        line->tempPrice = c.linePrice;
        const std::string expected = c.description == "invalid"
                                         ? localized("chart.visualTrading.Invalid price")
                                         : money(std::stod(c.description));
        EXPECT_EQ(line->descriptionText().toStdString(), expected) << c.name;
        EXPECT_EQ(line->ticksToolBlock->isVisible(), c.ticksShown) << c.name;
        if (c.ticksShown) {
            // A missing offset becomes an empty text, so the case fails with a readable mismatch
            // instead of an exception from an empty optional.
            EXPECT_EQ(line->offsetText().value_or(QString()).toStdString(), c.ticks) << c.name;
        }
        // A closing line trades against its parent: a sell protects a buy and the other way round.
        // This holds for the invalid prices too.
        EXPECT_EQ(line->side(),
                  c.side == MarketOperationType::buy ? MarketOperationType::sell : MarketOperationType::buy)
            << c.name;
    }
    // In points: the distance with "p".
    renderer_->services.offsetType = [] { return OffsetType::points; };
    // A stop at 37 under an order at 40 is 3 points away. The checks fix the leading 3 and the
    // final letter and leave the number of decimals between them open.
    const auto parent = OrderToolView::make(order(OrderType::limit, MarketOperationType::buy, 40), renderer_);
    const auto line = ClosingOrderToolView::make<SLToolView>(renderer_, parent, nullptr);
    line->tempPrice = 37;
    EXPECT_EQ(line->offsetText().value_or(QString()).back(), QChar('p'));
    EXPECT_TRUE(line->offsetText()->startsWith(QStringLiteral("3")));
}

// A stop-limit stop loss has two prices, the stop at 37 and the limit at 36. Until it is activated
// the line stands at 37 under the plain stop-loss title, without amount or ticks. Once activated
// it stands at 36 under the limit title and shows both.
TEST_F(ProtectiveLinesTest, StopLimitStopLossShowsItsPartsOnceTriggered) {
    auto held = position(MarketOperationType::buy, 40);
    Order stop = held->makeSlTpOrder(OrderType::stopLimit, Decimal::fromDouble(37), Decimal::fromDouble(36),
                                     SLTPTriggerType::noValue);
    // On a stop-limit order the price is the limit and price2 the stop that triggers it. Swapping
    // the two would swap the prices expected below.
    stop.setPrice(Decimal::fromDouble(36));
    stop.setPrice2(Decimal::fromDouble(37));
    held->setStopLossOrder(stop);
    const auto parent = PositionToolView::make(held, renderer_);
    // The line receives its own copy of the order, so setting isActivated on the local one further
    // down does not reach this view.
    const auto waiting =
        ClosingOrderToolView::make<SLToolView>(renderer_, parent, std::make_shared<Order>(stop));
    EXPECT_EQ(waiting->titleText(), QString::fromStdString(localized("short.order.type.SL")));
    EXPECT_EQ(waiting->price(), 37);
    EXPECT_FALSE(waiting->descriptionToolBlock->isVisible());
    EXPECT_FALSE(waiting->ticksToolBlock->isVisible());

    // The position is not handed the order again; the second line differs from the first through
    // the order passed to it.
    stop.isActivated = true;
    const auto triggered =
        ClosingOrderToolView::make<SLToolView>(renderer_, parent, std::make_shared<Order>(stop));
    EXPECT_EQ(triggered->titleText(), QString::fromStdString(localized("short.order.type.SLLimit")));
    EXPECT_EQ(triggered->price(), 36);
    EXPECT_TRUE(triggered->descriptionToolBlock->isVisible());
    EXPECT_TRUE(triggered->ticksToolBlock->isVisible());
    // Guards the title check above: if the lookup gave back the bare key, both sides of that
    // comparison would be the same key and it would still pass.
    EXPECT_NE(localized("short.order.type.SLLimit"), "short.order.type.SLLimit");
}

TEST_F(ProtectiveLinesTest, RemovingAndTrailingGoToTheDelegate) {
    // A position's stop-loss order: one cancel.
    auto held = position(MarketOperationType::buy, 40);
    Order stop =
        held->makeSlTpOrder(OrderType::stop, Decimal::fromDouble(37), std::nullopt, SLTPTriggerType::noValue);
    // The ID must be set before the order is copied into the line, because the delegate's log
    // names the order by it.
    stop.orderID = 77;
    held->setStopLossOrder(stop);
    const auto parent = PositionToolView::make(held, renderer_);
    const auto line =
        ClosingOrderToolView::make<SLToolView>(renderer_, parent, std::make_shared<Order>(stop));
    EXPECT_TRUE(line->closeToolBlock->isVisible());
    // Runs the close block's action directly, without a mouse event. The whole log is compared, so
    // a second call, such as a change of the position, would fail the test as well.
    EXPECT_TRUE(line->closeToolBlock->tapAction()());
    EXPECT_EQ(delegate_.log, std::vector<std::string>{"cancel 77"});

    // A take profit never offers trailing; a stop loss only while the
    // account may trail.
    const auto takeProfit = ClosingOrderToolView::make<TPToolView>(renderer_, parent, nullptr);
    EXPECT_FALSE(takeProfit->trailingToolBlock->isVisible());
    // The fixture leaves allowTrailing untouched, and without it the stop loss refuses to trail.
    EXPECT_FALSE(line->isTrailingAllowed());
    account_->rules.allowTrailing = true;
    // The existing line sees the changed rule without being made again. The account's permission
    // alone is not enough: the validator's answer is an objection, hence the negation, and any
    // objection to trailing stops keeps trailing off.
    EXPECT_EQ(line->isTrailingAllowed(),
              !Validator::checkOrderTypeAllowed(symbol_.get(), account_.get(), OrderType::trailingStop));
    EXPECT_FALSE(takeProfit->isTrailingAllowed());
}

// Switches a position's stop loss from fixed to trailing and back, for both sides, and inspects
// the position handed to modifyPosition. The way to trailing drops the limit; the way back to
// fixed adds one, as the stop-limit setting is on.
TEST_F(ProtectiveLinesTest, TrailingSwitchOfAPosition) {
    Position sent;
    // Keeps the last position it was given and ignores the other calls. The fixture's delegate
    // logs just the word "position", which would not show the changed fields.
    struct Recorder final : ChartTradingDelegate {
        Position* target;
        explicit Recorder(Position* into) : target(into) {}
        void placeOrderAtPrice(const Order&) override {}
        void modifyOrders(std::vector<Order>) override {}
        void modifyPosition(const Position& position) override { *target = position; }
        void closePositions(std::vector<Position>) override {}
        void cancelOrders(std::vector<Order>) override {}
        void removeAlort(const AlortModel&) override {}
        void editAlort(const AlortModel&) override {}
        void createAlort(const AlortModel&) override {}
        void modifyAlort(const AlortModel&) override {}
    } recorder(&sent);
    // Replaces the fixture's delegate. The recorder is a local captured by reference, so it serves
    // calls made inside this test body.
    renderer_->chart.tradingDelegate = [&recorder]() -> ChartTradingDelegate* { return &recorder; };
    renderer_->services.useStopLimitInsteadStop = [] { return true; };
    // With the tick of 0.25, 4 ticks are 1 point, the distance expected between stop and limit at
    // the end of the loop.
    renderer_->services.limitOffsetTicks = [] { return Decimal(std::int64_t{4}); };

    // The losing side lies below a buy and above a sell, so the stop is at 37 for one and 43 for
    // the other, both 3 points from 40.
    for (const MarketOperationType side : {MarketOperationType::buy, MarketOperationType::sell}) {
        const bool buy = side == MarketOperationType::buy;
        auto held = position(side, 40);
        // Fixed to trailing: the price type, no limit.
        Order fixed = held->makeSlTpOrder(OrderType::stop, Decimal::fromDouble(buy ? 37 : 43), std::nullopt,
                                          SLTPTriggerType::noValue);
        held->setStopLossOrder(fixed);
        auto parent = PositionToolView::make(held, renderer_);
        auto line = ClosingOrderToolView::make<SLToolView>(renderer_, parent, std::make_shared<Order>(fixed));
        line->toggleTrailing();
        EXPECT_EQ(sent.slPriceType, PriceType::trailingOffset);
        // Stays empty although the stop-limit setting is on: that setting adds a limit to a fixed
        // stop, not to a trailing one.
        EXPECT_FALSE(sent.slLimitPrice);

        // Trailing back to fixed with stop-limit stop losses: the limit 4
        // ticks (1 point) on the losing side.
        Order trailing =
            held->makeSlTpOrder(OrderType::trailingStop, Decimal::fromDouble(buy ? 37 : 43), std::nullopt,
                                SLTPTriggerType::noValue, Decimal::fromDouble(buy ? 37 : 43));
        // The position gets the trailing order, and parent and line are made anew, since the
        // earlier pair was built around the fixed stop.
        held->setStopLossOrder(trailing);
        parent = PositionToolView::make(held, renderer_);
        line = ClosingOrderToolView::make<SLToolView>(renderer_, parent, std::make_shared<Order>(trailing));
        line->toggleTrailing();
        EXPECT_EQ(sent.slPriceType, PriceType::price);
        // Both prices are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(sent.stopLossPrice);
        ASSERT_TRUE(sent.slLimitPrice) << (buy ? "buy" : "sell");
        // The limit is measured from whatever stop was sent, not from a fixed number: a stop at 37
        // on a buy would need a limit of 36, a stop at 43 on a sell one of 44.
        EXPECT_EQ(sent.slLimitPrice->doubleValue(), sent.stopLossPrice->doubleValue() + (buy ? -1 : 1));
    }
}

// The take profit here is a pair of fields on the order, not an order of its own. Removing it
// therefore sends the changed order through modifyOrders, where a position's protective order is
// cancelled.
TEST_F(ProtectiveLinesTest, RemovingAProtectionOfATrailingStopOrder) {
    // No quote to recompute the stop from: the order keeps its own stop.
    auto made = order(OrderType::trailingStop, MarketOperationType::sell, 40);
    // Replaces the fixture's symbol, which has a quote at 40, with one that is given none.
    made->setSymbol(test::SymbolBuilder().id(SymbolID(9, 1)).tickSize(0.25, 2).shared());
    made->trailingOffset = Decimal(std::int64_t{8});
    made->setTrailingStopPrice(Decimal::fromDouble(42));
    // Type and price are both set, so that the removal has two fields to clear.
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = Decimal::fromDouble(36);
    std::vector<Order> sent;
    // Keeps the list of the last modifyOrders call so that the fields of the sent order can be
    // read; the fixture's delegate logs just how many there were.
    struct Recorder final : ChartTradingDelegate {
        std::vector<Order>* target;
        explicit Recorder(std::vector<Order>* into) : target(into) {}
        void placeOrderAtPrice(const Order&) override {}
        void modifyOrders(std::vector<Order> orders) override { *target = std::move(orders); }
        void modifyPosition(const Position&) override {}
        void closePositions(std::vector<Position>) override {}
        void cancelOrders(std::vector<Order>) override {}
        void removeAlort(const AlortModel&) override {}
        void editAlort(const AlortModel&) override {}
        void createAlort(const AlortModel&) override {}
        void modifyAlort(const AlortModel&) override {}
    } recorder(&sent);
    renderer_->chart.tradingDelegate = [&recorder]() -> ChartTradingDelegate* { return &recorder; };
    const auto parent = OrderToolView::make(made, renderer_);
    const auto line = ClosingOrderToolView::make<TPToolView>(renderer_, parent, nullptr);
    line->removeClosingOrder();
    // Must stop the test on any other count, because the first element is read next.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].tpPriceType, PriceType::null);
    EXPECT_FALSE(sent[0].takeProfitPrice);
    // The stop set above comes through unchanged; a lost one would read "none".
    EXPECT_EQ(orderLinesNumber(sent[0].trailingStopPrice()), "42");
}

// Draws one pair of placeholders and reads their rectangles. A null fullRect means that no badge
// was placed, so no pixels need to be examined.
TEST_F(ProtectiveLinesTest, PlaceholderBadgeOnlyWhereAStopLossMayBeAdded) {
    const auto parent = OrderToolView::make(order(OrderType::limit, MarketOperationType::buy, 40), renderer_);
    const auto stopLoss = ClosingOrderToolView::make<SLToolView>(renderer_, parent, nullptr);
    const auto takeProfit = ClosingOrderToolView::make<TPToolView>(renderer_, parent, nullptr);
    // A canvas as large as the chart, so that the window's coordinates are valid on it.
    QImage picture(chart_->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The parent is made active and drawn before its children, whose badges are measured from its
    // place.
    parent->setActive(true);
    parent->draw(painter, window_);
    // Stops are refused by the instrument: no stop-loss badge.
    stopLoss->draw(painter, window_);
    EXPECT_TRUE(stopLoss->fullRect.isNull());
    // Take profits are allowed: a badge 25 points above.
    takeProfit->draw(painter, window_);
    ASSERT_FALSE(takeProfit->fullRect.isNull());
    // The y coordinate grows downwards, so a badge above the line has the smaller value.
    EXPECT_NEAR(takeProfit->fullRect.center().y(), y(40) - 25, 1e-6);
    EXPECT_DOUBLE_EQ(takeProfit->fullRect.left(), parent->startRectX() + 20);
    // Stop-limit stop losses are allowed: its badge 25 points below.
    renderer_->services.useStopLimitInsteadStop = [] { return true; };
    // The same view is drawn again after the setting changed, so the permission must be looked up
    // on drawing and not kept from when the view was made.
    stopLoss->draw(painter, window_);
    ASSERT_FALSE(stopLoss->fullRect.isNull());
    EXPECT_NEAR(stopLoss->fullRect.center().y(), y(40) + 25, 1e-6);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

using LimitLegsTest = test::OrderLinesFixture;

// A waiting stop-limit order is split over two views: the order line stands at the stop, 44, and
// its child at the limit, 40. The child carries neither a description nor a close block.
TEST_F(LimitLegsTest, StopLimitOrderShowsTwoJoinedLines) {
    auto waiting = order(OrderType::stopLimit, MarketOperationType::buy, 40);
    waiting->setPrice2(Decimal::fromDouble(44));
    const auto line = OrderToolView::make(waiting, renderer_);
    // The child takes the order line as its parent and is stored on it, so the line has to exist
    // first.
    line->stpToolView = STPToolView::make(line, renderer_);
    const std::shared_ptr<STPToolView>& limit = line->stpToolView;
    EXPECT_EQ(line->price(), 44);
    EXPECT_EQ(limit->price(), 40);
    EXPECT_EQ(limit->titleText(), QString::fromStdString(localized("short.order.type.stopLimitLimit")));
    EXPECT_FALSE(limit->descriptionToolBlock->isVisible());
    EXPECT_FALSE(limit->closeToolBlock->isVisible());
    // The limit line stays active even when told not to be.
    limit->setActive(false);
    EXPECT_TRUE(limit->isActive());
    EXPECT_DOUBLE_EQ(limit->startRectX(), line->startRectX() + 20);
    // Its modifying state travels up to the order line.
    limit->isModifying = true;
    // The flag is set first and the change announced afterwards; the announcement is what carries
    // the state to the parent.
    limit->modifyingChanged(true);
    EXPECT_TRUE(line->isModifying);
}

// The leg's price is found in two steps: from the order to its stop, then from the stop to the
// limit, both away from the order's price. For the sell order that is 40 + 8 x 0.25 = 42, then 42
// + 4 x 0.25 = 43. Its offset text covers the whole way, 3 / 0.25 = 12 ticks.
TEST_F(LimitLegsTest, StopLossLimitStandsByItsStoredOffsetOrTheSetting) {
    struct Case {
        const char* name;
        MarketOperationType side;
        // Empty leaves slLimitPrice unset, which makes the leg fall back on the setting. Both
        // sources are 4 ticks, so the cases with and without it expect equal prices.
        std::optional<std::int64_t> storedOffset;
        double stop;
        double limit;
        std::string ticks;
    };
    // Tick 0.25; the order at 40, its stop loss 8 ticks away; the setting's
    // limit offset 4 ticks.
    const std::vector<Case> cases = {
        {"sell order, stored 4 ticks: above its buy stop", MarketOperationType::sell, 4, 42, 43, "12t"},
        {"buy order, stored 4 ticks: below its sell stop", MarketOperationType::buy, 4, 38, 37, "12t"},
        {"sell order, none stored: the setting, above", MarketOperationType::sell, std::nullopt, 42, 43,
         "12t"},
        {"buy order, none stored: the setting, below", MarketOperationType::buy, std::nullopt, 38, 37, "12t"},
    };
    renderer_->services.limitOffsetTicks = [] { return Decimal(std::int64_t{4}); };
    for (const Case& c : cases) {
        auto made = order(OrderType::limit, c.side, 40);
        // With this type stopLossPrice and slLimitPrice are counts of ticks, not prices: the 8
        // below means 2 points.
        made->slPriceType = PriceType::offset;
        made->stopLossPrice = Decimal(std::int64_t{8});
        if (c.storedOffset) {
            made->slLimitPrice = Decimal(*c.storedOffset);
        }
        const auto line = OrderToolView::make(made, renderer_);
        // The views nest: the order line owns the stop loss, which owns the limit leg. Each takes
        // its parent when made, so they are built from the outside in.
        line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer_, line, nullptr);
        line->slOrder->sllToolView = SLLToolView::make(renderer_, line->slOrder);
        const std::shared_ptr<SLLToolView>& leg = line->slOrder->sllToolView;
        EXPECT_EQ(line->slOrder->price(), c.stop) << c.name;
        EXPECT_EQ(leg->price(), c.limit) << c.name;
        // Measured from the order line (12), not from the stop loss (4).
        EXPECT_EQ(leg->offsetText().value_or(QString()).toStdString(), c.ticks) << c.name;
        EXPECT_EQ(leg->titleText(), QString::fromStdString(localized("short.order.type.SLLimit"))) << c.name;
    }
}

} // namespace
} // namespace quantelo
