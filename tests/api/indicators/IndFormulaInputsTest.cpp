#include "indicators/IndFormulaInputs.h"
#include "history/bars/BaseInterval.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/EPriceType.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace quantelo {
namespace {

// Bar i opens at i + 1, closes at i + 2, spans i + 0.5 to i + 3 and trades
// 10 x (i + 1): every price and volume of every bar differs from the others
// and from the 0 an unwritten value keeps.
BaseIntervalHolder barsOfCount(std::size_t n) {
    BaseIntervalHolder bars(1);
    std::vector<BaseIntervalHolder::BarPtr> list;
    list.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::int64_t>(i);
        auto bar =
            BaseInterval::withRange(1'800'000'000'000 + at * 60'000, 1'800'000'060'000 + at * 60'000, 1);
        const double base = static_cast<double>(i);
        bar->open = base + 1;
        bar->close = base + 2;
        bar->low = base + 0.5;
        bar->high = base + 3;
        bar->volume = 10 * (base + 1);
        list.push_back(std::move(bar));
    }
    bars.setArray(std::move(list));
    return bars;
}

// The single read walks blocks of 4,096 bars and the set of prices blocks of
// 1,024: every bar on each side of each edge is read, none twice, none past
// the end.
TEST(IndFormulaInputsTest, BlockReadsGiveEveryBarAcrossTheBlocksEdges) {
    const std::size_t counts[] = {0,    1,    1023, 1024, 1025, 2047, 2048, 3071,
                                  4095, 4096, 4097, 5119, 8191, 8192, 8193};
    const std::array<EPriceType, 3> types{EPriceType::open, EPriceType::high, EPriceType::low};
    for (const std::size_t n : counts) {
        SCOPED_TRACE(testing::Message() << n << " bars");
        const BaseIntervalHolder bars = barsOfCount(n);
        const std::vector<double> closes = readIndPrices(bars, EPriceType::close);
        std::vector<double> volumes;
        const std::vector<std::vector<double>> set = readIndPriceSet(bars, types, &volumes);
        ASSERT_EQ(closes.size(), n);
        ASSERT_EQ(set.size(), types.size());
        for (const auto& prices : set) {
            ASSERT_EQ(prices.size(), n);
        }
        ASSERT_EQ(volumes.size(), n);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double base = static_cast<double>(i);
            const bool right = closes[i] == base + 2 && set[0][i] == base + 1 && set[1][i] == base + 3 &&
                               set[2][i] == base + 0.5 && volumes[i] == 10 * (base + 1);
            if (!right && wrong++ < 3) {
                ADD_FAILURE() << "bar " << i << ": close " << closes[i] << ", open " << set[0][i] << ", high "
                              << set[1][i] << ", low " << set[2][i] << ", volume " << volumes[i];
            }
        }
        EXPECT_EQ(wrong, 0U);
        // Without volumes asked for, the prices are the same.
        EXPECT_EQ(readIndPriceSet(bars, types), set);
    }
}

} // namespace
} // namespace quantelo
