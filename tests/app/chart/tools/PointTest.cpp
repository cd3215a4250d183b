#include "chart/tools/Point.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace quantelo {
namespace {

// Screen points from a template: as many points as asked, each an object of
// its own with its own copy of the template's numbers.
TEST(ScreenPointsTest, EveryPointFromATemplateIsItsOwn) {
    const Point pointTemplate({1'800'000'000'000.0, 101.25});
    EXPECT_TRUE(ScreenPoints(pointTemplate, 0).points.empty());

    ScreenPoints three(pointTemplate, 3);
    ASSERT_EQ(three.count(), 3);
    std::set<const Point*> distinct;
    for (const auto& point : three.points) {
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->point, pointTemplate.point);
        distinct.insert(point.get());
    }
    EXPECT_EQ(distinct.size(), 3u);

    three.points[0]->point[1] = 99.5;
    EXPECT_EQ(three.points[1]->point[1], 101.25);
    EXPECT_EQ(pointTemplate.point[1], 101.25);
}

} // namespace
} // namespace quantelo
