#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// One screen of 1600 x 1000 with a bar of 30 along its top, and a second one
// of 1280 x 1024 to its right.
const QRect kLeft(0, 30, 1600, 970);
const QRect kRight(1600, 0, 1280, 1024);

TEST(WindowPlacementTest, AWindowWhoseTitleBarIsOffEveryScreenIsMovedBackOntoOne) {
    struct Case {
        std::string name;
        QRect frame;
        QList<QRect> screens;
        QRect kept;
    };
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
        EXPECT_EQ(WindowPlacement::keptOnScreens(kept, c.screens), kept) << "a kept place stays";
    }
}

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

} // namespace
} // namespace quantelo
