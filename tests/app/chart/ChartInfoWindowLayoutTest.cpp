// Where the info window stands, how it is drawn and how the pointer moves,
// docks and undocks it. Positions are the view's (y down).
#include "ChartTestApplication.h"
#include "ChartWithBars.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartDelegate.h"
#include "theme/ColorManager.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using Dock = InfoWindowDockingType;
using Mode = InfoWindowModeType;

// Drives the renderer without a Chart. Its callbacks read the fixture's own members, so a test
// that changes client_ or mouseIn_ affects the next call at once. Only the picture test at the end
// builds full charts.
class ChartInfoWindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        info_ = std::make_shared<ChartInfoWindowRenderer>();
        info_->chart.clientRectangle = [this] { return client_; };
        info_->chart.mouseIn = [this] { return mouseIn_; };
        info_->chart.redisplay = [this] { ++redisplays_; };
        info_->setMode(Mode::separate);
        info_->resetValues();
        // This is a copy, not a link: a test that changes client_ and then draws must set the
        // window's rectangle as well.
        window_.rectangle = client_;
    }

    // Lays the window out as a draw would.
    void layout() { info_->lastDrawCount = static_cast<int>(info_->layoutItems(client_).size()); }
    // The left button is the default because it is the one that starts a drag.
    ChartMouseEvent at(double x, double y, Qt::MouseButton button = Qt::LeftButton) {
        ChartMouseEvent event;
        event.location = QPointF(x, y);
        event.button = button;
        return event;
    }
    // A left-button drag from one point to another.
    void drag(QPointF from, QPointF to) {
        // One press and one move, with no release. The layout afterwards is what settles the
        // bounds, so checks made after a drag see the final place and docking.
        ChartMouseEvent down = at(from.x(), from.y());
        info_->processMouseDown(down);
        ChartMouseEvent move = at(to.x(), to.y());
        info_->processMouseDragged(move);
        layout();
    }
    // Asks for a free place, but the layout has the last word: it may pull the window back inside
    // the client area or dock it, so docked need not be none afterwards.
    void placeFree(QPointF topLeft) {
        info_->docked = Dock::none;
        info_->lastBounds.moveTopLeft(topLeft);
        layout();
    }

    std::shared_ptr<ChartInfoWindowRenderer> info_;
    QRectF client_{0, 0, 600, 400};
    ChartWindow window_;
    bool mouseIn_ = true;
    // Counts redisplay requests, to show that a move asks for a repaint.
    int redisplays_ = 0;
};

TEST_F(ChartInfoWindowLayoutTest, DockedAndFreeLayouts) {
    const double row = info_->rowHeight;
    // Nothing has been docked by the test yet, so this also fixes the starting state: docked at
    // the top, as one row across the full width.
    layout();
    EXPECT_EQ(info_->lastBounds, QRectF(0, 0, 600, row));
    info_->docked = Dock::bottom;
    layout();
    EXPECT_EQ(info_->lastBounds, QRectF(0, 400 - row, 600, row));

    placeFree(QPointF(100, 100));
    EXPECT_EQ(info_->docked, Dock::none);
    // Free, the window stacks its items one per row, seven of them here. Docked, they share a
    // single row.
    EXPECT_EQ(info_->lastBounds.height(), 7 * row);
    EXPECT_DOUBLE_EQ(info_->lastBounds.width(), info_->curLabelWidthMax + info_->curValueWidthMax + 4);
    // Past the right edge it is pulled back inside.
    placeFree(QPointF(590, 100));
    // The right edge is cut back to 600, and being pushed sideways does not dock the window.
    EXPECT_DOUBLE_EQ(info_->lastBounds.right(), 600);
    EXPECT_EQ(info_->docked, Dock::none);

    struct Case {
        const char* label;
        QRectF client;
        QPointF origin;
        Dock dock;
    };
    // A client of three rows cannot hold seven, so the window docks. Too far left is merely
    // corrected and stays free, while an origin at 500, below a client that ends at 400, docks at
    // the bottom.
    const Case cases[] = {
        {"taller than the client", QRectF(0, 0, 600, 3 * row), QPointF(10, 0), Dock::top},
        {"origin left of the client, nearer the bottom", QRectF(50, 0, 600, 400), QPointF(-500, 300),
         Dock::none},
        {"origin below the client, nearer its bottom", QRectF(0, 0, 600, 400), QPointF(10, 500),
         Dock::bottom},
    };
    for (const Case& c : cases) {
        // The layout asks for the client area through the callback, so the new value counts from
        // the next call on.
        client_ = c.client;
        placeFree(c.origin);
        EXPECT_EQ(info_->docked, c.dock) << c.label;
    }
}

// Captions and values drawn again are copied from kept pictures: every
// later paint is the first one's pixels, free at fractions and docked.
TEST_F(ChartInfoWindowLayoutTest, PaintedAgainTheWindowIsTheSamePixels) {
    info_->customTextColor = QColor(20, 30, 120);
    info_->customBackgroundColor = QColor(255, 250, 225);
    // Fractional edges put the rows between whole pixels, docked ones included: the bottom edge is
    // 0.25 + 400.625 = 400.875. A kept picture copied at a rounded position would show up there as
    // a difference.
    client_ = QRectF(0.5, 0.25, 600, 400.625);
    window_.rectangle = client_;
    // Each call paints on a fresh transparent image, so nothing from an earlier paint can hide a
    // difference.
    const auto paint = [&] {
        QImage image(640, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ChartWindowContainerBase container;
        info_->draw(painter, &window_, container, nullptr);
        return image;
    };
    const std::vector<std::function<void()>> places = {
        [&] { placeFree(QPointF(100.3, 57.7)); },
        [&] { placeFree(QPointF(10.5, 10.25)); },
        [&] { info_->docked = Dock::top; },
        [&] { info_->docked = Dock::bottom; },
    };
    for (std::size_t i = 0; i < places.size(); ++i) {
        places[i]();
        // Taken before the first paint, for the check at the end of the loop.
        const int copied = info_->textPictures.copiedCount;
        const QImage first = paint();
        for (int again = 0; again < 3; ++again) {
            // Places the window again, so that every paint of this place starts from the same
            // position.
            places[i]();
            const QImage later = paint();
            ASSERT_EQ(later, first) << "place " << i << " paint " << again;
        }
        // Equal pixels alone would also come from drawing the text afresh each time. The higher
        // count shows that kept pictures were really used.
        EXPECT_GT(info_->textPictures.copiedCount, copied) << "place " << i;
    }
}

TEST_F(ChartInfoWindowLayoutTest, ADockedRowIsCutAtTheClientEdgeAndStopsBeyondIt) {
    QRectF inside(10, 0, 50, 10);
    EXPECT_TRUE(ChartInfoWindowRenderer::clipToWindow(inside, client_));
    EXPECT_EQ(inside.width(), 50);
    // clipToWindow shortens its first argument in place. This item would end at 580 + 50 = 630, so
    // it is cut to 600 and 20 of its width remain.
    QRectF across(580, 0, 50, 10);
    EXPECT_TRUE(ChartInfoWindowRenderer::clipToWindow(across, client_));
    EXPECT_EQ(across.right(), 600);
    // An item that starts exactly on the right edge has no visible part, and false tells the
    // caller so.
    QRectF beyond(600, 0, 50, 10);
    EXPECT_FALSE(ChartInfoWindowRenderer::clipToWindow(beyond, client_));

    // A narrow pane: nothing is painted right of its client area.
    client_ = QRectF(0, 0, 120, 400);
    window_.rectangle = client_;
    // Wider than the 120 of the client area, so that text painted past the edge would land on the
    // image and be found.
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    info_->customTextColor = QColor(255, 0, 0);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        ChartWindowContainerBase container;
        info_->draw(painter, &window_, container, nullptr);
    }
    bool textInside = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = image.pixelColor(x, y);
            // White has full green, so it fails the second test, and so do pale edge pixels of the
            // letters. Just strongly red pixels count as text.
            const bool red = c.red() > 150 && c.green() < 120;
            // Starts at 121 rather than 120, which leaves one pixel for smoothing at the edge.
            if (x >= 121) {
                ASSERT_FALSE(red) << x << "," << y;
            } else if (red) {
                textInside = true;
            }
        }
    }
    // Without this the test would also pass if no text were painted at all.
    EXPECT_TRUE(textInside);
}

TEST_F(ChartInfoWindowLayoutTest, DragsDockAndUndockTheWindow) {
    const double row = info_->rowHeight;
    // Onto the bottom and onto the top.
    placeFree(QPointF(100, 100));
    // The client area ends at 400, so a pointer at 450 is past the bottom; -20 below is past the
    // top in the same way.
    drag(QPointF(110, 110), QPointF(110, 450));
    EXPECT_EQ(info_->docked, Dock::bottom);
    placeFree(QPointF(100, 100));
    drag(QPointF(110, 110), QPointF(110, -20));
    EXPECT_EQ(info_->docked, Dock::top);
    EXPECT_EQ(info_->lastBounds.topLeft(), QPointF(0, 0));

    // Docked at the top it stays while the pointer stays in the top band...
    drag(QPointF(50, 5), QPointF(60, row - 2));
    EXPECT_EQ(info_->docked, Dock::top);
    EXPECT_EQ(info_->lastBounds.topLeft(), QPointF(0, 0));
    // ...and hangs below the pointer once it leaves it downwards.
    drag(QPointF(60, row - 2), QPointF(200, 150));
    EXPECT_EQ(info_->docked, Dock::none);
    // The corner is placed 4 before the pointer in both directions, so the pointer stays on the
    // window: 150 gives 146 and 200 gives 196.
    EXPECT_DOUBLE_EQ(info_->lastBounds.top(), 150 - 4);
    EXPECT_DOUBLE_EQ(info_->lastBounds.left(), 200 - 4);

    // Docked at the bottom it undocks on the first upward drag and stands
    // above the pointer.
    info_->docked = Dock::bottom;
    layout();
    // The middle of the bottom row. Moving up by one pixel is enough to undock here, whereas at
    // the top the pointer must first leave the row.
    const double bandY = 400 - row / 2;
    drag(QPointF(50, bandY), QPointF(50, bandY - 1));
    EXPECT_EQ(info_->docked, Dock::none);
    EXPECT_DOUBLE_EQ(info_->lastBounds.bottom(), bandY - 1 + 4);

    // A client lower than the window: drags only move it between the edges.
    client_ = QRectF(0, 0, 600, 3 * row);
    info_->docked = Dock::top;
    layout();
    // The layout has just stored its own item count. Seven is set by hand so that the drag sees a
    // window of seven rows against a client of three.
    info_->lastDrawCount = 7;
    drag(QPointF(50, 5), QPointF(50, 8));
    EXPECT_EQ(info_->docked, Dock::bottom);
    // Set again because drag() ends with a layout, which overwrites the count.
    info_->lastDrawCount = 7;
    // Three pixels up are enough to send the window to the other edge, as three pixels down were
    // before.
    drag(QPointF(50, 3 * row - 3), QPointF(50, 3 * row - 6));
    EXPECT_EQ(info_->docked, Dock::top);
}

TEST_F(ChartInfoWindowLayoutTest, AttachedItFollowsThePointerAndFlipsAtTheEdges) {
    info_->setMode(Mode::attached);
    placeFree(QPointF(10, 10));
    // Worked out from the row count, so the flip below can be set up for any font size.
    const double height = info_->rowHeight * info_->lastDrawCount;
    const double width = info_->lastBounds.width();
    // With room on both sides the window's corner stands 4 right of and 4 below the pointer, hence
    // (204, 104).
    ChartMouseEvent middle = at(200, 100);
    EXPECT_TRUE(info_->processMouseMove(middle));
    EXPECT_EQ(info_->docked, Dock::none);
    EXPECT_EQ(info_->lastBounds.topLeft(), QPointF(204, 104));
    EXPECT_GT(redisplays_, 0);

    // Near the right edge to the left of the pointer, near the bottom above it.
    ChartMouseEvent corner = at(600 - width / 2, 400 - height / 2);
    info_->processMouseMove(corner);
    EXPECT_LT(info_->lastBounds.right(), corner.location.x());
    EXPECT_LT(info_->lastBounds.bottom(), corner.location.y());
    EXPECT_DOUBLE_EQ(info_->lastBounds.bottom(), corner.location.y() - 4);

    // Docked to the default from the menu; the next move undocks it again.
    ChartMouseEvent onWindow = at(info_->lastBounds.center().x(), info_->lastBounds.center().y());
    std::unique_ptr<QMenu> menu = info_->fillContextMenu(onWindow);
    ASSERT_TRUE(menu);
    int refreshes = 0;
    // Set after the menu was built, so the actions must look the callbacks up when they are
    // triggered.
    info_->chart.refresh = [&refreshes] { ++refreshes; };
    bool propertiesShown = false;
    info_->chart.showProperties = [&propertiesShown] { propertiesShown = true; };
    // These are plain pointers to actions the menu owns, so the menu has to stay alive until the
    // last trigger.
    const QList<QAction*> actions = menu->actions();
    // As used below, entry 1 hides the window, 3 docks it at the default place, 4 switches to
    // short mode and 5 shows the properties. A new entry in the menu shifts these indices.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isSeparator() == false && !actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[3]->trigger();
    EXPECT_EQ(info_->docked, Dock::top);
    EXPECT_EQ(refreshes, 1);
    actions[5]->trigger();
    EXPECT_TRUE(propertiesShown);
    actions[4]->trigger();
    EXPECT_TRUE(info_->shortMode);
    // The menu docked the window but left the mode attached, so the next move frees it again.
    info_->processMouseMove(middle);
    EXPECT_EQ(info_->docked, Dock::none);
    actions[1]->trigger();
    EXPECT_EQ(info_->mode, Mode::hidden);
    EXPECT_FALSE(info_->visible());
}

TEST_F(ChartInfoWindowLayoutTest, ClicksThatStartNothingAndAHiddenWindow) {
    placeFree(QPointF(100, 100));
    const QPointF inside = info_->lastBounds.center();
    struct Case {
        const char* label;
        QPointF point;
        Qt::MouseButton button;
        bool pointerInChart;
        bool starts;
    };
    // Each later row differs from the first in one condition, so a failure points to the check
    // that went missing.
    const Case cases[] = {
        {"on the window", inside, Qt::LeftButton, true, true},
        {"outside the window", QPointF(500, 300), Qt::LeftButton, true, false},
        {"pointer out of the chart", inside, Qt::LeftButton, false, false},
        {"right button", inside, Qt::RightButton, true, false},
    };
    for (const Case& c : cases) {
        mouseIn_ = c.pointerInChart;
        // The first row leaves the state at moving, which would make the following rows fail, so
        // it is reset for each.
        info_->mouseState = ChartInfoWindowRenderer::MouseState::none;
        ChartMouseEvent down = at(c.point.x(), c.point.y(), c.button);
        EXPECT_EQ(info_->processMouseDown(down), c.starts) << c.label;
        EXPECT_EQ(info_->mouseState == ChartInfoWindowRenderer::MouseState::moving, c.starts) << c.label;
    }
    mouseIn_ = true;
    ChartMouseEvent off = at(500, 300);
    EXPECT_EQ(info_->fillContextMenu(off), nullptr);
    ChartMouseEvent on = at(inside.x(), inside.y());
    EXPECT_NE(info_->fillContextMenu(on), nullptr);

    // The two events that follow are the same kind that worked on the visible window, so hiding
    // alone is what makes them fail.
    info_->setMode(Mode::hidden);
    EXPECT_FALSE(info_->processMouseDown(on));
    EXPECT_EQ(info_->fillContextMenu(on), nullptr);
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ChartWindowContainerBase container;
        info_->draw(painter, &window_, container, nullptr);
    }
    // The point lies where the window stood, so the untouched white shows that drawing a hidden
    // window paints nothing there.
    EXPECT_EQ(image.pixelColor(inside.toPoint()), QColor(Qt::white));
}

// The info window on a chart: free, docked top and bottom, attached at the
// right edge and in short mode, in the light and the dark theme.
TEST_F(ChartInfoWindowLayoutTest, PicturesOfTheInfoWindow) {
    // Declared outside the loops, so it outlives every chart made in them.
    test::ScopedManualMainQueue mainQueue;
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        // Applied before the chart is made, so the chart starts out in the theme being pictured.
        ColorManager::applyTheme(theme);
        const char* themeName = theme == ColorTheme::light ? "light" : "dark";
        struct Shot {
            const char* name;
            Mode mode;
            Dock dock;
            bool shortMode;
        };
        // Short mode is pictured free, and the attached shot also has no docking, since its place
        // comes from the pointer.
        for (const Shot& shot : {Shot{"free", Mode::separate, Dock::none, false},
                                 Shot{"docked-top", Mode::separate, Dock::top, false},
                                 Shot{"docked-bottom", Mode::separate, Dock::bottom, false},
                                 Shot{"attached-right", Mode::attached, Dock::none, false},
                                 Shot{"short", Mode::separate, Dock::none, true}}) {
            // A new chart for each shot, so no docking, mode or size carries over from the one
            // before.
            Chart chart;
            chart.model->setSymbol(
                test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01).shared());
            test::showBars(chart, 60);
            ChartInfoWindowRenderer& info = *chart.infoWindowRenderer;
            info.setItemShown(true, InfoWindowItemType::bars);
            info.setItemShown(true, InfoWindowItemType::date);
            info.setItemShown(true, InfoWindowItemType::time);
            info.setItemShown(true, InfoWindowItemType::change);
            info.setMode(shot.mode);
            info.docked = shot.dock;
            info.shortMode = shot.shortMode;
            info.updateTexts();
            // Sets the corner for the free shots. The size of 10 by 10 is a placeholder that the
            // layout replaces, and a docked window takes its place from the client area instead.
            info.lastBounds = QRectF(40, 60, 10, 10);
            chart.frameChanged();
            // This first painting lays the window out, so that the move below works with its real
            // size.
            chart.grab();
            if (shot.mode == Mode::attached) {
                const QRectF c = chart.mainWindow->clientRectangle();
                chart.mouseIn = true;
                // At 20 from the right edge the window has no room beside the pointer and flips to
                // its left, which is what this shot is meant to show.
                ChartMouseEvent move = at(c.right() - 20, c.center().y());
                info.processMouseMove(move);
            }
            const QImage picture = chart.grab().toImage();
            EXPECT_FALSE(info.lastBounds.isEmpty()) << shot.name;
            // (Probed at the right end: the data-source button covers the
            // lower left.)
            EXPECT_EQ(picture.pixelColor(QPoint(static_cast<int>(info.lastBounds.right()) - 2,
                                                static_cast<int>(info.lastBounds.top()) + 1)),
                      info.backgroundColor())
                << shot.name << " " << themeName;
            EXPECT_TRUE(test::keepChartPicture(picture, std::string("chart-info-window-") + shot.name + "-" +
                                                            themeName + ".png"));
        }
    }
    // The theme is set through a static call and outlasts the test, so it is put back to light for
    // the tests that run afterwards.
    ColorManager::applyTheme(ColorTheme::light);
}

} // namespace
} // namespace quantelo
