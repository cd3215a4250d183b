// The window container: mouse routing in its fixed order, pane collapse and
// border drag from a header, the layout of the panes, the drawing pass with
// its price labels, and pictures of a test chart (left in the artefacts).
#include "ChartTestApplication.h"
#include "TestChartView.h"

#include "chart/core/PanePointConverter.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::CallLog;
using test::TestChartView;

// A mouse event delivered to the view as the window system delivers it.
void send(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    // Qt carries both a local and a global position, so the global one is derived from the same
    // point. The button is the one that changed, while held is the state after the change: a
    // release passes the left button with nothing held, a move passes no button with left held.
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

class ChartWindowContainerBaseTest : public ::testing::Test {
protected:
    // Runs ahead of each test body, so the application object is there before a view, image or
    // painter is made. Qt needs it before the first widget.
    ChartWindowContainerBaseTest() { test::chartApplication(); }

    // An expectation, not an assertion: a picture that can't be kept fails the test, but the
    // checks after the call still run.
    void savePicture(const QImage& picture, const char* name) {
        EXPECT_TRUE(test::keepChartPicture(picture, name));
    }
};

// One row of the routing table. The log that act leaves must equal calls exactly, so a renderer
// asked too often, too late or after the taker fails the row just as a skipped one does.
struct RoutingCase {
    const char* name;
    // Which renderers take what ("renderer.operation").
    std::vector<std::pair<std::string, std::string>> takers;
    // The callables hold inMain by reference, so they may run only while the test body that owns
    // that point is still active.
    std::function<bool(TestChartView&)> act;
    CallLog calls;
    // What act returns, which isn't the same thing in each row: mostly whether the event was
    // taken, but for the cursor and the menu whether one was found, and in the last row whether
    // the pointer is still inside mainA.
    bool result;
};

TEST_F(ChartWindowContainerBaseTest, RoutesEachEventInItsOrderAndStopsAtTheTaker) {
    // Both panes are asked about this one point. A declined down goes on from the main pane's
    // renderers to the indicator pane's, so routing isn't narrowed to the pane under the pointer.
    const QPointF inMain(100, 60);
    const std::vector<RoutingCase> cases = {
        {"down on a pane's renderer: the top and chart lists first, then each pane last renderer first",
         {{"mainA", "down"}},
         [&](TestChartView& v) {
             // mainA takes the event, so the expected list breaks off there and the indicator
             // pane's renderers aren't reached.
             auto e = v.eventAt(inMain, Qt::LeftButton);
             return v.container.processMouseDown(e);
         },
         {"top.down", "chart.down", "mainB.down", "mainA.down"},
         true},
        {"a declined down reaches every renderer and ends false",
         {},
         [&](TestChartView& v) {
             auto e = v.eventAt(inMain, Qt::LeftButton);
             return v.container.processMouseDown(e);
         },
         {"top.down", "chart.down", "mainB.down", "mainA.down", "indicatorB.down", "indicatorA.down"},
         false},
        {"down on a header's collapse button collapses the pane and is not taken",
         {},
         [&](TestChartView& v) {
             auto e = v.eventAt(v.indicatorCollapserPoint(), Qt::LeftButton);
             const bool taken = v.container.processMouseDown(e);
             // The state is logged after the call has returned. The entry therefore comes last and
             // shows that the pane collapsed although the event passed through all six renderers
             // and the result was still false.
             v.log->push_back(v.indicatorPane->collapsed ? "collapsed" : "open");
             return taken;
         },
         {"top.down", "chart.down", "mainB.down", "mainA.down", "indicatorB.down", "indicatorA.down",
          "collapsed"},
         false},
        {"wheel asks the panes first renderer first",
         {{"indicatorA", "wheel"}},
         [&](TestChartView& v) {
             // The wheel goes through a pane's renderers in the opposite direction to a down:
             // mainA before mainB. indicatorA takes it, so indicatorB is missing from the list.
             auto e = v.eventAt(inMain);
             return v.container.processScrollWheel(e);
         },
         {"top.wheel", "chart.wheel", "mainA.wheel", "mainB.wheel", "indicatorA.wheel"},
         true},
        {"a top renderer that takes the move stops it before the chart list",
         {{"top", "move"}},
         [&](TestChartView& v) {
             auto e = v.eventAt(inMain);
             return v.container.processMouseMove(e);
         },
         {"top.move"},
         true},
        {"right drag asks the panes last renderer first",
         {},
         [&](TestChartView& v) {
             auto e = v.eventAt(inMain, Qt::RightButton);
             return v.container.processRightMouseDragged(e);
         },
         {"top.rightDrag", "chart.rightDrag", "mainB.rightDrag", "mainA.rightDrag", "indicatorB.rightDrag",
          "indicatorA.rightDrag"},
         false},
        {"the cursor: panes first, the chart list after them, the top list never",
         {{"chart", "cursor"}},
         [&](TestChartView& v) {
             // The chart renderer is the one set to answer, and it comes last, so the four pane
             // renderers must all have been asked first without yielding a cursor.
             auto e = v.eventAt(inMain);
             return v.container.getCursor(e).has_value();
         },
         {"mainA.cursor", "mainB.cursor", "indicatorA.cursor", "indicatorB.cursor", "chart.cursor"},
         true},
        {"the context menu: top and chart lists, then the panes last renderer first",
         {{"indicatorB", "menu"}},
         [&](TestChartView& v) {
             // The menu counts as found when the returned pointer isn't null. indicatorB supplies
             // it, and because this walk starts from the last renderer, indicatorA isn't asked.
             auto e = v.eventAt(inMain, Qt::RightButton);
             return v.container.fillContextMenu(e) != nullptr;
         },
         {"top.menu", "chart.menu", "mainB.menu", "mainA.menu", "indicatorB.menu"},
         true},
        {"enter and exit come when the pointer crosses a renderer's rectangle, not while it stays",
         {},
         [&](TestChartView& v) {
             // The rectangle covers x 50 to 150 and y 40 to 90. Of the four points, (10, 10) is
             // outside, (60, 50) enters, (70, 60) stays inside and logs nothing, and (200, 60)
             // leaves.
             v.mainA->rectangle = QRectF(50, 40, 100, 50);
             for (const QPointF& at : {QPointF(10, 10), QPointF(60, 50), QPointF(70, 60), QPointF(200, 60)}) {
                 auto e = v.eventAt(at);
                 // A marker ahead of each move ties the enter and exit entries to the point that
                 // caused them.
                 v.log->push_back(std::string("at ") + std::to_string(int(at.x())));
                 v.container.trackMouseInRenderers(e);
             }
             return v.mainA->mouseIn;
         },
         {"at 10", "at 60", "mainA.enter", "at 70", "at 200", "mainA.exit"},
         false},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each row, so a collapsed pane, a hover state or a taker from one row
        // can't reach the next.
        TestChartView view;
        for (const auto& [renderer, operation] : c.takers) {
            // The list holds copies of the shared pointers, not of the renderers, so the insertion
            // below changes the objects the view itself uses. A renderer name with no match would
            // set no taker and show up as a wrong call list.
            for (const auto& r : {view.mainA, view.mainB, view.indicatorA, view.indicatorB,
                                  view.chartRenderer, view.topRenderer}) {
                if (r->name == renderer) {
                    r->takes.insert(operation);
                }
            }
        }
        // Whatever was logged while the view was built is dropped, so the comparison covers the
        // action alone.
        view.log->clear();
        // The action has to run before the log is compared, since it's the action that fills it.
        EXPECT_EQ(c.act(view), c.result);
        EXPECT_EQ(*view.log, c.calls);
    }
}

TEST_F(ChartWindowContainerBaseTest, TheHoverWalkTellsEachRendererOfItsOwnRectangle) {
    // Three renderers of a pane share a rectangle: the first starts in the
    // wrong state and hears of the move, the other two are right already and
    // hear nothing; the last one, with a rectangle of its own around the
    // point, hears for itself. Edges belong to a rectangle, an empty or
    // reversed one holds nothing.
    struct Case {
        QRectF rectangle;
        QPointF at;
        bool inside;
    };
    // Points on the edge count as inside, as (50, 40) and (150, 90) show. The last row isn't what
    // QRectF::contains gives: that function accepts a negative width and would find (100, 60)
    // between 50 and 150, whereas here a reversed rectangle must hold nothing.
    const std::vector<Case> cases = {
        {QRectF(50, 40, 100, 50), QPointF(100, 60), true},
        {QRectF(50, 40, 100, 50), QPointF(50, 40), true},
        {QRectF(50, 40, 100, 50), QPointF(150, 90), true},
        {QRectF(50, 40, 100, 50), QPointF(49.5, 60), false},
        {QRectF(50, 40, 100, 50), QPointF(150.5, 60), false},
        {QRectF(50, 40, 100, 50), QPointF(100, 90.5), false},
        {QRectF(50, 40, 100, 50), QPointF(100, 39.5), false},
        {QRectF(50, 40, 0, 50), QPointF(50, 60), false},
        {QRectF(50, 40, 100, 0), QPointF(100, 40), false},
        {QRectF(150, 40, -100, 50), QPointF(100, 60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        TestChartView view;
        auto same = std::make_shared<test::RecordingRenderer>("mainS", view.log);
        auto own = std::make_shared<test::RecordingRenderer>("mainC", view.log);
        view.mainPane->renderers.push_back(same);
        view.mainPane->renderers.push_back(own);
        view.mainA->rectangle = c.rectangle;
        view.mainB->rectangle = c.rectangle;
        same->rectangle = c.rectangle;
        // Two points wide and high and centred on the pointer, so this renderer is entered in each
        // case, also when the shared rectangle misses the point.
        own->rectangle = QRectF(c.at.x() - 1, c.at.y() - 1, 2, 2);
        // Only mainA starts out contradicting the expected state. For an inside point it begins as
        // outside and must log an enter; for an outside point it begins as inside and must log an
        // exit.
        view.mainA->mouseIn = !c.inside;
        view.mainB->mouseIn = c.inside;
        same->mouseIn = c.inside;
        view.log->clear();
        auto e = view.eventAt(c.at);
        view.container.trackMouseInRenderers(e);
        // All three must end in the same state, whether they got there by a call or were right
        // from the start.
        for (const auto* r : {view.mainA.get(), view.mainB.get(), same.get()}) {
            EXPECT_EQ(r->mouseIn, c.inside) << r->name;
        }
        EXPECT_TRUE(own->mouseIn);
        CallLog heard;
        for (const std::string& call : *view.log) {
            // Keeps the entries whose name begins with "main", which covers the four renderers of
            // this pane. What the indicator pane or the chart and top lists log is not judged
            // here.
            if (call.rfind("main", 0) == 0) {
                heard.push_back(call);
            }
        }
        // mainB and mainS must be absent. Reusing the hit test of a shared rectangle is fine, but
        // the decision to notify has to look at each renderer's own mouseIn.
        EXPECT_EQ(heard, (CallLog{c.inside ? "mainA.enter" : "mainA.exit", "mainC.enter"}));
    }
}

TEST_F(ChartWindowContainerBaseTest, ADoubleClickReleaseReplacesTheUpOfItsSecondClick) {
    TestChartView view;
    view.show();
    view.log->clear();
    const QPointF at(100, 60);
    // The window system's double click: press, release, double-click press, release.
    send(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // The double-click press is routed as an ordinary down, so the six down entries appear a
    // second time.
    send(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    // This release yields the six double entries and no second round of up entries. It has the
    // same arguments as the first release, so the difference must come from the press before it.
    send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // Four rounds of six calls. The downs visit a pane's renderers from the last to the first, the
    // ups and doubles from the first to the last.
    const CallLog expected = {
        "top.down",        "chart.down",      "mainB.down",        "mainA.down",       "indicatorB.down",
        "indicatorA.down", "top.up",          "chart.up",          "mainA.up",         "mainB.up",
        "indicatorA.up",   "indicatorB.up",   "top.down",          "chart.down",       "mainB.down",
        "mainA.down",      "indicatorB.down", "indicatorA.down",   "top.double",       "chart.double",
        "mainA.double",    "mainB.double",    "indicatorA.double", "indicatorB.double"};
    CallLog mouse;
    for (const std::string& call : *view.log) {
        // A shown view may paint while the events are handled. Draw entries are left out, as their
        // number and place aren't part of the mouse order.
        if (call.find(".draw") == std::string::npos) {
            mouse.push_back(call);
        }
    }
    EXPECT_EQ(mouse, expected);
}

TEST_F(ChartWindowContainerBaseTest, ADragAfterAHeaderGrabMovesTheBorderWithThePointer) {
    TestChartView view(QSize(320, 419));
    // 419 high: 400 shared after the indicator's header, 300 : 100.
    ASSERT_DOUBLE_EQ(view.mainPane->rectangle.height(), 300);
    // The pane's rectangle includes its header: a share of 100 plus 19 for the header. The
    // coefficients checked further down leave the header out.
    ASSERT_DOUBLE_EQ(view.indicatorPane->rectangle.height(), 119);
    const QPointF grab = view.indicatorHeaderPoint();
    auto down = view.eventAt(grab, Qt::LeftButton);
    ASSERT_TRUE(view.container.processMouseDown(down));
    EXPECT_TRUE(view.container.resizeWindows);
    // The index in the container's windows of the pane below the border, here the indicator pane.
    // The border moved is the one between it and the open pane above.
    EXPECT_EQ(view.container.resizeWinNumber, 1);

    // Fifty points up take 50 from the main pane and give it to the indicator pane: 300 and 100
    // become 250 and 150, and the sum stays 400.
    auto up50 = view.eventAt(grab - QPointF(0, 50), Qt::LeftButton);
    // Every renderer declined, so the pass ends untaken though it resized.
    EXPECT_FALSE(view.container.processMouseDragged(up50));
    // The return value tells only whether a renderer took the event, so this flag is what reports
    // that the layout changed.
    EXPECT_TRUE(up50.needRedraw);
    EXPECT_DOUBLE_EQ(view.mainPane->heightCoeff, 250);
    EXPECT_DOUBLE_EQ(view.indicatorPane->heightCoeff, 150);
    EXPECT_DOUBLE_EQ(view.indicatorPane->rectangle.top(), 250);

    // A press just below the header's lower edge grabs as well; the main
    // pane's own rows never start a drag.
    auto up = view.eventAt(grab, Qt::LeftButton);
    // The release must end the drag. If the flag stayed set, the move from y 100 to 150 below
    // would shift the border and the coefficient would no longer be 250.
    view.container.processMouseUp(up);
    EXPECT_FALSE(view.container.resizeWindows);
    auto onMain = view.eventAt(QPointF(100, 100), Qt::LeftButton);
    EXPECT_FALSE(view.container.processMouseDown(onMain));
    auto drag = view.eventAt(QPointF(100, 150), Qt::LeftButton);
    view.container.processMouseDragged(drag);
    EXPECT_DOUBLE_EQ(view.mainPane->heightCoeff, 250);
}

// One row of the layout table, with one entry in tops and heights for each pane that is laid out,
// in the order of the container's windows.
struct LayoutCase {
    const char* name;
    double mainCoeff, indicatorCoeff;
    bool indicatorCollapsed, headersShown;
    bool onePane;
    double height;
    std::vector<double> tops, heights;
};

TEST_F(ChartWindowContainerBaseTest, LaysPanesOutByTheirShareOfTheHeight) {
    // Shown headers come off the height before it is shared: 438 less two of 19 leaves 400, split
    // 300 to 100, and each pane then gets its 19 back. With the indicator collapsed the main pane
    // has the 400 alone, so 419. In the last row each half of 5 is 2.5 and is rounded by itself to
    // 3.
    const std::vector<LayoutCase> cases = {
        {"heights shared by coefficient", 300, 100, false, false, false, 400, {0, 300}, {300, 100}},
        {"a shown header is added to its pane", 300, 100, false, true, false, 438, {0, 319}, {319, 119}},
        {"a collapsed pane keeps only its header", 300, 100, true, true, false, 438, {0, 419}, {419, 19}},
        {"one pane takes it all", 300, 100, false, false, true, 250, {0}, {250}},
        {"halves round away from zero", 1, 1, false, false, false, 5, {0, 3}, {3, 3}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestChartView view;
        view.mainPane->heightCoeff = c.mainCoeff;
        view.indicatorPane->heightCoeff = c.indicatorCoeff;
        view.indicatorPane->collapsed = c.indicatorCollapsed;
        view.mainPane->headerVisible = c.headersShown;
        view.indicatorPane->headerVisible = c.headersShown;
        if (c.onePane) {
            // The indicator pane leaves the container but lives on in the view, so its coefficient
            // of 100 must no longer count in the sharing.
            view.container.windows = {view.mainPane};
        }
        view.container.layoutWindows(0, 0, c.height, 320);
        // Stops the row when the numbers differ, because the loop below indexes the container's
        // panes by the expected ones.
        ASSERT_EQ(view.container.windows.size(), c.tops.size());
        for (std::size_t i = 0; i < c.tops.size(); ++i) {
            EXPECT_DOUBLE_EQ(view.container.windows[i]->rectangle.top(), c.tops[i]) << i;
            EXPECT_DOUBLE_EQ(view.container.windows[i]->rectangle.height(), c.heights[i]) << i;
        }
    }
}

TEST_F(ChartWindowContainerBaseTest, ABorderDragStopsAtTheMinimumAndWhereNoPaneAboveIsOpen) {
    {
        SCOPED_TRACE("the main pane stops at its minimum and the drag ends");
        TestChartView view(QSize(320, 419));
        auto down = view.eventAt(view.indicatorHeaderPoint(), Qt::LeftButton);
        ASSERT_TRUE(view.container.processMouseDown(down));
        // Far more than the main pane has to give: 300 less 1000 would be negative. It is held at
        // 10 and the other pane gets the remaining 390 of the 400.
        auto far = view.eventAt(view.indicatorHeaderPoint() - QPointF(0, 1000), Qt::LeftButton);
        view.container.processMouseDragged(far);
        EXPECT_DOUBLE_EQ(view.mainPane->heightCoeff, 10);
        EXPECT_DOUBLE_EQ(view.indicatorPane->heightCoeff, 390);
        EXPECT_FALSE(view.mainPane->collapsed);
        EXPECT_FALSE(view.container.resizeWindows);
    }
    {
        SCOPED_TRACE("a lower pane pushed below the minimum collapses");
        TestChartView view(QSize(320, 419));
        auto down = view.eventAt(view.indicatorHeaderPoint(), Qt::LeftButton);
        ASSERT_TRUE(view.container.processMouseDown(down));
        // The other direction: the indicator pane's 100 can't give 300. It collapses, its
        // coefficient is kept at 10, and its rectangle shrinks to the 19 of the header.
        auto far = view.eventAt(view.indicatorHeaderPoint() + QPointF(0, 300), Qt::LeftButton);
        view.container.processMouseDragged(far);
        EXPECT_TRUE(view.indicatorPane->collapsed);
        EXPECT_DOUBLE_EQ(view.indicatorPane->heightCoeff, 10);
        EXPECT_DOUBLE_EQ(view.indicatorPane->rectangle.height(), 19);
    }
    {
        SCOPED_TRACE("every pane above collapsed: the drag is taken and ends, nothing moves");
        TestChartView view(QSize(320, 419));
        auto third = std::make_shared<ChartWindow>();
        third->headerVisible = true;
        view.container.windows.push_back(third);
        view.container.layoutWindows();
        // Sets by hand the state that a header press leaves behind, flag and index, for the border
        // above the third pane.
        view.container.resizeWindows = true;
        view.container.resizeWinNumber = 2;
        // Both panes above the border are collapsed after the layout, so no open pane is left to
        // exchange height with.
        view.indicatorPane->collapsed = true;
        view.mainPane->collapsed = true;
        const double before = third->heightCoeff;
        auto drag = view.eventAt(QPointF(100, 100), Qt::LeftButton);
        // Here the drag counts as taken, unlike an ordinary border drag, which returns false when
        // the renderers decline it.
        EXPECT_TRUE(view.container.processMouseDragged(drag));
        EXPECT_FALSE(view.container.resizeWindows);
        EXPECT_DOUBLE_EQ(third->heightCoeff, before);
    }
}

// Leaves three labels in its pane while it draws: two at one price whose
// order must hold (bid/ask on top), one far outside the client area.
class LabelRenderer : public ChartBaseRenderer {
public:
    void draw(QPainter&, ChartWindow* window, ChartWindowContainerBase&,
              ChartRendererDrawingAdvancedParams*) override {
        if (window == nullptr) {
            return;
        }
        // The text is the same for all three labels, also for the one at 500, so position follows
        // from priceValue alone and the test tells the labels apart by colour.
        auto label = [](DrawPointerTypeEnum type, QColor colour, double price) {
            DrawPointer p;
            p.drawPointerTypeEnum = type;
            p.backgroundBrush = colour;
            p.formatPriceValue = "100.00";
            p.priceValue = price;
            return p;
        };
        // The bid/ask label goes in before the low-priority one at the same price. Painted in the
        // order of insertion, red would cover green; the test expects green, so the type has to
        // decide.
        window->mainDrawPointers.push_back(label(DrawPointerTypeEnum::bidAsk, QColor(0, 160, 0), 100));
        window->mainDrawPointers.push_back(label(DrawPointerTypeEnum::lowPriority, QColor(200, 0, 0), 100));
        window->mainDrawPointers.push_back(label(DrawPointerTypeEnum::overlay, QColor(0, 0, 200), 500));
    }
};

TEST_F(ChartWindowContainerBaseTest, DrawsPanesThenTheirLabelsBidAskOnTop) {
    TestChartView view(QSize(320, 419));
    view.mainPane->renderers.push_back(std::make_shared<LabelRenderer>());
    QImage layer(view.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::white);
    ChartRendererDrawingAdvancedParams params;
    params.layoutInfo = std::make_shared<ChartPriceScaleLayoutInfo>();
    params.layoutInfo->preferredWidthScales = 48;
    {
        // The painter lives in its own block so that painting on the image has ended before the
        // picture is kept and its pixels are read.
        QPainter painter(&layer);
        view.log->clear();
        view.container.draw(painter, &params);
    }
    // The top renderer is missing from the list, as this pass doesn't draw it. The label renderer
    // draws too but writes no log entry.
    EXPECT_EQ(*view.log,
              (CallLog{"chart.draw", "mainA.draw", "mainB.draw", "indicatorA.draw", "indicatorB.draw"}));
    // The price scale took the layout's width; the label at 100 sits on it.
    EXPECT_DOUBLE_EQ(view.mainPane->paddingRight, 48);
    // Read after the pass, which gives the scale its width, and copied, so the second half of the
    // test looks at the same pixel whatever happens to the view.
    const QRectF scale = view.mainScale->rectangle;
    EXPECT_DOUBLE_EQ(scale.width(), 48);
    const double y = view.mainPane->pointConverter->yFromValue(100);
    EXPECT_EQ(QColor(layer.pixel(int(scale.left()) + 1, int(y))), QColor(0, 160, 0));
    // The label at 500 lies far above the client area and is not drawn.
    for (int x = int(scale.left()); x < int(scale.right()); ++x) {
        EXPECT_NE(QColor(layer.pixel(x, 2)), QColor(0, 0, 200));
    }
    savePicture(layer, "labels.png");

    // Without params the labels stay undrawn and the layout is left alone.
    QImage bare(view.size(), QImage::Format_ARGB32_Premultiplied);
    bare.fill(Qt::white);
    // A value other than the 48 of the first pass, so a pass that still applied a layout would be
    // noticed.
    view.mainPane->paddingRight = 40;
    {
        QPainter painter(&bare);
        view.container.draw(painter, nullptr);
    }
    EXPECT_DOUBLE_EQ(view.mainPane->paddingRight, 40);
    EXPECT_NE(QColor(bare.pixel(int(scale.left()) + 1, int(y))), QColor(0, 160, 0));
}

TEST_F(ChartWindowContainerBaseTest, ALabelNearTheTopIsPinnedBelowTheBandWithANotchUp) {
    TestChartView view(QSize(320, 419));
    view.mainScale->autoScaleFullHeight = 10;
    ChartWindow& pane = *view.mainPane;
    ChartPriceScaleLayoutInfo layout{48};
    // No drawing pass runs in this test, so the header layout and the scale's rectangle are set up
    // here before the label is drawn directly.
    pane.layoutHeader(&layout);
    view.mainScale->rectangle = pane.priceScaleRectangle();
    QImage layer(view.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::white);
    const QColor fill(0, 120, 200);
    {
        QPainter painter(&layer);
        // The price lies 2 points below the top of the client area, within the band of 10, so a
        // label centred on it would cover the band.
        ChartWindowContainerBase::drawPricePointer(painter, pane, fill, "118.00", std::nullopt, std::nullopt,
                                                   118, pane.clientRectangle().top() + 2, std::nullopt);
    }
    savePicture(layer, "label-pinned-top.png");
    const QRectF r = view.mainScale->rectangle;
    const int mid = int(r.center().x());
    // The box starts 5 points below the band (y 10) plus its 1-point inset.
    EXPECT_EQ(QColor(layer.pixel(int(r.left()) + 2, 17)), fill);
    EXPECT_NE(QColor(layer.pixel(int(r.left()) + 2, 14)), fill);
    // The notch rises from the box towards the price; nothing lies in the band.
    EXPECT_EQ(QColor(layer.pixel(mid, 13)), fill);
    // Row 9 is the last one of the band and must stay white over the full width of the scale.
    for (int x = int(r.left()); x < int(r.right()); ++x) {
        EXPECT_EQ(QColor(layer.pixel(x, 9)), QColor(Qt::white)) << x;
    }
}

// A left price scale that notes its drawing.
class RecordingScale : public ChartPriceScaleRenderer {
public:
    explicit RecordingScale(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void draw(QPainter&, ChartWindow*, ChartWindowContainerBase&,
              ChartRendererDrawingAdvancedParams*) override {
        log_->push_back("leftScale.draw");
    }

private:
    std::shared_ptr<CallLog> log_;
};

TEST_F(ChartWindowContainerBaseTest, ACollapsedPaneDrawsOnlyItsPriceScales) {
    TestChartView view;
    auto left = std::make_shared<RecordingScale>(view.log);
    view.indicatorPane->leftPriceScaleRenderer = left;
    // The same object is both the pane's left scale and a member of its renderer list. It must be
    // drawn once all the same, while indicatorA and indicatorB are left out.
    view.indicatorPane->renderers.push_back(left);
    view.indicatorPane->collapsed = true;
    QImage layer(view.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::white);
    // Declared after the image and so destroyed before it; a painter must not outlive the device
    // it paints on.
    QPainter painter(&layer);
    view.log->clear();
    view.container.draw(painter, nullptr);
    EXPECT_EQ(*view.log, (CallLog{"chart.draw", "mainA.draw", "mainB.draw", "leftScale.draw"}));
}

TEST_F(ChartWindowContainerBaseTest, AHigherPriceLiesAtASmallerY) {
    auto pane = std::make_shared<ChartWindow>();
    pane->rectangle = QRectF(0, 100, 200, 200);
    // The upper bound comes first. The checks below map 120 to the top of the client area and 80
    // to its bottom.
    pane->setPriceRange(120, 80);
    PanePointConverter converter(pane);
    EXPECT_LT(converter.yFromValue(100), converter.yFromValue(90));
    EXPECT_DOUBLE_EQ(converter.yFromValue(120), pane->clientRectangle().top());
    EXPECT_DOUBLE_EQ(converter.yFromValue(80), pane->clientRectangle().bottom());
    EXPECT_DOUBLE_EQ(converter.valueFromY(converter.yFromValue(97.5)), 97.5);
    // A range reaching up to 1e8 isn't adopted: the upper bound stays at the 120 set before.
    pane->setPriceRange(1e8, 0);
    EXPECT_DOUBLE_EQ(pane->fMaxFloatY, 120);
    // Drops the test's own reference. The converter must not keep the pane alive: it then answers
    // 0, where 100 had been the middle of the range from 120 to 80.
    pane.reset();
    EXPECT_EQ(converter.yFromValue(100), 0);
}

TEST_F(ChartWindowContainerBaseTest, PicturesOfTheTestChart) {
    {
        TestChartView view(QSize(320, 240));
        view.show();
        const QImage open = view.grab().toImage();
        savePicture(open, "two-panes.png");
        auto click = view.eventAt(view.indicatorCollapserPoint(), Qt::LeftButton);
        view.container.processMouseDown(click);
        // Asserted, because the second picture and the heights below mean something only for a
        // collapsed pane.
        ASSERT_TRUE(view.indicatorPane->collapsed);
        const QImage collapsed = view.grab().toImage();
        savePicture(collapsed, "two-panes-one-collapsed.png");
        // The collapsed pane is its header at the bottom; the main pane fills the rest.
        EXPECT_DOUBLE_EQ(view.indicatorPane->rectangle.height(), 19);
        // All that the header leaves: 240 less 19 is 221.
        EXPECT_DOUBLE_EQ(view.mainPane->rectangle.height(), 221);
        EXPECT_NE(open, collapsed);
    }
    {
        TestChartView view(QSize(320, 240));
        view.show();
        const QPoint grab = view.indicatorHeaderPoint().toPoint();
        // This part goes through the widget's own event handling, not straight to the container as
        // in the block above.
        send(view, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        send(view, QEvent::MouseMove, grab - QPoint(0, 60), Qt::NoButton, Qt::LeftButton);
        // Checked and pictured before the release, since the release clears the flag.
        ASSERT_TRUE(view.container.resizeWindows);
        // The pointer moved 60 points up. Asking for more than 50 leaves room for the grab point
        // having been rounded to whole pixels.
        EXPECT_LT(view.indicatorPane->rectangle.top(), grab.y() - 50);
        savePicture(view.grab().toImage(), "border-mid-drag.png");
        send(view, QEvent::MouseButtonRelease, grab - QPoint(0, 60), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(view.container.resizeWindows);
    }
}

} // namespace
} // namespace quantelo
