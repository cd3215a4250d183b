#include "history/bars/BaseIntervalHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace quantelo {
namespace {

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
    const Case cases[] = {
        {5, 0, 0, -1}, {10, 0, 0, 0}, {15, 0, 1, -1}, // 15 lies in the gap after the first bar
        {20, 1, 1, 1}, {22, 1, 2, 1}, {25, 1, 2, -1}, {30, 2, 2, 2}, {34, 2, 3, 2}, {35, 2, 3, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(holder.indexAtOrBefore(c.t), c.atOrBefore) << c.t;
        EXPECT_EQ(holder.indexAfter(c.t), c.after) << c.t;
        EXPECT_EQ(holder.indexOfBar(c.t, 0, holder.count() - 1), c.containing) << c.t;
    }
    EXPECT_EQ(holder.indexAfter(25, 0, 1), 1); // the ranged form answers at most `to`

    const BaseIntervalHolder empty(5);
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
    EXPECT_EQ(seconds.index(5000 + 12000), 3);

    BaseIntervalHolder minutes(5);
    minutes.append(BaseInterval::withRange(0, 300000, 5));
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

    EXPECT_EQ(holder.value(0, CashItemLevel::highIndex), 10.2);
    EXPECT_EQ(holder.value(0, CashItemLevel::lowIndex), 10.0);
    EXPECT_EQ(holder.value(0, CashItemLevel::timeIndex), 100);
    EXPECT_EQ(holder.value(0, CashItemLevel::volumeAskIndex), 4);
    EXPECT_EQ(holder.price(0, EPriceType::high), 10.0);
    EXPECT_EQ(holder.price(0, EPriceType::low), 10.0);
    EXPECT_EQ(holder.price(0, EPriceType::typical), 10.2);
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
    EXPECT_EQ(bars.price(0, EPriceType::weight), 10.5);
    EXPECT_EQ(bars.value(0, CashItemLevel::lowIndex), 8);
}

} // namespace
} // namespace quantelo
