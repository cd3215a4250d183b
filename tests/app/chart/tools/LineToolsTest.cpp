/*
 * Takes the trend, horizontal and vertical line from the factory through their views to painting,
 * hit testing and a property edit. Tools are added by pane pixels, and the shared pane turns x
 * into a time and y into a price, so expected values follow from the coordinates. The angle text
 * and its anchor are read only after the view's screen points are updated; the right-edge label is
 * judged by painted pixels.
 */
#include "app/chart/tools/ToolLineTestSupport.h"
#include "chart/tools/HorizontalLineDataCacheTool.h"
#include "chart/tools/library/HorizontalLineToolView.h"
#include "chart/tools/library/LineDataCacheTool.h"
#include "chart/tools/library/LineToolView.h"
#include "chart/tools/library/VerticalLineToolView.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"

#include <QDateTime>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

class LineToolsTest : public test::LinePane {};

TEST_F(LineToolsTest, TheFactoryMakesTheThreeLinesWithTheirViews) {
    struct Case {
        Kind kind;
        int points, clicks, fewest;
        const char* type;
    };
    const Case cases[] = {{Kind::line, 2, 2, 2, "LineDataCacheTool"},
                          {Kind::horizontalLine, 1, 1, 1, "HorizontalLineDataCacheTool"},
                          {Kind::verticalLine, 1, 1, 1, "VerticalLineDataCacheTool"}};
    for (const Case& c : cases) {
        const auto tool = DataCacheTool::makeForType(c.kind);
        EXPECT_TRUE(DataCacheTool::hasMaker(c.kind));
        EXPECT_EQ(tool->points.count(), c.points);
        EXPECT_EQ(tool->pointsCount(), c.clicks);
        EXPECT_EQ(tool->minPointsCount(), c.fewest);
        EXPECT_EQ(tool->typeName(), c.type);
        EXPECT_EQ(tool->toolType, c.kind);
    }
    // The cast to a reference throws if the factory made another type, so this line checks the
    // type as well as the flag.
    EXPECT_TRUE(dynamic_cast<LineDataCacheTool&>(*DataCacheTool::makeForType(Kind::line)).showAngle);
    EXPECT_NE(
        dynamic_cast<LineToolView*>(ToolView::makeForTool(DataCacheTool::makeForType(Kind::line)).get()),
        nullptr);
    EXPECT_EQ(DataCacheTool::makeForType(Kind::verticalLine)->selectionMode, SelectionModeEnum::x);
    EXPECT_FALSE(DataCacheTool::hasMaker(Kind::circle));
}

TEST_F(LineToolsTest, TheAngleTextFollowsThePointOrderAndSitsLeftOfTheLeftmostPoint) {
    struct Case {
        double x0, y0, x1, y1;
        const char* text; // none: ""
    };
    // Screen y grows downward, so (100, 400) to (300, 200) rises by 200 over 200 and reads 45.0º,
    // and the reversed order reads the same. Among these cases the order shows in the vertical
    // one: upward gives -90.0º, downward 90.0º. Two equal points have no direction and give no
    // text.
    const Case cases[] = {
        {100, 300, 300, 300, "0.0º"},  {100, 400, 100, 200, "-90.0º"}, {100, 200, 100, 400, "90.0º"},
        {100, 400, 300, 200, "45.0º"}, {300, 200, 100, 400, "45.0º"},  {100, 300, 100, 300, ""},
    };
    for (const Case& c : cases) {
        const auto view =
            std::dynamic_pointer_cast<LineToolView>(add(make(Kind::line, c.x0, c.y0, c.x1, c.y1)));
        ASSERT_NE(view, nullptr);
        view->updateScreenPoints(window.get(), series.get(), true);
        const std::optional<QString> text = view->angleText();
        EXPECT_EQ(text.value_or(QString()), QString::fromUtf8(c.text)) << c.x0 << "," << c.y0;
    }
    const auto view = std::dynamic_pointer_cast<LineToolView>(add(make(Kind::line, 300, 200, 100, 400)));
    view->updateScreenPoints(window.get(), series.get(), true);
    const double halo = view->dataCacheTool->penHalo.lineWidth / 2;
    // The leftmost point is the second, (100, 400). With a halo 4 wide the anchor would be (100 -
    // 10 - 2, 400 - 2), that is (88, 398).
    EXPECT_EQ(view->angleAnchor(), QPointF(100 - 10 - halo, 400 - halo));
}

TEST_F(LineToolsTest, TheHorizontalLabelIsThePriceOrThePercentOfTheBasis) {
    const auto view =
        std::dynamic_pointer_cast<HorizontalLineToolView>(add(make(Kind::horizontalLine, 100, 380)));
    ASSERT_NE(view, nullptr); // price 110
    ChartCashItemSeriesSettings settings;
    EXPECT_EQ(view->labelText(window.get(), &settings).value_or("none"), "110.00");
    settings.dataType = ChartCashItemSeriesDataType::relative;
    struct Case {
        std::optional<double> basis;
        const char* text;
    };
    // At price 110 a basis of 100 gives (110 - 100) / 100, or 10.00%. Without a basis the label
    // reads 0.00%, and a zero basis, which can't be divided by, reads 100.00%.
    for (const Case& c : {Case{100.0, "10.00%"}, Case{std::nullopt, "0.00%"}, Case{0.0, "100.00%"}}) {
        settings.relativeDataConverter.basisValue = c.basis;
        EXPECT_EQ(view->labelText(window.get(), &settings).value_or("none"), c.text);
    }
    window->isMainWindow = false; // other panes show the price
    EXPECT_EQ(view->labelText(window.get(), &settings).value_or("none"), "110.00");
    view->dataCacheTool->assignedSymbol.reset();
    EXPECT_FALSE(view->labelText(window.get(), nullptr));
}

TEST_F(LineToolsTest, TheHorizontalLabelStaysAtTheRightEdgeUnlessScrolledOutWithoutTheLeftRay) {
    const auto in = add(make(Kind::horizontalLine, 100, 300));
    layout();
    // The plate lies above-left of the right edge at the line's height.
    EXPECT_TRUE(inked(paint(), 790, 290));

    // The price stays and only the time moves, to 100 pixels left of the pane, so the label
    // vanishes because its point is scrolled out.
    in->dataCacheTool->points.setPoint(
        std::make_shared<Point>(std::vector<double>{timeAt(-100), priceAt(300)}), 0);
    EXPECT_FALSE(inked(paint(), 790, 290));
    in->dataCacheTool->leftRay = true;
    in->dataCacheTool->updateRayType();
    EXPECT_TRUE(inked(paint(), 790, 290));

    // The selected redraw has no label.
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the ink checks could see leftovers.
    image.fill(Qt::transparent);
    {
        // The painter has to end before the image is read, hence its own scope.
        QPainter painter(&image);
        in->drawSelection(painter, window.get());
    }
    // Ink on the line proves that something was drawn, so the empty spot at the edge means the
    // label was left out.
    EXPECT_TRUE(inked(image, 400, 300));
    EXPECT_FALSE(inked(image, 790, 290));
}

TEST_F(LineToolsTest, AVerticalLineIsHitAtAnyHeightAndItsDateEditMovesItToTheMillisecond) {
    const auto view = add(make(Kind::verticalLine, 400, 300));
    layout();
    const QRectF r = window->clientRectangle();
    for (const double y : {1.0, 300.0, 599.0}) {
        // One pixel beside the line hits and three miss, near the top, in the middle and near the
        // bottom alike.
        EXPECT_TRUE(view->hitTest(QPointF(401, y), r)) << y;
        EXPECT_FALSE(view->hitTest(QPointF(403, y), r)) << y;
    }
    const DynPropertyList list = view->dataCacheTool->properties();
    ASSERT_EQ(list.size(), 2U);
    const auto table = std::dynamic_pointer_cast<PointsTableDynProperty>(list[1]);
    ASSERT_NE(table, nullptr);
    const auto date =
        std::dynamic_pointer_cast<DatePickerDynProperty>(table->propertyForValue(table->val[0], 0));
    ASSERT_NE(date, nullptr);
    const QDateTime picked = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    // Runs the picker's callback with a chosen date. The 123 milliseconds show that nothing is
    // rounded to a second, and the number is exact in a double, so plain equality will do.
    date->closure(picked);
    EXPECT_EQ(view->dataCacheTool->points.value(0, 0), 1'700'000'000'123.0);
}

} // namespace
} // namespace quantelo
