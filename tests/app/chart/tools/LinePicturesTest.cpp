// Pictures of the lines and the drawing toolbar's group menu, written to the
// chart artefacts folder.

#include "app/chart/ChartTestApplication.h"
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/NewToolClickStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "theme/Colors.h"

#include <QMenu>
#include <QPaintEvent>
#include <QWidget>

#include <functional>

namespace quantelo {
namespace {

// A widget that paints the pane's drawings over the chart background.
class Canvas : public QWidget {
public:
    // Has to be set before the canvas is grabbed: paintEvent calls it unchecked, and an empty
    // std::function throws.
    std::function<void(QPainter&)> paintDrawings;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::shared().color(ColorEntry::chart_BackgroundColor));
        paintDrawings(painter);
    }
};

class LinePicturesTest : public test::LinePane {
protected:
    // The ASSERT returns from this helper alone, so after a null image the calling test runs on
    // with the failure recorded.
    void save(const QImage& image, const char* name) {
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(test::keepChartPicture(image, name));
    }
};

TEST_F(LinePicturesTest, LinesHoveredSelectedLabelledAndInCreation) {
    const auto hovered = add(make(DataCacheToolToolType::line, 80, 420, 380, 180));
    const auto selected = add(make(DataCacheToolToolType::line, 420, 480, 700, 380));
    add(make(DataCacheToolToolType::horizontalLine, 120, 230));
    add(make(DataCacheToolToolType::verticalLine, 560, 300));
    selected->currentSelection->currentState = SelectionState::selected;
    layout();
    // (230, 300) is the middle of the first line, between (80, 420) and (380, 180), so the hover
    // has to find that line.
    auto over = event(230, 300, std::nullopt);
    tools->updateHover(QPointF(230, 300), over);
    EXPECT_EQ(tools->hoverTool, hovered);

    // A trend line being made: its first point placed, the second following the mouse.
    NewToolClickStrategy::ChartLink link;
    link.buildTool = [this](DataCacheToolToolType kind) {
        auto tool = DataCacheTool::makeForType(kind);
        tool->assignedSymbol = symbolA;
        return tool;
    };
    link.seriesSettings = [this]() -> const ChartCashItemSeriesSettings* { return &series->settings(); };
    auto strategy = std::make_shared<NewToolClickStrategy>(std::move(link));
    ChartNewToolRenderer::ChartLink rendererLink;
    rendererLink.mainSeries = [this] { return series.get(); };
    auto making = std::make_shared<ChartNewToolRenderer>(std::move(rendererLink), strategy);
    // The same renderer goes to the pane and to its tool renderer, and it shares the strategy that
    // holds the half-made line, so all of them work on one creation.
    window->newToolRenderer = making;
    tools->newToolRenderer = making;
    strategy->startTool(DataCacheToolToolType::line);
    for (const QPointF p : {QPointF(100, 560), QPointF(100, 560)}) {
        auto move = event(p.x(), p.y(), std::nullopt);
        making->processMouseMove(move);
    }
    // The release fixes the first point at (100, 560); the move after it carries only the second
    // point, to (300, 470).
    auto up = event(100, 560);
    making->processMouseUp(up);
    auto follow = event(300, 470, std::nullopt);
    making->processMouseMove(follow);

    Canvas canvas;
    canvas.resize(800, 600);
    canvas.paintDrawings = [&](QPainter& painter) {
        ChartRendererDrawingAdvancedParams params;
        making->drawNewTool(painter, window.get(), &params);
        tools->drawTools(painter, window.get(), &params);
    };
    // grab() runs paintEvent before it returns, so the locals captured by reference are still
    // alive.
    const QImage picture = canvas.grab().toImage();
    save(picture, "lines-hovered-selected-labelled-creating.png");
}

TEST(LineMenuPictureTest, TheTrendGroupsMenu) {
    // Comes before the chart because Qt widgets can't be constructed without an application, and
    // this test has no fixture to bring one.
    test::chartApplication();
    Chart chart;
    ToolSelectionToolBar& toolBar = *chart.windowContainer->toolBarRenderer;
    // The menu is reached by position, so the count is checked before item 4 is touched; an item
    // put ahead of it would make this the picture of another menu.
    ASSERT_EQ(toolBar.items.size(), 10U);
    QMenu& menu = *toolBar.items[4]->menu();
    // The menu is never popped up, so it is sized to its entries here.
    menu.adjustSize();
    const QImage picture = menu.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(test::keepChartPicture(picture, "toolbar-trend-menu.png"));
}

} // namespace
} // namespace quantelo
