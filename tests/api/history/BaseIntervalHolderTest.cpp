/*
 * Checks the ordered list of bars that answers questions by time and by index. One group of tests
 * covers searching, extrapolating past the last bar and reading prices. The other covers data the
 * holder keeps beside the list: the address of its last bar, and the highs and lows of the bars
 * before it. That second copy has to follow each append, removal, replacement, copy and move,
 * which expectLastBarKept verifies by recomputing it from the list.
 */
#include "history/bars/BaseIntervalHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

// The range is taken as given; it need not match the length of the period, here 5.
std::shared_ptr<BaseInterval> barFrom(std::int64_t left, std::int64_t right) {
    return BaseInterval::withRange(left, right, 5);
}

TEST(BaseIntervalHolderTest, SearchesByTime) {
    BaseIntervalHolder holder(5);
    holder.append(barFrom(10, 15));
    holder.append(barFrom(20, 25));
    holder.append(barFrom(30, 35));

    struct Case {
        std::int64_t t;
        std::int64_t atOrBefore;
        std::int64_t after;
        std::int64_t containing;
    };
    // A bar holds its left time but not its right time, so 25 is in no bar. indexAtOrBefore gives
    // the last bar that starts at or before the time, and 0 when there is none. indexAfter gives
    // the first bar that starts at or after it, so 20 finds bar 1 itself, and 34 gives 3, the
    // count.
    const Case cases[] = {
        {5, 0, 0, -1}, {10, 0, 0, 0}, {15, 0, 1, -1}, // 15 lies in the gap after the first bar
        {20, 1, 1, 1}, {22, 1, 2, 1}, {25, 1, 2, -1}, {30, 2, 2, 2}, {34, 2, 3, 2}, {35, 2, 3, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holder.indexAtOrBefore(c.t), c.atOrBefore) << c.t;
        EXPECT_EQ(holder.indexAfter(c.t), c.after) << c.t;
        EXPECT_EQ(holder.indexOfBar(c.t, 0, holder.count() - 1), c.containing) << c.t;
    }
    // Over the whole list the answer would be 2, as in the table.
    EXPECT_EQ(holder.indexAfter(25, 0, 1), 1); // the ranged form answers at most `to`

    const BaseIntervalHolder empty(5);
    // Index 0 is also the answer for an empty holder, so it does not prove that a bar exists.
    EXPECT_EQ(empty.indexAtOrBefore(7), 0);
    EXPECT_EQ(empty.indexAfter(7), 0);
    EXPECT_EQ(empty.lastRightTime(), -1);
    EXPECT_EQ(empty.leftTime(0), -1);
    EXPECT_EQ(empty.value(0, CashItemLevel::closeIndex), 0);
}

TEST(BaseIntervalHolderTest, IndexForTimeExtrapolatesWithThePeriodsLength) {
    // Five-second bars: the slot past the last bar steps by five seconds.
    const std::int64_t fiveSeconds = 5 * 10093;
    BaseIntervalHolder seconds(fiveSeconds);
    seconds.append(BaseInterval::withRange(0, 5000, fiveSeconds));
    seconds.append(BaseInterval::withRange(5000, 10000, fiveSeconds));
    EXPECT_EQ(seconds.index(7000), 1);
    // 12000 ms past the last bar's start is two whole steps of 5000, so 1 + 2 = 3.
    EXPECT_EQ(seconds.index(5000 + 12000), 3);

    BaseIntervalHolder minutes(5);
    minutes.append(BaseInterval::withRange(0, 300000, 5));
    // 1200001 / 300000 is 4 whole steps from bar 0.
    EXPECT_EQ(minutes.index(300000 * 4 + 1), 4);

    // Range bars have no length: nothing is extrapolated.
    BaseIntervalHolder range(2011);
    range.append(BaseInterval::withRange(0, 0, 2011));
    range.append(BaseInterval::withRange(900, 900, 2011));
    EXPECT_EQ(range.index(5000), 1);
    EXPECT_EQ(range.index(0), 0);

    BaseIntervalHolder ticks(0);
    ticks.append(BaseInterval::withRange(100, 100, 0));
    EXPECT_EQ(ticks.index(100), 0);
    EXPECT_EQ(ticks.index(200), 0);
    // Without a period length no later range can be worked out, so the answer is 0 to 0. The
    // five-minute holder puts slot 2 at 2 * 300000.
    EXPECT_EQ(ticks.timeRange(3), (BarRange{0, 0}));
    EXPECT_EQ(minutes.timeRange(2), (BarRange{600000, 900000}));
}

TEST(BaseIntervalHolderTest, ValuesAndPricesOfATickHolder) {
    BaseIntervalHolder holder(0);
    auto bar = BaseInterval::withRange(100, 100, 0);
    bar->open = 10.0;
    bar->close = 10.2;
    bar->volume = 4;
    bar->ticks = 1;
    holder.append(bar);

    // A tick bar has no high or low of its own, and the two readers fill in differently: value
    // gives the close, 10.2, as the high, while price gives the open, 10.0, for both high and low.
    EXPECT_EQ(holder.value(0, CashItemLevel::highIndex), 10.2);
    EXPECT_EQ(holder.value(0, CashItemLevel::lowIndex), 10.0);
    EXPECT_EQ(holder.value(0, CashItemLevel::timeIndex), 100);
    EXPECT_EQ(holder.value(0, CashItemLevel::volumeAskIndex), 4);
    EXPECT_EQ(holder.price(0, EPriceType::high), 10.0);
    EXPECT_EQ(holder.price(0, EPriceType::low), 10.0);
    EXPECT_EQ(holder.price(0, EPriceType::typical), 10.2);
    // An index past the last bar gives 0 instead of failing.
    EXPECT_EQ(holder.price(1, EPriceType::close), 0);

    // In a bar holder high and low are the bar's own.
    BaseIntervalHolder bars(5);
    auto full = BaseInterval::withRange(0, 300000, 5);
    full->open = 10;
    full->high = 12;
    full->low = 8;
    full->close = 11;
    bars.append(full);
    EXPECT_EQ(bars.price(0, EPriceType::high), 12);
    // The close counts twice: (12 + 8 + 2 * 11) / 4 = 10.5.
    EXPECT_EQ(bars.price(0, EPriceType::weight), 10.5);
    EXPECT_EQ(bars.value(0, CashItemLevel::lowIndex), 8);
}

// The holder keeps its last bar's address, and the highs and lows of the
// bars before it, apart from the bar list: every change of the list, and
// every copy and move of the holder, must renew them.
void expectLastBarKept(const BaseIntervalHolder& holder, const char* step) {
    SCOPED_TRACE(step);
    // Worked out from the list itself, so a stale address in the holder shows up as a difference.
    const BaseInterval* expected = holder.array().empty() ? nullptr : holder.array().back().get();
    EXPECT_EQ(holder.lastBarAddress(), expected);
    EXPECT_EQ(holder.lastRightTime(), expected ? expected->rightTimeTicks : -1);
    const auto settled = holder.settledHighsAndLows();
    // The last bar is still changing and has no entry; max keeps an empty holder from expecting
    // -1. The assertion leaves this helper on a mismatch, before the loop could index past the
    // list.
    ASSERT_EQ(static_cast<std::int64_t>(settled.size()), std::max<std::int64_t>(holder.count() - 1, 0));
    // NaN is not equal to itself, so two missing prices need a check of their own.
    const auto same = [](double kept, double held) {
        return kept == held || (std::isnan(kept) && std::isnan(held));
    };
    for (std::size_t i = 0; i < settled.size(); ++i) {
        const BaseInterval& bar = *holder.array()[i];
        EXPECT_TRUE(same(settled[i].high, bar.high) && same(settled[i].low, bar.low)) << i;
    }
}

TEST(BaseIntervalHolderTest, KeepsTheLastBarThroughEveryChange) {
    BaseIntervalHolder holder(5);
    expectLastBarKept(holder, "empty");
    // Appends past several reallocations of the lists.
    for (std::int64_t i = 0; i < 100; ++i) {
        auto bar = barFrom(i * 10, i * 10 + 5);
        // Different prices per bar make an entry that landed in the wrong place visible.
        bar->high = static_cast<double>(i) + 0.5;
        bar->low = static_cast<double>(i) - 0.5;
        holder.append(std::move(bar));
        expectLastBarKept(holder, "append");
    }
    // The live bar grows: its right time is read from the bar, and so are
    // its prices once the next bar comes.
    holder.bar(99).rightTimeTicks = 999;
    holder.bar(99).high = 500;
    EXPECT_EQ(holder.rightTime(99), 999);
    // Bar 98 keeps 98 * 10 + 5 = 985; the change touched the last bar alone.
    EXPECT_EQ(holder.rightTime(98), 985);

    BaseIntervalHolder copied(holder);
    expectLastBarKept(copied, "copy");
    copied.append(barFrom(1000, 1005));
    expectLastBarKept(copied, "append to the copy");
    // The entry for bar 99 is made when the next bar arrives, so it must hold the later 500 and
    // not the 99.5 it was appended with.
    EXPECT_EQ(copied.settledHighsAndLows()[99].high, 500);
    expectLastBarKept(holder, "original after the copy's append");
    EXPECT_EQ(holder.count(), 100);

    BaseIntervalHolder assigned(1);
    assigned.append(barFrom(0, 1));
    // The target already holds a bar, whose address must not survive the assignment.
    assigned = copied;
    expectLastBarKept(assigned, "copy assignment");
    EXPECT_EQ(assigned.lastRightTime(), 1005);

    BaseIntervalHolder moved(std::move(copied));
    expectLastBarKept(moved, "move");
    // The emptied holder is measured against its own list too: it must not keep the address of a
    // bar that now belongs to another holder.
    expectLastBarKept(copied, "moved from");
    EXPECT_EQ(moved.lastRightTime(), 1005);

    BaseIntervalHolder moveAssigned(1);
    moveAssigned.append(barFrom(0, 1));
    moveAssigned = std::move(moved);
    expectLastBarKept(moveAssigned, "move assignment");
    expectLastBarKept(moved, "move-assigned from");
    EXPECT_EQ(moveAssigned.lastRightTime(), 1005);

    std::vector<BaseIntervalHolder::BarPtr> taken = moveAssigned.takeArray();
    expectLastBarKept(moveAssigned, "take");
    EXPECT_EQ(taken.size(), 101U);
    // 100 appended bars and the copy's extra one make 101. Without the last, bar 99 with its right
    // time of 999 is last again.
    taken.pop_back();
    moveAssigned.setArray(std::move(taken));
    expectLastBarKept(moveAssigned, "set again");
    EXPECT_EQ(moveAssigned.lastRightTime(), 999);
    moveAssigned.removeLast();
    expectLastBarKept(moveAssigned, "remove the last");
    // After the removal bar 98 is the live one again. Its new low must reach the settled entry on
    // the next append, in place of the 97.5 settled earlier.
    moveAssigned.bar(98).low = -7;
    moveAssigned.append(barFrom(2000, 2005));
    expectLastBarKept(moveAssigned, "append after the removal");
    moveAssigned.setArray({});
    expectLastBarKept(moveAssigned, "set empty");
}

} // namespace
} // namespace quantelo
