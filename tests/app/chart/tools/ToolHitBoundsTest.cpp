// Every drawing kind's hit test against what the hover keeps of it: a point
// that hits lies inside the view's hit bounds, and a view that gives a
// filled shape is hit anywhere inside it.
#include "app/chart/tools/ToolShapeTestSupport.h"
#include "chart/tools/library/FibonacciTools.h"
#include "chart/tools/library/PositionTools.h"

#include <string>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;

class ToolHitBoundsTest : public test::ShapePane {
protected:
    ToolHitBoundsTest() {
        registerFibonacciTools();
        registerPositionTools();
    }
};

TEST_F(ToolHitBoundsTest, EveryKindIsHitOnlyWithinItsBoundsAndAnywhereInsideItsShape) {
    // Entry, top, bottom and right of a position box; corners and ends of
    // the other kinds (the rest of their points at the last one).
    const std::vector<QPointF> at = {{200, 300}, {200, 150}, {200, 450}, {500, 300}, {350, 220}, {620, 380}};
    int kinds = 0;
    int shapes = 0;
    for (std::size_t raw = 0; raw < kDataCacheToolToolTypeCount; ++raw) {
        const auto kind = static_cast<Kind>(raw);
        if (!DataCacheTool::hasMaker(kind)) {
            continue;
        }
        ++kinds;
        const auto view = add(shape(kind, at));
        ASSERT_NE(view, nullptr) << raw;
        // Laid out as a repaint lays it out; a position box, not shown
        // without the chart's facts, by hand.
        view->updateScreenPoints(window.get(), series.get(), true);
        paint();
        const QRectF rect = window->clientRectangle();
        const HitBounds bounds = view->hitBounds(rect);
        const std::optional<QPainterPath> outline = view->shapePath();
        int hits = 0;
        int inside = 0;
        int missedInside = 0;
        int beyond = 0;
        // Every fifth point: the points above lie on the grid.
        for (double y = 0; y < 600; y += 5) {
            for (double x = 0; x < 800; x += 5) {
                const QPointF p(x, y);
                const bool hit = view->hitTest(p, rect);
                hits += hit ? 1 : 0;
                beyond += hit && !bounds.mayHold(x, y) ? 1 : 0;
                if (outline && outline->contains(p)) {
                    ++inside;
                    missedInside += hit ? 0 : 1;
                }
            }
        }
        const std::string name = std::to_string(raw) + " " + view->dataCacheTool->typeName();
        EXPECT_GT(hits, 0) << name << ": hit nowhere, the check would say nothing";
        EXPECT_EQ(beyond, 0) << name << ": hit outside the bounds the hover keeps";
        if (outline) {
            ++shapes;
            EXPECT_GT(inside, 0) << name;
            EXPECT_EQ(missedInside, 0) << name << ": a point inside its shape misses it";
        }
        tools->removeView(view);
    }
    EXPECT_GT(kinds, 20);
    EXPECT_GE(shapes, 2) << "the long and short position boxes";
}

} // namespace
} // namespace quantelo
