// Pictures of the chart's interaction chrome, left for a look: the zoom
// buttons normal, hovered and disabled, a rectangle being dragged in an
// indicator pane, the older-history spinner, the drawing toolbar's items
// in both themes and the whole toolbar docked left, docked top and floating.
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "FakeIndicator.h"
#include "support/ManualMainQueue.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartScalingByRectangleRenderer.h"
#include "chart/renderers/ChartZoomRenderer.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quantelo {
namespace {

// Makes plain drawings; nothing to finish.
class PictureToolStrategy : public INewToolStrategy {
public:
    // Builds the object as kind none and then overwrites its type, so the toolbar sees the
    // requested kind while the object stays a plain one, whatever kind is asked for.
    std::shared_ptr<DataCacheTool> toolBuilder(DataCacheToolToolType type) override {
        auto tool = DataCacheTool::makeForType(DataCacheToolToolType::none);
        tool->toolType = type;
        return tool;
    }
    bool finishTool() override { return false; }
};

// The tests bring a chart into a given state, check a few facts about that state and save a
// picture for a person to judge. Nothing compares pixels, so a wrong colour or shape does not fail
// a test.
class ChartInteractionPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { test::chartApplication(); }
    // The theme reader and the applied theme are process-wide, so they are put back to light for
    // later tests. TearDown runs even when a fatal assertion has ended the test early.
    void TearDown() override {
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
    }

    // The chart is never shown, and Qt holds back the resize event of a hidden widget, so the
    // layout is run by hand after resize().
    static std::unique_ptr<Chart> chartWithBars() {
        auto chart = std::make_unique<Chart>();
        test::showBars(*chart, 160);
        chart->resize(640, 400);
        chart->layoutContainers();
        chart->frameChanged();
        return chart;
    }
    static void save(const QImage& image, const std::string& name) {
        // Fails only when the picture could not be kept, not because of what it shows.
        EXPECT_TRUE(test::keepChartPicture(image, name));
    }
    // The lower right corner of the chart, three times as large.
    static QImage corner(Chart& chart) {
        const QImage whole = chart.grab().toImage();
        // The grabbed image is measured in device pixels, so the 120 by 90 corner is multiplied by
        // the pixel ratio. At ratio 1 a 640 by 400 chart is cut from (520, 310), and the target of
        // 360 by 270 is three times that size.
        return whole
            .copy(whole.width() - 120 * whole.devicePixelRatio(),
                  whole.height() - 90 * whole.devicePixelRatio(), 120 * whole.devicePixelRatio(),
                  90 * whole.devicePixelRatio())
            .scaled(360, 270, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(ChartInteractionPicturesTest, ZoomButtonsNormalHoveredAndDisabled) {
    const auto chart = chartWithBars();
    ChartZoomRenderer& zoom = *chart->windowContainer->zoomRenderer;
    chart->grab();
    save(corner(*chart), "zoom-normal.png");
    // Over zoom in: the scaling button shows above it.
    ChartMouseEvent over;
    over.location = zoom.zoomInRect.center();
    // The event goes straight to the renderer with only its location set; no Qt mouse event is
    // involved. The refresh after it lets the next grab show the hover state.
    zoom.processMouseMove(over);
    chart->refresh(false, false);
    EXPECT_EQ(zoom.scalingByRectValue, 1);
    save(corner(*chart), "zoom-hovered.png");
    // At the largest slot width zoom in is disabled; the pointer over the
    // scaling button keeps it shown.
    chart->mainWindow->xScale = 200;
    over.location = zoom.scalingByRectRect.center();
    // The move is sent after the scale has changed, so the renderer handles the pointer with zoom
    // in already at its limit.
    zoom.processMouseMove(over);
    chart->refresh(false, false);
    save(corner(*chart), "zoom-disabled.png");
    save(chart->grab().toImage(), "zoom-disabled-whole.png");
}

TEST_F(ChartInteractionPicturesTest, ARectangleMidDragInAnIndicatorPane) {
    const auto chart = chartWithBars();
    chart->addIndicator(std::make_shared<test::FakeIndicator>(QStringLiteral("RSI 14"), true));
    chart->frameChanged();
    chart->grab();
    // The indicator must have opened a pane of its own; a fatal check, because index 1 is read
    // next.
    ASSERT_EQ(chart->windowContainer->windows.size(), 2U);
    // A shared pointer is held because the mouse events carry only a raw pointer to the pane.
    const std::shared_ptr<ChartWindow> pane = chart->windowContainer->windows[1];
    ChartScalingByRectangleRenderer& scaling = *chart->chartScalingByRectangleRenderer;
    scaling.active = true;
    const QRectF client = pane->clientRectangle();
    ChartMouseEvent down;
    // Both ends of the drag are measured from the pane's client area: from (150, 10) to x 330, 12
    // above the bottom. That makes a rectangle 180 wide which stays inside the pane.
    down.location = client.topLeft() + QPointF(150, 10);
    down.button = Qt::LeftButton;
    down.chartWindow = pane.get();
    EXPECT_TRUE(scaling.processMouseDown(down));
    // Copied from the press so that the button and the pane stay the same for the whole drag.
    ChartMouseEvent drag = down;
    drag.location = client.topLeft() + QPointF(330, client.height() - 12);
    EXPECT_TRUE(scaling.processMouseDragged(drag));
    // No mouse release is sent, so the picture catches the rectangle while it is still being
    // dragged.
    chart->refresh(false, false);
    save(chart->grab().toImage(), "rectangle-in-indicator-pane.png");
}

TEST_F(ChartInteractionPicturesTest, TheSpinnerAtTheLeftEdge) {
    const auto chart = chartWithBars();
    PaddingHistoryStrategy& strategy = *chart->paddingHistoryStrategy;
    chart->mainCashItemSeries->setPaddingBarsCount(40);
    chart->grab();
    strategy.enable = true;
    strategy.updateProgressIndicator();
    // isHidden() tells whether the indicator itself was hidden. isVisible() would be false in any
    // case, because the chart around it is never shown.
    EXPECT_FALSE(strategy.progressIndicator()->isHidden());
    save(chart->grab().toImage(), "spinner-left-edge.png");
}

TEST_F(ChartInteractionPicturesTest, AToolbarWithACheckedGroupItemInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The lambda holds the theme by value, since the installed reader outlives this pass of
        // the loop.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        // A new chart is built in each pass, after the theme is applied, so nothing is carried
        // over from the other theme.
        const auto chart = chartWithBars();
        chart->applyBackgroundColor(KXColor(Colors::shared().color(ColorEntry::chart_BackgroundColor)));
        chart->newToolStrategy = std::make_shared<PictureToolStrategy>();
        ToolSelectionToolBar& toolBar = *chart->windowContainer->toolBarRenderer;
        toolBar.direction = ToolBarDirection::left;
        toolBar.items.clear(); // this picture lays out items of its own
        const auto action = [](ChartActionEnum type, QVariant details = {}) {
            return std::make_shared<ChartAction>(type, std::move(details));
        };
        const auto tool = [&](DataCacheToolToolType type) {
            return action(ChartActionEnum::creationTool, QVariant::fromValue(type));
        };
        // An inner list becomes one toolbar item, and a list with several actions becomes a group.
        // The order matters: the line group is sixth, which is why items[5] is used below.
        const std::vector<std::vector<ChartActionPtr>> groups = {
            {action(ChartActionEnum::move)},
            {action(ChartActionEnum::cancel)},
            {action(ChartActionEnum::snapToCandle)},
            {action(ChartActionEnum::setStayInDrawingMode)},
            {action(ChartActionEnum::separator)},
            {tool(DataCacheToolToolType::line), tool(DataCacheToolToolType::horizontalLine),
             tool(DataCacheToolToolType::verticalLine)},
            {tool(DataCacheToolToolType::rectangle), tool(DataCacheToolToolType::triangle),
             tool(DataCacheToolToolType::circle)},
            {tool(DataCacheToolToolType::fibonacciRetracement), tool(DataCacheToolToolType::fibonacciFans)},
            {tool(DataCacheToolToolType::elliottImpulseWave),
             tool(DataCacheToolToolType::elliottCorrectionWave)},
        };
        for (const auto& group : groups) {
            toolBar.items.push_back(std::make_shared<ChartToolBarItem>(group, chart->toolBarItemLink()));
        }
        // Laid out as a column of 24-point buttons at the left edge.
        double y = 4;
        for (const auto& item : toolBar.items) {
            const ChartActionEnum type = item->currentAction()->type();
            const double height = type == ChartActionEnum::separator ? 2
                                  : type == ChartActionEnum::move    ? 10
                                                                     : 24;
            item->rectangle = QRectF(3, y, 24, height);
            y += height + 4;
        }
        // The trend line is being drawn (kinds without a class are disabled);
        // the pointer rests on its item.
        chart->chartActionProcessor->execute(*toolBar.items[5]->currentAction());
        ChartToolBarItem& group = *toolBar.items[5];
        EXPECT_TRUE(group.isChecked);
        group.isHovered = true;
        QImage picture = chart->grab().toImage();
        {
            // The items are painted over the grabbed image at the rectangles set above. The inner
            // block ends the painter before the picture is copied.
            QPainter painter(&picture);
            for (const auto& item : toolBar.items) {
                item->draw(painter);
            }
        }
        // Checked after drawing, since a hovered item should have a tooltip area by then.
        EXPECT_FALSE(group.tooltipTextRect.isEmpty());
        save(picture.copy(0, 0, 260, static_cast<int>(y) + 10).scaled(520, 2 * (static_cast<int>(y) + 10)),
             theme == ColorTheme::light ? "toolbar-light.png" : "toolbar-dark.png");
    }
}

TEST_F(ChartInteractionPicturesTest, TheDrawingToolbarDockedLeftDockedTopAndFloating) {
    const auto chart = chartWithBars();
    ToolSelectionToolBar& toolBar = *chart->windowContainer->toolBarRenderer;
    ASSERT_EQ(toolBar.items.size(), 10U);
    toolBar.setVisible(true);
    // Moving the toolbar does not by itself finish the picture: the containers are laid out first,
    // then the panes inside them, and then the chart is refreshed.
    const auto relayout = [&] {
        chart->layoutContainers();
        chart->windowContainer->layoutWindows();
        chart->refresh(true, true);
    };
    relayout();
    const QRectF container = chart->windowContainer->rectangle;
    // Each side as the user docks it: a drag that ends in the side's strip.
    toolBar.setMoveMode(true);
    toolBar.moveTo(container.left() + 5, container.center().y());
    toolBar.setMoveMode(false);
    relayout();
    ASSERT_EQ(toolBar.direction, ToolBarDirection::left);
    // The panes give the strip its room.
    EXPECT_GE(chart->mainWindow->rectangle.left(), toolBar.rectangle.right());
    save(chart->grab().toImage(), "toolbar-docked-left.png");

    toolBar.setMoveMode(true);
    toolBar.moveTo(container.center().x(), container.top() + 5);
    toolBar.setMoveMode(false);
    relayout();
    ASSERT_EQ(toolBar.direction, ToolBarDirection::top);
    // Docked at the top, the strip takes its room from the height of the panes instead of their
    // left side.
    EXPECT_GE(chart->mainWindow->rectangle.top(), toolBar.rectangle.bottom());
    save(chart->grab().toImage(), "toolbar-docked-top.png");

    // Floating: held mid-drag over the chart, hanging under the pointer,
    // 30 wide and as high as its column of items with their gaps.
    toolBar.setMoveMode(true);
    // 50 below the top edge is outside the strip that 5 fell into, so the toolbar docks nowhere.
    // Move mode stays on, and the checks below hold without a relayout.
    toolBar.moveTo(container.center().x(), container.top() + 50);
    ASSERT_EQ(toolBar.direction, ToolBarDirection::no);
    // The toolbar was docked along the top just before, so this also shows that floating turns the
    // row back into a column.
    EXPECT_EQ(toolBar.rectangle.width(), 30);
    EXPECT_EQ(toolBar.rectangle.bottom(),
              toolBar.items.back()->rectangle.bottom() + ToolSelectionToolBar::edgePadding);
    EXPECT_TRUE(toolBar.rectangle.contains(toolBar.items.back()->rectangle));
    // The strip hangs with its top 4 above the pointer: 50 - 4 = 46.
    EXPECT_EQ(toolBar.rectangle.top(), container.top() + 46);
    save(chart->grab().toImage(), "toolbar-floating.png");

    // Floated from the left the strip is the same column.
    const double floatingHeight = toolBar.rectangle.height();
    toolBar.setMoveMode(false);
    toolBar.setMoveMode(true);
    // One drag docks the toolbar on the left and then pulls it out again without a release in
    // between. The height must match the one reached from the top, so no size may linger from the
    // last docked side.
    toolBar.moveTo(container.left() + 5, container.center().y());
    ASSERT_EQ(toolBar.direction, ToolBarDirection::left);
    toolBar.moveTo(container.center().x(), container.top() + 50);
    relayout();
    EXPECT_EQ(toolBar.rectangle.height(), floatingHeight);
    EXPECT_TRUE(toolBar.rectangle.contains(toolBar.items.back()->rectangle));
    save(chart->grab().toImage(), "toolbar-floating-from-left.png");
}

} // namespace
} // namespace quantelo
