// Pictures of the shapes, the channel and the pitchfork, the Gann tools and
// the Elliott waves, each kind selected and not, in the light and the dark
// theme, written to the chart artefacts folder and compared with baselines.

#include "app/chart/tools/ToolShapeTestSupport.h"
#include "chart/tools/FillableDataCacheTool.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPaintEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

// A widget that paints panes' drawings over the chart background, each
// clipped to its pane as the chart's tools layer is.
class PaneCanvas : public QWidget {
public:
    // Must be set before the widget is painted: paintEvent calls it unchecked, and an empty
    // std::function throws.
    std::function<void(QPainter&)> paintDrawings;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::shared().color(ColorEntry::chart_BackgroundColor));
        paintDrawings(painter);
    }
};

class ShapePicturesTest : public test::ShapePane {
protected:
    // The theme is shared by the whole process, so light is put back for the tests that follow,
    // even when an assertion ended this one early.
    ~ShapePicturesTest() override {
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
    }

    // Sets both the reader and the applied theme, so that the two agree. The tests call it before
    // they make their tools.
    static void useTheme(ColorTheme theme) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
    }
    static const char* themeName(ColorTheme theme) { return theme == ColorTheme::dark ? "dark" : "light"; }

    // A second pane right of the first, sharing its scales.
    void splitPanes(double width, double height) {
        // At a width of 800 the left pane covers x 0 to 400 and the right one 400 to 800. This
        // must run before addRight(), as the right renderer gets its window and symbol here.
        window->rectangle = QRectF(0, 0, width / 2, height);
        right->rectangle = QRectF(width / 2, 0, width / 2, height);
        right->paddingRight = 0;
        right->isMainWindow = true;
        // With one converter for both panes, x is not counted anew from the right pane's edge.
        // That is why the tests add half the width, dx, to points meant for the right.
        right->pointConverter = window->pointConverter;
        rightTools->instanceWindow = right;
        right->toolRenderer = rightTools;
        ChartToolRenderer::ChartLink& link = rightTools->chart;
        link.alive = [] { return true; };
        link.mainSeries = [this] { return series.get(); };
        link.chartId = [] { return std::int64_t{7}; };
        rightTools->setSymbol(symbolA);
        rightTools->didAdd = tools->didAdd;
    }
    std::shared_ptr<ToolView> addRight(const std::shared_ptr<DataCacheTool>& tool, bool selected) {
        rightTools->addTool(tool, selected);
        // Relies on addTool putting the new view at the end of the list.
        return rightTools->tools.back();
    }

    // Both panes (the right one when split) painted, the divider between.
    QImage grabPanes(int width, int height) {
        // The canvas is never shown; grab() makes it paint itself. The callback refers to locals
        // of this function, which is sound because the painting ends before they go.
        PaneCanvas canvas;
        canvas.resize(width, height);
        canvas.paintDrawings = [&](QPainter& painter) {
            ChartRendererDrawingAdvancedParams params;
            for (const auto& [pane, renderer] :
                 {std::make_pair(window, tools), std::make_pair(right, rightTools)}) {
                if (pane->rectangle.isEmpty()) {
                    continue;
                }
                // Saved and restored around each pane, so that one pane's clip cuts off neither
                // the other pane's drawings nor the divider.
                painter.save();
                painter.setClipRect(pane->clientRectangle());
                renderer->drawTools(painter, pane.get(), &params);
                painter.restore();
            }
            if (!right->rectangle.isEmpty()) {
                painter.setPen(Colors::shared().color(ColorEntry::chart_drawingsTextColor));
                // Drawn last, over whatever the tools left at the edge between the panes.
                painter.drawLine(QLineF(right->rectangle.left(), 0, right->rectangle.left(), height));
            }
        };
        return canvas.grab().toImage();
    }
    void save(const QImage& image, const std::string& name) {
        // A failed assertion leaves only this helper; the test goes on to clear its tools and
        // paint the next theme.
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(test::keepChartPicture(image, name));
    }

    std::shared_ptr<ChartWindow> right = std::make_shared<ChartWindow>();
    std::shared_ptr<ChartToolRenderer> rightTools = std::make_shared<ChartToolRenderer>();
};

TEST_F(ShapePicturesTest, FilledAndOutlinedShapesUnselectedLeftSelectedRight) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        splitPanes(800, 400);
        for (const bool selected : {false, true}) {
            // The same six shapes are placed twice, moved by 400 for the right half.
            const double dx = selected ? 400 : 0;
            const auto place = [&](Kind kind, std::vector<QPointF> at, bool fill = true) {
                for (QPointF& p : at) {
                    p.rx() += dx;
                }
                auto tool = shape(kind, at);
                // Set before the tool is added. The cast throws for a kind that has no fill.
                dynamic_cast<FillableDataCacheTool&>(*tool).fill = fill;
                if (selected) {
                    addRight(tool, true);
                } else {
                    add(tool);
                }
            };
            place(Kind::rectangle, {{40, 40}, {180, 140}});
            place(Kind::rectangle, {{220, 40}, {360, 140}}, false);
            place(Kind::triangle, {{40, 300}, {180, 300}, {110, 180}});
            place(Kind::triangle, {{220, 300}, {360, 280}, {260, 190}}, false);
            place(Kind::polygon, {{60, 330}, {150, 320}, {190, 370}, {120, 390}, {40, 380}});
            // The last vertex, (280, 350), is pushed inwards, so this outline has a notch where
            // the filled polygon above has none.
            place(Kind::polygon, {{230, 330}, {330, 320}, {370, 360}, {300, 395}, {250, 370}, {280, 350}},
                  false);
        }
        save(grabPanes(800, 400), std::string("shapes-") + themeName(theme) + ".png");
        // Both renderers live through the loop; without clearing them the dark picture would also
        // show the tools made in the light theme.
        tools->tools.clear();
        rightTools->tools.clear();
    }
}

TEST_F(ShapePicturesTest, ChannelsAndPitchforksUnselectedLeftSelectedRight) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        splitPanes(800, 400);
        for (const bool selected : {false, true}) {
            const double dx = selected ? 400 : 0;
            // At x = 140 the base line is at y of about 109 and the third point at 170, so the
            // parallel runs some 61 pixels below the base.
            auto channel = shape(Kind::priceChanel, {{40 + dx, 150}, {260 + dx, 60}, {140 + dx, 170}});
            // The ray runs on to the right, so the left channel also shows that the clip stops it
            // at the divider.
            channel->rightRayProperty->setValue(true);
            // The middle of (160, 230) and (180, 370) is (170, 300), level with the handle at y
            // 300, so the median line is horizontal.
            auto fork = shape(Kind::andrewsPitchFork, {{40 + dx, 300}, {160 + dx, 230}, {180 + dx, 370}});
            if (selected) {
                addRight(channel, true);
                addRight(fork, true);
            } else {
                add(channel);
                add(fork);
            }
        }
        save(grabPanes(800, 400), std::string("channel-pitchfork-") + themeName(theme) + ".png");
        tools->tools.clear();
        rightTools->tools.clear();
    }
}

TEST_F(ShapePicturesTest, GannToolsWithTheGridClippedToItsPaneUnselectedLeftSelectedRight) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        splitPanes(900, 450);
        for (const bool selected : {false, true}) {
            const double dx = selected ? 450 : 0;
            auto grid = shape(Kind::gannGrid, {{120 + dx, 330}, {160 + dx, 300}});
            auto fan = shape(Kind::gannFan, {{60 + dx, 420}});
            auto line = shape(Kind::gannLine, {{40 + dx, 120}});
            // Only the line is mirrored; the grid and the fan keep the setting they were made
            // with.
            dynamic_cast<BaseGannDataCacheTool&>(*line).mirrored = true;
            for (const auto& tool : {grid, fan, line}) {
                if (selected) {
                    addRight(tool, true);
                } else {
                    add(tool);
                }
            }
        }
        save(grabPanes(900, 450), std::string("gann-") + themeName(theme) + ".png");
        tools->tools.clear();
        rightTools->tools.clear();
    }
}

TEST_F(ShapePicturesTest, ElliottWavesLabelledOnBothSidesOfTheirSwings) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        splitPanes(800, 640);
        for (const bool selected : {false, true}) {
            const double dx = selected ? 400 : 0;
            // Heights count upwards from y and there must be one for each point of the kind: six
            // for the impulse, triangle and triple combo waves, four for the other two.
            const auto wave = [&](Kind kind, double y, std::vector<double> heights) {
                std::vector<QPointF> at;
                for (std::size_t i = 0; i < heights.size(); ++i) {
                    // Points are 64 apart, so six of them run from x 30 to 350 and fit a pane 400
                    // wide. For y 130 the heights 0, 50, 20 give y 130, 80, 110.
                    at.emplace_back(30 + dx + 64 * static_cast<double>(i), y - heights[i]);
                }
                auto tool = shape(kind, at);
                return selected ? addRight(tool, true) : add(tool);
            };
            const auto impulse = wave(Kind::elliottImpulseWave, 130, {0, 50, 20, 80, 50, 90});
            if (!selected) {
                // Set on the view, which exists only once the tool is added, and before the panes
                // are painted. The right-hand wave is selected already and keeps that state.
                impulse->currentSelection->currentState = SelectionState::hovered; // shows "0"
            }
            // Starts high and falls, unlike the others: a height of -10 puts the last point at y
            // 260, below the base of 250.
            wave(Kind::elliottCorrectionWave, 250, {60, 0, 40, -10});
            wave(Kind::elliottTriangleWave, 380, {0, 60, 10, 50, 20, 40});
            wave(Kind::elliottDoubleComboWave, 500, {0, 50, 10, 60});
            wave(Kind::elliottTripleComboWave, 610, {0, 40, 15, 55, 30, 60});
        }
        save(grabPanes(800, 640), std::string("elliott-") + themeName(theme) + ".png");
        tools->tools.clear();
        rightTools->tools.clear();
    }
}

} // namespace
} // namespace quantelo
