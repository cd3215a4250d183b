// A chart's overlay as the session feeds it, in both themes: a selected
// order with its stop loss, a hovered position with its take profit, an
// order being dragged, an alert, and the bell tab under the pointer.
#include "OrderLinesFixture.h"

#include "cache/DataCache.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/trading/ChartCreateAlertRenderer.h"
#include "chart/trading/TradingToolKey.h"
#include "chart/view/ChartServices.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QMouseEvent>

namespace quantelo {
namespace {

ChartMouseEvent overlayPictureEvent(QPointF location) {
    ChartMouseEvent event;
    event.location = location;
    return event;
}

class TradingOverlayPicturesTest : public test::OrderLinesFixture {
protected:
    void TearDown() override {
        ColorManager::applyTheme(ColorTheme::light);
        OrderLinesFixture::TearDown();
    }
};

TEST_F(TradingOverlayPicturesTest, TheOverlayFedByTheSessionInBothThemes) {
    account_->accountVisibilityFlag = 1;
    account_->rules.allowAlorts = true;
    auto cache = std::make_shared<DataCache>();
    cache->setMainUsersAccount(account_);

    auto buy = order(OrderType::limit, MarketOperationType::buy, 30);
    buy->orderID = 1;
    buy->slPriceType = PriceType::price;
    buy->stopLossPrice = Decimal::fromDouble(22);
    buy->slLimitPrice = Decimal::fromDouble(19);
    cache->ordersDictionary.setValue(buy, 1);
    auto dragged = order(OrderType::limit, MarketOperationType::buy, 14);
    dragged->orderID = 4;
    dragged->setAmount(Decimal(std::int64_t{12500}));
    cache->ordersDictionary.setValue(dragged, 4);
    auto sell = position(MarketOperationType::sell, 52);
    sell->positionID = 2;
    Order target = sell->makeSlTpOrder(OrderType::limit, Decimal::fromDouble(36), std::nullopt,
                                       SLTPTriggerType::noValue);
    target.isOpen = false;
    sell->setTakeProfitOrder(target);
    cache->positionsDictionary.setValue(sell, 2);
    auto alert = std::make_shared<AlortModel>();
    alert->alortID = 5;
    alert->accountID = test::kOrderLinesAccount;
    alert->setSymbol(symbol_);
    alert->type = AlortType::last;
    alert->value = Decimal::fromDouble(57);
    alert->importance = AlortImportance::high;
    alert->message = "ACME above 57";
    cache->alortsDictionary.set({{5, alert}});

    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::light ? "light" : "dark";
        ColorManager::applyTheme(theme);
        ChartServices services;
        services.tradingTools.dataCache = [cache]() -> std::shared_ptr<const DataCache> { return cache; };
        services.sessionReady = [] { return true; };
        Chart chart(services);
        chart.model->setSymbol(symbol_);
        chart.model->setAccount(account_);
        chart.model->chartHistoryType = ChartHistoryTypeEnum::byTrades;
        test::showBars(chart, 60);
        const std::shared_ptr<TradingToolsRenderer> renderer = chart.tradingToolsRenderer;
        renderer->chart.tradingDelegate = [this]() -> ChartTradingDelegate* { return &delegate_; };
        // The instrument's stops are stop-limit orders.
        renderer->services.useStopLimitInsteadStop = [] { return true; };
        renderer->rebuildTools();
        (void)chart.grab();
        const auto tool = [&](std::int64_t id, TradingToolType type) {
            return renderer->commonTools.at(TradingToolKey{id, type});
        };
        ASSERT_EQ(renderer->commonTools.size(), 4U) << name;

        // Selected by a click, on its label.
        const QPointF label = tool(1, TradingToolType::order)->fullRect.center();
        ChartMouseEvent down = overlayPictureEvent(label);
        ChartMouseEvent up = overlayPictureEvent(label);
        renderer->processMouseDown(down);
        renderer->processMouseUp(up);
        EXPECT_TRUE(tool(1, TradingToolType::order)->isActive()) << name;
        // Dragged from 14 down to 11, not dropped.
        (void)chart.grab();
        const std::shared_ptr<CommonToolView> moving = tool(4, TradingToolType::order);
        const QPointF from(moving->fullRect.left() + 3, moving->fullRect.center().y());
        ChartMouseEvent press = overlayPictureEvent(from);
        ChartMouseEvent pick = overlayPictureEvent(from + QPointF(0, 5));
        ChartMouseEvent move = overlayPictureEvent(QPointF(from.x(), y(11) + 5));
        renderer->processMouseDown(press);
        renderer->processMouseDragged(pick);
        renderer->processMouseDragged(move);
        EXPECT_TRUE(moving->isModifying) << name;
        // The pointer at the bell strip, the position hovered.
        const QPointF bell(window_->clientRectangle().right() - 10, y(48));
        QMouseEvent pointed(QEvent::MouseMove, bell, chart.mapToGlobal(bell), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&chart, &pointed);
        (void)chart.grab();
        renderer->updateHoveredTool(tool(2, TradingToolType::position)->fullRect.center());
        chart.refresh(true, true);

        const QImage picture = chart.grab().toImage();
        EXPECT_TRUE(test::keepChartPicture(picture, std::string("trading-overlay-") + name + ".png"));
        EXPECT_FALSE(chart.alertCreateRenderer->btnRect.isEmpty()) << name;
        ChartMouseEvent hover = overlayPictureEvent(bell);
        EXPECT_EQ(chart.alertCreateRenderer->getTooltip(hover),
                  QString::fromStdString(localized("alort.newalert.tooltip")))
            << name;
    }
}

} // namespace
} // namespace quantelo
