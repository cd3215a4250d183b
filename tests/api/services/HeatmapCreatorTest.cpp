// The squarified treemap: rows along the shorter side, the order of the items
// kept, the edges snapped to a grid, and weights or bounds that give no areas.

#include "services/HeatmapCreator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using TreemapAlignment = HeatmapCreator::FrameAlignment;

class TreemapTestItem final : public Heatmapable {
public:
    explicit TreemapTestItem(double weight) : weight_(weight) {}
    double weight() const override { return weight_; }
    HeatmapRect rect() const override { return rect_; }
    void setRect(const HeatmapRect& rect) override { rect_ = rect; }

private:
    double weight_;
    HeatmapRect rect_{-1, -1, -1, -1};
};

std::vector<HeatmapRect> treemapOf(const std::vector<double>& weights, const HeatmapRect& bounds,
                                   TreemapAlignment alignment = TreemapAlignment::highPrecision) {
    std::vector<TreemapTestItem> items;
    items.reserve(weights.size());
    for (const double weight : weights)
        items.emplace_back(weight);
    std::vector<Heatmapable*> pointers;
    for (auto& item : items)
        pointers.push_back(&item);
    HeatmapCreator::tessellate(pointers, bounds, alignment);
    std::vector<HeatmapRect> rects;
    for (const auto& item : items)
        rects.push_back(item.rect());
    return rects;
}

void expectTreemapRects(const std::vector<HeatmapRect>& actual, const std::vector<HeatmapRect>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(actual[i].width, expected[i].width, 1e-9);
        EXPECT_NEAR(actual[i].height, expected[i].height, 1e-9);
    }
}

TEST(HeatmapCreatorTest, WeightsAreLaidOutInSquarifiedRows) {
    struct Case {
        const char* name;
        std::vector<double> weights;
        HeatmapRect bounds;
        std::vector<HeatmapRect> expected;
    };
    const double third = 7.0 / 3.0;
    const std::vector<Case> cases{
        {"the classic example",
         {6, 6, 4, 3, 2, 2, 1},
         {0, 0, 6, 4},
         {{0, 0, 3, 2},
          {0, 2, 3, 2},
          {3, 0, 12.0 / 7, third},
          {3 + 12.0 / 7, 0, 9.0 / 7, third},
          {3, third, 1.2, 5.0 / 3},
          {4.2, third, 1.2, 5.0 / 3},
          {5.4, third, 0.6, 5.0 / 3}}},
        {"four equal in a square, first row a column",
         {1, 1, 1, 1},
         {0, 0, 100, 100},
         {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 50}, {50, 50, 50, 50}}},
        {"3 then 1", {3, 1}, {0, 0, 100, 50}, {{0, 0, 75, 50}, {75, 0, 25, 50}}},
        {"1 then 3: the order is kept", {1, 3}, {0, 0, 100, 50}, {{0, 0, 25, 50}, {25, 0, 75, 50}}},
        {"one item fills", {42}, {10, 20, 30, 40}, {{10, 20, 30, 40}}},
        {"a tall rectangle gets bands", {1, 1}, {0, 0, 10, 40}, {{0, 0, 10, 20}, {0, 20, 10, 20}}},
        {"negative sizes count from the other edge", {1}, {10, 20, -10, -20}, {{0, 0, 10, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectTreemapRects(treemapOf(c.weights, c.bounds), c.expected);
    }
}

TEST(HeatmapCreatorTest, WeightsOrBoundsWithoutAreaGiveEmptyRectangles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> weights;
        HeatmapRect bounds;
        std::vector<HeatmapRect> expected;
    };
    const std::vector<Case> cases{
        {"all weights 0", {0, 0}, {5, 6, 10, 10}, {{5, 6, 0, 0}, {5, 6, 0, 0}}},
        {"no width", {1, 2}, {5, 6, 0, 10}, {{5, 6, 0, 0}, {5, 6, 0, 0}}},
        {"no height", {1}, {5, 6, 10, 0}, {{5, 6, 0, 0}}},
        {"negative, NaN and infinite weights count as 0",
         {nan, 1, -3, inf},
         {0, 0, 10, 10},
         {{0, 0, 10, 0}, {0, 0, 10, 10}, {0, 10, 10, 0}, {0, 10, 10, 0}}},
        {"zero weights after the others",
         {3, 1, 0, 0},
         {0, 0, 100, 50},
         {{0, 0, 75, 50}, {75, 0, 25, 50}, {75, 50, 0, 0}, {75, 50, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rects = treemapOf(c.weights, c.bounds);
        for (const auto& rect : rects) {
            EXPECT_TRUE(std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
                        std::isfinite(rect.height));
        }
        expectTreemapRects(rects, c.expected);
    }
    // An empty list touches nothing.
    HeatmapCreator::tessellate({}, {0, 0, 1, 1});
}

TEST(HeatmapCreatorTest, EdgesSnapToTheGridOfTheAlignment) {
    struct Case {
        double coordinate;
        double halfUnits;
        double wholeUnits;
    };
    const std::vector<Case> cases{
        {10.2, 10, 10}, {10.3, 10.5, 10}, {10.74, 10.5, 11},
        {10.8, 11, 11}, {10.0, 10, 10},   {10.25, 10.5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coordinate);
        EXPECT_EQ(HeatmapCreator::snapped(c.coordinate, TreemapAlignment::retinaSubPixel), c.halfUnits);
        EXPECT_EQ(HeatmapCreator::snapped(c.coordinate, TreemapAlignment::integral), c.wholeUnits);
        EXPECT_EQ(HeatmapCreator::snapped(c.coordinate, TreemapAlignment::highPrecision), c.coordinate);
    }
    EXPECT_TRUE(std::isnan(HeatmapCreator::snapped(std::nan(""), TreemapAlignment::retinaSubPixel)));

    // Edges are snapped one by one; the next rectangles start from the
    // unsnapped ones.
    expectTreemapRects(treemapOf({1, 2}, {0.2, 0, 3, 10}, TreemapAlignment::retinaSubPixel),
                       {{0, 0, 3, 3.5}, {0, 3.5, 3, 6.5}});
    EXPECT_EQ(HeatmapCreator::frameAlignmentFromRaw(1), TreemapAlignment::retinaSubPixel);
    EXPECT_EQ(HeatmapCreator::frameAlignmentFromRaw(3), std::nullopt);
}

} // namespace
} // namespace quantelo
