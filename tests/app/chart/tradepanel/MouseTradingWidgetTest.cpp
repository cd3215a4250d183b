// The floating mouse trading widget: kept inside its chart while dragged by
// its grip, the chart's cursor while the grip is held, and mouse trading
// resting while the pointer is over it.
#include "../ChartTestApplication.h"
#include "../ChartWithBars.h"

#include "chart/core/ChartWindow.h"
#include "chart/tradepanel/MouseTradingWidget.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "support/ManualMainQueue.h"

#include <QApplication>
#include <QEnterEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

class MouseTradingWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        test::showBars(*chart_, 50);
        chart_->grab(); // lays out the price scale
        widget_ = new MouseTradingWidget(QRect(48, 2, 344, 24), chart_.get());
        scaleWidth_ = chart_->mainWindow->priceScaleRenderer->rectangle.width();
        ASSERT_GT(scaleWidth_, 0);
    }
    // A drag of the grip from (100, 100) by the offset.
    void drag(QPointF by) {
        widget_->dragBegan(QPointF(100, 100));
        widget_->dragMoved(QPointF(100, 100) + by);
        widget_->dragEnded();
    }

    test::ScopedManualMainQueue queue_;
    std::unique_ptr<Chart> chart_;
    MouseTradingWidget* widget_ = nullptr;
    double scaleWidth_ = 0;
};

TEST_F(MouseTradingWidgetTest, DraggedByItsGripItStaysInsideTheChart) {
    const int rightmost = static_cast<int>(chart_->width() - 344 - scaleWidth_);
    drag({100, 100});
    EXPECT_EQ(widget_->pos(), QPoint(148, 102));
    // Past the right edge it stops where the price scale begins, and the
    // proposal with it: a drag back moves at once.
    drag({2000, 0});
    EXPECT_EQ(widget_->pos(), QPoint(rightmost, 102));
    drag({-10, 0});
    EXPECT_EQ(widget_->pos(), QPoint(rightmost - 10, 102));
    // Past the top it stops at the top.
    drag({0, -500});
    EXPECT_EQ(widget_->pos().y(), 0);
    // Past the bottom limit (two bars above the bottom) or left of the chart
    // it stays where it last was.
    const QPoint before = widget_->pos();
    drag({0, 5000});
    EXPECT_EQ(widget_->pos(), before);
    drag({-5000, 0});
    EXPECT_EQ(widget_->pos(), before);
    // A resize of the chart keeps it inside.
    chart_->show();
    widget_->move(rightmost, 100);
    widget_->currentProposedPosition = QPointF(rightmost, 100);
    chart_->resize(chart_->width() - 200, chart_->height());
    EXPECT_LE(widget_->x() + widget_->width(), chart_->width());
}

TEST_F(MouseTradingWidgetTest, TheGripSetsTheChartsCursorAndTheWidgetRestsMouseTrading) {
    ChartTradingRenderer& trading = *chart_->chartTradingRenderer;
    widget_->dragBegan(QPointF(10, 10));
    EXPECT_EQ(chart_->cursorType, ChartActionEnum::moveActive);
    EXPECT_TRUE(trading.tradingWidgetProcessing);
    widget_->dragEnded();
    EXPECT_EQ(chart_->cursorType, ChartActionEnum::move);
    EXPECT_FALSE(trading.tradingWidgetProcessing);

    // While the pointer rests on the widget no click trades.
    const QPointF price = chart_->mainWindow->clientRectangle().center();
    ASSERT_TRUE(trading.isTradingArea(price));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(widget_, &enter);
    EXPECT_FALSE(trading.isTradingArea(price));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget_, &leave);
    EXPECT_TRUE(trading.isTradingArea(price));
    // A widget removed while the pointer was on it gives the clicks back.
    QApplication::sendEvent(widget_, &enter);
    delete widget_;
    widget_ = nullptr;
    EXPECT_TRUE(trading.isTradingArea(price));
}

} // namespace
} // namespace quantelo
