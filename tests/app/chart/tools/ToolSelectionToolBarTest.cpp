/*
 * Drives the drawing toolbar of a real chart through its items, its stored JSON form, its mouse
 * presses and its docking. Each test gets a fresh chart from the fixture, so a side, a chosen tool
 * or a visibility set in one does not reach the next. Tests that read rectangles first make the
 * strip visible and then lay out the containers or windows, because the positions they compare
 * come from that layout. Items are addressed by index throughout, so the order checked in the
 * first test is what the others build on.
 */
#include "chart/tools/ToolSelectionToolBar.h"
#include "app/chart/ChartTestApplication.h"
#include "chart/core/ChartAction.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartWindowContainer.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QMenu>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using Json = nlohmann::ordered_json;

// The chart is built in SetUp rather than as a member initializer because the application object
// has to exist first: Qt widgets cannot be constructed without one.
class ToolSelectionToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        chart = std::make_unique<Chart>();
        chart->resize(800, 600);
    }
    // The reference points into the chart's container, so it is good only while the chart lives.
    ToolSelectionToolBar& toolBar() { return *chart->windowContainer->toolBarRenderer; }
    // The drawing kind carried by the item's current action, as an optional, since actions such as
    // move or the separator are not drawing kinds.
    static std::optional<Kind> kindOf(const ChartToolBarItem& item) {
        return item.currentAction()->detailsAs<Kind>();
    }
    std::unique_ptr<Chart> chart;
};

TEST_F(ToolSelectionToolBarTest, ANewToolbarHasItsTenItems) {
    const auto& items = toolBar().items;
    ASSERT_EQ(items.size(), 10U);
    EXPECT_FALSE(toolBar().visible());
    // Items 0 to 3 are the move handle, the two switches and a separator; 4 to 9 are the six tool
    // groups. Other tests take items[4] as the trend group and items[1] as an item without
    // alternatives.
    const ChartActionEnum types[] = {ChartActionEnum::move, ChartActionEnum::snapToCandle,
                                     ChartActionEnum::setStayInDrawingMode, ChartActionEnum::separator};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items[i]->currentAction()->type(), types[i]) << i;
    }
    EXPECT_EQ(kindOf(*items[4]), Kind::horizontalLine);
    EXPECT_EQ(items[4]->menu()->actions().size(), 5);
    EXPECT_EQ(items[4]->menu()->title(),
              QStringLiteral("       ") + QString::fromStdString(localized("chart.tools.menu.trend")));
    EXPECT_EQ(kindOf(*items[9]), Kind::elliottImpulseWave);
    // A kind without a class is shown disabled.
    for (QAction* entry : items[5]->menu()->actions()) {
        auto* item = dynamic_cast<ChartContextMenuItem*>(entry);
        ASSERT_NE(item, nullptr);
        // An entry that carries no kind reads as none and is therefore expected to be enabled,
        // like every kind but circle and ellipse.
        const Kind kind = item->chartAction->detailsAs<Kind>().value_or(Kind::none);
        EXPECT_EQ(entry->isEnabled(), kind != Kind::circle && kind != Kind::ellipse) << rawValue(kind);
    }
    const auto trend = items[4]->menu()->actions();
    EXPECT_TRUE(trend[2]->isEnabled()); // line
    EXPECT_TRUE(trend[3]->isEnabled()); // price channel
}

TEST_F(ToolSelectionToolBarTest, TheStoredFormNamesEachGroupsToolTheSnapAndTheSide) {
    ChartToolBarItem& trend = *toolBar().items[4];
    // Picks the line the way a menu choice would, by handing the entry's own action to the group,
    // so that the stored form differs from the horizontal line a new toolbar starts with.
    for (QAction* entry : trend.menu()->actions()) {
        auto* item = dynamic_cast<ChartContextMenuItem*>(entry);
        if (item != nullptr && item->chartAction->detailsAs<Kind>() == Kind::line) {
            trend.setCurrentAction(item->chartAction);
        }
    }
    const Json json = toolBar().encode();
    // The two fours differ in meaning: the one in the key is the item's index in the toolbar, the
    // one in the value is the raw value of the line kind.
    EXPECT_EQ(json.at("ChartToolBarItem Optional(4)").dump(), R"({"dataCacheToolToolType":4})");
    EXPECT_TRUE(json.contains("snapToCandleIsChecked"));
    EXPECT_EQ(json.at("toolBarDirection"), 3);
    EXPECT_EQ(json.size(), 8U); // six groups, the snap, the side

    struct Case {
        const char* text;
        ToolBarDirection side;
        bool fails;
    };
    // Failing input still yields a usable side, left, and reports through the error text. A stored
    // 0 also gives left, so only the error tells the two apart. The failing cases are a number out
    // of range, a missing key and a document that is not an object.
    const Case cases[] = {
        {R"({"toolBarDirection":0})", ToolBarDirection::left, false},
        {R"({"toolBarDirection":2})", ToolBarDirection::bottom, false},
        {R"({"toolBarDirection":5})", ToolBarDirection::left, true},
        {R"({})", ToolBarDirection::left, true},
        {R"([1])", ToolBarDirection::left, true},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto stored = ToolSelectionToolBar::decode(Json::parse(c.text), &error);
        EXPECT_EQ(stored.direction, c.side) << c.text;
        EXPECT_EQ(!error.empty(), c.fails) << c.text;
    }
    // The round trip: what encode wrote comes back under the same item index. The error argument
    // may be left out.
    const auto stored = ToolSelectionToolBar::decode(json);
    EXPECT_EQ(stored.groupTools.at(4), Kind::line);
}

TEST_F(ToolSelectionToolBarTest, TheChartTakesTheRestoredSwitchesSideAndGroupTools) {
    const Json newTool = Json::parse(R"({"stayInDrawingMode":true})");
    const Json bar =
        Json::parse(R"j({"ChartToolBarItem Optional(4)":{"dataCacheToolToolType":4},"toolBarDirection":2})j");
    // The arguments are the new-tool switches, the snap and the toolbar's form. The line is chosen
    // here by the raw value 4 under item 4, matching what encode writes.
    chart->applyStoredDrawingState(&newTool, false, &bar);
    EXPECT_TRUE(chart->stayInDrawingMode());
    EXPECT_FALSE(chart->snapToCandle());
    EXPECT_EQ(toolBar().direction, ToolBarDirection::bottom);
    EXPECT_EQ(kindOf(*toolBar().items[4]), Kind::line);
    EXPECT_EQ(chart->storedNewToolRenderer().dump(), newTool.dump());

    // Laid out at the bottom as a row.
    toolBar().setVisible(true);
    chart->windowContainer->layoutWindows();
    const auto& items = toolBar().items;
    // In a row the items share the strip's horizontal centre line, whatever their own heights,
    // with one point allowed for rounding.
    for (const int i : {0, 3, 4}) { // move handle, separator, group
        EXPECT_NEAR(items[i]->rectangle.center().y(), toolBar().rectangle.center().y(), 1) << i;
    }
    EXPECT_LT(items[0]->rectangle.left(), items[4]->rectangle.left());
    EXPECT_GE(items[4]->rectangle.top(), toolBar().rectangle.top());
    EXPECT_EQ(toolBar().rectangle.bottom(), chart->windowContainer->rectangle.bottom());

    // Failing forms read as defaults and leave the panel loading.
    const Json broken = Json::parse(R"({"toolBarDirection":9})");
    const Json empty = Json::object();
    // The toolbar stands at the bottom and the stay switch is on at this point, so the checks show
    // that unusable input resets both to their defaults instead of keeping the earlier values.
    chart->applyStoredDrawingState(&empty, std::nullopt, &broken);
    EXPECT_FALSE(chart->stayInDrawingMode());
    EXPECT_EQ(toolBar().direction, ToolBarDirection::left);
}

TEST_F(ToolSelectionToolBarTest, ARightPressOnTheStripsBackgroundIsTakenAndGoesNoFurther) {
    ToolSelectionToolBar& bar = toolBar();
    bar.setVisible(true);
    chart->layoutContainers();
    chart->windowContainer->layoutWindows();
    const QRectF strip = bar.rectangle;
    ASSERT_FALSE(strip.isEmpty());
    // The far end of the strip, past its last item.
    const QPointF background(strip.center().x(), strip.bottom() - 2);
    // Guards the chosen point: if the items ever filled the strip down to its end, the background
    // cases below would be testing an item instead.
    for (const auto& item : bar.items) {
        ASSERT_FALSE(item->rectangle.contains(background)) << "a point of the background";
    }
    const QPointF onItem = bar.items[4]->rectangle.center();
    struct Case {
        const char* what;
        QPointF at;
        Qt::MouseButton button;
        bool visible;
        bool taken;
    };
    const Case cases[] = {
        {"right on the background", background, Qt::RightButton, true, true},
        {"right on an item: its menu's road", onItem, Qt::RightButton, true, false},
        {"left on the background", background, Qt::LeftButton, true, false},
        {"right outside the strip", QPointF(strip.right() + 40, strip.center().y()), Qt::RightButton, true,
         false},
        {"right on the background of a hidden strip", background, Qt::RightButton, false, false},
    };
    // Visibility is set anew for each case. The points were taken while the strip was shown, so
    // the hidden case presses the very spot that is taken in the first case.
    for (const Case& c : cases) {
        bar.setVisible(c.visible);
        ChartMouseEvent down;
        down.location = c.at;
        down.button = c.button;
        EXPECT_EQ(bar.processMouseDown(down), c.taken) << c.what;
    }
}

TEST_F(ToolSelectionToolBarTest, ALeftPressOnAGroupsCornerListsItsToolsTheTrendLineAmongThem) {
    ToolSelectionToolBar& bar = toolBar();
    bar.setVisible(true);
    chart->layoutContainers();
    chart->windowContainer->layoutWindows();
    ChartToolBarItem& trend = *bar.items[4];
    const QRectF r = trend.rectangle;
    ASSERT_FALSE(r.isEmpty());
    ChartMouseEvent corner;
    // Two points in from the item's bottom right, inside the corner that opens the list instead of
    // choosing the current tool.
    corner.location = QPointF(r.right() - 2, r.bottom() - 2);
    corner.button = Qt::LeftButton;
    EXPECT_TRUE(bar.processMouseDown(corner));
    QMenu* menu = trend.menu();
    EXPECT_TRUE(menu->isVisible()) << "the trend group's tools are listed";
    bool lineListed = false;
    for (QAction* entry : menu->actions()) {
        auto* item = dynamic_cast<ChartContextMenuItem*>(entry);
        lineListed = lineListed || (item != nullptr && item->chartAction->detailsAs<Kind>() == Kind::line);
    }
    EXPECT_TRUE(lineListed);
    menu->close();
    // Holds both when there is no strategy at all and when there is one without a current tool.
    EXPECT_FALSE(chart->newToolStrategy && chart->newToolStrategy->currentTool)
        << "the corner starts no drawing";

    // The item's middle still takes its current tool; an item without
    // alternatives has no corner.
    EXPECT_FALSE(ChartToolBarBaseRenderer::inAlternativesCorner(trend, r.center()));
    EXPECT_FALSE(bar.items[1]->hasAlternatives());
}

TEST_F(ToolSelectionToolBarTest, DraggingDocksToTheSideUnderThePointerAndAFloatReturnsOnRelease) {
    ToolSelectionToolBar& bar = toolBar();
    bar.setVisible(true);
    chart->layoutContainers();
    chart->windowContainer->layoutWindows();
    const QRectF r = chart->windowContainer->rectangle;
    // With more than 200 points of height the centre is over 100 from the top and bottom edges,
    // clear of the zones that dock there.
    ASSERT_GT(r.height(), 200);
    bar.setMoveMode(true);
    struct Case {
        QPointF at;
        ToolBarDirection side;
    };
    // Where two strips overlap, top wins over left and left wins over bottom. The order of the
    // last two cases matters: bottom is the last docked side before the float, and the release
    // below has to return to it.
    const Case cases[] = {
        {{r.left() + 5, r.top() + 5}, ToolBarDirection::top},     // in both the top and the left strip
        {{r.left() + 5, r.bottom() - 5}, ToolBarDirection::left}, // in both the left and the bottom strip
        {{r.right() - 5, r.center().y()}, ToolBarDirection::right},
        {{r.center().x(), r.bottom() - 60}, ToolBarDirection::bottom}, // within 50 above the bottom strip
        {{r.center().x(), r.center().y()}, ToolBarDirection::no},
    };
    for (const Case& c : cases) {
        bar.moveTo(c.at.x(), c.at.y());
        EXPECT_EQ(bar.direction, c.side) << c.at.x() << "," << c.at.y();
    }
    // Released while floating: back to the last docked side.
    ChartMouseEvent up;
    up.location = r.center();
    up.button = Qt::LeftButton;
    // The release ends the move and docks the strip, yet reports the event as not taken.
    EXPECT_FALSE(bar.processMouseUp(up));
    EXPECT_FALSE(bar.moveMode);
    EXPECT_EQ(bar.direction, ToolBarDirection::bottom);
}

// Floated from any side the strip is one column of every item: 30 wide,
// 4 + the items' column heights with their 9-point gaps + 4 high, the same
// whichever side it left; nothing falls outside it.
TEST_F(ToolSelectionToolBarTest, FloatedFromAnySideTheStripHoldsEveryItemInItsColumn) {
    ToolSelectionToolBar& bar = toolBar();
    bar.setVisible(true);
    chart->layoutContainers();
    chart->windowContainer->layoutWindows();
    const QRectF r = chart->windowContainer->rectangle;
    // The move handle (9), the snap and stay buttons (26 each), a separator
    // (1) and six groups (26 each), nine gaps.
    const double expected = 4 + 9 + 26 * 2 + 1 + 26 * 6 + 9 * 9 + 4;
    const QPointF sides[] = {{r.left() + 5, r.center().y()},
                             {r.center().x(), r.top() + 5},
                             {r.right() - 5, r.center().y()},
                             {r.center().x(), r.bottom() - 5}};
    for (const QPointF& side : sides) {
        // Each pass docks first and floats second, so the float starts from a known side, one that
        // may have laid the items out as a row.
        bar.setMoveMode(true);
        bar.moveTo(side.x(), side.y());
        ASSERT_NE(bar.direction, ToolBarDirection::no);
        const ToolBarDirection docked = bar.direction;
        bar.moveTo(r.center().x(), r.top() + 60);
        ASSERT_EQ(bar.direction, ToolBarDirection::no);
        SCOPED_TRACE(static_cast<int>(docked));
        EXPECT_EQ(bar.rectangle.width(), 30);
        EXPECT_EQ(bar.rectangle.height(), expected);
        // The pointer is 60 below the container's top and the strip starts 4 above the pointer,
        // hence 56.
        EXPECT_EQ(bar.rectangle.top(), r.top() + 56);
        for (const auto& item : bar.items) {
            // QRectF's contains is false for a rectangle without width or height, so an item left
            // out of the layout fails here too.
            EXPECT_TRUE(bar.rectangle.contains(item->rectangle));
        }
        EXPECT_EQ(bar.items.back()->rectangle.bottom() + 4, bar.rectangle.bottom());
        bar.setMoveMode(false);
    }
}

} // namespace
} // namespace quantelo
