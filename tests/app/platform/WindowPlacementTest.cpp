/*
 * Checks the arithmetic that keeps windows reachable on the screens present. One function moves a
 * stored frame back onto a screen, one centres a new window on an anchor, and one steps new
 * windows away from those already open. The functions take plain rectangles and screen lists, so
 * no window or application is needed. The tables give each case its input and the exact rectangle
 * expected.
 */
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quantelo {
namespace {

// One screen of 1600 x 1000 with a bar of 30 along its top, and a second one
// of 1280 x 1024 to its right.
const QRect kLeft(0, 30, 1600, 970);
// Unlike the left screen it has no bar, so its top is 0. Its right edge lies at 1600 + 1280 =
// 2880.
const QRect kRight(1600, 0, 1280, 1024);

TEST(WindowPlacementTest, AWindowWhoseTitleBarIsOffEveryScreenIsMovedBackOntoOne) {
    struct Case {
        std::string name;
        QRect frame;
        QList<QRect> screens;
        QRect kept;
    };
    // A frame is moved by the least that brings it back, and its size is kept. At the bottom edge
    // the top becomes 30 + 970 - 480 = 520; from the screen now gone the left becomes 1600 - 640 =
    // 960. On the second screen 2600 becomes 2880 - 600 = 2280. A frame too large for the screen
    // gets the screen's top left corner and still keeps its size.
    const Case cases[] = {
        {"on screen stays", {200, 100, 600, 400}, {kLeft}, {200, 100, 600, 400}},
        {"on the second screen stays", {1700, 10, 600, 400}, {kLeft, kRight}, {1700, 10, 600, 400}},
        {"title above the top comes down", {300, -284, 640, 480}, {kLeft}, {300, 30, 640, 480}},
        {"under the top bar comes down", {300, 5, 640, 480}, {kLeft}, {300, 30, 640, 480}},
        {"title at the bottom edge comes up", {300, 990, 640, 480}, {kLeft}, {300, 520, 640, 480}},
        {"left of every screen comes right", {-900, 200, 640, 480}, {kLeft}, {0, 200, 640, 480}},
        {"on a screen now gone comes to the nearest", {3200, 300, 640, 480}, {kLeft}, {960, 300, 640, 480}},
        {"mostly on the second screen goes there",
         {2600, -100, 600, 400},
         {kLeft, kRight},
         {2280, 0, 600, 400}},
        {"larger than the screen: its corner on it", {-50, -50, 2000, 1200}, {kLeft}, {0, 30, 2000, 1200}},
        {"no screens: unchanged", {300, -284, 640, 480}, {}, {300, -284, 640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect kept = WindowPlacement::keptOnScreens(c.frame, c.screens);
        EXPECT_EQ(kept, c.kept);
        // Feeding the result back must change nothing, or a window would wander a little with each
        // further call.
        EXPECT_EQ(WindowPlacement::keptOnScreens(kept, c.screens), kept) << "a kept place stays";
    }
}

// Centring on the main window gives x = (1600 - 360) / 2 = 620 and y = 30 + (970 - 420) / 2 = 305.
// For the short parent y would be 30 + (100 - 300) / 2 = -70, which is above the screen, so it
// becomes 30.
TEST(WindowPlacementTest, ANewWindowIsCentredOnItsAnchorWithItsTitleBarOnScreen) {
    // On the main window: centred.
    EXPECT_EQ(WindowPlacement::centredOn(QSize(360, 420), QRect(0, 30, 1600, 970), {kLeft}),
              QRect(620, 305, 360, 420));
    // On a short parent at the screen's top: moved down until its title bar shows.
    EXPECT_EQ(WindowPlacement::centredOn(QSize(400, 300), QRect(100, 30, 400, 100), {kLeft}),
              QRect(100, 30, 400, 300));
    // On the screen holding the pointer.
    EXPECT_EQ(WindowPlacement::centredOn(QSize(400, 300), kRight, {kLeft, kRight}),
              QRect(2040, 362, 400, 300));
}

TEST(WindowPlacementTest, NewWindowsCascadeFromTheFirstPlaceAndStayWholeOnTheirScreen) {
    constexpr int step = WindowPlacement::kCascadeStep;
    const QRect first(480, 260, 640, 480);
    struct Case {
        std::string name;
        QRect first;
        QList<QRect> open;
        QList<QRect> screens;
        QRect placed;
    };
    // A place counts as taken by more than an equal corner: the wide window reaching from 20 to
    // 1820 holds the next row, while one moved 300 to the right frees the first place. From 950,
    // 500 only 10 pixels are left to the right and 20 below, so the next place starts again at the
    // top, one step in from the left. Unlike keptOnScreens, a frame larger than the screen is cut
    // to the screen's size.
    const Case cases[] = {
        {"none open: the first place", first, {}, {kLeft}, first},
        {"one there: a step down and right", first, {first}, {kLeft}, first.translated(step, step)},
        {"two there: two steps",
         first,
         {first, first.translated(step, step)},
         {kLeft},
         first.translated(2 * step, 2 * step)},
        {"a window moved away frees the place", first, {first.translated(300, 0)}, {kLeft}, first},
        {"a widened window moved left still holds its row: a step below it",
         first,
         {first, QRect(20, first.top() + step, 1800, 480)},
         {kLeft},
         first.translated(2 * step, 2 * step)},
        {"a corner within half a step counts",
         first,
         {first.translated(5, 4)},
         {kLeft},
         first.translated(step, step)},
        {"past the screen's edge: back to its corner",
         {950, 500, 640, 480},
         {{950, 500, 640, 480}},
         {kLeft},
         {step, 30, 640, 480}},
        {"larger than the screen: the screen's size at its corner",
         {-50, -50, 2000, 1200},
         {},
         {kLeft},
         kLeft},
        {"off the screen: moved onto it", {1400, 900, 640, 480}, {}, {kLeft}, {960, 520, 640, 480}},
        {"on the second screen: cascaded there",
         {1800, 100, 640, 480},
         {{1800, 100, 640, 480}},
         {kLeft, kRight},
         {1800 + step, 100 + step, 640, 480}},
        {"no screens: unchanged", first, {first}, {}, first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = WindowPlacement::cascaded(c.first, c.open, c.screens);
        EXPECT_EQ(placed, c.placed);
        // With no screens any_of would answer false, so the check is left out for that case.
        if (!c.screens.isEmpty()) {
            EXPECT_TRUE(std::any_of(c.screens.begin(), c.screens.end(), [&](const QRect& screen) {
                return screen.contains(placed);
            })) << "whole on a screen";
        }
    }
    // Opened one after another, every window keeps a corner of its own.
    QList<QRect> open;
    // Below the first place only 260 pixels are left, so a long run has to start again at the top
    // and still find free corners.
    for (int i = 0; i < 40; ++i) {
        const QRect placed = WindowPlacement::cascaded(first, open, {kLeft});
        ASSERT_TRUE(kLeft.contains(placed)) << i;
        for (const QRect& other : open) {
            EXPECT_GE((other.topLeft() - placed.topLeft()).manhattanLength(), step / 2) << i;
        }
        // Each placed window joins the open ones; without this every round would return the first
        // place again.
        open.push_back(placed);
    }
}

} // namespace
} // namespace quantelo
