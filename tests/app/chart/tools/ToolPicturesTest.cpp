// Pictures of the shared tool drawing in a test window: a line under each
// ray type with its halo and handles, a filled and an outlined triangle, an
// arrow and a text plate, in the light and the dark theme.

#include "ToolTestSupport.h"

#include "chart/core/ChartWindow.h"
#include "chart/tools/ToolView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <numbers>

namespace quantelo {
namespace {

using test::TwoPointTool;
using R = DataCacheToolRayType;

// Shows tools without a scale: screen points are set straight in widget pixels, so the test knows
// where each line must lie. The left 440 of the 680 points are the pane with its five lines; the
// rest shows shapes drawn by ToolView's static helpers. The constructor builds the scene and
// paintEvent only reads it.
class ToolTestWindow : public QWidget {
public:
    ToolTestWindow() {
        resize(680, 400);
        pane->rectangle = QRectF(0, 0, 440, 400);
        pane->paddingRight = 0;
        const std::pair<R, const char*> rays[] = {{R::noRay, "noRay"},
                                                  {R::leftRay, "leftRay"},
                                                  {R::rightRay, "rightRay"},
                                                  {R::doubleRay, "doubleRay"},
                                                  {R::ray, "ray"}};
        // Rows are centred on y = 50, 122, 194, 266 and 338, and each line rises from (170, y +
        // 12) to (270, y - 12). The test picks lines by their index here and crops at fixed
        // pixels, so reordering or moving rows means changing its checks too.
        double y = 50;
        for (const auto& [ray, name] : rays) {
            auto tool = TwoPointTool::make();
            tool->rayType = ray;
            auto view = ToolView::makeForTool(tool);
            view->currentSelection->currentState = SelectionState::selected;
            view->screenPoints.at(0)->point = {170, y + 12};
            view->screenPoints.at(1)->point = {270, y - 12};
            lines.emplace_back(view, name);
            y += 72;
        }
        // paintEvent reads only this tool's pen, plate font and plate colours, not its points.
        shape = TwoPointTool::make(3);
    }

    std::shared_ptr<ChartWindow> pane = std::make_shared<ChartWindow>();
    std::vector<std::pair<std::shared_ptr<ToolView>, const char*>> lines;
    std::shared_ptr<DataCacheTool> shape;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::shared().color(ColorEntry::chart_BackgroundColor));
        const QRectF client = pane->clientRectangle();
        // The clip stops rays at the pane's edge, so they cannot run into the shapes on the right.
        // It has to be lifted again after the loop, because those shapes lie outside the pane.
        painter.save();
        painter.setClipRect(client);
        for (const auto& [view, name] : lines) {
            DataCacheTool& tool = *view->dataCacheTool;
            const double x1 = view->screenPoints.value(0, 0);
            const double y1 = view->screenPoints.value(0, 1);
            const double x2 = view->screenPoints.value(1, 0);
            const double y2 = view->screenPoints.value(1, 1);
            view->drawSegment(painter, pane.get(), tool.rayType, tool.pen, &tool.penRay, true, &tool.penHalo,
                              x1, y1, x2, y2);
            view->drawSelectionMarkers(painter, pane.get());
            ToolView::drawTextWithPlate(painter, QString::fromLatin1(name), tool.fontPlate,
                                        tool.textColorPlate.currentColor(),
                                        tool.backgroundColorPlate.currentColor(), QPointF(x1 - 8, y1 + 24));
        }
        painter.restore();
        painter.setPen(Colors::shared().color(ColorEntry::chart_drawingsLineColor));
        painter.drawLine(QPointF(client.right() + 0.5, 0), QPointF(client.right() + 0.5, height()));

        DataCacheTool& tool = *shape;
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The same triangle is painted twice: first filled at a quarter of the pen's opacity, then
        // outlined on top with the pen itself.
        QColor fillColor = tool.pen.color;
        fillColor.setAlphaF(0.25F);
        const Pen fill = Pen::make(fillColor, 1, DashStyle::solid);
        const std::vector<QPointF> filled = {{480, 120}, {640, 120}, {560, 30}};
        ToolView::drawFilledShape(painter, &fill, filled, true);
        ToolView::drawFilledShape(painter, &tool.pen, filled, false);
        const Pen dotted = Pen::make(tool.pen.color, 2, DashStyle::dot);
        ToolView::drawFilledShape(painter, &dotted, {{480, 250}, {640, 250}, {560, 160}}, false);
        ToolView::drawArrow(painter, &tool.pen, QPointF(480, 330), QPointF(630, 290), 12,
                            std::numbers::pi / 7);
        ToolView::drawTextWithPlate(painter, QStringLiteral("101.25"), tool.fontPlate,
                                    tool.textColorPlate.currentColor(),
                                    tool.backgroundColorPlate.currentColor(), QPointF(640, 380));
        // Marks the point handed to the plate call above, so the picture shows how the plate sits
        // relative to it. Drawn last to stay on top.
        painter.setPen(QPen(tool.pen.color, 1));
        painter.drawEllipse(QPointF(640, 380), 2, 2);
    }
};

class ToolPicturesTest : public test::ToolFolders {};

TEST_F(ToolPicturesTest, PicturesOfTheToolDrawing) {
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        // paintEvent looks its colours up while it paints, so the theme has to be in force before
        // the grab.
        ColorManager::applyTheme(theme);
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        ToolTestWindow window;
        // grab() runs paintEvent without showing the window. The reads below use widget
        // coordinates as pixel indices, which holds at a device pixel ratio of 1.
        const QImage picture = window.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        // Handles are white discs ringed in the tool's colour.
        const auto& first = *window.lines.front().first;
        EXPECT_EQ(picture.pixelColor(static_cast<int>(first.screenPoints.value(0, 0)),
                                     static_cast<int>(first.screenPoints.value(0, 1))),
                  QColor(Qt::white))
            << themeName;
        // The doubleRay line reaches both sides of the pane; noRay does not.
        const auto& both = *window.lines[3].first;
        // Extends the segment 165 points left of its first handle: 278 + 24 * 1.65 = 317.6, read
        // at row 318. At the column tested, x = 3, the line is at 318.08, the same row.
        const double leftY = both.screenPoints.value(0, 1) +
                             (both.screenPoints.value(0, 1) - both.screenPoints.value(1, 1)) * 165 / 100;
        EXPECT_NE(picture.pixelColor(3, static_cast<int>(std::lround(leftY))),
                  Colors::shared().color(ColorEntry::chart_BackgroundColor))
            << themeName;
        // The theme is part of the file name, so the second pass does not replace the first one's
        // picture.
        EXPECT_TRUE(test::keepChartPicture(picture, std::string("tool-view-") + themeName + ".png"));
        // The rightRay line three times larger: the halo along segment and ray.
        EXPECT_TRUE(
            test::keepChartPicture(picture.copy(QRect(140, 170, 180, 60))
                                       .scaled(540, 180, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                   std::string("tool-view-halo-zoomed-") + themeName + ".png"));
    }
    // The loop ends in the dark theme; later tests in the same process should find the light one.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
