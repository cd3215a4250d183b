// Indicators on a chart: where they go, the height share of their panes, the
// panes rebuilt from stored records and the plates kept in line with them.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "FakeIndicator.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/indicators/PlateIndicator.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/ToolView.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/ChartWindowEncoder.h"
#include "instruments/Instrument.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::FakeDrawing;
using test::FakeIndicator;

// Fixture whose chart has neither a symbol nor bars at first. Tests that need a series call
// showBars, and the others work on the panes alone. The helpers reach through a pane's base-class
// renderer pointers to the concrete renderers, so that tests can read their state.
class ChartIndicatorsTest : public ::testing::Test {
protected:
    // The application comes first because Qt widgets can be built only once a QApplication exists.
    // The fixed size gives the panes real room to divide when a test lays them out or grabs a
    // picture.
    void SetUp() override {
        test::chartApplication();
        chart_ = std::make_unique<Chart>();
        chart_->resize(800, 600);
    }

    // Reads the live panes in container order, main pane first, so index i in an expected list is
    // pane i.
    std::vector<double> heights() const {
        std::vector<double> all;
        for (const auto& window : chart_->windowContainer->windows) {
            all.push_back(window->heightCoeff);
        }
        return all;
    }
    // The second FakeIndicator argument, true, asks for a pane of its own. The check is an EXPECT
    // because gtest's ASSERT macros work only in functions that return void.
    std::shared_ptr<FakeIndicator> addSeparated(const QString& name = QStringLiteral("SEP")) {
        auto indicator = std::make_shared<FakeIndicator>(name, true);
        EXPECT_TRUE(chart_->addIndicator(indicator));
        return indicator;
    }
    // Casting a reference makes a renderer of another type throw std::bad_cast, so the test fails
    // there rather than going on with a null pointer.
    static ChartIndicatorStorageRenderer& storage(const ChartWindow& window) {
        return dynamic_cast<ChartIndicatorStorageRenderer&>(*window.indicatorStorageRenderer);
    }
    static ChartToolRenderer& tools(const ChartWindow& window) {
        return dynamic_cast<ChartToolRenderer&>(*window.toolRenderer);
    }
    // Unlike the two casts above, a missing plate renderer gives null here. The result is the
    // first match among the bottom renderers.
    static ChartPlateRenderer* plates(const ChartWindow& window) {
        for (const auto& renderer : window.mainThreadBottomRenderers) {
            if (auto* found = dynamic_cast<ChartPlateRenderer*>(renderer.get())) {
                return found;
            }
        }
        return nullptr;
    }
    // Builds a record as a restore would read it. The share is stored unchecked, so zero, negative
    // or NaN values reach restoreWindows as they are. The indicator list is a by-value copy, so
    // moving its pointers out leaves the caller's own pointers intact.
    static ChartWindowEncoder paneRecord(double heightCoeff,
                                         std::vector<std::shared_ptr<BaseIndicator>> indicators,
                                         bool isMain = false) {
        ChartWindowEncoder record;
        record.isMain = isMain;
        record.heightCoeff = heightCoeff;
        for (auto& indicator : indicators) {
            IndicatorEncoder entry;
            entry.indicator = std::move(indicator);
            record.indicators.push_back(entry);
        }
        return record;
    }

    // Members are destroyed in reverse order, so the chart goes first while the queue and the fake
    // classes still exist. Keep chart_ declared last.
    test::ScopedManualMainQueue mainQueue_;
    test::FakeClasses classes_;
    std::unique_ptr<Chart> chart_;
};

// A size mismatch ends this helper before it can index past the shorter list, but the calling test
// carries on after it. The label tells which case failed.
void expectHeights(const std::vector<double>& actual, const std::vector<double>& expected,
                   const char* label) {
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << label << " pane " << i;
    }
}

// Each new pane takes the mean of the indicator panes, here 50. Four such panes add up to 200. A
// fifth would make 250, so the five are scaled by 200/250 to 40 each, while the main pane keeps
// 100.
TEST_F(ChartIndicatorsTest, SeparatedIndicatorsAddedInTurnShareTheHeight) {
    const std::vector<std::vector<double>> expected = {
        {100, 50}, {100, 50, 50}, {100, 50, 50, 50}, {100, 50, 50, 50, 50}, {100, 40, 40, 40, 40, 40}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        addSeparated();
        expectHeights(heights(), expected[i], "added in turn");
    }
}

TEST_F(ChartIndicatorsTest, ANewPaneTakesTheMeanAndRescalesOnlyAboveTheLimit) {
    struct Case {
        const char* label;
        std::vector<double> before; // main first
        std::vector<double> after;
    };
    // In the first row the mean of 80 and 20 is 50, and 150 in total needs no scaling. In the
    // third, bringing the main share from 200 to 100 halves the pane below from 100 to 50, and the
    // new pane then takes 50 as well.
    const Case cases[] = {
        {"two panes under the limit of 200", {100, 80, 20}, {100, 80, 20, 50}},
        {"one pane above the limit of 100", {100, 150}, {100, 50, 50}},
        {"a main pane at 200 first brought to 100", {200, 100}, {100, 50, 50}},
        {"a damaged main share counts as 100", {0, 50}, {100, 50, 50}},
    };
    for (const Case& c : cases) {
        std::vector<ChartWindowEncoder> records;
        records.push_back(paneRecord(c.before[0], {}, true));
        // Index 0 went into the main record above, so the indicator panes start at 1. Each gets an
        // indicator, as a lower pane has in use.
        for (std::size_t i = 1; i < c.before.size(); ++i) {
            records.push_back(paneRecord(c.before[i], {std::make_shared<FakeIndicator>("OLD", true)}));
        }
        // Restoring replaces the panes left by the previous case, so one chart serves the whole
        // table.
        chart_->restoreWindows(records);
        // A restored share is taken as stored (the main pane's too).
        if (c.before[0] > 0) {
            expectHeights(heights(), c.before, c.label);
        }
        // Adding a pane is what starts the rescaling. The check before it shows that the restore
        // by itself leaves an oversized share such as 150 alone.
        addSeparated();
        expectHeights(heights(), c.after, c.label);
    }
}

// The four values need different checks. NaN fails every ordered comparison, so testing for "less
// than or equal to zero" would let it through, and infinity is positive and is caught only by a
// finiteness test.
TEST_F(ChartIndicatorsTest, AStoredShareThatIsNotAPositiveNumberCountsAs100) {
    for (const double bad :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        chart_->restoreWindows(
            {paneRecord(bad, {}, true), paneRecord(bad, {std::make_shared<FakeIndicator>()})});
        expectHeights(heights(), {100, 100}, "bad share");
        // The rectangles come from the shares, so the layout is run here to show that a bad share
        // spoils no geometry: an infinite or NaN share would otherwise carry over into the
        // heights.
        chart_->layoutContainers();
        for (const auto& window : chart_->windowContainer->windows) {
            EXPECT_TRUE(std::isfinite(window->rectangle.height())) << bad;
            EXPECT_GT(window->rectangle.height(), 0) << bad;
        }
    }
}

TEST_F(ChartIndicatorsTest, IndicatorsGoToTheirPaneAndAnEmptiedPaneGoesWithTheLast) {
    // Without the second argument the indicator asks for no pane of its own, so UNDER and OVER
    // both join the main pane and the window count below is 2, not 4.
    auto under = std::make_shared<FakeIndicator>("UNDER");
    auto over = std::make_shared<FakeIndicator>("OVER");
    over->onTop = true;
    chart_->addIndicator(under);
    chart_->addIndicator(over);
    auto own = addSeparated("OWN");
    // A reference to the live list, so the size checks after the removals see the current panes.
    auto& windows = chart_->windowContainer->windows;
    ASSERT_EQ(windows.size(), 2U);
    // The shared pointer is kept for the comparison with the scales' weak pointer to their pane,
    // and it keeps the window alive after the chart drops it.
    const std::shared_ptr<ChartWindow> pane = windows[1];
    EXPECT_FALSE(pane->isMainWindow);
    // Both scales label the pane's own values, on its two sides.
    for (const auto& [scale, side] :
         {std::pair{pane->priceScaleRenderer, ChartPriceScaleRendererAligment::right},
          std::pair{pane->leftPriceScaleRenderer, ChartPriceScaleRendererAligment::left}}) {
        const auto* priceScale = dynamic_cast<const ChartPriceScaleRenderer*>(scale.get());
        ASSERT_NE(priceScale, nullptr);
        EXPECT_EQ(priceScale->windowType, ChartPriceScaleRendererWindowType::indicator);
        EXPECT_EQ(priceScale->aligment, side);
        EXPECT_EQ(priceScale->window.lock(), pane);
        EXPECT_TRUE(priceScale->chart.series);
    }
    ASSERT_EQ(storage(*pane).indicators.size(), 1U);
    // windowsNumber is the index of the pane that holds the indicator: 1 here, and 0 for the main
    // pane's indicators further down.
    EXPECT_EQ(storage(*pane).indicators[0]->windowsNumber, 1);
    EXPECT_FALSE(storage(*pane).isMainWindow);

    // Main pane first, each pane's in its order.
    const auto all = chart_->indicatorRenderers();
    // The list is a copy, so its indices stay put while the removals below shrink the panes.
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0]->indicator, under);
    EXPECT_EQ(all[1]->indicator, over);
    EXPECT_EQ(all[2]->indicator, own);
    EXPECT_EQ(all[0]->windowsNumber, 0);

    // The panes' headers show their plates, one per indicator.
    ASSERT_NE(plates(*chart_->mainWindow), nullptr);
    EXPECT_EQ(plates(*chart_->mainWindow)->plates.size(), 2U);
    ASSERT_NE(plates(*pane), nullptr);
    EXPECT_EQ(plates(*pane)->plates.size(), 1U);
    EXPECT_TRUE(pane->headerVisible);
    EXPECT_TRUE(chart_->mainWindow->headerVisible);

    // OWN is the sole indicator of its pane, so the pane goes with it.
    chart_->removeIndicator(all[2]);
    EXPECT_EQ(windows.size(), 1U);
    // The main pane stays even when its last indicator goes. It loses its plates and its header
    // instead.
    chart_->removeIndicator(all[0]);
    chart_->removeIndicator(all[1]);
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0], chart_->mainWindow);
    EXPECT_TRUE(chart_->indicatorRenderers().empty());
    EXPECT_TRUE(plates(*chart_->mainWindow)->plates.empty());
    EXPECT_FALSE(chart_->mainWindow->headerVisible);
    // A renderer no pane holds changes nothing.
    chart_->removeIndicator(all[0]);
    EXPECT_EQ(windows.size(), 1U);
}

TEST_F(ChartIndicatorsTest, RestoringRebuildsThePanesFromTheirRecords) {
    chart_->addIndicator(std::make_shared<FakeIndicator>("MAIN"));
    addSeparated();
    // Put straight into the waiting list, as the chart has no symbol yet, so that the empty
    // restore has a drawing to clear away.
    tools(*chart_->mainWindow).pendingTools.push_back(std::make_shared<FakeDrawing>());

    // An empty list leaves the main pane alone and empty.
    chart_->restoreWindows({});
    ASSERT_EQ(chart_->windowContainer->windows.size(), 1U);
    EXPECT_TRUE(chart_->indicatorRenderers().empty());
    EXPECT_TRUE(tools(*chart_->mainWindow).storedTools().empty());

    // Both records carry the same two flags, so the difference in collapsed after the restore can
    // come only from which pane each one describes.
    ChartWindowEncoder main = paneRecord(100, {std::make_shared<FakeIndicator>("M")}, true);
    main.collapsed = true;
    main.autoScale = false;
    ChartWindowEncoder lower =
        paneRecord(30, {std::make_shared<FakeIndicator>("A"), std::make_shared<FakeIndicator>("B")});
    lower.collapsed = true;
    lower.autoScale = false;
    chart_->restoreWindows({main, lower});
    const auto& windows = chart_->windowContainer->windows;
    ASSERT_EQ(windows.size(), 2U);
    // The main pane never collapses from a record; an indicator pane does.
    EXPECT_FALSE(chart_->mainWindow->collapsed);
    EXPECT_FALSE(chart_->mainWindow->autoScale);
    EXPECT_TRUE(windows[1]->collapsed);
    EXPECT_FALSE(windows[1]->autoScale);
    // Exact equality is right here, since the stored share is taken over without arithmetic. With
    // no pane being added, 30 is not rescaled.
    EXPECT_EQ(windows[1]->heightCoeff, 30);
    // One indicator from the main record and two from the lower one.
    ASSERT_EQ(chart_->indicatorRenderers().size(), 3U);
    EXPECT_EQ(storage(*windows[1]).indicators[0]->windowsNumber, 1);
    EXPECT_EQ(plates(*windows[1])->plates.size(), 2U);

    // Numbers that name no pane are skipped.
    chart_->restoreAutoScale({{-1, true}, {0, true}, {2, true}});
    EXPECT_TRUE(chart_->mainWindow->autoScale);
    EXPECT_FALSE(windows[1]->autoScale);
    // The marks show which drawing landed where. Of the keys -1, 1 and 5 just 1 names a pane, so
    // the drawing marked 2 is the one expected there.
    chart_->restoreTools({{-1, {std::make_shared<FakeDrawing>(1)}},
                          {1, {std::make_shared<FakeDrawing>(2)}},
                          {5, {std::make_shared<FakeDrawing>(3)}}});
    EXPECT_TRUE(tools(*chart_->mainWindow).storedTools().empty());
    // Read through storedTools, because without a symbol the drawings are still waiting and have
    // not joined the pane's tools.
    ASSERT_EQ(tools(*windows[1]).storedTools().size(), 1U);
    EXPECT_EQ(dynamic_cast<FakeDrawing&>(*tools(*windows[1]).storedTools()[0]).mark, 2);
}

// Drawings restored without a symbol wait in their pane and join its tools when the symbol is set.
// A save must give the same result before and after that step, or saving early would lose
// drawings.
TEST_F(ChartIndicatorsTest, DrawingsRestoredBeforeTheSymbolAppearWithItAndSurviveASaveMeanwhile) {
    ChartWindowEncoder main;
    for (int mark : {1, 2}) {
        ToolViewEncoder entry;
        entry.tool = std::make_shared<FakeDrawing>(mark);
        main.tools.push_back(entry);
    }
    ChartWindowEncoder lower = paneRecord(50, {std::make_shared<FakeIndicator>()});
    ToolViewEncoder third;
    third.tool = std::make_shared<FakeDrawing>(3);
    lower.tools.push_back(third);
    chart_->restoreWindows({main, lower});
    ChartToolRenderer& mainTools = tools(*chart_->mainWindow);
    // Nothing has joined yet; the drawings exist only as waiting ones.
    EXPECT_TRUE(mainTools.tools.empty());

    // A save before the symbol is known keeps every drawing.
    const nlohmann::ordered_json saved = ChartWindowEncoder::fromWindow(*chart_->mainWindow).toJson();
    ASSERT_EQ(saved["toolViews"].size(), 2U);
    EXPECT_EQ(saved["toolViews"][1]["tool"]["mark"], 2);
    EXPECT_EQ(
        ChartWindowEncoder::fromWindow(*chart_->windowContainer->windows[1]).toJson()["toolViews"].size(),
        1U);

    // Setting the symbol is what turns the waiting drawings into tools, in both panes and in their
    // stored order.
    chart_->model->setSymbol(test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").shared());
    ASSERT_EQ(mainTools.tools.size(), 2U);
    EXPECT_EQ(dynamic_cast<FakeDrawing&>(*mainTools.tools[0]->dataCacheTool).mark, 1);
    EXPECT_EQ(dynamic_cast<FakeDrawing&>(*mainTools.tools[1]->dataCacheTool).mark, 2);
    EXPECT_EQ(tools(*chart_->windowContainer->windows[1]).tools.size(), 1U);
    // The same drawings now come from the joined tools. Equal JSON means that none was lost,
    // doubled or reordered on the way.
    EXPECT_EQ(ChartWindowEncoder::fromWindow(*chart_->mainWindow).toJson(), saved);

    // Once the symbol is known, drawings join at once.
    chart_->addTools({std::make_shared<FakeDrawing>(4)}, nullptr);
    // Two restored drawings and the new one. The count rises straight after addTools, with no
    // further symbol change.
    EXPECT_EQ(mainTools.tools.size(), 3U);
}

// A data source needs the chart's series, so adding an indicator before there are bars builds
// nothing, and adding one afterwards connects it by the time addIndicator returns.
TEST_F(ChartIndicatorsTest, AnIndicatorGetsItsDataSourceOnTheSeriesQueue) {
    auto early = std::make_shared<FakeIndicator>("EARLY");
    chart_->addIndicator(early);
    // No series yet: nothing built.
    EXPECT_EQ(early->dataSourcesMade, 0);
    EXPECT_FALSE(early->cashItem());

    auto item = test::showBars(*chart_, 50);
    auto late = std::make_shared<FakeIndicator>("LATE", true);
    chart_->addIndicator(late);
    // Exactly one: adding the indicator must not build its source twice.
    EXPECT_EQ(late->dataSourcesMade, 1);
    EXPECT_EQ(late->cashItem(), chart_->cashItem);

    // A restored pane's indicators are connected too.
    auto restored = std::make_shared<FakeIndicator>("RESTORED", true);
    // This path does not go through addIndicator, so the restore has to make the connection
    // itself.
    chart_->restoreWindows({paneRecord(100, {}, true), paneRecord(50, {restored})});
    EXPECT_EQ(restored->cashItem(), chart_->cashItem);
}

TEST_F(ChartIndicatorsTest, RebuildingThePlatesKeepsTheStateOfTheRemainingOnes) {
    auto first = addSeparated("FIRST");
    auto pane = chart_->windowContainer->windows[1];
    // SECOND and THIRD ask for no pane of their own, yet the restore below puts them beside FIRST:
    // a restore goes by the record that lists an indicator, not by its flag.
    auto second = std::make_shared<FakeIndicator>("SECOND", false);
    auto third = std::make_shared<FakeIndicator>("THIRD", false);
    // Two more indicators in the same pane, as a restore puts them.
    chart_->restoreWindows({paneRecord(100, {}, true), paneRecord(50, {first, second, third})});
    // Fetched again, because the restore rebuilt the panes and the earlier pointer names the old
    // one.
    pane = chart_->windowContainer->windows[1];
    // This reference is used across the removal, so the pane must keep its plate renderer and
    // change only the plates inside it.
    ChartPlateRenderer& row = *plates(*pane);
    ASSERT_EQ(row.plates.size(), 3U);
    EXPECT_EQ(row.selectedPlate, row.plates[0]);
    // Held so that its identity can be compared: after the removal the same object, not an equal
    // new one, must stand at index 1.
    const std::shared_ptr<PlateBase> kept = row.plates[2];
    // A marker value. If the plate were made anew, the 42 and the hover flag would be gone.
    kept->lastWidths = {42};
    kept->setHover(true);
    // Selects the plate that is about to go, so that the selection has to move.
    row.selectedPlate = row.plates[1];

    // Plates and indicators share their order, so removing indicator 1 removes plate 1, which is
    // SECOND's.
    chart_->removeIndicator(storage(*pane).indicators[1]);
    ASSERT_EQ(row.plates.size(), 2U);
    EXPECT_EQ(row.plates[1], kept);
    EXPECT_EQ(kept->lastWidths, std::vector<double>{42});
    EXPECT_TRUE(kept->hover());
    // The selected plate went: the first one is selected now.
    EXPECT_EQ(row.selectedPlate, row.plates[0]);
    // The row's pointer and the plate's own flag both record the selection and must agree.
    EXPECT_TRUE(row.plates[0]->selected);
    EXPECT_EQ(dynamic_cast<PlateIndicator&>(*row.plates[0]).indicator, first);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Two indicator panes under the bars (shares 100/50/50), each with its plate
// row, and two plates over the main pane; the picture is left for a look.
TEST_F(ChartIndicatorsTest, PictureOfTwoIndicatorPanesWithTheirPlates) {
    test::showBars(*chart_, 120);
    auto over = std::make_shared<FakeIndicator>("SMA 20");
    over->values = {"104.25"};
    over->colour = QColor(230, 140, 30);
    auto bands = std::make_shared<FakeIndicator>("BB 20 2");
    // Three values, so that the check of the third text below has something to find.
    bands->values = {"110.10", "104.25", "98.40"};
    bands->colour = QColor(120, 80, 200);
    auto rsi = std::make_shared<FakeIndicator>("RSI 14", true);
    rsi->values = {"61.37"};
    auto macd = std::make_shared<FakeIndicator>("MACD 12 26 9", true);
    macd->values = {"0.412", "0.388"};
    macd->colour = QColor(30, 160, 90);
    // The order matters for the checks below: BB becomes plate 1 of the main pane, and RSI and
    // MACD take panes 1 and 2.
    for (const auto& indicator : {over, bands, rsi, macd}) {
        chart_->addIndicator(indicator);
    }
    expectHeights(heights(), {100, 50, 50}, "picture");
    chart_->frameChanged();
    // grab() paints the widget at once. The plate rectangles and texts checked below are read
    // after that painting.
    const QImage picture = chart_->grab().toImage();
    const auto& windows = chart_->windowContainer->windows;
    // Below their header bands the lower panes each take a quarter of the
    // height.
    const auto body = [](const ChartWindow& window) {
        // The header band is left out because the shares divide just the room below the headers.
        return window.rectangle.height() - window.headerHeight;
    };
    // The bodies stand as 100 to 50 to 50. Rounding may shift each comparison a little, and since
    // the lower body is doubled in the second one, its tolerance is doubled too, from 1.5 to 3.
    EXPECT_NEAR(body(*windows[1]), body(*windows[2]), 1.5);
    EXPECT_NEAR(body(*windows[0]), 2 * body(*windows[1]), 3);
    for (const auto& window : windows) {
        ChartPlateRenderer* row = plates(*window);
        ASSERT_NE(row, nullptr);
        for (const auto& plate : row->plates) {
            ASSERT_TRUE(plate->indicatorTestPlate);
            // Each plate lies in its pane's header band.
            EXPECT_GE(plate->clientRectangle.top(), window->rectangle.top());
            EXPECT_LE(plate->clientRectangle.bottom(), window->clientRectangle().top());
        }
    }
    EXPECT_EQ(plates(*windows[0])->plates[1]->lastTexts[2], "98.40");
    EXPECT_TRUE(test::keepChartPicture(picture, "chart-indicator-panes.png"));
    // The main pane's plate row, three times as large.
    EXPECT_TRUE(test::keepChartPicture(
        picture.copy(0, 0, 340, 22).scaled(1020, 66, Qt::IgnoreAspectRatio, Qt::FastTransformation),
        "chart-indicator-plates-zoomed.png"));
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// The bar the plates show: the last one while the pointer is off the chart
// or has not moved, none for a pointer at no bar.
TEST_F(ChartIndicatorsTest, PlatesShowTheLastBarOffTheChartAndNoneAtNoBar) {
    // Fifty bars are numbered 0 to 49, so 49 is the last bar in the checks below, and -1 stands
    // for no bar.
    test::showBars(*chart_, 50);
    chart_->addIndicator(std::make_shared<FakeIndicator>("OVER", false));
    ChartPlateRenderer* row = plates(*chart_->windowContainer->windows[0]);
    ASSERT_NE(row, nullptr);
    // hoverBar is a callable that may be unset, so it is checked before it is called.
    ASSERT_TRUE(row->hoverBar);
    chart_->mouseIn = false;
    EXPECT_EQ(row->hoverBar(), 49);
    chart_->mouseIn = true;
    chart_->lastMouseMoveEvent.reset();
    EXPECT_EQ(row->hoverBar(), 49);
    ChartMouseEvent moved;
    // A move event at the origin is treated like no move at all, so the last bar is still shown.
    moved.location = QPointF(0, 0);
    chart_->lastMouseMoveEvent = moved;
    EXPECT_EQ(row->hoverBar(), 49);
    // With the pointer inside and away from the origin, the time under the pointer decides. From
    // here on the last bar is no longer the fallback.
    moved.location = QPointF(120, 80);
    chart_->lastMouseMoveEvent = moved;
    chart_->hoverWindowXValue = std::nan("");
    EXPECT_EQ(row->hoverBar(), -1);
    chart_->hoverWindowXValue = std::numeric_limits<double>::infinity();
    EXPECT_EQ(row->hoverBar(), -1);
    chart_->hoverWindowXValue = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(row->hoverBar(), -1);
    // A finite time whose bar number fits no integer.
    chart_->hoverWindowXValue = -1e300;
    EXPECT_EQ(row->hoverBar(), -1);
}

} // namespace
} // namespace quantelo
