// Positions are stated with y up from the pane's bottom (the price-up
// frame), as the Gann and Elliott views work them out.

#include "app/chart/tools/ToolShapeTestSupport.h"
#include "chart/tools/PriceUpFrame.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/BaseElliottWaveToolView.h"
#include "chart/tools/library/BaseGannDataCacheTool.h"
#include "chart/tools/library/GannFanToolView.h"
#include "chart/tools/library/GannGridToolView.h"
#include "chart/tools/library/GannLineToolView.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using Json = nlohmann::ordered_json;

// Fixture for cases that state positions with y up while tools and hit tests take screen
// positions. paneOf has to come before screen, which flips about the pane as it is at the time of
// the call.
class GannElliottToolsTest : public test::ShapePane {
protected:
    // A pane of the size; its price-up point (x, y) on the screen.
    void paneOf(double width, double height) { window->rectangle = QRectF(0, 0, width, height); }
    // In a pane 500 high, (100, 200) with y up becomes (100, 300) on the screen; x stays as it is.
    QPointF screen(double x, double y) const {
        return price_up_frame::flip(QPointF(x, y), window->rectangle);
    }
    // Wraps a tool the way it is stored, without needing a view. The tool's own fields are found
    // under "tool" in the result.
    static Json recordOf(const std::shared_ptr<DataCacheTool>& tool) {
        ToolViewEncoder record;
        record.tool = tool;
        return record.toJson();
    }
};

// Compares by coordinate with a tolerance, for positions that come out of angles. A miss is
// recorded and the test goes on.
void expectNear(const QPointF& actual, const QPointF& expected, double within = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), within);
    EXPECT_NEAR(actual.y(), expected.y(), within);
}

// At 45 degrees the way across equals the way up: from (100, 200) to the top at 500 is 300, so the
// end is x 400. The view's start and end are y up, whereas the hit test needs the flipped point.
TEST_F(GannElliottToolsTest, AGannLineRunsAt45DegreesToTheTopOrMirroredToTheBottom) {
    paneOf(800, 500);
    const auto view = std::dynamic_pointer_cast<GannLineToolView>(drawn(Kind::gannLine, {screen(100, 200)}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->startPoint, QPointF(100, 200));
    EXPECT_EQ(view->endPoint.y(), 500);
    // Allows x to be off by the gap between 400 and the next larger double, as much as the
    // rounding of a 45 degree angle may cost.
    EXPECT_LE(std::fabs(view->endPoint.x() - 400), std::nextafter(400.0, 1000.0) - 400);
    EXPECT_TRUE(view->hitTest(screen(250, 350), window->clientRectangle()));
    // 50 below the line, which is at 350 for this x.
    EXPECT_FALSE(view->hitTest(screen(250, 300), window->clientRectangle()));

    auto& gann = dynamic_cast<BaseGannDataCacheTool&>(*view->dataCacheTool);
    const DynPropertyList list = gann.properties();
    // The mirrored switch is expected at the end of the settings, and the cast also checks that it
    // is a switch.
    const auto mirrored = std::dynamic_pointer_cast<BoolDynProperty>(list.back());
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->key, "chart.tools.mirrored");
    EXPECT_EQ(mirrored->priority, 1001);
    mirrored->setValue(true);
    // Setting the switch does not move the end; drawing works it out again. Mirrored, the line
    // falls 200 to the bottom and ends at x 100 + 200 = 300.
    paintSized();
    expectNear(view->endPoint, QPointF(300, 0));
    // Right of the pane the end stays where it is computed.
    expectNear(GannLineToolView::lineEnd(QPointF(700, 100), 500, false), QPointF(1100, 500), 1e-6);
}

// Gives the anchor and the pane to rayEnd directly, so nothing is drawn. From (100, 400) the top
// at 500 is 100 up: "1/1" goes 100 across, "2/1" goes 50, "1/4" goes 400. In the narrow pane "1/4"
// meets the right edge after 200 across and is 50 up there.
TEST_F(GannElliottToolsTest, GannFanRaysEndAtTheTopOrTheRightEdgeWithTheirLabelsInside) {
    const auto view = std::dynamic_pointer_cast<GannFanToolView>(
        ToolView::makeForTool(DataCacheTool::makeForType(Kind::gannFan)));
    ASSERT_NE(view, nullptr);
    const QPointF anchor(100, 400);
    const QRectF wide(0, 0, 1000, 500);
    const QRectF narrow(0, 0, 300, 500);
    struct Case {
        const char* label;
        QRectF rect;
        QPointF end;
    };
    // Start value for the lookup below, which takes the angle of the ray whose label matches.
    const double quarter = GannFanToolView::rays()[0].angle;
    for (const Case& c : {Case{"1/1", wide, {200, 500}}, Case{"2/1", wide, {150, 500}},
                          Case{"1/4", wide, {500, 500}}, Case{"1/4", narrow, {300, 450}}}) {
        SCOPED_TRACE(c.label);
        double angle = quarter;
        for (const GannFanToolView::Ray& ray : GannFanToolView::rays()) {
            // Compares the characters; two const char pointers would be compared by address.
            if (std::string_view(ray.label) == c.label) {
                angle = ray.angle;
            }
        }
        expectNear(view->rayEnd(anchor, c.rect, angle), c.end);
    }
    // The label point is 25 below a ray's end at the top. With the flag set it is 10 above an end
    // at the bottom.
    EXPECT_EQ(GannFanToolView::labelPoint(QPointF(200, 500), false), QPointF(200, 475));
    EXPECT_EQ(GannFanToolView::labelPoint(QPointF(200, 0), true), QPointF(200, 10));
}

TEST_F(GannElliottToolsTest, AllSevenFanRaysAnswerTheHitTestAndTheLabelsTakeTheLabelColours) {
    paneOf(1000, 500);
    const auto view = std::dynamic_pointer_cast<GannFanToolView>(drawn(Kind::gannFan, {screen(100, 100)}));
    ASSERT_NE(view, nullptr);
    const QRectF r = window->clientRectangle();
    for (const GannFanToolView::Ray& ray : GannFanToolView::rays()) {
        // 60 pixels out along the ray.
        const QPointF along(100 + 60 * std::cos(ray.angle), 100 + 60 * std::sin(ray.angle));
        // The point was worked out with y up, where a positive angle rises, and is flipped for the
        // hit test. The distance of 60 keeps it well inside the pane.
        EXPECT_TRUE(view->hitTest(screen(along.x(), along.y()), r)) << ray.label;
    }
    EXPECT_FALSE(view->hitTest(screen(100, 300), r)); // above every ray

    // The label colours are the fan's setting.
    DataCacheTool& fan = *view->dataCacheTool;
    const DynPropertyList list = fan.properties();
    // The same object and not an equal one, so an edit in the list reaches the fan's own setting.
    EXPECT_EQ(list.back().get(), fan.textBackColorProperty.get());
    EXPECT_EQ(list.back()->priority, 998);
    // Pure blue makes the plate easy to tell from the ray, its halo and the text.
    fan.backgroundColorPlate = KXColor(QColor(0, 0, 255));
    const QImage image = paintSized();
    // The "1/1" ray ends at (500, 500): its plate lies left of (496, 479),
    // the text 4 further left.
    const QPointF plate = screen(494, 486);
    // x 494 is between the text's right end at 492 and the plate's right edge at 496, so no letter
    // can cover the pixel.
    EXPECT_EQ(image.pixelColor(plate.toPoint()), QColor(0, 0, 255));
}

TEST_F(GannElliottToolsTest, TheGridStepsItsCellsAndDrawsItsConstructionLineWithAnAnchorInside) {
    // Equal anchors span no cell, and the step is then 10 in both directions in place of a 0 that
    // would never advance.
    const auto [a, b] = GannGridToolView::steps(QPointF(200, 200), QPointF(200, 200));
    EXPECT_NEAR(a, 10, 1e-12);
    EXPECT_NEAR(b, 10, 1e-12);
    struct Case {
        const char* name;
        QPointF anchor0, anchor1;
        // The two are independent: a cell of 1000 leaves no line in the pane while the
        // construction line is still drawn, and anchors that are both outside give the grid
        // without it.
        bool grid, constructionLine;
    };
    paneOf(400, 300);
    for (const Case& c : {Case{"equal anchors", {200, 150}, {200, 150}, true, true},
                          Case{"a cell wider than the pane", {100, 100}, {1100, 100}, false, true},
                          Case{"both anchors outside", {-50, 150}, {-10, 190}, true, false}}) {
        SCOPED_TRACE(c.name);
        const auto view = std::dynamic_pointer_cast<GannGridToolView>(drawn(
            Kind::gannGrid, {screen(c.anchor0.x(), c.anchor0.y()), screen(c.anchor1.x(), c.anchor1.y())}));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(!view->lines.empty(), c.grid);
        EXPECT_EQ(view->drewConstructionLine, c.constructionLine);
        if (c.grid) {
            // A grid line is hit.
            const QLineF& shown = view->lines.front();
            const QRectF pane(0, 0, 400, 300);
            QPointF inside;
            bool found = false;
            // A grid line may begin outside the pane, so it is walked in thousandths up to the
            // first point at least 5 inside. The rectangle can be used with y up because the pane
            // starts at 0.
            for (double t = 0; t <= 1 && !found; t += 0.001) {
                inside = shown.pointAt(t);
                found = pane.adjusted(5, 5, -5, -5).contains(inside);
            }
            ASSERT_TRUE(found);
            EXPECT_TRUE(view->hitTest(screen(inside.x(), inside.y()), window->clientRectangle()));
        }
        // The next case starts with an empty pane.
        tools->tools.clear();
    }
}

// A chart redraws a grid that stays where it is on every quote: from its
// second drawing in place on, the halo comes from an image stroked once.
// That gives the picture of the strokes, at either resolution, and follows
// the grid once it moves or takes another colour.
TEST_F(GannElliottToolsTest, AGridRedrawnInPlaceKeepsItsPictureAndFollowsAChange) {
    paneOf(400, 300);
    const auto paintAt = [&](int dpr) {
        // The image has dpr times the pixels while its ratio lets the painter go on in pane units.
        // It starts transparent, so that alpha tells drawn from empty.
        QImage image(400 * dpr, 300 * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        tools->drawTools(painter, window.get(), &params);
        return image;
    };
    // Within two steps of rounding in every premultiplied channel (where a
    // halo crosses itself, each blend rounds), and inked.
    const auto sameAs = [](const QImage& actual, const QImage& expected) -> ::testing::AssertionResult {
        int inked = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const auto* actualLine = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const auto* expectedLine = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb a = actualLine[x];
                const QRgb e = expectedLine[x];
                const int step = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                           std::abs(qBlue(a) - qBlue(e)), std::abs(qAlpha(a) - qAlpha(e))});
                if (step > 2) {
                    return ::testing::AssertionFailure() << "differs by " << step << " at " << x << "," << y;
                }
                inked += qAlpha(e) > 0 ? 1 : 0;
            }
        }
        // The shift binds tighter than the conditional, so the message goes with the failure
        // alone.
        return inked > 1000 ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "nothing drawn";
    };
    const std::vector<QPointF> at{screen(120, 130), screen(150, 160)};
    // Shifted by (3, 1) with the cell still 30 by 30: the shape is the same, so a halo image left
    // at its old place would show.
    const std::vector<QPointF> moved{screen(123, 131), screen(153, 161)};
    // A fresh grid's first drawing, stroked directly.
    const auto freshPicture = [&](const std::vector<QPointF>& points, const QColor* color, int dpr) {
        // Emptying the list makes this the tool's first drawing. It would also drop a tool under
        // test, which is why the three reference pictures are taken before that one is added.
        tools->tools.clear();
        auto tool = shape(Kind::gannGrid, points);
        if (color != nullptr) {
            tool->setColor(*color);
        }
        add(tool);
        return paintAt(dpr);
    };
    const QColor red(Qt::red);
    for (const int dpr : {1, 2}) {
        SCOPED_TRACE(dpr);
        const QImage inPlace = freshPicture(at, nullptr, dpr);
        const QImage afterMove = freshPicture(moved, nullptr, dpr);
        const QImage inRed = freshPicture(moved, &red, dpr);

        tools->tools.clear();
        const auto tool = shape(Kind::gannGrid, at);
        add(tool);
        // Three rounds take in the direct strokes, the first drawing from the image and its reuse.
        for (const char* drawing : {"first", "second", "third"}) {
            EXPECT_TRUE(sameAs(paintAt(dpr), inPlace)) << drawing << " drawing in place";
        }
        for (int i = 0; i < 2; ++i) {
            const QPointF& p = moved[static_cast<std::size_t>(i)];
            // Works on the same tool and view, so whatever was kept for the old place is still
            // around when the next drawing starts.
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{timeAt(p.x()), priceAt(p.y())}),
                                  i);
        }
        for (const char* drawing : {"first", "second", "third"}) {
            EXPECT_TRUE(sameAs(paintAt(dpr), afterMove)) << drawing << " drawing after the move";
        }
        // The grid stays where it is, so the colour alone has to make the kept halo out of date.
        tool->setColor(red);
        for (const char* drawing : {"first", "second", "third"}) {
            EXPECT_TRUE(sameAs(paintAt(dpr), inRed)) << drawing << " drawing in red";
        }
    }
}

// A new tool has the ray type ray and hides the setting; the same tool read from its record has
// noRay and shows it. The record is also read without "mirrored", which a line or fan cannot do
// without.
TEST_F(GannElliottToolsTest, GannRecordsNeedMirroredAndNewOnesHaveHiddenRays) {
    for (const Kind kind : {Kind::gannLine, Kind::gannFan, Kind::gannGrid}) {
        SCOPED_TRACE(rawValue(kind));
        const auto tool = shape(kind, {{100, 300}, {150, 250}});
        EXPECT_EQ(tool->rayType, DataCacheToolRayType::ray);
        EXPECT_TRUE(tool->rayStyleProperty->hidden());
        Json record = recordOf(tool);
        const ToolViewEncoder back = ToolViewEncoder::fromJson(record);
        ASSERT_NE(back.tool, nullptr);
        EXPECT_EQ(back.tool->rayType, DataCacheToolRayType::noRay);
        EXPECT_FALSE(back.tool->rayStyleProperty->hidden());
        const bool hasSwitch = kind != Kind::gannGrid;
        EXPECT_EQ(record.at("tool").contains("mirrored"), hasSwitch);
        // For the grid there is nothing to erase and its record is still read. For the other two
        // the tool comes back null.
        record["tool"].erase("mirrored");
        EXPECT_EQ(ToolViewEncoder::fromJson(record).tool == nullptr, hasSwitch);
    }
}

// ---- Elliott waves

TEST_F(GannElliottToolsTest, AnImpulseWaveDrawsFiveSegmentsAndItsLabelsZeroWhileHovered) {
    // Stated with y up and flipped for drawing; the view has to arrive at these same points again.
    const std::vector<QPointF> up = {{100, 100}, {200, 300}, {250, 200}, {400, 450}, {450, 350}, {550, 500}};
    std::vector<QPointF> at;
    for (const QPointF& p : up) {
        at.push_back(screen(p.x(), p.y()));
    }
    const auto view = std::dynamic_pointer_cast<BaseElliottWaveToolView>(drawn(Kind::elliottImpulseWave, at));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->points, up);
    EXPECT_EQ(view->shownLabels(), (std::vector<int>{1, 2, 3, 4, 5}));
    const QImage image = paint();
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const QPointF middle = (at[i] + at[i + 1]) / 2;
        EXPECT_TRUE(inked(image, static_cast<int>(middle.x()), static_cast<int>(middle.y()))) << i;
    }
    const QPointF closing = (at.front() + at.back()) / 2;
    // The middle between the first and last point is (325, 300) with y up, 25 below the nearest
    // segment at that x, so ink here would mean the wave was closed.
    EXPECT_FALSE(inked(image, static_cast<int>(closing.x()), static_cast<int>(closing.y())));
    view->currentSelection->currentState = SelectionState::hovered;
    EXPECT_EQ(view->shownLabels(), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    // Back to none first, so that the label 0 below can come from the movement alone.
    view->currentSelection->currentState = SelectionState::none;
    view->currentMovement->wholeTool = true;
    EXPECT_EQ(view->shownLabels().back(), 0);
    view->currentMovement->wholeTool = false;
    // While made, the labels up to the placed count.
    view->dataCacheTool->_placedPoints = 2;
    // Two placed points give two labels even though the tool already holds six points.
    EXPECT_EQ(view->shownLabels(), (std::vector<int>{1, 2}));
}

TEST_F(GannElliottToolsTest, ALabelSitsBeyondItsPointAwayFromItsNeighbour) {
    const auto view = std::dynamic_pointer_cast<BaseElliottWaveToolView>(
        ToolView::makeForTool(DataCacheTool::makeForType(Kind::elliottCorrectionWave)));
    ASSERT_NE(view, nullptr);
    // Set by hand, so the boxes can be checked without a pane or a drawing.
    view->points = {{100, 100}, {150, 200}, {200, 150}, {250, 150}};
    const QSizeF text(12, 14);
    struct Case {
        int index;
        double top; // the box's lower edge, y up
    };
    // Label 0 against point 1, the others against the point before them; a
    // level point counts as higher.
    for (const Case& c : {Case{0, 100 - 10 - 14}, Case{1, 210}, Case{2, 150 - 10 - 14}, Case{3, 160}}) {
        const std::optional<QRectF> box = view->labelBox(c.index, text);
        ASSERT_TRUE(box) << c.index;
        EXPECT_EQ(*box, QRectF(view->points[static_cast<std::size_t>(c.index)].x() - 6, c.top, 12, 14))
            << c.index;
    }
    view->points.resize(1);
    EXPECT_FALSE(view->labelBox(0, text)); // label 0 needs point 1
    // A side of 6 is enough for square corners, however long the other one is; just above that the
    // radius is 3.
    EXPECT_EQ(ToolView::plateCornerRadius(QSizeF(6, 20)), 0.0);
    EXPECT_EQ(ToolView::plateCornerRadius(QSizeF(7, 7)), 3.0);
}

TEST_F(GannElliottToolsTest, TheWavesLabelsSettingsAndOpenHalo) {
    struct Case {
        Kind kind;
        const char* labels;
    };
    for (const Case& c :
         {Case{Kind::elliottImpulseWave, "012345"}, Case{Kind::elliottCorrectionWave, "0ABC"},
          Case{Kind::elliottTriangleWave, "0ABCDE"}, Case{Kind::elliottTripleComboWave, "0WXYXZ"},
          Case{Kind::elliottDoubleComboWave, "0WXY"}}) {
        const auto tool = DataCacheTool::makeForType(c.kind);
        const auto view = std::dynamic_pointer_cast<BaseElliottWaveToolView>(ToolView::makeForTool(tool));
        ASSERT_NE(view, nullptr);
        std::string labels;
        // Joined into one string, so order and repeats are checked too, such as the second X of
        // the triple combination.
        for (const std::string_view label : view->labels()) {
            labels += label;
        }
        EXPECT_EQ(labels, c.labels);
        const DynPropertyList list = tool->properties();
        ASSERT_EQ(list.size(), 3U) << c.labels;
        EXPECT_EQ(list[0], tool->lineProperty);
        EXPECT_EQ(list[1].get(), tool->textBackColorProperty.get());
        // A wave is an open line and stores no fill.
        EXPECT_FALSE(recordOf(tool).at("tool").contains("fill"));
    }
    EXPECT_EQ(DataCacheTool::makeForType(Kind::elliottImpulseWave)->pen.color,
              Colors::shared().color(ColorEntry::drawingsElliottImpulseWaveColor));

    // Four points: three halo segments, nothing back to point 0.
    const std::vector<QPointF> at = {{100, 450}, {250, 200}, {400, 300}, {550, 250}};
    const auto view = drawn(Kind::elliottCorrectionWave, at);
    // Looks at the selection halo by itself, which is drawn apart from the wave and could be
    // closed even where the wave is not.
    const QImage halo = selectionOf(*view);
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const QPointF middle = (at[i] + at[i + 1]) / 2;
        EXPECT_TRUE(inked(halo, static_cast<int>(middle.x()), static_cast<int>(middle.y()))) << i;
    }
    const QPointF closing = (at.front() + at.back()) / 2;
    EXPECT_FALSE(inked(halo, static_cast<int>(closing.x()), static_cast<int>(closing.y())));
}

} // namespace
} // namespace quantelo
