/*
 * Tests the shape tools from the factory through settings, stored records, dragging, hit testing
 * and drawing. Most tests place a tool by screen points on the fixture's pane, then compare its
 * view's geometry or the painted pixels with coordinates worked out by hand. Records are written
 * and read back through ToolViewEncoder to see what survives and what is corrected. The creation
 * tests instead drive mouse events through the click strategy and its renderer, which hand a
 * finished tool to the pane's ordinary renderer.
 */
#include "app/chart/tools/ToolShapeTestSupport.h"
#include "chart/tools/ChartNewToolRenderer.h"
#include "chart/tools/FillableDataCacheTool.h"
#include "chart/tools/NewToolClickStrategy.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/AndrewsPitchforkToolView.h"
#include "chart/tools/library/PolygonToolView.h"
#include "chart/tools/library/PriceChannelToolView.h"
#include "chart/tools/library/RectangleDataCacheTool.h"
#include "chart/tools/library/RectangleToolView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QWidget>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using Json = nlohmann::ordered_json;

// The helpers find the fill rows by place: the switch is last but one and the colour last. A row
// added after them in a fillable shape's properties would break the tests that use them.
class ShapeToolsTest : public test::ShapePane {
protected:
    // Gives null when the row at that place is not a switch, so a caller that is unsure of the
    // list checks the result first.
    static std::shared_ptr<BoolDynProperty> fillSwitch(const DynPropertyList& list) {
        return std::dynamic_pointer_cast<BoolDynProperty>(list.at(list.size() - 2));
    }
    static std::shared_ptr<ColorDynProperty> fillColour(const DynPropertyList& list) {
        return std::dynamic_pointer_cast<ColorDynProperty>(list.back());
    }
    // The tool's own fields lie under "tool" in the result. Json keeps keys in the order they were
    // written, which the checks on the first key and on the dumped text depend on.
    static Json recordOf(const std::shared_ptr<DataCacheTool>& tool) {
        ToolViewEncoder record;
        record.tool = tool;
        return record.toJson();
    }
};

TEST_F(ShapeToolsTest, TheFactoryMakesTheKindsWithTheirCountsViewsAndClasses) {
    struct Case {
        Kind kind;
        // points is how many a new tool holds, clicks what pointsCount() gives and fewest what
        // minPointsCount() gives. They differ for the rectangle, which stores four corners but is
        // placed by two, and for the polygon, which starts with three and may take up to 1000.
        int points, clicks, fewest;
        const char* type;
    };
    const Case cases[] = {
        {Kind::rectangle, 4, 2, 2, "RectangleDataCacheTool"},
        {Kind::triangle, 3, 3, 3, "TriangleDataCacheTool"},
        {Kind::polygon, 3, 1000, 3, "PolygonDataCacheTool"},
        {Kind::priceChanel, 3, 3, 3, "PriceChannelDataCacheTool"},
        {Kind::andrewsPitchFork, 3, 3, 3, "AndrewsPitchforkDataCacheTool"},
        {Kind::gannLine, 1, 1, 1, "GannLineDataCacheTool"},
        {Kind::gannFan, 1, 1, 1, "GannFanDataCacheTool"},
        {Kind::gannGrid, 2, 2, 2, "GannGridDataCacheTool"},
        {Kind::elliottImpulseWave, 6, 6, 6, "ElliottImpulseWaveDataCacheTool"},
        {Kind::elliottCorrectionWave, 4, 4, 4, "ElliottCorrectionWaveDataCacheTool"},
        {Kind::elliottTriangleWave, 6, 6, 6, "ElliottTriangleWaveDataCacheTool"},
        {Kind::elliottTripleComboWave, 6, 6, 6, "ElliottTripleComboWaveDataCacheTool"},
        {Kind::elliottDoubleComboWave, 4, 4, 4, "ElliottDoubleComboWaveDataCacheTool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto tool = DataCacheTool::makeForType(c.kind);
        EXPECT_TRUE(DataCacheTool::hasMaker(c.kind));
        EXPECT_EQ(tool->toolType, c.kind);
        EXPECT_EQ(tool->points.count(), c.points);
        EXPECT_EQ(tool->pointsCount(), c.clicks);
        EXPECT_EQ(tool->minPointsCount(), c.fewest);
        EXPECT_EQ(tool->typeName(), c.type);
        const std::shared_ptr<ToolView> view = ToolView::makeForTool(tool);
        // typeid looks at the object behind a reference, so the next check fails if the kind gets
        // a plain ToolView and not a class of its own.
        const ToolView& shown = *view;
        EXPECT_NE(typeid(shown), typeid(ToolView));
        // Read back as the same class.
        const ToolViewEncoder back = ToolViewEncoder::fromJson(recordOf(tool));
        ASSERT_NE(back.tool, nullptr);
        EXPECT_EQ(back.tool->typeName(), c.type);
        EXPECT_EQ(back.tool->toolType, c.kind);
    }
}

// ---- Fillable shapes

TEST_F(ShapeToolsTest, ANewShapeIsFilledWithTheLineColourAtHalfOpacityInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(theme == ColorTheme::dark ? "dark" : "light");
        // A data folder of its own: the first tool of a class keeps its
        // defaults there.
        const std::filesystem::path folder = root / (theme == ColorTheme::dark ? "dark" : "light");
        std::filesystem::create_directories(folder);
        ScopedDataFolder themed(folder.string());
        installColorThemeReader([theme] { return theme; });
        // Applied before the tool is made, because a new shape takes its fill from the theme's
        // line colour at that moment.
        ColorManager::applyTheme(theme);
        const auto tool =
            std::dynamic_pointer_cast<FillableDataCacheTool>(DataCacheTool::makeForType(Kind::rectangle));
        ASSERT_NE(tool, nullptr);
        QColor expected = Colors::shared().color(ColorEntry::chart_drawingsLineColor);
        expected.setAlphaF(0.5F);
        EXPECT_TRUE(tool->fill);
        // Compared as 8-bit channels, so the finer rounding of half opacity inside QColor does not
        // matter.
        EXPECT_EQ(tool->fillPen.color.rgba(), expected.rgba());
        const auto colour = fillColour(tool->properties());
        // The row holds a colour for each theme; a new shape has the same one in both.
        EXPECT_EQ(colour->value().light, colour->value().dark);
    }
    // The theme is shared by the whole process, so light is put back for later tests.
    installColorThemeReader([] { return ColorTheme::light; });
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(ShapeToolsTest, TheSettingsAndTheFillSwitchThatEnablesTheColourRowAndItsEditor) {
    const auto tool =
        std::dynamic_pointer_cast<FillableDataCacheTool>(DataCacheTool::makeForType(Kind::triangle));
    const DynPropertyList list = tool->properties();
    // The five rows are the ray style, the line, the table of points, the fill switch and the fill
    // colour, in that order.
    ASSERT_EQ(list.size(), 5U);
    EXPECT_EQ(list[0], tool->rayStyleProperty);
    EXPECT_TRUE(list[0]->hidden()); // a new shape
    EXPECT_EQ(list[1], tool->lineProperty);
    EXPECT_NE(std::dynamic_pointer_cast<PointsTableDynProperty>(list[2]), nullptr);
    const auto toggle = fillSwitch(list);
    const auto colour = fillColour(list);
    ASSERT_TRUE(toggle && colour);
    EXPECT_EQ(toggle->key, "chart.tools.back");
    EXPECT_EQ(toggle->priority, 1002);
    EXPECT_EQ(colour->key, "chart.tools.backcolor");
    EXPECT_EQ(colour->label(), localized("property.backColor"));
    EXPECT_EQ(colour->priority, 1001);
    EXPECT_TRUE(colour->enable());

    // The editor is made while the row is enabled, so the checks below show that an open editor
    // follows the switch and is not merely built in the right state.
    QWidget* editor = colour->presentationView();
    ASSERT_NE(editor, nullptr);
    toggle->setValue(false);
    EXPECT_FALSE(tool->fill);
    EXPECT_FALSE(colour->enable());
    EXPECT_FALSE(editor->isEnabled());
    toggle->setValue(true);
    EXPECT_TRUE(tool->fill);
    EXPECT_TRUE(colour->enable());
    EXPECT_TRUE(editor->isEnabled());

    // An unfilled shape opens with its colour row disabled.
    toggle->setValue(false);
    // The rows are asked for again here, so this checks the state they start in, not one left by a
    // change of the switch.
    EXPECT_FALSE(fillColour(tool->properties())->enable());

    // A colour edit changes only the colour.
    const double width = tool->fillPen.lineWidth;
    const DashStyle style = tool->fillPen.dashStyle;
    fillColour(tool->properties())->setValue(KXColor(QColor(10, 200, 30, 128)));
    EXPECT_EQ(tool->fillPen.color, QColor(10, 200, 30, 128));
    EXPECT_EQ(tool->fillPen.lineWidth, width);
    EXPECT_EQ(tool->fillPen.dashStyle, style);
}

TEST_F(ShapeToolsTest, AStoredShapeReadsItsFillTheSwitchWinningAndFailsWithoutIt) {
    const auto tool = shape(Kind::rectangle, {{100, 400}, {300, 200}});
    fillColour(tool->properties())->setValue(KXColor(QColor(200, 10, 10, 100)));
    const Json record = recordOf(tool);
    const Json& form = record.at("tool");
    EXPECT_EQ(form.begin().key(), "fill"); // before the base keys
    EXPECT_TRUE(form.at("fill").get<bool>());

    // "fill": false, but the stored switch says filled.
    Json unfilled = record;
    // Only the plain key is changed. The record also holds the switch's own value, still true, and
    // that is the one that counts after reading.
    unfilled["tool"]["fill"] = false;
    const ToolViewEncoder back = ToolViewEncoder::fromJson(unfilled);
    const auto* read = dynamic_cast<const FillableDataCacheTool*>(back.tool.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->fill);
    // The alpha of 100 comes back with the colour, so the opacity is stored as well.
    EXPECT_EQ(read->fillPen.color, QColor(200, 10, 10, 100));
    EXPECT_FALSE(read->rayStyleProperty->hidden()); // a read shape shows its ray style

    // Without "fill" nothing is read and the record is kept as it stands.
    Json without = record;
    without["tool"].erase("fill");
    // Decoding the class directly throws; the encoder below takes the same record without throwing
    // and marks it unknown.
    EXPECT_THROW(DataCacheTool::decodeAs<RectangleDataCacheTool>(without.at("tool")),
                 nlohmann::json::exception);
    const ToolViewEncoder kept = ToolViewEncoder::fromJson(without);
    EXPECT_EQ(kept.tool, nullptr);
    ASSERT_TRUE(kept.unknown);
    // Equal text means equal values in equal order, so a record that cannot be read passes through
    // loading and saving unchanged.
    EXPECT_EQ(kept.toJson().dump(), without.dump());
}

// ---- Rectangle, triangle, polygon

TEST_F(ShapeToolsTest, ARectangleOutlinesItsCornersInOrderAndIsHitOnItsEdgesOnly) {
    const auto view =
        std::dynamic_pointer_cast<RectangleToolView>(drawn(Kind::rectangle, {{100, 400}, {300, 200}}));
    ASSERT_NE(view, nullptr);
    // Round the outline the corners come as 0, 2, 1, 3. Points 0 and 1 are the two given, opposite
    // each other; taking them in index order would cross the rectangle.
    const std::vector<QPointF> outline = {{100, 400}, {100, 200}, {300, 200}, {300, 400}};
    EXPECT_EQ(view->points, outline);
    // Corner 2 joins the x of corner 0 with the y of corner 1, and corner 3 the other way about.
    EXPECT_EQ(QPointF(screenX(*view, 2), screenY(*view, 2)), QPointF(100, 200));
    EXPECT_EQ(QPointF(screenX(*view, 3), screenY(*view, 3)), QPointF(300, 400));
    const QRectF r = window->clientRectangle();
    struct Case {
        QPointF at;
        bool hit;
    };
    // One pixel off the top edge at y 200 still hits, five pixels off does not, and neither does
    // the centre.
    for (const Case& c : {Case{{100, 300}, true}, Case{{200, 201}, true}, Case{{300, 250}, true},
                          Case{{200, 300}, false}, Case{{200, 195}, false}}) {
        EXPECT_EQ(view->hitTest(c.at, r), c.hit) << c.at.x() << "," << c.at.y();
    }
    // Two corners at one time: a line, hit along it.
    const auto line = drawn(Kind::rectangle, {{500, 400}, {500, 200}});
    EXPECT_TRUE(line->hitTest(QPointF(501, 300), r));
    EXPECT_FALSE(line->hitTest(QPointF(510, 300), r));
    // Inside a filled triangle, away from its edges: no hit.
    const auto triangle = drawn(Kind::triangle, {{100, 500}, {300, 500}, {200, 300}});
    EXPECT_TRUE(dynamic_cast<FillableDataCacheTool&>(*triangle->dataCacheTool).fill);
    EXPECT_FALSE(triangle->hitTest(QPointF(200, 450), r));
    EXPECT_TRUE(triangle->hitTest(QPointF(150, 400), r)); // on the closing edge
}

TEST_F(ShapeToolsTest, DraggingACornerResizesAboutTheOppositeOne) {
    struct Case {
        // For a dragged corner: the neighbour that takes its new price, the neighbour that takes
        // its new time, and the opposite corner, which must not move.
        int corner, takesPrice, takesTime, stays;
    };
    // Indexed by corner. Only the first two are passed on, as the tool derives the others.
    const QPointF start[] = {{100, 400}, {300, 200}, {100, 200}, {300, 400}};
    for (const Case& c : {Case{0, 3, 2, 1}, Case{1, 2, 3, 0}, Case{2, 1, 0, 3}, Case{3, 0, 1, 2}}) {
        SCOPED_TRACE(c.corner);
        const auto view = drawn(Kind::rectangle, {start[0], start[1]});
        const DataCacheTool& tool = *view->dataCacheTool;
        // Read before the drag, to compare with afterwards.
        const QPointF stayed(tool.points.value(c.stays, 0), tool.points.value(c.stays, 1));
        // Moving corner 0 from (100, 400) to (50, 150) takes corner 3 to (300, 150) and corner 2
        // to (50, 200), while corner 1 stays at (300, 200).
        view->movePoint(QPointF(50, 150), window.get(), c.corner, series.get(), true);
        EXPECT_DOUBLE_EQ(tool.points.value(c.takesPrice, 1), priceAt(150));
        EXPECT_DOUBLE_EQ(tool.points.value(c.takesTime, 0), timeAt(50));
        EXPECT_EQ(QPointF(tool.points.value(c.stays, 0), tool.points.value(c.stays, 1)), stayed);
        // The other coordinate of each follower is the opposite corner's.
        EXPECT_DOUBLE_EQ(tool.points.value(c.takesPrice, 0), stayed.x());
        EXPECT_DOUBLE_EQ(tool.points.value(c.takesTime, 1), stayed.y());
        tools->tools.clear();
    }
}

TEST_F(ShapeToolsTest, ARestoredRectangleWithWrongDerivedCornersIsCorrected) {
    // The third point overwrites derived corner 2, which belongs at (100, 200), with (700, 50).
    const auto tool = shape(Kind::rectangle, {{100, 400}, {300, 200}, {700, 50}});
    const ToolViewEncoder back = ToolViewEncoder::fromJson(recordOf(tool));
    ASSERT_NE(back.tool, nullptr);
    // Reading alone keeps the wrong corner; it is put right when the tool is added to the pane.
    EXPECT_DOUBLE_EQ(back.tool->points.value(2, 0), timeAt(700));
    tools->addTools({back.tool});
    const DataCacheTool& read = *back.tool;
    EXPECT_DOUBLE_EQ(read.points.value(2, 0), timeAt(100));
    EXPECT_DOUBLE_EQ(read.points.value(2, 1), priceAt(200));
    EXPECT_DOUBLE_EQ(read.points.value(3, 0), timeAt(300));
    EXPECT_DOUBLE_EQ(read.points.value(3, 1), priceAt(400));
}

// Adds what is needed to make a tool by mouse: a click strategy, and the renderer that feeds it
// events and draws the unfinished tool.
class ShapeCreationTest : public ShapeToolsTest {
protected:
    ShapeCreationTest() {
        NewToolClickStrategy::ChartLink link;
        link.alive = [] { return true; };
        // Called for the tool that startTool() begins. The symbol is set here, as place and time
        // alone do not give the tool one.
        link.buildTool = [this](Kind kind) {
            auto tool = DataCacheTool::makeForType(kind);
            tool->assignedSymbol = symbolA;
            // Outlined, so that what the outline inks shows alone.
            if (auto* shape = dynamic_cast<FillableDataCacheTool*>(tool.get())) {
                shape->fill = false;
            }
            return tool;
        };
        link.seriesSettings = [this]() -> const ChartCashItemSeriesSettings* { return &series->settings(); };
        strategy = std::make_shared<NewToolClickStrategy>(std::move(link));
        ChartNewToolRenderer::ChartLink rendererLink;
        rendererLink.mainSeries = [this] { return series.get(); };
        making = std::make_shared<ChartNewToolRenderer>(std::move(rendererLink), strategy);
        // The window and the ordinary renderer are both given the same making renderer, so they
        // agree on which tool is in progress.
        window->newToolRenderer = making;
        tools->newToolRenderer = making;
    }
    void moveTo(double x, double y) {
        // No button is given, so this is plain hovering, which moves the floating point.
        ChartMouseEvent move = event(x, y, std::nullopt);
        making->processMouseMove(move);
    }
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        // Moves there first, so that the floating point is under the cursor when the button comes
        // up. Only the release is sent, without a press.
        moveTo(x, y);
        ChartMouseEvent up = event(x, y, button);
        making->processMouseUp(up);
    }
    // Draws only the tool being made; tools already placed go through the ordinary renderer and do
    // not show here.
    QImage paintMaking() {
        QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartRendererDrawingAdvancedParams params;
        making->drawNewTool(painter, window.get(), &params);
        return image;
    }

    std::shared_ptr<NewToolClickStrategy> strategy;
    std::shared_ptr<ChartNewToolRenderer> making;
};

TEST_F(ShapeCreationTest, APolygonClosesWhileMadeKeepsFivePlacedPointsAndDropsTwo) {
    strategy->startTool(Kind::polygon);
    const QPointF placed[] = {{100, 300}, {200, 200}, {300, 300}, {300, 450}, {150, 500}};
    for (int i = 0; i < 3; ++i) {
        click(placed[i].x(), placed[i].y());
    }
    moveTo(250, 500); // the floating fourth vertex
    const QImage making = paintMaking();
    // (175, 400) is halfway between the floating vertex (250, 500) and the first one (100, 300),
    // so ink there means that the outline is closed.
    EXPECT_TRUE(inked(making, 175, 400));  // the floating vertex back to the first
    EXPECT_FALSE(inked(making, 200, 320)); // inside
    for (int i = 3; i < 5; ++i) {
        click(placed[i].x(), placed[i].y());
    }
    // The right button ends the polygon and places nothing: the count stays at five, and the
    // floating vertex at (400, 400) is dropped.
    click(400, 400, Qt::RightButton);
    ASSERT_EQ(tools->tools.size(), 1U);
    const DataCacheTool& polygon = *tools->tools[0]->dataCacheTool;
    ASSERT_EQ(polygon.points.count(), 5);
    EXPECT_DOUBLE_EQ(polygon.points.value(4, 0), timeAt(150));
    EXPECT_DOUBLE_EQ(polygon.points.value(4, 1), priceAt(500));
    EXPECT_NE(dynamic_cast<PolygonToolView*>(tools->tools[0].get()), nullptr);

    strategy->startTool(Kind::polygon);
    click(100, 300);
    click(150, 200);
    // Two placed points are fewer than the three a polygon needs, and the right click does not
    // count as a third, so the tool is given up and only the earlier polygon remains.
    click(200, 300, Qt::RightButton);
    EXPECT_EQ(tools->tools.size(), 1U);
}

// ---- Price channel

TEST_F(ShapeToolsTest, APriceChannelDrawsItsParallelThroughTheThirdPoint) {
    const QRectF r = window->clientRectangle();
    struct Case {
        const char* name;
        QPointF p0, p1, p2;
        bool parallel;
    };
    // Besides the normal case there are two without a parallel: a third point on the base line
    // leaves no distance, and equal first points leave no direction.
    for (const Case& c : {Case{"apart", {200, 300}, {400, 300}, {350, 200}, true},
                          Case{"on the base line", {200, 300}, {400, 300}, {300, 300}, false},
                          Case{"equal first points", {200, 300}, {200, 300}, {350, 200}, false}}) {
        SCOPED_TRACE(c.name);
        const auto view =
            std::dynamic_pointer_cast<PriceChannelToolView>(drawn(Kind::priceChanel, {c.p0, c.p1, c.p2}));
        ASSERT_NE(view, nullptr);
        if (c.parallel) {
            // The base runs from x 200 to 400 at y 300, and the third point lifts it to y 200. The
            // parallel keeps the x of the base's ends; the third point's own x, 350, does not
            // matter.
            EXPECT_EQ(view->addP1, QPointF(200, 200));
            EXPECT_EQ(view->addP2, QPointF(400, 200));
            // The third handle at the parallel's middle, where the point was not placed.
            EXPECT_EQ(QPointF(screenX(*view, 2), screenY(*view, 2)), QPointF(300, 200));
            EXPECT_EQ(view->hitTestPoint(QPointF(303, 197)), 2); // not selected
            EXPECT_EQ(view->hitTestPoint(QPointF(200, 300)), 0);
        } else {
            // Default points mean that there is no parallel, and the third handle then stays where
            // it was placed.
            EXPECT_EQ(view->addP1, QPointF());
            EXPECT_EQ(QPointF(screenX(*view, 2), screenY(*view, 2)), c.p2);
            EXPECT_FALSE(view->hitTest(QPointF(300, 200), r));
        }
        tools->tools.clear();
    }

    // Hit on either line, not between them; the rays extend both.
    const auto view = drawn(Kind::priceChanel, {{200, 300}, {400, 300}, {300, 200}});
    DataCacheTool& tool = *view->dataCacheTool;
    for (const double y : {300.0, 200.0}) {
        EXPECT_TRUE(view->hitTest(QPointF(300, y + 1), r)) << y;
        // The lines end at x 200 and 400, so without rays x 50 and 750 are past their ends.
        EXPECT_FALSE(view->hitTest(QPointF(50, y), r)) << y;
        EXPECT_FALSE(view->hitTest(QPointF(750, y), r)) << y;
    }
    EXPECT_FALSE(view->hitTest(QPointF(300, 250), r));
    tool.leftRayProperty->setValue(true);
    // Painted again after the change, so the hit tests ask about the channel as drawn with its new
    // ray.
    paint();
    for (const double y : {300.0, 200.0}) {
        EXPECT_TRUE(view->hitTest(QPointF(50, y), r)) << y;
        EXPECT_FALSE(view->hitTest(QPointF(750, y), r)) << y;
    }
    tool.rightRayProperty->setValue(true);
    const QImage both = paint();
    for (const double y : {300.0, 200.0}) {
        EXPECT_TRUE(view->hitTest(QPointF(750, y), r)) << y;
        // Ink ten pixels from either side shows that the rays reach across the pane and are drawn
        // as well as hit.
        EXPECT_TRUE(inked(both, 10, static_cast<int>(y)) && inked(both, 790, static_cast<int>(y))) << y;
    }
    const DynPropertyList list = tool.properties();
    ASSERT_EQ(list.size(), 5U);
    EXPECT_EQ(list[3]->priority, 1002);
    EXPECT_EQ(list[4]->priority, 1001);
}

// ---- Andrews pitchfork

TEST_F(ShapeToolsTest, APitchforkAimsAtTheMiddleAndItsTinesFollowWithDottedRays) {
    const QRectF r = window->clientRectangle();
    const auto view = std::dynamic_pointer_cast<AndrewsPitchforkToolView>(
        drawn(Kind::andrewsPitchFork, {{100, 130}, {200, 180}, {200, 280}}));
    ASSERT_NE(view, nullptr);
    // (200, 230) is halfway between the second and third points. The step (100, 100) leads there
    // from the first point and is added to the other two to find the ends of their tines.
    EXPECT_EQ(QPointF(view->xc, view->yc), QPointF(200, 230));
    EXPECT_EQ(QPointF(view->dx, view->dy), QPointF(100, 100));
    const DataCacheTool& tool = *view->dataCacheTool;
    EXPECT_EQ(tool.rayType, DataCacheToolRayType::ray);
    EXPECT_EQ(tool.penRay.dashStyle, DashStyle::dot);
    EXPECT_EQ(tool.penGeneratix.dashStyle, DashStyle::dot);
    // (0, 0), (100, 50), (100, 150) moved by (100, 130): the median line
    // ends at (200, 230), the tines at (300, 280) and (300, 380); each ray
    // runs on to the pane's edge.
    const QImage image = paint();
    // One point halfway along the median line and one halfway along each tine.
    for (const QPointF at : {QPointF(150, 180), QPointF(250, 230), QPointF(250, 330)}) {
        EXPECT_TRUE(view->hitTest(at, r)) << at.x() << "," << at.y();
    }
    // Past those ends the rays keep the slope of 1: the median follows y = x + 30, the tines y = x
    // - 20 and y = x + 80.
    for (const QPointF at : {QPointF(500, 530), QPointF(500, 480), QPointF(400, 480)}) {
        EXPECT_TRUE(view->hitTest(at, r)) << at.x() << "," << at.y();
    }
    int inkedAlongRay = 0;
    for (int x = 400; x < 440; ++x) {
        // Walks along the median's ray, well past its end at x 200. A solid line would ink all 40
        // pixels and a missing one none.
        inkedAlongRay += qAlpha(image.pixel(x, x + 30)) > 0 ? 1 : 0;
    }
    EXPECT_GT(inkedAlongRay, 5);
    EXPECT_LT(inkedAlongRay, 40); // dotted
    // The construction line P0 → P1 is hit unselected, away from the fork.
    EXPECT_EQ(view->currentSelection->currentState, SelectionState::none);
    // Halfway from (100, 130) to (200, 180). The median is at y 180 there, 25 pixels lower, so it
    // cannot be what is hit.
    EXPECT_TRUE(view->hitTest(QPointF(150, 155), r));

    // Width 3 scales the dotted patterns by their own widths.
    Pen wide = tool.lineProperty->pen();
    // The pattern depends on the width, so a pen that changed its width but kept its old pattern
    // would fail the check below.
    wide.lineWidth = 3;
    tool.lineProperty->closure(wide);
    EXPECT_EQ(tool.penGeneratix.linePattern, dashPattern(DashStyle::dot, 3));
    EXPECT_NE(dashPattern(DashStyle::dot, 3), dashPattern(DashStyle::dot, 1));
    // The rays keep the width of their own row.
    EXPECT_EQ(tool.penRay.dashStyle, DashStyle::dot);
    EXPECT_EQ(tool.penRay.linePattern, dashPattern(DashStyle::dot, tool.penRay.lineWidth));

    // Read back, it has its rays whatever was stored.
    Json record = recordOf(view->dataCacheTool);
    // Stores another ray type than the one the tool had, to show that reading does not take it
    // over.
    record["tool"]["rayType"] = 0;
    const ToolViewEncoder back = ToolViewEncoder::fromJson(record);
    ASSERT_NE(back.tool, nullptr);
    EXPECT_EQ(back.tool->rayType, DataCacheToolRayType::ray);
}

TEST_F(ShapeToolsTest, APitchforkWithItsHandleAtTheMiddleHasNoRaysButItsConstructionLines) {
    // The handle is exactly the middle of the other two points, so the step is (0, 0) and gives
    // the rays no direction.
    const auto view = drawn(Kind::andrewsPitchFork, {{300, 300}, {300, 200}, {300, 400}});
    // Nothing leaves the three points unselected.
    const QImage unselected = paint();
    int away = 0;
    for (int y = 0; y < unselected.height(); ++y) {
        for (int x = 0; x < unselected.width(); ++x) {
            // Small squares around the three points are left out; every other pixel of the image
            // must be blank.
            const bool near = std::abs(x - 300) <= 3 &&
                              (std::abs(y - 200) <= 3 || std::abs(y - 300) <= 3 || std::abs(y - 400) <= 3);
            away += !near && qAlpha(unselected.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(away, 0);
    const QImage selected = selectionOf(*view);
    // The two inked points lie between the handle and each of the other points. The blank one,
    // (400, 300), lies level with the handle, off to the side.
    EXPECT_TRUE(inked(selected, 300, 250));
    EXPECT_TRUE(inked(selected, 300, 350));
    EXPECT_FALSE(inked(selected, 400, 300));
}

} // namespace
} // namespace quantelo
