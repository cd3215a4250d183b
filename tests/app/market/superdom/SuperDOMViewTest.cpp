/*
 * Checks how a SuperDOMView lays out its columns and strips, when it lets the ladder centre
 * itself, and how the wheel moves the first price. Layout tests change a setting, call updateAll
 * and compare rectangles against the table's. Centring tests run on AutocenterLadder, whose
 * settable clock and directly sent Qt events replace real time and a real pointer. The wheel test
 * skips event delivery and calls the table renderer itself.
 */
#include "market/superdom/SuperDOMView.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMDepthRenderer.h"
#include "market/superdom/SuperDomCursorRenderer.h"
#include "market/superdom/SuperDomIndicatorRenderer.h"
#include "market/superdom/SuperDomInfoRenderer.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quantelo {
namespace {

TEST(SuperDOMViewTest, ColumnsFillTheWidthBelowTheHeader) {
    auto view = test::makeLadderView(400, 300);
    // An assertion rather than an expectation, since the indexing below needs four entries.
    ASSERT_EQ(view->columns.size(), 4U);
    EXPECT_EQ(view->columns[0], view->buyColumn);
    EXPECT_EQ(view->columns[1], view->priceColumn);
    EXPECT_EQ(view->columns[2], view->sizeColumn);
    EXPECT_EQ(view->columns[3], view->sellColumn);
    for (const auto& column : view->columns) {
        EXPECT_DOUBLE_EQ(column->width, 100);
    }
    // The 400 pixels split into four columns of 100, so the sell column, fourth in order, starts
    // at 300. A column's rectangle is half a pixel narrower than the column: 99.5 for 100.
    const QRectF table = view->superDomTableRenderer->rectangle;
    EXPECT_DOUBLE_EQ(view->buyRect.x(), 0);
    EXPECT_DOUBLE_EQ(view->buyRect.width(), 99.5);
    EXPECT_DOUBLE_EQ(view->priceRect.x(), 100);
    EXPECT_DOUBLE_EQ(view->priceRect.width(), 99.5);
    EXPECT_DOUBLE_EQ(view->sellRect.x(), 300);
    for (const QRectF& column : {view->buyRect, view->priceRect, view->sizeRect, view->sellRect}) {
        EXPECT_DOUBLE_EQ(column.top(), table.top());
        EXPECT_DOUBLE_EQ(column.height(), table.height());
    }
    // These renderers draw over the same rows as the table, so their rectangles must equal the
    // table's exactly.
    const std::vector<const DepthBaseRenderer*> sharing = {
        view->depthRenderer.get(), view->tradingRenderer.get(), view->cursorRenderer.get(),
        view->infoRenderer.get()};
    for (const DepthBaseRenderer* renderer : sharing) {
        EXPECT_EQ(renderer->rectangle, table);
    }
}

TEST(SuperDOMViewTest, TheDayRangeStripPushesTheHeaderDown) {
    auto view = test::makeLadderView(400, 300);
    struct Case {
        bool strip;
        double headerTop;
    };
    // One view runs through both cases, so the second also shows that updateAll moves a layout
    // already made. With the strip on, the header starts at 30, the table at 30 plus the header
    // height, and the table still ends at 300.
    for (const Case& c : {Case{false, 0}, Case{true, 30}}) {
        SCOPED_TRACE(c.strip);
        view->showDayHighLow = c.strip;
        view->updateAll();
        EXPECT_DOUBLE_EQ(view->indicatorRenderer->rectangle.top(), 0);
        EXPECT_DOUBLE_EQ(view->indicatorRenderer->rectangle.height(), c.strip ? 30 : 0);
        EXPECT_DOUBLE_EQ(view->headerRenderer->rectangle.top(), c.headerTop);
        EXPECT_DOUBLE_EQ(view->headerRenderer->rectangle.height(), view->headerHeight);
        const QRectF table = view->superDomTableRenderer->rectangle;
        EXPECT_DOUBLE_EQ(table.top(), c.headerTop + view->headerHeight);
        EXPECT_DOUBLE_EQ(table.bottom(), 300);
    }
}

// A view on a clock the test moves.
struct AutocenterLadder {
    double time = 100;
    std::unique_ptr<SuperDOMView> view;

    AutocenterLadder() {
        test::marketApplication();
        view = std::make_unique<SuperDOMView>();
        // The lambda keeps this object's address, so an AutocenterLadder has to stay where it was
        // built; moved elsewhere, its view would go on reading the old object's time.
        view->setClock([this] { return time; });
        // Both stamps start at the clock's 100, so a test knows how long ago the last scroll and
        // move were.
        view->lastScrollEventTime = time;
        view->mouseMovingTime = time;
        view->resize(400, 300);
        view->updateAll();
    }
    void moveMouse() {
        QMouseEvent event(QEvent::MouseMove, QPointF(150, 150), QPointF(150, 150), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void scroll() {
        // The angle delta of 240 is two notches of an ordinary wheel, at 120 each.
        QWheelEvent event(QPointF(150, 150), QPointF(150, 150), QPoint(0, 2), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &event);
    }
};

// The ladder centres itself while the pointer is away from it, and never
// moves the rows under a hovering or pressed pointer, nor within 1.5 s of a
// scroll.
TEST(SuperDOMViewTest, AutocentringKeepsTheRowsStillUnderThePointer) {
    AutocenterLadder ladder;
    // Two seconds after both stamps, beyond the 1.5 s a scroll holds the rows.
    ladder.time = 102.0;
    EXPECT_TRUE(ladder.view->allowsAutocenter()) << "the pointer away, long after a move";
    ladder.time = 200.0;
    EXPECT_TRUE(ladder.view->allowsAutocenter()) << "however long the pointer has rested elsewhere";

    QEnterEvent enter(QPointF(150, 150), QPointF(150, 150), QPointF(150, 150));
    QApplication::sendEvent(ladder.view.get(), &enter);
    EXPECT_FALSE(ladder.view->allowsAutocenter()) << "hovering";
    ladder.time = 260.0;
    EXPECT_FALSE(ladder.view->allowsAutocenter()) << "hovering, a minute later";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(ladder.view.get(), &leave);
    EXPECT_TRUE(ladder.view->allowsAutocenter());

    // A move over the view counts as hovering, an enter unseen.
    ladder.moveMouse();
    EXPECT_FALSE(ladder.view->allowsAutocenter());
    // Ends the hovering left by the move, so the refusal after the press does not rest on that
    // move. The same leave event can be sent repeatedly because sendEvent returns only once it is
    // handled.
    QApplication::sendEvent(ladder.view.get(), &leave);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(150, 150), QPointF(150, 150), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ladder.view.get(), &press);
    EXPECT_FALSE(ladder.view->allowsAutocenter()) << "pressed";
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 150), QPointF(150, 150), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ladder.view.get(), &release);
    // The release happens over the view, so the pointer has to leave as well before centring is
    // expected.
    QApplication::sendEvent(ladder.view.get(), &leave);
    EXPECT_TRUE(ladder.view->allowsAutocenter());

    ladder.scroll();
    // With the pointer gone, only the scroll can hold the rows. It came at 260, so 261.4 is still
    // refused and 261.6 is allowed, either side of 261.5.
    QApplication::sendEvent(ladder.view.get(), &leave);
    for (const double after : {0.0, 0.5, 1.4}) {
        ladder.time = 260.0 + after;
        EXPECT_FALSE(ladder.view->allowsAutocenter()) << after << " s after a scroll";
    }
    ladder.time = 260.0 + 1.6;
    EXPECT_TRUE(ladder.view->allowsAutocenter());
}

TEST(SuperDOMViewTest, AutocentringWaitsWhileAMarkerIsTouched) {
    // Each touch sets one of the renderer's three box pointers; any one of them must be enough to
    // stop centring.
    struct Case {
        const char* name;
        std::function<void(SuperDomTradingRenderer&)> touch;
    };
    const Case cases[] = {
        {"moving",
         [](SuperDomTradingRenderer& r) {
             r.movingTradingBox = std::make_shared<DomTradingObjectsBox>(true);
         }},
        {"info",
         [](SuperDomTradingRenderer& r) { r.infoTradingBox = std::make_shared<DomTradingObjectsBox>(true); }},
        {"hovered",
         [](SuperDomTradingRenderer& r) {
             r.hoveredTradingBase = std::make_shared<DomTradingObjectsBox>(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ladder for each case, so a pointer set by an earlier one cannot cause the refusal.
        AutocenterLadder ladder;
        ladder.time = 102;
        // Shows that time and pointer already permit centring, which leaves the touch as the only
        // cause of the change.
        ASSERT_TRUE(ladder.view->allowsAutocenter());
        c.touch(*ladder.view->tradingRenderer);
        EXPECT_FALSE(ladder.view->allowsAutocenter());
    }
}

TEST(SuperDOMViewTest, TheWheelScrollsTheLadderInsideTheTableOnly) {
    auto view = test::makeLadderView(400, 300);
    SuperDomTableRenderer& table = *view->superDomTableRenderer;
    view->rowHeight = 14;
    const QPointF inside = table.rectangle.center();
    QWheelEvent wheel(inside, inside, QPoint(0, 2), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    ChartMouseEvent event;
    event.baseEvent = &wheel;
    event.location = inside;
    // Only the difference from this start is compared, so the test does not depend on where the
    // ladder begins.
    const double start = view->series->startPriceInTicks;
    EXPECT_TRUE(table.processScrollWheel(event));
    EXPECT_DOUBLE_EQ(view->series->startPriceInTicks - start, 1);

    view->rowHeight = 14;
    // Only the location changes; the wrapped wheel event still carries the point inside the table.
    // The refusal therefore shows that the location decides, and the start price must stay one
    // tick from where it began.
    event.location = view->headerRenderer->rectangle.center();
    EXPECT_FALSE(table.processScrollWheel(event));
    EXPECT_DOUBLE_EQ(view->series->startPriceInTicks - start, 1);
}

} // namespace
} // namespace quantelo
