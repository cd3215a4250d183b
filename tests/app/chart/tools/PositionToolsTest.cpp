/*
 * Checks the long and short position tools from the stored settings through layout, dragging and
 * trade result to the order button. Four points carry a box: 0 is the entry, also called the base,
 * 1 the top level, 2 the bottom level and 3 the right edge; 0 to 2 share one time and 3 lies at
 * the entry's price. Model tests edit points or settings directly, while view tests place a box on
 * the fixture's chart and read back what the view computes or paints. Order matters: the trade and
 * quantity tests set bars, account and facts before placing a box, and a button press counts only
 * after a paint that drew the button.
 */
#include "app/chart/tools/PositionToolsTestSupport.h"
#include "chart/tools/ToolViewEncoder.h"
#include "chart/tools/library/LongPositionDataCacheTool.h"
#include "chart/tools/library/LongPositionToolView.h"
#include "chart/tools/library/ShortPositionDataCacheTool.h"
#include "chart/tools/library/ShortPositionToolView.h"
#include "history/Periods.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "support/GivenBarsCashItem.h"

#include <QDateTime>

#include <string>

namespace quantelo {
namespace {

using Kind = DataCacheToolToolType;
using Calc = BasePositionDataCacheTool::ECalculatePositionType;

// Adds helpers and no state of its own. The tests overwrite inherited members such as facts,
// account, symbol and series freely, because googletest builds a new fixture object for each
// TEST_F.
class PositionToolsTest : public test::PositionPane {
protected:
    // Goes through the factory by kind, so the mapping from kind to class is exercised as well.
    // The cast yields null when the factory returns something that is not a position tool, which
    // the first test asserts against.
    static std::shared_ptr<BasePositionDataCacheTool> newTool(Kind kind = Kind::longPosition) {
        return std::dynamic_pointer_cast<BasePositionDataCacheTool>(DataCacheTool::makeForType(kind));
    }
    // Null means either an index past the end or a row of another class, so a single check covers
    // both the position and the type of a setting.
    template <class T>
    static std::shared_ptr<T> row(const DynPropertyList& list, std::size_t index) {
        return index < list.size() ? std::dynamic_pointer_cast<T>(list[index]) : nullptr;
    }
    // The stored record read back as its class.
    static std::shared_ptr<BasePositionDataCacheTool> reread(const nlohmann::ordered_json& tool) {
        // Decodes as the long tool whatever record it is given, so it suits records that come from
        // newTool with its default kind.
        return DataCacheTool::decodeAs<LongPositionDataCacheTool>(tool);
    }
};

// ---- Model

TEST_F(PositionToolsTest, SettingsStartOnTheSetQuantityAndSwapWithTheCalculation) {
    const auto tool = newTool();
    ASSERT_NE(tool, nullptr);
    // The tool stores four points but asks for a single click; the layout derives the other three
    // from it.
    EXPECT_EQ(tool->points.count(), 4);
    EXPECT_EQ(tool->pointsCount(), 1);
    DynPropertyList list = tool->properties();
    ASSERT_EQ(list.size(), 11U);
    EXPECT_NE(row<PointsTableDynProperty>(list, 0), nullptr);
    // Row 1 selects the calculation, row 2 holds the set quantity and row 3 the risk. Value 1
    // means the set quantity and 0 the available funds, the same numbers that are stored under
    // calculateType.
    const auto calculation = row<IntPopUpDynProperty>(list, 1);
    ASSERT_NE(calculation, nullptr);
    EXPECT_EQ(calculation->value(), 1);
    EXPECT_TRUE(row<IntDynProperty>(list, 2)->enable());
    EXPECT_EQ(row<IntDynProperty>(list, 2)->value(), 1);
    EXPECT_FALSE(row<DecimalNumberDynProperty>(list, 3)->enable());
    EXPECT_EQ(row<DecimalNumberDynProperty>(list, 3)->value().doubleValue(), 25);

    ASSERT_TRUE(calculation->setValue(0));
    EXPECT_EQ(tool->calculateType, Calc::availableFunds);
    // The list is fetched again before the enabled flags are read, so the check covers the rows as
    // they are built after the switch: the quantity is now off and the risk on.
    list = tool->properties();
    EXPECT_FALSE(row<IntDynProperty>(list, 2)->enable());
    EXPECT_TRUE(row<DecimalNumberDynProperty>(list, 3)->enable());
}

TEST_F(PositionToolsTest, TheCalculationIsReadLenientlyAndTheSettingsSurviveARestart) {
    const auto tool = newTool();
    DynPropertyList list = tool->properties();
    row<IntDynProperty>(list, 2)->setValue(5);
    row<DecimalNumberDynProperty>(list, 3)->setValue(Decimal::fromSigned(2));
    const nlohmann::ordered_json stored = tool->encode();
    // The ordered JSON type keeps insertion order, so begin() is the first key written. This pins
    // calculateType to the front of the record, not merely its presence.
    ASSERT_EQ(stored.begin().key(), "calculateType");
    EXPECT_EQ(stored["calculateType"], 1);
    const auto back = reread(stored);
    EXPECT_EQ(back->calculateType, Calc::setQty);
    EXPECT_EQ(back->qty.doubleValue(), 5);
    EXPECT_EQ(back->riskValue.doubleValue(), 2);

    // Without the saved calculation setting the key alone decides.
    nlohmann::ordered_json bare = stored;
    auto& values = bare["properties"]["keyValueProperties"];
    // Erasing from an ordered JSON object shifts the later entries and invalidates iterators, so
    // the loop continues from the iterator that erase returns and asks for end() on each pass.
    // Stepping past an erased entry would skip its neighbour.
    for (auto it = values.begin(); it != values.end();) {
        it = it.key().rfind("settings.drawing.position.calcParamBy", 0) == 0 ? values.erase(it)
                                                                             : std::next(it);
    }
    // An absent key and a key holding null are different inputs: std::nullopt leaves the key out,
    // while a JSON null is written into the record. Both have to read as available funds.
    struct Case {
        std::optional<nlohmann::ordered_json> key; // none: no key
        Calc read;
    };
    // Only the number 1 gives the set quantity. The unknown number 7, the string "1" and null fall
    // back to available funds without failing the decode.
    const Case cases[] = {{nlohmann::ordered_json(1), Calc::setQty},
                          {nlohmann::ordered_json(0), Calc::availableFunds},
                          {std::nullopt, Calc::availableFunds},
                          {nlohmann::ordered_json(7), Calc::availableFunds},
                          {nlohmann::ordered_json("1"), Calc::availableFunds},
                          {nlohmann::ordered_json(nullptr), Calc::availableFunds}};
    for (const Case& c : cases) {
        nlohmann::ordered_json record = bare;
        // The copy still carries the key from the first encode, so it is removed first; otherwise
        // the row without a key would silently test the stored 1.
        record.erase("calculateType");
        if (c.key) {
            record["calculateType"] = *c.key;
        }
        EXPECT_EQ(reread(record)->calculateType, c.read) << (c.key ? c.key->dump() : "no key");
    }
}

TEST_F(PositionToolsTest, TheToolIsAvailableOnMinuteTimeBarsOnly) {
    struct Case {
        ChartAggregationType aggregation;
        std::int64_t period;
        bool available;
    };
    // The period counts minutes, so 43200 is a 30 day bar and still allowed. Periods in seconds
    // are multiples of secondPeriod and are refused even on time bars, and tick and renko bars are
    // refused whatever their period.
    const Case cases[] = {{ChartAggregationType::time, 1, true},
                          {ChartAggregationType::time, 43200, true},
                          {ChartAggregationType::tick, 1, false},
                          {ChartAggregationType::renko, 1, false},
                          {ChartAggregationType::time, 3 * TimeFrameInfo::secondPeriod, false}};
    const auto tool = newTool();
    for (const Case& c : cases) {
        const ToolChartFacts chart = factsFor(symbol, c.period, c.aggregation);
        EXPECT_EQ(tool->isAvailable(&chart), c.available) << c.period;
    }
    // Missing facts and facts without a time frame both count as not available, so neither may be
    // dereferenced unchecked in isAvailable.
    EXPECT_FALSE(tool->isAvailable(nullptr));
    ToolChartFacts noModel = factsFor(symbol, 1);
    noModel.timeFrame.reset();
    EXPECT_FALSE(tool->isAvailable(&noModel));
}

// The chart's time frame decides whether the tool is shown, and so hovered:
// the hover follows a change of it without a repaint in between.
TEST_F(PositionToolsTest, TheHoverLeavesTheToolOnAChartOfSecondsAndFindsItBack) {
    const auto view = box(Kind::longPosition, 110, 115, 105, 0, 10);
    view->currentSelection->currentState = SelectionState::none;
    // Requires both that updateHover reports a hit and that the hit is this very view. The pointer
    // position stays the same on each call, so a changed answer can only come from the changed
    // facts.
    const auto hovered = [&] {
        auto move = event(50, 200);
        return tools->updateHover(QPointF(50, 200), move) && tools->hoverTool == view;
    };
    ASSERT_TRUE(hovered()) << "inside the box";
    facts = factsFor(symbol, 3 * TimeFrameInfo::secondPeriod);
    EXPECT_FALSE(hovered()) << "seconds";
    facts = factsFor(symbol, 60);
    EXPECT_TRUE(hovered()) << "minutes again";
    facts = factsFor(symbol, 60, ChartAggregationType::renko);
    EXPECT_FALSE(hovered()) << "renko";
}

TEST_F(PositionToolsTest, ThePointsTableKeepsTheLevelsOffTheEntryAndTheRightPointOnIt) {
    // Builds a new box for each case, since an edit moves points and would otherwise feed into the
    // next row: entry 100, top 110, bottom 95, right edge ten hours after the base.
    const auto make = [this] {
        auto tool = newTool();
        tool->assignedSymbol = symbol;
        const double t = test::kPositionT0;
        const double prices[] = {100, 110, 95, 100};
        const double times[] = {t, t, t, t + 10 * test::kHour};
        for (int i = 0; i < 4; ++i) {
            tool->points.setPoint(std::make_shared<Point>(std::vector<double>{times[i], prices[i]}), i);
        }
        return tool;
    };
    struct Case {
        int index;
        double typed;
        double price;      // of the point edited
        double rightPrice; // of point 3 afterwards
    };
    // A level typed across the entry stops one tick short of it. With a tick of 0.01, typing 90
    // for the top gives 100.01 and 105 for the bottom gives 99.99. The entry is held between the
    // levels in the same way, 111 becoming 109.99 and 80 becoming 95.01, and point 3 takes over
    // its price.
    const Case prices[] = {{1, 90, 100.01, 100},     {1, 120, 120, 100},    {2, 105, 99.99, 100},
                           {0, 111, 109.99, 109.99}, {0, 80, 95.01, 95.01}, {0, 101, 101, 101}};
    for (const Case& c : prices) {
        const auto tool = make();
        tool->editPrice(c.index, c.typed);
        EXPECT_NEAR(tool->priceAt(c.index), c.price, 1e-9) << c.index << " " << c.typed;
        EXPECT_NEAR(tool->priceAt(3), c.rightPrice, 1e-9) << c.index << " " << c.typed;
    }
    {
        const auto tool = make();
        // The tick comes from the symbol. Without one the limit beside the entry cannot be worked
        // out, so the edit is dropped and the top stays at 110.
        tool->assignedSymbol = nullptr;
        tool->editPrice(1, 90);
        EXPECT_EQ(tool->priceAt(1), 110); // no tick to keep it off the entry
    }
    const auto tool = make();
    const double right = tool->timeAt(3);
    // A base time past the right edge is clamped to the edge, and the top and bottom points move
    // along. That leaves a box of zero width, which the next edit starts from: pulling the right
    // edge five hours back stops at the base, so it does not move.
    tool->editTime(0, right + test::kHour);
    EXPECT_EQ(tool->timeAt(0), right);
    EXPECT_EQ(tool->timeAt(1), right);
    EXPECT_EQ(tool->timeAt(2), right);
    tool->editTime(3, right - 5 * test::kHour);
    EXPECT_EQ(tool->timeAt(3), right);

    // Typed into the table: the base time field settles on the clamped time
    // when it loses the focus, and the point keeps it.
    const auto typed = make();
    const DynPropertyList table = typed->pointsProperties();
    ASSERT_EQ(table.size(), 1u);
    const auto points = std::dynamic_pointer_cast<PointsTableDynProperty>(table.front());
    ASSERT_TRUE(points && points->viewClosure);
    // The table builds the editor of a point through this closure, so calling it with point 0
    // yields the same fields that a user would type into; the time field is the first in the
    // stack.
    const auto stack =
        std::dynamic_pointer_cast<StackDynProperty>(points->viewClosure(typed->points.points[0], 0));
    ASSERT_TRUE(stack);
    const auto baseTime = std::dynamic_pointer_cast<DatePickerDynProperty>(stack->properties.front());
    ASSERT_TRUE(baseTime);
    const double end = typed->timeAt(3);
    // The proposed time lies an hour past the right edge. The steps follow a user's: propose, lose
    // the focus, then read. Both the field and the model must hold the clamped time, because a
    // field that kept its own old value could write that back over the point.
    baseTime->validateProposedDate(
        QDateTime::fromMSecsSinceEpoch(static_cast<std::int64_t>(end) + test::kHour, Qt::UTC));
    baseTime->focusLost();
    EXPECT_EQ(static_cast<double>(baseTime->value().toMSecsSinceEpoch()), end);
    EXPECT_EQ(typed->timeAt(0), end) << "not back at the time the field was built with";
    EXPECT_EQ(typed->timeAt(1), end);
}

TEST_F(PositionToolsTest, TheSidesDecideLevelsColoursAndOrderSide) {
    // Both views get the same prices, so only the kind differs. Point 1 is the top for either
    // side; it is the target of a long and the stop of a short, which also swaps the colour of the
    // upper zone.
    const auto longView = box(Kind::longPosition, 100, 110, 95);
    const auto shortView = box(Kind::shortPosition, 100, 110, 95);
    ASSERT_NE(dynamic_cast<LongPositionToolView*>(longView.get()), nullptr);
    ASSERT_NE(dynamic_cast<ShortPositionToolView*>(shortView.get()), nullptr);
    EXPECT_EQ(longView->profitPrice(), 110);
    EXPECT_EQ(longView->stopPrice(), 95);
    EXPECT_EQ(longView->side(), MarketOperationType::buy);
    EXPECT_EQ(shortView->profitPrice(), 95);
    EXPECT_EQ(shortView->stopPrice(), 110);
    EXPECT_EQ(shortView->side(), MarketOperationType::sell);
    EXPECT_EQ(shortView->upperZoneColor(), modelOf(shortView).stopLevelColor);
    EXPECT_EQ(longView->upperZoneColor(), modelOf(longView).profitLevelColor);
}

// ---- View

TEST_F(PositionToolsTest, OneClickLaysTheBoxOutATenthOfTheRangeAwayAndFourteenBarsWide) {
    struct Case {
        std::int64_t period;
        double bars;
    };
    // The bar count depends on the period: the box is 14 bars wide at 60 minutes and 8 at 43200.
    for (const Case& c : {Case{60, 14}, Case{43200, 8}}) {
        facts = factsFor(symbol, c.period);
        // The click lies off the tick grid on purpose. 110.004 is rounded to 110.00 first and the
        // levels are laid 2.00 to each side of that, so they come out on ticks and can be compared
        // exactly.
        const auto view = place(Kind::longPosition, 110.004);
        const auto& tool = modelOf(view);
        EXPECT_EQ(tool.priceAt(0), 110.00);
        EXPECT_EQ(tool.priceAt(1), 112.00);
        EXPECT_EQ(tool.priceAt(2), 108.00);
        EXPECT_EQ(tool.priceAt(3), 110.00);
        EXPECT_EQ(tool.timeAt(1), tool.timeAt(0));
        EXPECT_EQ(tool.timeAt(2), tool.timeAt(0));
        EXPECT_NEAR(tool.timeAt(3) - tool.timeAt(0), c.bars * test::kHour, 1e-3) << c.period;
        // At the centres of their bars.
        EXPECT_EQ(view->screenPoints.value(0, 0), xOfBar(2));
    }
}

TEST_F(PositionToolsTest, ACollapsedToolDrawsOneRoundHandle) {
    facts.symbol = nullptr; // no layout: the four points stay at the click
    const auto view = place(Kind::longPosition, 110);
    // The symbol is needed only to be absent during placing. The facts are restored before
    // painting, so the single handle results from the four points lying together and not from
    // missing facts.
    facts = factsFor(symbol, 60);
    ASSERT_TRUE(view->isCollapsed());
    const QImage image = paint();
    // Counts the pixels with any ink on a transparent image. A disc 11 across covers about 95
    // pixels (3.14 times 5.5 squared), so the bounds of 40 and 200 leave room for antialiasing but
    // not for a second, separate shape of any size.
    int inked = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 40);
    EXPECT_LT(inked, 200); // one handle of 11 across, nothing else
    EXPECT_GT(qAlpha(image.pixel(static_cast<int>(xOfBar(2)), static_cast<int>(yOf(110)))), 0);
}

TEST_F(PositionToolsTest, HandleDragsKeepTheBoxConsistent) {
    // Each row drags one handle of a box with entry 100, top 110, bottom 95 and bars 0 to 10, then
    // states the whole box afterwards, so a side effect on a point that was not dragged shows up
    // too.
    struct Case {
        int handle;
        QPointF to;
        double base, top, bottom, right;
        double baseTimeBars, rightTimeBars; // bars from the first
    };
    const Case cases[] = {
        // The top below the entry stays a tick above it, at the base time.
        {1, {200, yOf(90)}, 100, 100.01, 95, 100, 0, 10},
        {2, {200, yOf(105)}, 100, 110, 99.99, 100, 0, 10},
        // The right edge left of the base stops at it, on the entry line.
        {3, {-50, yOf(104)}, 100, 110, 95, 100, 0, 0},
        // The base above the top stops a tick below it; the others follow.
        {0, {40, yOf(115)}, 109.99, 110, 95, 109.99, 4, 10},
        {0, {40, yOf(90)}, 95.01, 110, 95, 95.01, 4, 10},
    };
    for (const Case& c : cases) {
        // A new box for each row keeps the limits independent of the drags before it.
        const auto view = box(Kind::longPosition, 100, 110, 95, 0, 10);
        view->movePoint(c.to, window.get(), c.handle, series.get(), true);
        const auto& tool = modelOf(view);
        // The entry and the right edge are rounded to the tick before comparing, while the top and
        // bottom are compared as stored and so must already lie on a tick.
        EXPECT_NEAR(view->roundToTick(tool.priceAt(0)), c.base, 1e-9) << c.handle;
        EXPECT_NEAR(tool.priceAt(1), c.top, 1e-9) << c.handle;
        EXPECT_NEAR(tool.priceAt(2), c.bottom, 1e-9) << c.handle;
        EXPECT_NEAR(view->roundToTick(tool.priceAt(3)), c.right, 1e-9) << c.handle;
        EXPECT_NEAR(tool.timeAt(0), test::kPositionT0 + c.baseTimeBars * test::kHour, 1e-3) << c.handle;
        // These hold for all four handles: whichever is dragged, the top and bottom points stay
        // exactly at the base's time.
        EXPECT_EQ(tool.timeAt(1), tool.timeAt(0)) << c.handle;
        EXPECT_EQ(tool.timeAt(2), tool.timeAt(0)) << c.handle;
        EXPECT_NEAR(tool.timeAt(3), test::kPositionT0 + c.rightTimeBars * test::kHour, 1e-3) << c.handle;
    }
}

TEST_F(PositionToolsTest, AWholeBoxMoveKeepsBothDistances) {
    const auto view = box(Kind::longPosition, 101.37, 103.12, 99.05, 2, 12);
    const QRectF rect = window->clientRectangle();
    const QPointF start(60, yOf(101));
    ASSERT_TRUE(view->startMoving(start, rect));
    // The start point has to grab the body and not a handle. A handle drag would change one
    // distance, and the loop below would then test the wrong kind of movement.
    ASSERT_TRUE(view->currentMovement->wholeTool);
    const auto& tool = modelOf(view);
    // A thousand small moves let rounding errors add up if each step were rounded onto the last.
    // The distances are 103.12 - 101.37 = 1.75 and 101.37 - 99.05 = 2.32, chosen so that the entry
    // and the levels round separately yet must stay the same number of ticks apart.
    for (int step = 1; step <= 1000; ++step) {
        const QPointF to(start.x() + step % 37 * 1.3, start.y() - step * 0.377);
        view->moveTo(to, window.get(), series.get());
        // Recomputes the screen points from the moved model, so the next step starts from the
        // state that a repaint would leave.
        view->updateScreenPoints(window.get(), series.get(), true);
        const double base = view->roundToTick(tool.priceAt(0));
        ASSERT_NEAR(view->roundToTick(tool.priceAt(1)) - base, 1.75, 1e-9) << step;
        ASSERT_NEAR(base - view->roundToTick(tool.priceAt(2)), 2.32, 1e-9) << step;
    }
}

TEST_F(PositionToolsTest, OverlappingHandlesAreGrabbedTopBottomRightBase) {
    const auto view = box(Kind::longPosition, 100, 110, 95);
    const QPointF here(300, 300);
    const QPointF away(600, 100);
    struct Case {
        std::vector<int> atHere;
        int grabbed;
    };
    // The rows remove the winner one at a time, which gives the full order of priority: top,
    // bottom, right, then base. The base comes last, so in a collapsed box the levels can still be
    // pulled out of it.
    const Case cases[] = {{{0, 1, 2, 3}, 1}, {{0, 2, 3}, 2}, {{0, 3}, 3}, {{0}, 0}};
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const bool there = std::find(c.atHere.begin(), c.atHere.end(), i) != c.atHere.end();
            // Handles that do not take part are spread 30 pixels apart far from the pointer, so
            // they cannot win by being near.
            const QPointF at = there ? here : away + QPointF(i * 30, 0);
            view->screenPoints.setPoint(std::make_shared<Point>(std::vector<double>{at.x(), at.y()}), i);
        }
        // The screen points were written directly, past the usual update from the model, so the
        // view has to be told before it is hit tested.
        view->screenPointsChanged();
        // The pointer is 5 pixels from the handles (3 across, 4 up), so the test needs a grab
        // radius and not an exact match.
        EXPECT_EQ(view->hitTestPoint(here + QPointF(3, -4)), c.grabbed) << c.atHere.size();
    }
}

TEST_F(PositionToolsTest, TheBoxIsHitInsideAndNotAboveItsTop) {
    const auto view = box(Kind::longPosition, 110, 115, 104, 2, 12);
    const QRectF rect = window->clientRectangle();
    // Bar 7 is the middle of a box from bar 2 to 12, away from the handles. 113 lies in the upper
    // zone and 105 in the lower; 116 is just above the top at 115, and bar 14 is past the right
    // edge.
    EXPECT_TRUE(view->hitTest(QPointF(xOfBar(7), yOf(113)), rect));
    EXPECT_TRUE(view->hitTest(QPointF(xOfBar(7), yOf(105)), rect));
    EXPECT_FALSE(view->hitTest(QPointF(xOfBar(7), yOf(116)), rect));
    EXPECT_FALSE(view->hitTest(QPointF(xOfBar(14), yOf(113)), rect));
}

// ---- Result

TEST_F(PositionToolsTest, TheTradeRunsFromTheEntryToTheLevelTheBarsReachFirst) {
    using Bar = test::GivenHourBars::Bar;
    // top and bottom name the level by its place in the box, not by its meaning: bottom is the
    // stop of a long but the target of a short.
    enum class End { none, top, bottom, close };
    struct Case {
        const char* name;
        Kind kind;
        double entry, top, bottom;
        std::vector<Bar> bars;
        End end;
        double endBar = 0;
        double close = 0;
    };
    // A bar is given as high, low, close. The trade opens at the first bar whose range covers the
    // entry and then looks for a level; when one bar spans both, as 111 to 94 does for 110 and 95,
    // the stop wins, since the order inside a bar is unknown. Without a level the last close ends
    // it: the bar of zeros is passed over, so the trade ends on bar 1 at 102, and a last close
    // equal to the entry gives no trade.
    const Case cases[] = {
        {"long: the stop before the target in one bar",
         Kind::longPosition,
         100,
         110,
         95,
         {{101, 99, 100}, {111, 94, 100}},
         End::bottom,
         1},
        {"long: the target",
         Kind::longPosition,
         100,
         110,
         95,
         {{101, 99, 100}, {102, 100, 101}, {110.5, 101, 110}},
         End::top,
         2},
        {"short: a bar reaching 105 stops",
         Kind::shortPosition,
         100,
         105,
         90,
         {{101, 99, 100}, {105.5, 99, 104}},
         End::top,
         1},
        {"short: a bar reaching 90 takes the profit",
         Kind::shortPosition,
         100,
         105,
         90,
         {{101, 99, 100}, {101, 89.5, 90}},
         End::bottom,
         1},
        {"no entry", Kind::longPosition, 100, 110, 95, {{103, 101, 102}, {104, 102, 103}}, End::none},
        {"no level: the last close",
         Kind::longPosition,
         100,
         110,
         95,
         {{101, 99, 100.5}, {103, 100, 102}, {0, 0, 0}},
         End::close,
         1,
         102},
        {"no level: the last close at the entry",
         Kind::longPosition,
         100,
         110,
         95,
         {{101, 99, 100.5}, {103, 99, 100}},
         End::none},
    };
    for (const Case& c : cases) {
        // The bars are set before the box is placed and the trade is asked for, so each row is
        // walked over its own prices.
        series->bars = c.bars;
        const auto view = box(c.kind, c.entry, c.top, c.bottom, 0, 5);
        const std::optional<QLineF> trade = view->tradeResult(window.get());
        if (c.end == End::none) {
            EXPECT_FALSE(trade) << c.name;
            continue;
        }
        ASSERT_TRUE(trade) << c.name;
        EXPECT_EQ(trade->p1(), QPointF(xOfBar(0), yOf(c.entry))) << c.name;
        EXPECT_EQ(trade->x2(), xOfBar(c.endBar)) << c.name;
        const double endPrice = c.end == End::top ? c.top : c.end == End::bottom ? c.bottom : c.close;
        EXPECT_NEAR(trade->y2(), yOf(endPrice), 1e-9) << c.name;
    }
    // No entry: the box has no trade segment and no shading.
    series->bars = {{103, 101, 102}, {104, 102, 103}};
    // Removes the boxes of the loop above, which would otherwise be painted over the pixels
    // compared here.
    tools->tools.clear();
    const auto view = box(Kind::longPosition, 100, 110, 95, 0, 5);
    view->currentSelection->currentState = SelectionState::none;
    const QImage image = paint();
    // Compares a spot above bar 1, where a trade would have been shaded, with one above bar 4,
    // beyond the last bar. Two pixels above the entry keeps both off the entry line, and the
    // selection is off so that no handles are drawn.
    EXPECT_EQ(image.pixel(static_cast<int>(xOfBar(1)), static_cast<int>(yOf(100) - 2)),
              paint().pixel(static_cast<int>(xOfBar(4)), static_cast<int>(yOf(100) - 2)));
}

// Over a bar series' own bars (read from the holder's column of highs and
// lows, the screen record and the last bar) the trade ends as the walk over
// each bar's values, through the series' timeForIndex, ends it.
TEST_F(PositionToolsTest, TheTradeOverABarSeriesEndsAsTheWalkOverEachBarDoes) {
    using Bar = test::GivenHourBars::Bar;
    // The last two bars probe the tolerance around an entry at 100: a high of 99.9999999995 misses
    // it by 5e-10 and still counts, while 99.999999998 misses it by 2e-9 and does not.
    const std::vector<Bar> bars = {
        {101, 99, 100},          {103, 100.5, 102},         {104, 101, 103}, {111, 94, 100},
        {106, 102, 105},         {109, 104, 108},           {112, 107, 111}, {108, 96, 97},
        {99.9999999995, 98, 99}, {99.999999998, 98.5, 99.5}};
    series->bars = bars;
    auto item = test::GivenBarsCashItem::make(Periods::hour);
    std::vector<std::shared_ptr<BaseInterval>> given;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const auto left = static_cast<std::int64_t>(test::kPositionT0 + static_cast<double>(i) * test::kHour);
        // The close stands in for the open as well, since the given bars have no open of their
        // own.
        given.push_back(test::givenBar(left, left + static_cast<std::int64_t>(test::kHour), bars[i].close,
                                       bars[i].high, bars[i].low, bars[i].close));
    }
    item->set(given);

    struct Case {
        const char* name;
        Kind kind;
        double entry, top, bottom;
        int from, to;
        int endBar; // -1: no trade
    };
    // The boxes start and end on purpose at awkward places: before the first bar, wholly outside
    // the data and past the last bar. A box from bar -3 to 5 still finds its entry on bar 0 and
    // stops on bar 3, and one that runs to bar 20 ends on bar 9, the last there is.
    const Case cases[] = {
        {"long: a bar reaching both levels stops", Kind::longPosition, 100, 110, 95, 0, 9, 3},
        {"long: the target first", Kind::longPosition, 105, 108.5, 101, 4, 9, 5},
        {"long: the stop first", Kind::longPosition, 106, 113, 98, 4, 9, 7},
        {"short: the target first", Kind::shortPosition, 108, 112.5, 97, 5, 9, 7},
        {"short: the stop first", Kind::shortPosition, 104, 110, 90, 2, 9, 3},
        {"no entry", Kind::longPosition, 115, 120, 112, 0, 9, -1},
        {"an entry within the tolerance, then the last close", Kind::longPosition, 100, 130, 80, 8, 9, 9},
        {"an entry just outside the tolerance", Kind::longPosition, 100, 130, 80, 9, 9, -1},
        {"a box past the last bar ends at its close", Kind::longPosition, 108, 130, 80, 5, 20, 9},
        {"a box before the first bar", Kind::longPosition, 100, 110, 95, -6, -1, -1},
        {"a box from before the first bar", Kind::longPosition, 100, 110, 95, -3, 5, 3},
    };
    // Swaps the chart's main series and refreshes the facts before placing the box, so the trade
    // is computed over the series passed in. Clearing the tools keeps the boxes of earlier rows
    // from piling up.
    const auto tradeOn = [&](ChartCashItemSeries* on, const Case& c) {
        facts.mainSeries = on;
        tools->refreshFacts();
        tools->tools.clear();
        return box(c.kind, c.entry, c.top, c.bottom, c.from, c.to)->tradeResult(window.get());
    };
    // No screen record, one inside the boxes, one over all the bars.
    for (const auto& record : {std::pair<std::int64_t, std::int64_t>{-1, -1}, {2, 5}, {0, 9}}) {
        auto own = std::make_shared<ChartCashItemSeries>(
            item, 0, std::int64_t{1} << 50, std::make_shared<ChartCashItemSeriesSettings>(), nullptr);
        // Both series must hold the same bars, or a difference between the two results would say
        // nothing about the way they are searched.
        ASSERT_EQ(own->count(), series->count());
        own->updateScreenData(record.first, record.second);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", record " << record.first << ".." << record.second);
            const std::optional<QLineF> walked = tradeOn(series.get(), c);
            const std::optional<QLineF> found = tradeOn(own.get(), c);
            // The walk is first held against the expected bar and the other series then against
            // the walk, so two results that are wrong in the same way do not pass.
            ASSERT_EQ(walked.has_value(), c.endBar >= 0);
            ASSERT_EQ(found.has_value(), walked.has_value());
            if (walked) {
                EXPECT_EQ(walked->x2(), xOfBar(c.endBar));
                // An exact comparison: both ways must arrive at the same coordinates, not merely
                // at the same bar.
                EXPECT_EQ(*found, *walked);
            }
        }
    }
}

TEST_F(PositionToolsTest, TheQuantityComesFromTheSetQuantityOrTheFundsAtRisk) {
    struct Case {
        double funds;
        std::optional<Decimal> lotStep;
        Calc calculation;
        double risk, entry, stop;
        double qty; // NaN: not plannable
        const char* qtyText;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The quantity is the share of the funds at risk divided by the distance to the stop: 1% of
    // 10000 is 100, over 5 gives 20. With 10010 it is 20.02, brought down to 20 by the lot step of
    // 0.5. Without a lot step nothing can be planned from the funds, while the set quantity is
    // used as it is.
    const Case cases[] = {
        {10000, Decimal::one(), Calc::availableFunds, 1, 100, 95, 20, "20"},
        {10010, Decimal::fromString("0.5"), Calc::availableFunds, 1, 100, 95, 20, "20"},
        {10000, std::nullopt, Calc::availableFunds, 1, 100, 95, nan, "-"},
        {10000, Decimal::one(), Calc::setQty, 1, 100, 95, 1, "1"},
    };
    series->bars = {{101, 99, 100}};
    for (const Case& c : cases) {
        symbol = makeSymbol(c.lotStep);
        account = makeAccount(c.funds);
        facts = factsFor(symbol, 60);
        const auto view = box(Kind::longPosition, c.entry, 110, c.stop);
        auto& tool = modelOf(view);
        tool.calculateType = c.calculation;
        tool.riskValue = Decimal::fromDouble(c.risk);
        const auto labels = view->labelValues(window.get(), std::nullopt);
        ASSERT_TRUE(labels) << c.funds;
        // NaN never equals itself, so this row needs a branch of its own. An unplannable quantity
        // must leave the order plan's quantity empty instead of passing NaN on to the order entry.
        if (std::isnan(c.qty)) {
            EXPECT_TRUE(std::isnan(view->qty));
            EXPECT_FALSE(view->makeOrderPlan()->quantity);
        } else {
            EXPECT_NEAR(view->qty, c.qty, 1e-9) << c.funds;
            EXPECT_NEAR(view->makeOrderPlan()->quantity.value_or(0), c.qty, 1e-9);
        }
        EXPECT_NE(labels->middle.indexOf(QStringLiteral("Qty: ") + QString::fromLatin1(c.qtyText)), -1)
            << labels->middle.toStdString();
    }
}

TEST_F(PositionToolsTest, TheLabelsShowPricesPercentsOffsetsMoneyAndRiskReward) {
    series->bars = {{101, 99, 100}, {106, 100, 105}};
    const auto view = box(Kind::longPosition, 100, 110, 95, 0, 1);
    modelOf(view).qty = Decimal::fromSigned(2);
    // The last close of 105 ends the trade, as the bars reach neither 110 nor 95. Its end goes to
    // labelValues as a screen coordinate and is turned back into a price for the P/L.
    const std::optional<QLineF> trade = view->tradeResult(window.get());
    ASSERT_TRUE(trade);
    const auto labels = view->labelValues(window.get(), trade->y2());
    ASSERT_TRUE(labels);
    // With a quantity of 2 and funds of 10000, the target adds 10 * 2 and gives 10020, and the
    // stop takes 5 * 2 and gives 9990. The P/L is (105 - 100) * 2 = 10 and the ratio 10 / 5 = 2.
    // The offsets are in ticks of 0.01, so 10.00 is 1000.
    EXPECT_EQ(labels->profit.toStdString(), "Target: 110.00 (10.00%) 1000, Amount: 10020.00");
    EXPECT_EQ(labels->stop.toStdString(), "Stop: 95.00 (5.00%) 500, Amount: 9990.00");
    EXPECT_EQ(labels->middle.toStdString(), "P/L: 10.00,  Qty: 2 \nRisk/reward: 2.00");
    EXPECT_EQ(view->tpOffset, 1000);
    EXPECT_EQ(view->slOffset, 500);
    // A stop at the entry plans nothing and shows no ratio.
    const auto flat = box(Kind::longPosition, 100, 110, 100, 0, 1);
    const auto none = flat->labelValues(window.get(), std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_NE(none->middle.indexOf(QStringLiteral("Risk/reward: -")), -1) << none->middle.toStdString();
    // Without the account's current asset there are no labels.
    auto bare = std::make_shared<Account>(*account);
    bare->currentAsset = nullptr;
    account = bare;
    facts = factsFor(symbol, 60);
    // The box already exists, so the new facts must be passed on to the tools before the labels
    // are asked for again.
    tools->refreshFacts();
    EXPECT_FALSE(view->labelValues(window.get(), std::nullopt));
}

TEST_F(PositionToolsTest, TheMiddleLabelMovesIntoTheTallerZoneWhenTheBoxIsTooNarrow) {
    const auto view = box(Kind::longPosition, 100, 110, 95);
    // up and down are the heights of the two zones in pixels, and a positive offset moves the
    // label into the upper one.
    struct Case {
        double width, up, down;
        double offset;
    };
    // For a label of 70, a width of 100 is enough and 90 is not. The label then moves by half the
    // height of the taller zone, 60 / 2 = 30, and goes down when both are equal. Where neither
    // zone is tall enough, as with 45 and 45, it stays on the entry line.
    const Case cases[] = {
        {100, 60, 40, 0}, {90, 60, 40, 30}, {90, 60, 60, -30}, {90, 45, 45, 0}, {90, 40, 60, -30}};
    for (const Case& c : cases) {
        const double yB = 300;
        const std::vector<QPointF> at{{100, yB}, {100, yB - c.up}, {100, yB + c.down}, {100 + c.width, yB}};
        for (int i = 0; i < 4; ++i) {
            view->screenPoints.setPoint(std::make_shared<Point>(std::vector<double>{at[i].x(), at[i].y()}),
                                        i);
        }
        EXPECT_EQ(view->middleLabelOffset(70), c.offset) << c.width << " " << c.up << " " << c.down;
    }
}

TEST_F(PositionToolsTest, MarksAndTheButtonFollowTheirSwitchesAndTheTradingRight) {
    series->bars = {{101, 99, 100}, {106, 100, 105}};
    struct Case {
        bool marks, button, trading;
        std::size_t markCount;
        bool buttonDrawn;
    };
    // The marks depend on their own switch alone, while the button needs both its switch and the
    // trading right.
    const Case cases[] = {{true, true, true, 3, true},
                          {false, true, true, 0, true},
                          {true, false, true, 3, false},
                          {true, true, false, 3, false}};
    for (const Case& c : cases) {
        tools->tools.clear();
        account = makeAccount(10000, c.trading);
        facts = factsFor(symbol, 60);
        const auto view = box(Kind::longPosition, 100, 110, 95, 0, 5);
        modelOf(view).showScalesPrice = c.marks;
        modelOf(view).showPlaceOrder = c.button;
        // The marks and the button's block are products of painting, so the switches are set first
        // and the results read afterwards.
        paint();
        EXPECT_EQ(window->toolsDrawPointers.size(), c.markCount);
        EXPECT_EQ(view->eToolBlocks.count(EToolBlock::orderEntry) != 0, c.buttonDrawn);
        if (c.markCount == 3) {
            // The order of the marks is fixed as stop, target, entry. The stop mark uses the
            // zone's colour made opaque, and the entry mark alone is checked for the low priority.
            const auto& marks = window->toolsDrawPointers;
            EXPECT_EQ(marks[0].formatPriceValue.toStdString(), "95.00");
            QColor stop = modelOf(view).stopLevelColor;
            stop.setAlphaF(1);
            EXPECT_EQ(marks[0].backgroundBrush, stop);
            EXPECT_EQ(marks[1].formatPriceValue.toStdString(), "110.00");
            EXPECT_EQ(marks[2].formatPriceValue.toStdString(), "100.00");
            EXPECT_EQ(marks[2].backgroundBrush, QColor(Qt::white));
            EXPECT_EQ(marks[2].drawPointerTypeEnum, DrawPointerTypeEnum::lowPriority);
        }
    }
}

// ---- The button

TEST_F(PositionToolsTest, TheDrawnButtonOfASelectedToolOpensOneOrderEntryOnly) {
    series->bars = {{101, 99, 100}, {106, 100, 105}};
    const auto view = box(Kind::longPosition, 100, 110, 95, 0, 5);
    modelOf(view).qty = Decimal::fromSigned(3);
    // The button stands beyond the profit plate, above the box.
    const QPointF button(view->screenPoints.value(0, 0) +
                             (view->screenPoints.value(3, 0) - view->screenPoints.value(0, 0)) / 2,
                         yOf(110) - 23 - 32);
    // The press is matched against what was last drawn, so without this paint there would be no
    // button to hit.
    paint();
    ChartMouseEvent press = event(button.x(), button.y());
    tools->processMouseDown(press);
    ASSERT_EQ(plans.size(), 1U);
    const PositionOrderPlan& plan = plans.front();
    EXPECT_EQ(plan.side, MarketOperationType::buy);
    // The plan carries the model's set quantity of 3, and its offsets in ticks match the prices:
    // 10 / 0.01 = 1000 and 5 / 0.01 = 500.
    EXPECT_EQ(plan.quantity.value_or(0), 3);
    EXPECT_EQ(plan.entryPrice, 100);
    EXPECT_EQ(plan.targetPrice, 110);
    EXPECT_EQ(plan.stopPrice, 95);
    EXPECT_EQ(plan.targetOffsetTicks, 1000);
    EXPECT_EQ(plan.stopOffsetTicks, 500);
    EXPECT_EQ(plan.account, account);

    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // Each step leaves exactly one condition unmet at the time of the press. In the second the
    // switch is on again but the last paint had no button; in the third the button is still drawn
    // but the right is gone, so the right is checked at the press and not only when painting.
    const Case cases[] = {
        {"unselected", [&] { view->currentSelection->currentState = SelectionState::none; }},
        {"no longer drawn",
         [&] {
             view->currentSelection->currentState = SelectionState::selected;
             paint();
             modelOf(view).showPlaceOrder = false;
             paint();
             modelOf(view).showPlaceOrder = true;
         }},
        {"trading right withdrawn since",
         [&] {
             view->currentSelection->currentState = SelectionState::selected;
             paint();
             account = makeAccount(10000, false);
             facts = factsFor(symbol, 60);
         }},
    };
    for (const Case& c : cases) {
        // Restores the account, facts, selection and drawn button before each row, so that an
        // empty list of plans can be put down to the step that follows and not to an earlier row.
        plans.clear();
        account = makeAccount(10000);
        facts = factsFor(symbol, 60);
        view->currentSelection->currentState = SelectionState::selected;
        paint();
        c.before();
        ChartMouseEvent again = event(button.x(), button.y());
        tools->processMouseDown(again);
        EXPECT_TRUE(plans.empty()) << c.name;
    }
}

} // namespace
} // namespace quantelo
