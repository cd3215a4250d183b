// Where mouse trading stands among the chart's renderers: a click belongs to
// one owner, and the trading layer gets a press and its release only for a
// click in the price area that no toolbar, plate or scroller took.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "FakeIndicator.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartScrollerRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/renderers/PlateBase.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::FakeIndicator;

// Stands in for the mouse trading layer: while mouse trading is on it takes
// every press, release and double click that reaches it in the trading area,
// and writes each one down.
class RecordingTradingRenderer : public ChartTradingRenderer {
public:
    // Holds only the calls that were taken, in the order they arrived. A refused event leaves no
    // entry, so the tests read an empty list as "nothing was traded".
    std::vector<std::string> calls;

    bool processMouseDown(ChartMouseEvent& event) override { return take("down", event); }
    bool processMouseUp(ChartMouseEvent& event) override { return take("up", event); }
    bool processDoubleClick(ChartMouseEvent& event) override { return take("double", event); }

    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

private:
    // The three overrides share this one test, so an entry is written exactly when true goes back
    // to the caller. The const char* becomes a std::string in the vector, which lets the tests
    // compare whole lists such as {"down", "up"}.
    bool take(const char* call, const ChartMouseEvent& event) {
        if (!mouseTradeEnabled || !isTradingArea(event.location)) {
            return false;
        }
        calls.emplace_back(call);
        return true;
    }
};

class ChartTradingEventOrderTest : public ::testing::Test {
protected:
    // The tests click points read from the rectangles of the toolbar, the plates and the scroller.
    // That is why the bars, the indicator and the visible toolbar come first, and the layout and
    // one grab follow before a test body reads those rectangles.
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        test::showBars(*chart_, 300);
        indicator_ = std::make_shared<FakeIndicator>(QStringLiteral("FAKE"));
        indicator_->values = {QStringLiteral("1.00")};
        chart_->addIndicator(indicator_);
        chart_->windowContainer->toolBarRenderer->setVisible(true);
        chart_->layoutContainers();
        (void)chart_->grab();
        // The stand-in takes the trading layer's place in the main pane.
        trading_ = std::make_shared<RecordingTradingRenderer>();
        // The link to the chart is copied from the real layer, so this has to run while
        // chartTradingRenderer still points to it.
        trading_->chart = chart_->chartTradingRenderer->chart;
        auto& top = chart_->mainWindow->mainThreadTopRenderers;
        std::replace(top.begin(), top.end(), std::shared_ptr<ChartBaseRenderer>(chart_->chartTradingRenderer),
                     std::shared_ptr<ChartBaseRenderer>(trading_));
        chart_->chartTradingRenderer = trading_;
        chart_->setMouseTradeEnabled(true);
    }

    void send(QEvent::Type type, QPointF at) {
        // Qt's buttons() tells what is still held after the event, so a release of the left button
        // carries NoButton there, while a press and a double click carry LeftButton.
        QMouseEvent event(type, at, chart_->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack and the recorded calls can be read straight after.
        QApplication::sendEvent(chart_.get(), &event);
    }
    void click(QPointF at) {
        send(QEvent::MouseButtonPress, at);
        send(QEvent::MouseButtonRelease, at);
    }
    // Finds the plates by type among the bottom renderers of the main pane. The reference belongs
    // to the window and is valid only while that renderer lives. A missing one throws, since
    // ASSERT macros cannot be used in a function that returns a value.
    ChartPlateRenderer& plates() {
        for (const auto& renderer : chart_->mainWindow->mainThreadBottomRenderers) {
            if (auto* found = dynamic_cast<ChartPlateRenderer*>(renderer.get())) {
                return *found;
            }
        }
        throw std::logic_error("no plates");
    }

    // Declared first, so it is constructed before the chart and destroyed after it; the chart
    // never outlives the queue.
    test::ScopedManualMainQueue queue_;
    std::unique_ptr<Chart> chart_;
    std::shared_ptr<FakeIndicator> indicator_;
    std::shared_ptr<RecordingTradingRenderer> trading_;
};

TEST_F(ChartTradingEventOrderTest, TheTradingLayersHaveTheirPlacesInTheMainPane) {
    Chart chart;
    ASSERT_TRUE(chart.chartTradingRenderer && chart.tradingToolsRenderer);
    EXPECT_EQ(chart.mainWindow->tradingToolRenderer, chart.tradingToolsRenderer);
    const auto& top = chart.mainWindow->mainThreadTopRenderers;
    EXPECT_NE(std::find(top.begin(), top.end(), chart.chartTradingRenderer), top.end());
    // Asked for hit tests, tooltips and auto-scale after the pane's drawings.
    const std::vector<ChartBaseRenderer*> all = chart.mainWindow->allRenderers();
    // Gives the renderer's index in the list, or the list's size when it is absent. The "less than
    // size" check further down is therefore a check that the trading layer is present.
    const auto at = [&all](const ChartBaseRenderer* renderer) {
        return std::find(all.begin(), all.end(), renderer) - all.begin();
    };
    EXPECT_EQ(at(chart.tradingToolsRenderer.get()), at(chart.mainWindow->toolRenderer.get()) + 1);
    EXPECT_LT(at(chart.chartTradingRenderer.get()), static_cast<long>(all.size()));
    // The pane's own renderers lead, the shading and the watermark among them.
    const ChartWindow& pane = *chart.mainWindow;
    ASSERT_TRUE(pane.extendedSessionRenderer && pane.watermarkRenderer);
    // The std::min keeps the range inside the list. With fewer than three renderers the comparison
    // fails instead of reading past the end.
    const std::vector<ChartBaseRenderer*> leading(all.begin(),
                                                  all.begin() + std::min<std::size_t>(all.size(), 3));
    EXPECT_EQ(leading,
              (std::vector<ChartBaseRenderer*>{pane.extendedSessionRenderer.get(),
                                               pane.priceScaleRenderer.get(), pane.watermarkRenderer.get()}));
    // Walked without a list, in the same order.
    std::vector<ChartBaseRenderer*> visited;
    // The callback answers false for each renderer, so none counts as a match and the walk has to
    // reach the last one for the two lists to be equal.
    pane.anyRenderer([&](ChartBaseRenderer* renderer) {
        visited.push_back(renderer);
        return false;
    });
    EXPECT_EQ(visited, all);
}

TEST_F(ChartTradingEventOrderTest, ClicksOnTheChromeNeverReachMouseTrading) {
    ToolSelectionToolBar& toolBar = *chart_->windowContainer->toolBarRenderer;
    ASSERT_FALSE(toolBar.items.empty());
    ChartPlateRenderer& row = plates();
    ASSERT_FALSE(row.plates.empty());
    const PlateBase& plate = *row.plates.front();
    ChartScrollerRenderer& scroller = *chart_->windowContainer->scrollerRenderer;
    ASSERT_FALSE(scroller.rectangle.isEmpty());
    // A zoom button the action processor refuses hands its click on.
    ChartZoomRenderer& zoom = *chart_->windowContainer->zoomRenderer;
    zoom.chartActionProcessor = nullptr;
    // Makes sure the button lies over the main pane. Otherwise a count of 0 presses could simply
    // mean that the click missed the pane.
    ASSERT_TRUE(chart_->mainWindow->clientRectangle().contains(zoom.tobeginRect.center()));
    const QRectF item = toolBar.items.front()->rectangle;
    // The points are copied into the table before the first click, so a click that moves or
    // removes a plate cannot change a later target. The cross stands last, so whatever its click
    // does touches no other case.
    const struct {
        const char* name;
        QPointF at;
    } cases[] = {
        {"toolbar item", item.center()},
        {"toolbar background", QPointF(item.center().x(), toolBar.rectangle.bottom() - 2)},
        {"plate eye", plate.indicatorsRectangle.center()},
        {"plate edit", plate.editRectangle.center()},
        {"scroller", scroller.rectangle.center()},
        {"refused zoom button", zoom.tobeginRect.center()},
        {"plate cross", plate.closeRectangle.center()},
    };
    for (const auto& c : cases) {
        trading_->calls.clear();
        click(c.at);
        // Runs the work the click may have posted to the main queue, so that it belongs to this
        // case and not to the next one.
        queue_->drain();
        EXPECT_FALSE(trading_->count("down") == 1 && trading_->count("up") == 1) << c.name;
        // This is the stricter check: a press without a release passes the line above but fails
        // here. A release alone, with 0 presses, passes both.
        EXPECT_EQ(trading_->count("down"), 0) << c.name;
    }
}

TEST_F(ChartTradingEventOrderTest, APriceAreaClickTradesOnceAndADoubleClickReleasesOnce) {
    const QPointF price = chart_->mainWindow->clientRectangle().center();
    click(price);
    EXPECT_EQ(trading_->calls, (std::vector<std::string>{"down", "up"}));

    trading_->calls.clear();
    // Qt reports a double click as press, release, double click, release. Two releases are sent
    // here, and just one "up" may reach the trading layer beside the one "double".
    send(QEvent::MouseButtonPress, price);
    send(QEvent::MouseButtonRelease, price);
    send(QEvent::MouseButtonDblClick, price);
    send(QEvent::MouseButtonRelease, price);
    EXPECT_EQ(trading_->count("up"), 1);
    EXPECT_EQ(trading_->count("double"), 1);

    // Off: the clicks are the chart's again.
    chart_->setMouseTradeEnabled(false);
    trading_->calls.clear();
    click(price);
    EXPECT_TRUE(trading_->calls.empty());
}

} // namespace
} // namespace quantelo
