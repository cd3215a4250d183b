#include "LadderTradingFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

using test::TradingLadder;

// Working orders with their levels, a position, a group of three and a
// pending order, traded by pointer.
void fillMarkers(TradingLadder& l) {
    l.view->mouseTradingEnabled = true;
    auto protectedOrder = l.order(1, 100);
    protectedOrder->slPriceType = PriceType::price;
    protectedOrder->stopLossPrice = test::ladderPrice(96);
    protectedOrder->tpPriceType = PriceType::price;
    protectedOrder->takeProfitPrice = test::ladderPrice(105);
    l.cacheOrder(protectedOrder);
    l.cachePosition(l.position(9, 98));
    for (const std::int64_t id : {2, 3, 4}) {
        l.cacheOrder(l.order(id, 107, OrderType::limit, MarketOperationType::sell));
    }
    l.cacheOrder(l.order(5, 93, OrderType::stop, MarketOperationType::sell));
    l.cacheOrder(l.order(6, 91));
    l.reload();
    l.marker(6, TradingObjectType::order)->pending = true;
}

TEST(SuperDomTradingPictureTest, MarkersDragAndListInBothThemes) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        test::applyMarketTheme(dark);
        const std::string theme = dark ? "-dark.png" : "-light.png";
        {
            // The hovered position with its stop-loss and take-profit
            // buttons, its close button, the cell's frame and the label.
            TradingLadder l;
            fillMarkers(l);
            l.hover(l.buyCell(98, 10));
            l.hover(l.buyCell(98, 10));
            EXPECT_TRUE(test::keepDepthPicture(l.view->grab().toImage(), "superdom-markers" + theme));
        }
        {
            // The protected order dragged three rows up: its box at the
            // pointer, the target cell framed, its levels moved along.
            TradingLadder l;
            fillMarkers(l);
            l.hover(l.buyCell(100));
            l.press(l.buyCell(100));
            for (const std::int64_t row : {101, 102, 103}) {
                l.drag(l.buyCell(row));
            }
            EXPECT_TRUE(test::keepDepthPicture(l.view->grab().toImage(), "superdom-drag" + theme));
        }
        {
            // The group's list, the pointer on its second line.
            TradingLadder l;
            fillMarkers(l);
            l.hover(l.sellCell(107, -20));
            l.hover(l.sellCell(107, -20));
            const auto box = l.trading().sellOrderBoxesByTicks.at(107);
            l.click(box->infoRect.center());
            l.paint();
            const QRectF list = l.view->infoRenderer->superDomInfoRect;
            const QPointF second(list.center().x(), list.top() + l.view->rowHeight * 1.5);
            l.hover(second);
            l.hover(second);
            EXPECT_TRUE(test::keepDepthPicture(l.view->grab().toImage(), "superdom-info" + theme));
        }
    }
    test::applyMarketTheme(false);
}

} // namespace
} // namespace quantelo
