// The order and position lines: what their labels show, which blocks they
// offer, how hover and auto-scale pass between a line and its children, and
// the order or position each builds from its dragged lines.
#include "OrderLinesFixture.h"

#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/EditTextTradingToolBlock.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "protocol/LocalizationUtils.h"

#include <sstream>

namespace quantelo {
namespace {

using test::kOrderLinesAccount;
using test::orderLinesNumber;
using test::orderLinesQuote;
using OrderToolViewTest = test::OrderLinesFixture;

// Builds one line per order kind and compares title, line price and quantity text with the table.
// A stop-limit line stands at price2 while it waits and at price once activated, so the same order
// with 40 and 41 is expected at 41 first and at 40 after activation.
TEST_F(OrderToolViewTest, TitlePriceAndQuantityByOrderKind) {
    struct Case {
        const char* name;
        OrderType type;
        bool activated;
        double price;
        std::optional<double> price2;
        double amount;
        std::string title;
        std::optional<double> linePrice;
        std::string description;
    };
    // Without a price2, a waiting stop-limit has no line price at all; it does not fall back to
    // its limit price of 40. A price of -2 is still reported as the line's price, and only the
    // quantity text gives way to the message.
    const std::vector<Case> cases = {
        {"stop-limit waiting", OrderType::stopLimit, false, 40, 41, 1, "short.order.type.stopLimitStop", 41,
         "1"},
        {"stop-limit activated", OrderType::stopLimit, true, 40, 41, 1, "short.order.type.stopLimitLimit", 40,
         "1"},
        {"stop-limit for stop, waiting", OrderType::stopLimitInsteadStop, false, 40, 39, 1,
         "short.order.type.stop", 39, "1"},
        {"stop-limit without stop price", OrderType::stopLimit, false, 40, std::nullopt, 1,
         "short.order.type.stopLimitStop", std::nullopt, "1"},
        {"limit, large quantity", OrderType::limit, false, 40, std::nullopt, 12345, "short.order.type.limit",
         40, "12345"},
        {"OCO", OrderType::OCO, false, 40, std::nullopt, 2, "general.or_type_oco", 40, "2"},
        {"invalid price", OrderType::limit, false, -2, std::nullopt, 1, "short.order.type.limit", -2,
         "chart.visualTrading.Invalid price"},
    };
    for (const Case& c : cases) {
        auto made = order(c.type, MarketOperationType::buy, c.price);
        made->isActivated = c.activated;
        // Writes price2 in either case, so an empty value clears whatever the fixture's order may
        // hold and the row without a stop price really has none.
        made->setPrice2(c.price2 ? std::optional<Decimal>(Decimal::fromDouble(*c.price2)) : std::nullopt);
        made->setAmount(Decimal::fromDouble(c.amount));
        const auto line = OrderToolView::make(made, renderer_);
        EXPECT_EQ(text(line->titleText()), localized(c.title)) << c.name;
        EXPECT_EQ(line->price(), c.linePrice) << c.name;
        // The expected text is either a plain number or a localization key. The "chart." prefix
        // tells them apart, so only the key goes through localized().
        EXPECT_EQ(line->descriptionText().toStdString(),
                  c.description.starts_with("chart.") ? localized(c.description) : c.description)
            << c.name;
    }
    // Keeps the invalid price row meaningful: were the key to come back untranslated, the
    // comparison above would only match one raw key with another.
    EXPECT_NE(localized("chart.visualTrading.Invalid price"), "chart.visualTrading.Invalid price");
}

// Visibility is read again after each change of state on the same line object, so the blocks must
// answer from the current services, selection and modifying flag, not from what held when the line
// was built.
TEST_F(OrderToolViewTest, BlocksFollowSelectionLeverageAndDragRights) {
    auto carried = order(OrderType::limit, MarketOperationType::sell, 40);
    carried->leverageShort = 10;
    const auto line = OrderToolView::make(carried, renderer_);
    ASSERT_EQ(line->toolBlocks.size(), 5U);
    // Leverage hidden while none is offered, though the order carries one.
    EXPECT_FALSE(line->leverageToolBlock->isVisible());
    // One default entry is enough to make the block appear. The line already exists at this point,
    // so it has to ask the service again on each visibility check. The text then shows the order's
    // own leverage of 10, not the offered entry.
    renderer_->services.leverageValues = [](const MarketOperation&) {
        return std::vector<MarginLeverage>{MarginLeverage{}};
    };
    EXPECT_TRUE(line->leverageToolBlock->isVisible());
    EXPECT_EQ(line->leverageText().toStdString(), LocalizationUtils::leverageText(10));

    // The drag handle for an order the account may change; cancel only on
    // the selected line, and it goes to the delegate.
    EXPECT_TRUE(line->toolBlocks.front()->isVisible());
    EXPECT_FALSE(line->closeToolBlock->isVisible());
    line->setActive(true);
    EXPECT_TRUE(line->closeToolBlock->isVisible());
    // The first pair of parentheses fetches the action, the second runs it. Its true result and
    // the "cancel 11" entry in the delegate's log together show that the tap was handled.
    EXPECT_TRUE(line->closeToolBlock->tapAction()());
    EXPECT_EQ(delegate_.log, std::vector<std::string>{"cancel 11"});
    // A change in progress outranks selection: the line is still active here, yet it can be
    // neither cancelled nor dragged until the flag is cleared.
    line->isModifying = true;
    EXPECT_FALSE(line->closeToolBlock->isVisible());
    EXPECT_FALSE(line->canDrag());

    // A position cannot be dragged; its close button is the selected line's.
    const auto held = PositionToolView::make(position(MarketOperationType::buy, 40), renderer_);
    // The position line reuses the block layout, so its first block exists but stays hidden, in
    // step with canDrag() being false.
    EXPECT_FALSE(held->canDrag());
    EXPECT_FALSE(held->toolBlocks.front()->isVisible());
    EXPECT_FALSE(held->canClose());
    held->setActive(true);
    EXPECT_TRUE(held->canClose());
    held->closeOperation();
    EXPECT_EQ(delegate_.log.back(), "close 21");
    // No delegate: nothing happens.
    renderer_->chart.tradingDelegate = nullptr;
    // The flag is cleared so that the missing delegate is the one thing left to stop the close.
    // The log stays at its two entries, the cancel and the position's close.
    line->isModifying = false;
    line->closeOperation();
    EXPECT_EQ(delegate_.log.size(), 2U);
}

// Probes one fixed point over the stop-loss child before and after the parent is selected. Nothing
// but the active flag changes between the two probes, so the different result comes from
// selection.
TEST_F(OrderToolViewTest, ChildrenTakePartInHoverOnlyOnTheSelectedLine) {
    auto protectedOrder = order(OrderType::limit, MarketOperationType::buy, 40);
    protectedOrder->slPriceType = PriceType::price;
    protectedOrder->stopLossPrice = Decimal::fromDouble(35);
    const auto line = lineWithChildren<OrderToolView>(protectedOrder);
    // The hit area is set by hand: x from 100 to 160 and 11 units either side of the height of
    // price 35. The probe at x 120 on that height is well inside it.
    line->slOrder->fullRect = QRectF(100, y(35) - 11, 60, 22);
    const QPointF overChild(120, y(35));

    EXPECT_FALSE(line->updateHover(overChild));
    EXPECT_FALSE(line->isHovered);
    EXPECT_FALSE(line->slOrder->isHovered);

    line->setActive(true);
    // The same point gave false on the unselected line, so the hit now comes through the child.
    // The parent must report it and mark itself hovered too, not just the child.
    EXPECT_TRUE(line->updateHover(overChild));
    EXPECT_TRUE(line->slOrder->isHovered);
    EXPECT_TRUE(line->isHovered);
    // One call on the parent has to clear both levels; a child left hovered would keep its
    // highlight after the pointer is gone.
    line->resetHover();
    EXPECT_FALSE(line->isHovered);
    EXPECT_FALSE(line->slOrder->isHovered);
}

// findMinMax() both widens the price range passed in and records, per price, how much room labels
// need above and below it. A selected line asks for room on the side where each protection would
// go: for a buy the stop loss below and the take profit above, for a sell the reverse.
TEST_F(OrderToolViewTest, AutoScaleKeepsRoomForProtectionThatMayBeAdded) {
    struct Case {
        const char* name;
        MarketOperationType side;
        bool active;
        double slRoomAbove;
        double slRoomBelow;
        double tpRoomAbove;
        double tpRoomBelow;
    };
    // Stops are refused by the route (11), limits allowed (20).
    const std::vector<Case> cases = {
        {"buy, selected", MarketOperationType::buy, true, 0, 11, 20, 0},
        {"sell, selected", MarketOperationType::sell, true, 11, 0, 0, 20},
        {"buy, not selected", MarketOperationType::buy, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto line = OrderToolView::make(order(OrderType::limit, c.side, 40), renderer_);
        line->setActive(c.active);
        // The range starts as 45 to 50 with the order at 40 outside it, so the minimum must drop
        // to 40 while the maximum stays at 50. The variables are set anew for each row because the
        // call writes to them.
        double min = 45;
        double max = 50;
        OrderToolView::RoomByPrice above;
        OrderToolView::RoomByPrice below;
        EXPECT_TRUE(line->findMinMax(min, max, above, below, window_)) << c.name;
        EXPECT_EQ(min, 40) << c.name;
        EXPECT_EQ(max, 50) << c.name;
        // In each row at most one term of a sum is non-zero. The selected buy expects 0 + 20 above
        // and 11 + 0 below; the selected sell expects 11 + 0 above and 0 + 20 below.
        EXPECT_EQ(above[40], c.slRoomAbove + c.tpRoomAbove) << c.name;
        EXPECT_EQ(below[40], c.slRoomBelow + c.tpRoomBelow) << c.name;
    }
    // Stop-limit stop losses allowed: 20 for both.
    renderer_->services.useStopLimitInsteadStop = [] { return true; };
    // Repeats the selected buy with only the service answer changed, so the room below price 40
    // grows from 11 to 20.
    const auto allowed =
        OrderToolView::make(order(OrderType::limit, MarketOperationType::buy, 40), renderer_);
    allowed->setActive(true);
    double min = 45;
    double max = 50;
    OrderToolView::RoomByPrice above;
    OrderToolView::RoomByPrice below;
    allowed->findMinMax(min, max, above, below, window_);
    EXPECT_EQ(below[40], 20);

    // A label starting right of the window (labels at creation time, an
    // order made after the last bar): no part in the auto-scale.
    renderer_->showVisualTradingOnLeftSide = false;
    auto late = order(OrderType::limit, MarketOperationType::buy, 40);
    // Places the order 50,000 minutes after the first bar. That is 3,000,000,000 milliseconds,
    // more than a 32-bit int can hold, which is why the product is computed as std::int64_t.
    late->createdDate = dateFromMilliseconds(test::kChartBarsStart + std::int64_t{50'000} * 60'000);
    const auto outside = OrderToolView::make(late, renderer_);
    // The previous call lowered min to 40. Without this reset the check that min is still 45 could
    // not show that the line outside the window left the range alone.
    min = 45;
    max = 50;
    EXPECT_FALSE(outside->findMinMax(min, max, above, below, window_));
    EXPECT_EQ(min, 45);
}

// Compares the position's text with the asset's own formatting of the expected amount, so the test
// fixes which value is shown without spelling out currency signs or separators.
TEST_F(OrderToolViewTest, PositionShowsItsResultInTheAccountsAsset) {
    auto usd = std::make_shared<AssetType>("USD");
    usd->assetID = 3;
    auto asset = std::make_shared<AssetAccount>();
    asset->assetType = usd;
    account_->assetAccounts[3] = asset;
    auto held = position(MarketOperationType::buy, 40);
    held->grossPnL = 12.5;
    EXPECT_EQ(PositionToolView::make(held, renderer_)->descriptionText().toStdString(),
              usd->formattedText(12.5, CurrencySymbolFormat::acronym, true));
    // Cut toward zero to the cent, as the positions bar cuts it: never
    // rounded, a loss as a profit.
    const std::pair<double, double> cut[] = {
        {12.349, 12.34}, {-12.349, -12.34}, {0.29, 0.29}, {-0.29, -0.29}, {-1.005, -1.0}};
    // Truncation, not flooring: -12.349 becomes -12.34, where flooring would give -12.35. The 0.29
    // rows guard against binary error, since 0.29 * 100 is slightly under 29 as a double and a
    // bare cut would show 0.28.
    for (const auto& [gross, shown] : cut) {
        held->grossPnL = gross;
        EXPECT_EQ(PositionToolView::make(held, renderer_)->descriptionText().toStdString(),
                  usd->formattedText(shown, CurrencySymbolFormat::acronym, true))
            << gross;
    }
    // To the account's own decimals: none (a yen account), three.
    struct Decimals {
        int decimals;
        double gross;
        double shown;
    };
    // With 0 decimals 12.9 shows as 12 and -12.9 as -12. With 3 decimals 12.3499 shows as 12.349
    // and -1.0059 as -1.005, where rounding would give 12.35 and -1.006.
    for (const Decimals& d : {Decimals{0, 12.9, 12}, Decimals{0, -12.9, -12}, Decimals{3, 12.3499, 12.349},
                              Decimals{3, -1.0059, -1.005}}) {
        auto current = std::make_shared<AssetAccount>();
        current->assetType = usd;
        current->assetPresission = d.decimals;
        account_->currentAsset = current;
        held->grossPnL = d.gross;
        EXPECT_EQ(PositionToolView::make(held, renderer_)->descriptionText().toStdString(),
                  usd->formattedText(d.shown, CurrencySymbolFormat::acronym, true))
            << d.decimals << " decimals, " << d.gross;
    }
    // Drops the last row's three decimals so that they do not carry over into the checks below.
    account_->currentAsset = nullptr;

    // A multi-asset account's position without an instrument: empty text.
    account_->accountType = AccountType::multiAsset;
    auto bare = position(MarketOperationType::buy, 40);
    bare->setSymbol(test::SymbolBuilder().id(SymbolID(7, 1)).tickSize(0.25, 2).shared());
    bare->grossPnL = 12.5;
    const auto view = PositionToolView::make(bare, renderer_);
    if (!bare->symbol()->instrument()) {
        EXPECT_EQ(view->descriptionText(), QString());
    }
    // No account: empty.
    auto orphan = position(MarketOperationType::buy, 40);
    orphan->account = nullptr;
    EXPECT_EQ(PositionToolView::make(orphan, renderer_)->descriptionText(), QString());
}

// The order a drag sends, by what was dragged. Tick 0.25: price 40 is tick
// 160.
TEST_F(OrderToolViewTest, ModifiedOrderCarriesTheDraggedPrices) {
    // An empty drag means that line was not moved. The expected string joins five fields of the
    // resulting order, with "none" for an absent value and the price type as its number: -1 null,
    // 0 price, 1 offset.
    struct Case {
        const char* name;
        OrderType type;
        MarketOperationType side;
        PriceType slType;
        std::optional<double> lineDrag;
        std::optional<double> stpDrag;
        std::optional<double> slDrag;
        std::optional<double> sllDrag;
        // price, price2, slPriceType, stopLossPrice, slLimitPrice
        std::string expected;
    };
    // Drags snap to the nearest tick: 39.6 is 158.4 ticks, so 158, or 39.5; 42.4 is 169.6 ticks,
    // so 170, or 42.5. Offsets are counted in ticks: for a buy at 40, a stop at 37.5 gives 2.5 /
    // 0.25 = 10, and a limit at 37 lies 2 ticks beyond it. A limit at 38 is on the other side of
    // the stop and gives -2, whereas the stop's own offset stays positive: 41 gives 4.
    const std::vector<Case> cases = {
        {"stop-limit, limit leg dragged", OrderType::stopLimit, MarketOperationType::buy, PriceType::null,
         std::nullopt, 39.6, std::nullopt, std::nullopt, "39.5 41 -1 none none"},
        {"stop-limit, stop dragged", OrderType::stopLimit, MarketOperationType::buy, PriceType::null, 42.1,
         std::nullopt, std::nullopt, std::nullopt, "40 42 -1 none none"},
        {"offsets, buy: stop below, limit below it", OrderType::limit, MarketOperationType::buy,
         PriceType::offset, std::nullopt, std::nullopt, 37.5, 37, "40 none 1 10 2"},
        {"offsets, buy: limit above the stop is negative", OrderType::limit, MarketOperationType::buy,
         PriceType::offset, std::nullopt, std::nullopt, 37.5, 38, "40 none 1 10 -2"},
        {"offsets, buy: stop above the price stays positive", OrderType::limit, MarketOperationType::buy,
         PriceType::offset, std::nullopt, std::nullopt, 41, std::nullopt, "40 none 1 4 none"},
        {"offsets, sell: limit minus stop", OrderType::limit, MarketOperationType::sell, PriceType::offset,
         std::nullopt, std::nullopt, 42.5, 43, "40 none 1 10 2"},
        {"prices: stop and limit rounded", OrderType::limit, MarketOperationType::sell, PriceType::price,
         40.6, std::nullopt, 42.4, 43.1, "40.5 none 0 42.5 43"},
    };
    for (const Case& c : cases) {
        auto made = order(c.type, c.side, 40);
        if (c.type == OrderType::stopLimit) {
            // On a waiting stop-limit the main line stands for price2 and the extra leg for price.
            // Dragging the main line to 42.1 therefore changes 41 to 42 and leaves the limit at
            // 40.
            made->setPrice2(Decimal::fromDouble(41));
        }
        if (c.slType != PriceType::null) {
            made->slPriceType = c.slType;
            // The starting value depends on the type: 42 is a price, on the stop side of a sell at
            // 40, while 8 is a distance in ticks. Both differ from the expected results, so a drag
            // that was ignored would show.
            made->stopLossPrice = Decimal::fromDouble(c.slType == PriceType::price ? 42 : 8);
        }
        const auto line = lineWithChildren<OrderToolView>(made);
        line->tempPrice = c.lineDrag;
        if (c.type == OrderType::stopLimit) {
            line->stpToolView = STPToolView::make(line, renderer_);
            line->stpToolView->tempPrice = c.stpDrag;
        }
        // Written for each row, even for orders without a stop loss, so the helper must always
        // supply a stop-loss line. Left empty there, the line adds no protection and the result
        // reads "-1 none none".
        line->slOrder->tempPrice = c.slDrag;
        if (c.sllDrag) {
            line->slOrder->sllToolView = SLLToolView::make(renderer_, line->slOrder);
            line->slOrder->sllToolView->tempPrice = c.sllDrag;
        }
        // modifiedOperation() serves orders and positions through a common type, so the result is
        // cast back. The check that follows stops the test before a null result is dereferenced.
        const auto sent = std::dynamic_pointer_cast<Order>(line->modifiedOperation());
        ASSERT_TRUE(sent) << c.name;
        EXPECT_EQ(orderLinesNumber(sent->price()) + " " + orderLinesNumber(sent->price2()) + " " +
                      std::to_string(static_cast<int>(sent->slPriceType)) + " " +
                      orderLinesNumber(sent->stopLossPrice) + " " + orderLinesNumber(sent->slLimitPrice),
                  c.expected)
            << c.name;
        // The stored order is never touched.
        EXPECT_EQ(made->price().doubleValue(), 40) << c.name;
    }
}

// Separates three states of a protective line: absent or an undragged placeholder, which removes
// the protection; real but with a price that cannot be rounded, which keeps the stored value; and
// an operation that cannot be sent at all.
TEST_F(OrderToolViewTest, ModifiedOrderClearsOnlyUndraggedPlaceholders) {
    auto made = order(OrderType::limit, MarketOperationType::buy, 40);
    made->slPriceType = PriceType::price;
    made->stopLossPrice = Decimal::fromDouble(38);
    made->tpPriceType = PriceType::price;
    made->takeProfitPrice = Decimal::fromDouble(43);

    // No stop-loss line and a take-profit placeholder never dragged: both
    // protections cleared.
    const auto bare = OrderToolView::make(made, renderer_);
    bare->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer_, bare, nullptr);
    auto plain = order(OrderType::limit, MarketOperationType::buy, 40);
    const auto placeholderParent = OrderToolView::make(plain, renderer_);
    // The order behind bare still carries a take profit of 43. Linking the child to a line whose
    // order has none makes it count as a placeholder, which the next check confirms before the
    // result is examined.
    bare->tpOrder->linkedTool = placeholderParent;
    ASSERT_TRUE(bare->tpOrder->isPlaceholder());
    auto sent = std::dynamic_pointer_cast<Order>(bare->modifiedOperation());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->slPriceType, PriceType::null);
    EXPECT_FALSE(sent->stopLossPrice);
    EXPECT_EQ(sent->tpPriceType, PriceType::null);
    EXPECT_FALSE(sent->takeProfitPrice);

    // Real lines whose price cannot be rounded (no instrument on the chart)
    // keep what the order carries.
    const auto real = lineWithChildren<OrderToolView>(made);
    // With no instrument on the chart there is no tick to round to. Since these lines stand for
    // real protection, the stored 38 and 43 have to survive; treating them like the placeholders
    // above would silently strip the order's protection.
    renderer_->chart.symbol = nullptr;
    sent = std::dynamic_pointer_cast<Order>(real->modifiedOperation());
    ASSERT_TRUE(sent);
    EXPECT_EQ(orderLinesNumber(sent->stopLossPrice), "38");
    EXPECT_EQ(orderLinesNumber(sent->takeProfitPrice), "43");
    EXPECT_EQ(sent->slPriceType, PriceType::price);

    // A position or an order without instrument gives nothing to send.
    EXPECT_FALSE(OrderToolView::make(position(MarketOperationType::buy, 40), renderer_)->modifiedOperation());
    auto lost = order(OrderType::limit, MarketOperationType::buy, 40);
    // Here the order itself loses its symbol, unlike the chart above, and the whole result is
    // empty instead of an order with gaps.
    lost->setSymbol(nullptr);
    EXPECT_FALSE(OrderToolView::make(lost, renderer_)->modifiedOperation());
}

// A trailing stop has no independent price: the dragged level becomes both its stop price and its
// price, and the offset is worked out again from the market.
TEST_F(OrderToolViewTest, ModifiedTrailingStopTakesItsStopFromTheDrag) {
    auto made = order(OrderType::trailingStop, MarketOperationType::sell, 40);
    made->trailingOffset = Decimal(std::int64_t{6});
    const auto line = lineWithChildren<OrderToolView>(made);
    // 41.1 is 164.4 ticks and snaps to 164, or 41. The stored offset of 6 must then give way to
    // (41 - 40) / 0.25 = 4.
    line->tempPrice = 41.1;
    const auto sent = std::dynamic_pointer_cast<Order>(line->modifiedOperation());
    ASSERT_TRUE(sent);
    EXPECT_EQ(orderLinesNumber(sent->trailingStopPrice()), "41");
    EXPECT_EQ(orderLinesNumber(sent->price()), "41");
    // Sell at 41 against the bid at 40: 4 ticks.
    EXPECT_EQ(orderLinesNumber(sent->trailingOffset), orderLinesNumber(sent->currentTrailingOffset()));
}

// The position a drag of its protective lines sends.
TEST_F(OrderToolViewTest, ModifiedPositionBuildsItsProtectiveOrders) {
    // storedStop is the type of stop order the position already has; when empty, the drag has to
    // create one. The expected string lists the stop order before the bar and the position's own
    // stop-loss fields after it, because both must describe the same protection.
    struct Case {
        const char* name;
        std::optional<OrderType> storedStop;
        bool activated;
        std::optional<double> slDrag;
        // stop order: type, price, price2, amount; slPriceType, stopLossPrice,
        // slLimitPrice, slTrailingOffset, slTrailingPrice
        std::string expected;
    };
    // 37.1 and 36.9 both snap to 37. For a stop-limit the drag moves one leg only: while waiting,
    // price2 goes to 37 and the limit stays at 34; once activated, the limit goes to 37 and price2
    // stays at 36. The trailing stop stores a distance, (40 - 37) / 0.25 = 12 ticks, with 37 as
    // its trailing price.
    const std::vector<Case> cases = {
        {"new stop loss", std::nullopt, false, 37.1, "stop 37 none 3 | 0 37 none none none"},
        {"stored stop moved", OrderType::stop, false, 36.9, "stop 37 none 3 | 0 37 none none none"},
        {"stop-limit waiting: the stop", OrderType::stopLimit, false, 37,
         "stopLimit 34 37 3 | 0 37 34 none none"},
        {"stop-limit activated: the limit", OrderType::stopLimit, true, 37,
         "stopLimit 37 36 3 | 0 36 37 none none"},
        {"trailing: offset from the bid", OrderType::trailingStop, false, 37,
         "trailingStop 0 none 3 | 2 0 none 12 37"},
    };
    for (const Case& c : cases) {
        auto held = position(MarketOperationType::buy, 40);
        std::shared_ptr<const Order> stopOrder;
        if (c.storedStop) {
            Order stop = held->makeSlTpOrder(*c.storedStop, Decimal::fromDouble(35),
                                             c.storedStop == OrderType::stopLimit
                                                 ? std::optional<Decimal>(Decimal::fromDouble(34))
                                                 : std::nullopt,
                                             SLTPTriggerType::noValue);
            // A recognisable id, checked on the result below: moving an existing stop has to keep
            // its identity, or the change would look like a new order.
            stop.orderID = 77;
            stop.isActivated = c.activated;
            if (c.storedStop == OrderType::stopLimit) {
                // 36 replaces the 35 given at creation, so the activated row shows that the leg
                // which was not dragged is taken from the stored order as it now stands.
                stop.setPrice2(Decimal::fromDouble(36));
            }
            held->setStopLossOrder(stop);
            stopOrder = std::make_shared<const Order>(stop);
        }
        const auto line = PositionToolView::make(held, renderer_);
        // stopOrder stays null when the position has no stop, which makes this line a placeholder.
        // Dragging it is what turns it into a new stop order for the position's quantity of 3.
        line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer_, line, stopOrder);
        line->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer_, line, nullptr);
        line->slOrder->tempPrice = c.slDrag;
        const auto sent = std::dynamic_pointer_cast<Position>(line->modifiedOperation());
        ASSERT_TRUE(sent) << c.name;
        ASSERT_TRUE(sent->stopLossOrder()) << c.name;
        const Order& stop = *sent->stopLossOrder();
        if (c.storedStop) {
            EXPECT_EQ(stop.orderID, 77) << c.name;
        }
        EXPECT_FALSE(stop.isOpen) << c.name;
        // Folding the fields into one string lets a failing row show the whole order at once
        // instead of one field at a time.
        std::ostringstream shown;
        shown << (stop.orderType == OrderType::stop           ? "stop"
                  : stop.orderType == OrderType::stopLimit    ? "stopLimit"
                  : stop.orderType == OrderType::trailingStop ? "trailingStop"
                                                              : "other")
              << " " << orderLinesNumber(stop.price()) << " " << orderLinesNumber(stop.price2()) << " "
              << orderLinesNumber(stop.amount()) << " | " << static_cast<int>(sent->slPriceType) << " "
              << orderLinesNumber(sent->stopLossPrice) << " " << orderLinesNumber(sent->slLimitPrice) << " "
              << orderLinesNumber(sent->slTrailingOffset) << " " << orderLinesNumber(sent->slTrailingPrice);
        EXPECT_EQ(shown.str(), c.expected) << c.name;
        // The take-profit placeholder was not dragged: no take profit.
        EXPECT_FALSE(sent->takeProfitOrder()) << c.name;
        EXPECT_EQ(sent->tpPriceType, PriceType::null) << c.name;
    }
}

// Covers the opposite outcomes for two placeholders on one position: the one left alone removes
// the stored stop, the dragged one adds a take profit. It then covers a trailing stop whose
// distance cannot be expressed.
TEST_F(OrderToolViewTest, ModifiedPositionTakeProfitAndPlaceholders) {
    auto held = position(MarketOperationType::buy, 40);
    Order stop =
        held->makeSlTpOrder(OrderType::stop, Decimal::fromDouble(35), std::nullopt, SLTPTriggerType::noValue);
    held->setStopLossOrder(stop);
    const auto line = PositionToolView::make(held, renderer_);
    // The stop-loss line is a placeholder (no order of its own) never
    // dragged: the stop loss goes; the take profit dragged becomes a limit
    // order of the position's quantity.
    line->slOrder = ClosingOrderToolView::make<SLToolView>(renderer_, line, nullptr);
    line->tpOrder = ClosingOrderToolView::make<TPToolView>(renderer_, line, nullptr);
    // 43.1 is 172.4 ticks, which snaps to 172, or 43. That price has to appear both in the new
    // limit order and in the position's takeProfitPrice.
    line->tpOrder->tempPrice = 43.1;
    const auto sent = std::dynamic_pointer_cast<Position>(line->modifiedOperation());
    ASSERT_TRUE(sent);
    EXPECT_FALSE(sent->stopLossOrder());
    EXPECT_EQ(sent->slPriceType, PriceType::null);
    ASSERT_TRUE(sent->takeProfitOrder());
    EXPECT_EQ(sent->takeProfitOrder()->orderType, OrderType::limit);
    EXPECT_EQ(orderLinesNumber(sent->takeProfitOrder()->price()), "43");
    EXPECT_EQ(orderLinesNumber(sent->takeProfitOrder()->amount()), "3");
    EXPECT_EQ(sent->tpPriceType, PriceType::price);
    EXPECT_EQ(orderLinesNumber(sent->takeProfitPrice), "43");
    // The stored position keeps its stop.
    EXPECT_TRUE(held->stopLossOrder());

    // A trailing stop whose reference price has no whole number of ticks
    // (an instrument without ticks): nothing to send.
    auto odd = position(MarketOperationType::buy, 40);
    // The symbol has a quote but is given no tick size, so the distance from the reference price
    // to 37 cannot be turned into ticks.
    odd->setSymbol(test::SymbolBuilder().id(SymbolID(9, 1)).quote(orderLinesQuote()).shared());
    Order trailing = odd->makeSlTpOrder(OrderType::trailingStop, Decimal::fromDouble(35), std::nullopt,
                                        SLTPTriggerType::noValue);
    odd->setStopLossOrder(trailing);
    const auto oddLine = PositionToolView::make(odd, renderer_);
    oddLine->slOrder =
        ClosingOrderToolView::make<SLToolView>(renderer_, oddLine, std::make_shared<const Order>(trailing));
    oddLine->slOrder->tempPrice = 37;
    // The whole operation is withheld, not just the stop: a position sent without its trailing
    // offset would carry incomplete protection.
    EXPECT_FALSE(oddLine->modifiedOperation());
}

// Numbers printed in a chosen region.
class OrderLineRegion final : public FormattingSettings {
public:
    explicit OrderLineRegion(std::string locale) : locale_(std::move(locale)) {}
    // Leaves regional formatting on at this level, so the locale is what varies here. The row
    // without grouping is switched off through the renderer's service instead.
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return true; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

TEST_F(OrderToolViewTest, QuantitiesAreGroupedAsTheRegionGroupsThem) {
    struct Case {
        const char* locale;
        bool regional;
        MarketOperationType side;
        double amount;
        const char* shown;
    };
    // The sign comes from the side, not the amount: the sell holds 1234567 and shows "-1,234,567".
    // 999 has no group to separate, and the same 12345 reads "12,345", "12.345" or "12345"
    // depending on region and switch.
    const std::vector<Case> cases = {
        {"en_US", true, MarketOperationType::buy, 12345, "12,345"},
        {"en_US", true, MarketOperationType::sell, 1234567, "-1,234,567"},
        {"de_DE", true, MarketOperationType::buy, 12345, "12.345"},
        {"en_US", true, MarketOperationType::buy, 999, "999"},
        {"en_US", false, MarketOperationType::buy, 12345, "12345"},
    };
    for (const Case& each : cases) {
        // install() replaces the shared settings and hands back the previous ones, which are put
        // back at the end of each pass. The check in between is an EXPECT, so a mismatch does not
        // leave the loop early and skip that step.
        const auto before = FormattingSettings::install(std::make_shared<OrderLineRegion>(each.locale));
        // The flag is copied into the lambda because the renderer's services keep the function
        // beyond this statement; a reference to the loop's row could outlive the table.
        renderer_->services.disableRegionalFormattingNumbers = [regional = each.regional] {
            return !regional;
        };
        auto made = order(OrderType::limit, each.side, 40);
        made->setAmount(Decimal::fromDouble(each.amount));
        EXPECT_EQ(OrderToolView::make(made, renderer_)->descriptionText().toStdString(), each.shown)
            << each.locale << " " << each.amount;
        FormattingSettings::install(before);
    }
}

} // namespace
} // namespace quantelo
