#include "instruments/VolumeInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// Three buys at 10 (volume 6) and one sell at 11 (volume 2).
VolumeInfo sample() {
    VolumeInfo v;
    v.buysCount = 3;
    v.sellsCount = 1;
    v.totalCount = 4;
    v.buysVolume = 6;
    v.sellsVolume = 2;
    v.totalVolume = 8;
    v.buyVolumes = {{10.0, 3}};
    v.sellVolumes = {{11.0, 1}};
    v.totalVolumes = {{10.0, 3}, {11.0, 1}};
    v.maxTickVolume = 3;
    return v;
}

TEST(VolumeInfoTest, FiguresOfAnEmptyAndAFilledRecord) {
    const VolumeInfo empty;
    for (double figure :
         {empty.buyPercent(), empty.sellPercent(), empty.deltaPercent(), empty.averageTradeSize(),
          empty.averageBuySize(), empty.averageSellSize(), empty.tradesAbovePercent(0),
          empty.buysAbovePercent(0), empty.sellsAbovePercent(0), empty.volumePercent(sample())})
        EXPECT_EQ(figure, 0);

    const VolumeInfo v = sample();
    EXPECT_EQ(v.delta(), 4);
    EXPECT_EQ(v.buyPercent(), 75);
    EXPECT_EQ(v.sellPercent(), 25);
    EXPECT_EQ(v.deltaPercent(), 50);
    EXPECT_EQ(v.averageTradeSize(), 2);
    EXPECT_EQ(v.averageBuySize(), 2);
    EXPECT_EQ(v.averageSellSize(), 2);
    EXPECT_EQ(v.tradesAbovePercent(11), 0);  // at the highest traded price
    EXPECT_EQ(v.tradesAbovePercent(10), 25); // strictly above
    EXPECT_EQ(v.tradesAbovePercent(9), 100); // below every price
    EXPECT_EQ(v.buysAbovePercent(9), 100);
    EXPECT_EQ(v.sellsAbovePercent(10.5), 100);
    VolumeInfo half;
    half.totalVolume = 4;
    EXPECT_EQ(v.volumePercent(half), 50);

    VolumeInfo selling;
    selling.buysVolume = 1;
    selling.sellsVolume = 3;
    EXPECT_LT(selling.delta(), 0);
}

TEST(VolumeInfoTest, AddingSumsCountsAndKeepsCopiesOfLevels) {
    VolumeInfo sum;
    sum.add(nullptr);
    sum.add(&sum); // adding itself is ignored
    VolumeInfo empty;
    sum.add(&empty);
    EXPECT_FALSE(sum.levels); // an added record without levels leaves none

    VolumeInfo a = sample();
    a.levels.emplace();
    (*a.levels)[10.0] = std::make_shared<VolumeInfo>(sample());
    VolumeInfo b = sample();
    b.maxTickVolume = 5;
    b.openInterest = 7;
    b.levels.emplace();
    (*b.levels)[11.0] = std::make_shared<VolumeInfo>(sample());
    (*b.levels)[10.0] = std::make_shared<VolumeInfo>(sample());

    sum.add(&a);
    sum.add(&b);
    EXPECT_EQ(sum.totalCount, 8);
    EXPECT_EQ(sum.buysVolume, 12);
    EXPECT_EQ(sum.openInterest, 7);
    EXPECT_EQ(sum.maxTickVolume, 5);
    EXPECT_EQ(sum.totalVolumes.at(10.0), 6);
    EXPECT_EQ(sum.totalVolumes.at(11.0), 2);
    ASSERT_TRUE(sum.levels);
    ASSERT_EQ(sum.levels->size(), 2u);
    EXPECT_EQ(sum.levels->at(10.0)->totalCount, 8);
    EXPECT_EQ(sum.levels->at(11.0)->totalCount, 4);

    // The sources' levels are not shared with the sum.
    EXPECT_NE(sum.levels->at(10.0).get(), a.levels->at(10.0).get());
    a.levels->at(10.0)->totalCount = 1000;
    b.levels->at(11.0)->buysVolume = 1000;
    EXPECT_EQ(sum.levels->at(10.0)->totalCount, 8);
    EXPECT_EQ(sum.levels->at(11.0)->buysVolume, 6);

    // A copy is deep as well.
    VolumeInfo copy(sum);
    copy.levels->at(10.0)->totalCount = 1;
    EXPECT_EQ(sum.levels->at(10.0)->totalCount, 8);
}

} // namespace
} // namespace quantelo
