// The chart base view: Qt's events routed to the containers, hover, cursor
// position, context menu, frame changes and the tooltip's rest delay.
#include "ChartTestApplication.h"
#include "RecordingRenderer.h"

#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/view/ChartBase.h"
#include "chart/view/ChartInputMonitor.h"
#include "controls/views/InfoPopoverViewController.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::CallLog;
using test::RecordingRenderer;

// A chart view of the tests: one container with a main and an indicator
// pane, two recording renderers each (the first covering its pane's client
// area), a fake clock, and the pointer, refreshes and menus recorded.
// The fake clock is a base of its own, made before the view that may read it
// while it is being built.
struct TestClock {
    // The time is in seconds and moves only when a test changes it, so the delays below need no
    // real waiting.
    double now = 1000;
};

class TestChartBase : public TestClock, public ChartBase {
public:
    // Bases are built in the order they are listed, so the clock already exists when its address
    // is taken here. The lambda holds the clock part alone, because the view itself is still under
    // construction and ChartBase may call the lambda from its constructor.
    TestChartBase()
        : ChartBase(KXColor(Colors::shared().chart_BackgroundColor()), nullptr,
                    [clock = static_cast<TestClock*>(this)] { return clock->now; }) {
        container = std::make_shared<ChartWindowContainerBase>();
        mainPane = makePane(true);
        indicatorPane = makePane(false);
        // The log is created by its member initialiser, which runs after the base constructors and
        // before this body, so all renderers can share it here.
        mainA = std::make_shared<RecordingRenderer>("mainA", log);
        mainB = std::make_shared<RecordingRenderer>("mainB", log);
        indicatorA = std::make_shared<RecordingRenderer>("indicatorA", log);
        mainPane->renderers = {mainA, mainB};
        indicatorPane->renderers = {indicatorA};
        container->windows = {mainPane, indicatorPane};
        container->mainWindow = mainPane;
        windowContainers.push_back(container);
        resize(320, 240);
        // A hidden widget gets its resize event only when it is shown. The container is therefore
        // given its size by hand and laid out at once, so that tests can send events without
        // showing the view.
        container->rectangle = QRectF(0, 0, 320, 240);
        layoutContainers();
        // The panes have their rectangles only after the layout, so the renderers' areas are
        // copied last. They are copies: a later resize doesn't move them, and mainB is given none.
        mainA->rectangle = mainPane->clientRectangle();
        indicatorA->rectangle = indicatorPane->clientRectangle();
    }

    void layoutContainers() override {
        // The constructor's own call is counted too, so tests compare with a count taken earlier
        // and not with zero.
        ++layouts;
        ChartBase::layoutContainers();
    }
    // The request is only noted and not passed to the base, so the flags of each refresh can be
    // checked in order.
    void refresh(bool first, bool second) override { refreshes.emplace_back(first, second); }

    // This stands in for the real mouse position, in the view's coordinates, so results don't
    // depend on where the pointer of the machine happens to be.
    QPointF pointer{10, 10};
    int layouts = 0;
    std::vector<std::pair<bool, bool>> refreshes;
    std::vector<QString> menus;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ChartWindowContainerBase> container;
    std::shared_ptr<ChartWindow> mainPane, indicatorPane;
    std::shared_ptr<RecordingRenderer> mainA, mainB, indicatorA;

protected:
    QPointF pointerPosition() const override { return pointer; }
    // The panes as the chart draws them: scale bands, the container's pass
    // with its price labels, then the headers the plates would show.
    void paintEvent(QPaintEvent*) override {
        const Colors& palette = Colors::shared();
        QPainter painter(this);
        painter.fillRect(rect(), palette.chart_BackgroundColor());
        ChartRendererDrawingAdvancedParams params;
        params.layoutInfo = std::make_shared<ChartPriceScaleLayoutInfo>();
        // One layout record serves the headers of both panes and the container's pass, so all of
        // them work with the same scale width of 52.
        params.layoutInfo->preferredWidthScales = 52;
        for (const auto& pane : container->windows) {
            // The list is emptied on each paint, before the container draws, so that labels from
            // an earlier paint don't pile up.
            pane->mainDrawPointers.clear();
            pane->layoutHeader(params.layoutInfo.get());
            // The maximum comes first in this call: 120, then 80.
            pane->setPriceRange(pane->fMaxFloatY, pane->fMinFloatY);
            painter.fillRect(pane->priceScaleRectangle(), palette.chart_ScaleBackColor());
        }
        container->draw(painter, &params);
        for (const auto& pane : container->windows) {
            const ChartWindow::HeaderRectangles header = pane->headerRectangles();
            // Headers are painted after the container's pass so that they lie above what the
            // renderers drew. A pane without a header has an empty rectangle and gets only its
            // divider.
            if (!header.header.isEmpty()) {
                painter.fillRect(header.header, palette.chart_headerBackground());
                painter.setPen(palette.chart_plateTextColorActive());
                painter.drawText(header.header.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                 "Volume");
                painter.drawText(header.collapser, Qt::AlignCenter, "-");
            }
            painter.setPen(palette.chart_plateDivider());
            painter.drawLine(pane->rectangle.bottomLeft(), pane->rectangle.bottomRight());
        }
    }
    // The menu arrives with its ownership and is destroyed on return. Only its title is kept, and
    // nothing opens that would wait for input.
    void popUpContextMenu(std::unique_ptr<QMenu> menu, QPoint) override { menus.push_back(menu->title()); }

private:
    static std::shared_ptr<ChartWindow> makePane(bool main) {
        auto pane = std::make_shared<ChartWindow>();
        pane->isMainWindow = main;
        // The main pane has three times the weight of the indicator pane, which leaves the points
        // near the top of the view, such as (50, 50), inside it.
        pane->heightCoeff = main ? 300 : 100;
        pane->priceScaleRenderer = std::make_shared<ChartPriceScaleRenderer>();
        // The range from 80 to 120 holds every price the label test uses, from 95 to 102.5.
        pane->fMinFloatY = 80;
        pane->fMaxFloatY = 120;
        pane->pointConverter = std::make_shared<PanePointConverter>(pane);
        return pane;
    }
};

// The button argument is the one that changed, and held is the state after the event: a left press
// passes the left button in both, its release passes NoButton as held, and a plain move has
// NoButton as the changed one. The event is sent directly, so the view has dealt with it when this
// returns and the event can live on the stack.
void mouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void enter(QWidget& view, QPointF at) {
    QEnterEvent event(at, at, view.mapToGlobal(at));
    QCoreApplication::sendEvent(&view, &event);
}

// Entries are compared whole, so "mainA.down" doesn't count the same event on another renderer.
long count(const CallLog& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry); }

class ChartBaseTest : public ::testing::Test {
protected:
    // The application must exist before the first widget, and the fixture is built before the body
    // of each test runs.
    ChartBaseTest() { test::chartApplication(); }
};

// A chart view that notes the modifier changes it hears and may end another
// view when it hears one.
class ModifierChart : public ChartBase {
public:
    ModifierChart() : ChartBase(KXColor(Colors::shared().chart_BackgroundColor()), nullptr) {}
    void flagsChanged(Qt::KeyboardModifiers modifiers) override {
        // The change is noted before the callback runs, so a chart that ends another one has
        // already recorded its own call.
        heard.push_back(modifiers);
        if (onChange) {
            onChange();
        }
    }
    std::vector<Qt::KeyboardModifiers> heard;
    std::function<void()> onChange;
};

// Every chart hears the application's modifier keys through one shared
// filter: each hears a change once, one ended while another hears it is
// skipped, and the filter lets each go with its chart.
TEST_F(ChartBaseTest, ModifierKeysReachEveryChartThroughOneFilter) {
    // Charts outside this test may be watched as well, so the counts below are relative to this
    // number.
    const std::size_t before = ChartInputMonitor::watchers();
    std::vector<std::unique_ptr<ModifierChart>> charts;
    for (int i = 0; i < 200; ++i) {
        charts.push_back(std::make_unique<ModifierChart>());
    }
    EXPECT_EQ(ChartInputMonitor::watchers(), before + 200);
    // Sent to a widget that is no chart (Qt reads a modifier key's own flag
    // as flipped: the set before the press).
    QWidget elsewhere;
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&elsewhere, &shift);
    for (const auto& chart : charts) {
        ASSERT_EQ(chart->heard, std::vector<Qt::KeyboardModifiers>{Qt::ShiftModifier});
    }
    // The first chart ends the last one while the release goes round.
    charts.front()->onChange = [&] { charts.back().reset(); };
    // As with the press, the event carries the set before the change: Shift is still on while its
    // release is reported.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&elsewhere, &release);
    // The callback left an empty pointer in the last place. It has to go before the loop below
    // follows each pointer.
    charts.pop_back();
    for (const auto& chart : charts) {
        // One press and one release make two. A removal that shifted the others during the walk
        // could leave a chart with only one.
        EXPECT_EQ(chart->heard.size(), 2U);
    }
    EXPECT_EQ(ChartInputMonitor::watchers(), before + 199);
    charts.clear();
    EXPECT_EQ(ChartInputMonitor::watchers(), before);
}

TEST_F(ChartBaseTest, DoubleClickReleaseAndRefreshes) {
    TestChartBase view;
    const QPointF at(50, 50);
    // These are the four events Qt sends for a double click: the second press arrives as
    // MouseButtonDblClick instead of another MouseButtonPress.
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    mouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The double click also counts as a press for the renderers, which makes two with the first
    // one. Only one of the two releases is passed on to them.
    EXPECT_EQ(count(*view.log, "mainA.down"), 2);
    EXPECT_EQ(count(*view.log, "mainA.up"), 1);
    EXPECT_EQ(count(*view.log, "mainA.double"), 1);
    EXPECT_EQ(std::count(view.refreshes.begin(), view.refreshes.end(), std::make_pair(true, true)), 2);
    EXPECT_FALSE(view.mouseDown);
}

TEST_F(ChartBaseTest, RightButtonMenuUnlessHandled) {
    struct Case {
        const char* name;
        // These are the events mainA claims as handled. "menu" makes it offer a menu, and the
        // others decide whether that menu is still shown.
        std::set<std::string> takes;
        bool drag;
        bool menu;
    };
    const Case cases[] = {
        {"plain right click: the renderer's menu", {"menu"}, false, true},
        {"handled right drag: no menu", {"menu", "rightDrag"}, true, false},
        {"handled right release: no menu", {"menu", "up"}, false, false},
        {"no menu anywhere", {}, false, false},
    };
    for (const auto& c : cases) {
        // A new view for each case keeps the drag state and the recorded menus of one case out of
        // the next.
        TestChartBase view;
        view.mainA->takes = c.takes;
        const QPointF at(50, 50);
        mouse(view, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        if (c.drag) {
            // A drag is a move with the right button held; the changed button is none, as for any
            // move.
            mouse(view, QEvent::MouseMove, at + QPointF(5, 0), Qt::NoButton, Qt::RightButton);
        }
        mouse(view, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(view.menus.size(), c.menu ? 1U : 0U) << c.name;
        // The release clears the mark in every case, handled or not, so one drag doesn't carry
        // over to the next right click.
        EXPECT_FALSE(view.rightMouseDragged) << c.name;
    }
}

TEST_F(ChartBaseTest, BlockedEventsAndEscapeAndLeftEdge) {
    TestChartBase view;
    // Blocking holds back moves and drags but lets presses through, which the three counts below
    // tell apart.
    view.blockChartEvents = true;
    mouse(view, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(count(*view.log, "mainA.move"), 0);
    EXPECT_EQ(count(*view.log, "mainA.drag"), 0);
    EXPECT_EQ(count(*view.log, "mainA.down"), 1) << "clicks still go through";

    // Escape with the left button down acts as a right press.
    view.refreshes.clear();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &escape);
    // The left button is still down because no release has been sent. The first count came from
    // the real press and the second from Escape.
    EXPECT_EQ(count(*view.log, "mainA.down"), 2);
    EXPECT_EQ(view.refreshes, (std::vector<std::pair<bool, bool>>{{false, false}}));

    // A release left of the view stays at its left edge.
    mouse(view, QEvent::MouseButtonRelease, {-30, 50}, Qt::LeftButton, Qt::NoButton);
    // Only x is brought back into the view, from -30 to 0. The height of 50 is already inside and
    // stays.
    EXPECT_EQ(view.cursorPosition, QPointF(0, 50));
    QKeyEvent later(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &later);
    EXPECT_EQ(count(*view.log, "mainA.down"), 2) << "Escape without the button does nothing";
}

TEST_F(ChartBaseTest, HoverEnterExitAndFrames) {
    TestChartBase view;
    enter(view, {50, 50});
    mouse(view, QEvent::MouseMove, {52, 50}, Qt::NoButton, Qt::NoButton);
    mouse(view, QEvent::MouseMove, {54, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(count(*view.log, "mainA.enter"), 1) << "enter only on change";
    EXPECT_EQ(view.hoverWindow.lock(), view.mainPane);
    // The enter and both moves have the same height, so the expected value is the main pane's
    // price at y = 50.
    EXPECT_DOUBLE_EQ(view.hoverWindowYValue, view.mainPane->pointConverter->valueFromY(50));
    const QPointF indicator = view.indicatorPane->clientRectangle().center();
    mouse(view, QEvent::MouseMove, indicator, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(count(*view.log, "mainA.exit"), 1);
    EXPECT_EQ(count(*view.log, "indicatorA.enter"), 1);
    EXPECT_EQ(view.hoverWindow.lock(), view.indicatorPane);

    // Leaving clears the hover, and the exit point is hit-tested again.
    view.pointer = QPointF(40, 30);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.mouseIn);
    EXPECT_EQ(view.hoverWindow.lock(), view.mainPane);

    view.show();
    // Showing the view may lay it out as well, so the count is taken afterwards.
    const int before = view.layouts;
    view.resize(0, 240);
    EXPECT_EQ(view.layouts, before) << "a zero-size frame lays out nothing";
    view.resize(300, 240);
    EXPECT_EQ(view.layouts, before + 1);
}

// The renderers' cursor reaches the view only while its window is active and
// the pointer is over it; the view's cursor is otherwise left as it is.
TEST_F(ChartBaseTest, CursorAppliedOnlyWhileActiveAndOver) {
    struct Case {
        const char* name;
        bool active;
        bool blocked;
        bool left;
        bool asks;
        // Starting from a cross tells a cursor that was left alone from one that was set back to
        // the arrow. With an arrow at the start both would look the same.
        bool crossBefore;
        Qt::CursorShape shown;
    };
    const Case cases[] = {
        {"active: the renderer's cursor", true, false, false, true, false, Qt::CrossCursor},
        {"active, nothing asked: back to the arrow", true, false, false, false, true, Qt::ArrowCursor},
        {"inactive: not set", false, false, false, true, false, Qt::ArrowCursor},
        {"inactive: not reset either", false, false, false, false, true, Qt::CrossCursor},
        {"blocked events: not set", true, true, false, true, false, Qt::ArrowCursor},
        {"pointer gone: not set", true, false, true, true, false, Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        QWidget other;
        TestChartBase view;
        view.show();
        other.show();
        // The windows have to be really shown before one of them can be made active.
        QApplication::processEvents();
        QApplication::setActiveWindow(c.active ? static_cast<QWidget*>(&view) : &other);
        // If activation fails, the case would test the wrong state, so the test stops here instead
        // of reporting a misleading cursor.
        ASSERT_EQ(view.isActiveWindow(), c.active) << c.name;
        if (c.crossBefore) {
            view.setCursor(Qt::CrossCursor);
        }
        view.blockChartEvents = c.blocked;
        enter(view, {50, 50});
        // The moves that follow come without a new enter event, so the view still counts the
        // pointer as gone.
        if (c.left) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&view, &leave);
        }
        // The renderer begins to ask only after the enter event, so it is the moves that bring its
        // cursor to the view.
        if (c.asks) {
            view.mainA->takes = {"cursor"};
        }
        mouse(view, QEvent::MouseMove, {52, 50}, Qt::NoButton, Qt::NoButton);
        mouse(view, QEvent::MouseMove, {54, 50}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), c.shown) << c.name;
    }

    // A cursor set or unset on the view from outside, after the view set
    // one, is seen at the next move.
    for (const bool unset : {false, true}) {
        // Each pass takes a new view, in which the view itself has set the cross before the cursor
        // is changed from outside.
        TestChartBase view;
        view.show();
        QApplication::processEvents();
        QApplication::setActiveWindow(&view);
        enter(view, {50, 50});
        view.mainA->takes = {"cursor"};
        mouse(view, QEvent::MouseMove, {52, 50}, Qt::NoButton, Qt::NoButton);
        ASSERT_EQ(view.cursor().shape(), Qt::CrossCursor);
        if (unset) {
            view.unsetCursor();
        } else {
            view.setCursor(Qt::SizeAllCursor);
        }
        // The renderer's answer is the same as on the move before. A view that compared it only
        // with its own last answer would see no difference and leave the outside cursor in place.
        mouse(view, QEvent::MouseMove, {54, 50}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor) << (unset ? "unset" : "set");
        // Now no renderer asks for a cursor, and the outside cursor must still give way to the
        // arrow.
        view.mainA->takes = {};
        view.setCursor(Qt::SizeAllCursor);
        mouse(view, QEvent::MouseMove, {56, 50}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor) << (unset ? "unset" : "set");
    }
}

// A renderer that takes a move changes what it answers by it: the cursor and
// tooltip the view shows are the answers after the move, not before it.
TEST_F(ChartBaseTest, CursorAndTooltipFollowTheMoveThatChangedThem) {
    class Grabbing : public RecordingRenderer {
    public:
        using RecordingRenderer::RecordingRenderer;
        bool processMouseMove(ChartMouseEvent& event) override {
            // The state changes only inside the move: x = 50 is over and x = 150 is not. The
            // cursor and tooltip answers merely read what the last move left.
            over = event.location.x() < 100;
            tooltip = over ? std::optional<QString>("over") : std::nullopt;
            return over;
        }
        std::optional<QCursor> getCursor(ChartMouseEvent&) override {
            return over ? std::optional<QCursor>(QCursor(Qt::OpenHandCursor)) : std::nullopt;
        }
        bool over = false;
    };
    TestChartBase view;
    auto grabbing = std::make_shared<Grabbing>("grabbing", view.log);
    grabbing->rectangle = view.mainPane->clientRectangle();
    // The grabbing renderer comes first, so a move it takes never gets to mainA, whose log then
    // stays free of moves.
    view.mainPane->renderers = {grabbing, view.mainA};
    view.show();
    QApplication::processEvents();
    QApplication::setActiveWindow(&view);
    // The view starts at x = 150, outside the grabbing area, so the next move crosses the border
    // at 100.
    enter(view, {150, 50});
    ASSERT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    // Had the cursor been asked for before the move, the renderer would still have answered as at
    // x = 150 and the arrow would have stayed for one move too long.
    mouse(view, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(view.cursor().shape(), Qt::OpenHandCursor) << "the move onto it";
    ASSERT_TRUE(view.currentToolTip);
    EXPECT_EQ(view.currentToolTip->text, "over");
    EXPECT_EQ(count(*view.log, "mainA.move"), 0) << "the move was taken";

    mouse(view, QEvent::MouseMove, {150, 50}, Qt::NoButton, Qt::NoButton);
    // The same holds on the way out: an answer taken before the move would leave the open hand
    // showing.
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor) << "the move off it";
    EXPECT_FALSE(view.currentToolTip);
}

TEST_F(ChartBaseTest, TooltipRestsBeforeShowing) {
    // The view is held by pointer so that the test can destroy it at the end and look at what
    // became of its timer.
    auto view = std::make_unique<TestChartBase>();
    view->useTooltips = true;
    view->startTooltipTimer();
    view->show();
    view->mainA->tooltip = "Open 100";
    enter(*view, {50, 50});
    ASSERT_TRUE(view->currentToolTip);
    // The two steps add up to 0.9 s, past the delay of 0.8 s. If the move in between had restarted
    // the delay, only 0.4 s would count and nothing would show.
    view->now += 0.5;
    mouse(*view, QEvent::MouseMove, {52, 50}, Qt::NoButton, Qt::NoButton);
    view->now += 0.4; // 0.9 s since first offered: the same tooltip kept its delay
    // The tick is called by hand, since the fake clock would not move along with the real timer.
    view->tooltipTick();
    EXPECT_TRUE(view->tooltipShowed);
    ASSERT_TRUE(view->infoPopover);
    EXPECT_EQ(view->infoPopover->text(), "Open 100");
    // The popover lets mouse events through to what lies under it. Otherwise it could take the
    // pointer from the chart and make the view believe it had been left.
    EXPECT_TRUE(view->infoPopover->testAttribute(Qt::WA_TransparentForMouseEvents));

    // Another tooltip restarts the delay.
    view->mainA->tooltip = "Close 104";
    mouse(*view, QEvent::MouseMove, {54, 50}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(view->tooltipShowed);
    // The new text was offered at the last move, so the delay counts from there: 0.8 s is not yet
    // enough, and 0.81 s is.
    view->now += 0.8;
    view->tooltipTick();
    EXPECT_FALSE(view->tooltipShowed) << "not before 0.8 s have passed";
    view->now += 0.01;
    view->tooltipTick();
    EXPECT_TRUE(view->tooltipShowed);

    // A left press closes it.
    mouse(*view, QEvent::MouseButtonPress, {54, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view->currentToolTip);
    // The popover is deleted later, through Qt's event queue. No event loop runs here, so the
    // waiting deletions are carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->infoPopover);

    // No tick after the view.
    QPointer<QTimer> timer = view->tooltipTimer();
    ASSERT_TRUE(timer);
    view.reset();
    EXPECT_FALSE(timer);
}

DrawPointer priceLabel(DrawPointerTypeEnum kind, double price, const QColor& fill) {
    DrawPointer label;
    label.drawPointerTypeEnum = kind;
    label.priceValue = price;
    label.backgroundBrush = fill;
    // The text always has two decimals, so 102.5 is shown as "102.50".
    label.formatPriceValue = QString::number(price, 'f', 2);
    return label;
}

TEST_F(ChartBaseTest, PicturesOfPanesAndTooltip) {
    const Colors& palette = Colors::shared();
    TestChartBase view;
    // Only the indicator pane gets a header, so the picture and the checks below have one pane of
    // each kind.
    view.indicatorPane->headerVisible = true;
    const auto faint = [](QColor colour) {
        // An alpha of 45 out of 255 is about 18 per cent, so the background still shows through
        // the filled areas.
        colour.setAlpha(45);
        return colour;
    };
    view.mainA->fill = faint(palette.chart_BarsUpColor());
    view.mainA->line = Pen::make(palette.chart_BarsUpColor(), 1, DashStyle::shaped);
    view.indicatorA->fill = faint(palette.chart_BarsDownColor());
    view.indicatorA->line = Pen::make(palette.chart_BarsDownColor(), 1, DashStyle::isoDot);
    // Three labels close together: the bid lies on top, the low-priority one below.
    view.mainB->label = priceLabel(DrawPointerTypeEnum::bidAsk, 100, palette.chart_buyColor());
    auto indicator = std::make_shared<RecordingRenderer>("indicatorLabel", view.log);
    indicator->label = priceLabel(DrawPointerTypeEnum::indicator, 102.5, palette.chart_BarsDownColor());
    auto low = std::make_shared<RecordingRenderer>("lowLabel", view.log);
    low->label = priceLabel(DrawPointerTypeEnum::lowPriority, 98.5, palette.chart_drawingsLineColor());
    // These two come after mainB in the list, so if labels were stacked in list order the
    // low-priority one would end up on top. Their kinds have to decide.
    view.mainPane->renderers.push_back(indicator);
    view.mainPane->renderers.push_back(low);
    auto volume = std::make_shared<RecordingRenderer>("volumeLabel", view.log);
    // The indicator pane uses the same range of 80 to 120, so 95 falls inside it.
    volume->label = priceLabel(DrawPointerTypeEnum::indicator, 95, palette.chart_BarsDownColor());
    view.indicatorPane->renderers.push_back(volume);
    view.show();
    // The header was switched on after the constructor's layout, so the panes are laid out again
    // to make room for it before the picture is taken.
    view.layoutContainers();

    // Grabbing paints the view straight away through its paint event, so there is no need to wait
    // for the screen.
    const QImage picture = view.grab().toImage();
    EXPECT_TRUE(test::keepChartPicture(picture, "chart-base-panes.png"));
    EXPECT_FALSE(view.indicatorPane->headerRectangles().collapser.isEmpty());
    EXPECT_TRUE(view.mainPane->headerRectangles().header.isEmpty());

    view.useTooltips = true;
    view.mainA->tooltip = "Open 100.00  Close 104.00";
    enter(view, {80, 60});
    // One second is past the 0.8 s delay, so a single tick is enough to show the tooltip.
    view.now += 1;
    view.tooltipTick();
    ASSERT_TRUE(view.infoPopover);
    // The popover is a widget apart from the chart's picture, so it is grabbed on its own.
    const QImage tip = view.infoPopover->grab().toImage();
    EXPECT_TRUE(test::keepChartPicture(tip, "chart-base-tooltip.png"));
    // The width check catches a popover that was created but had no room for its text.
    EXPECT_GT(tip.width(), 20);
}

} // namespace
} // namespace quantelo
