/*
 * Takes two ids on one thread, then 40,000 from eight threads at once, and checks that together
 * they form one run without gaps or duplicates. Each thread collects into its own vector; the
 * vectors are merged and sorted only after the joins.
 */
#include "foundation/concurrency/IdGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// This program holds only this test, so nothing takes an id before it: the
// first id of the process is 1 and the second 2.
TEST(IdGeneratorTest, FirstIdsAreOneTwoThenThreadsGetAConsecutiveRun) {
    EXPECT_EQ(IdGenerator::nextID(), 1);
    EXPECT_EQ(IdGenerator::nextID(), 2);

    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::vector<std::vector<std::int64_t>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while threads run. taken is shared, but has its
        // full size already and each thread touches only its own element, so no lock is needed.
        threads.emplace_back([&, t] {
            taken[t].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i) {
                taken[t].push_back(IdGenerator::nextID());
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::vector<std::int64_t> all;
    for (const auto& ids : taken) {
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(all.end(), ids.begin(), ids.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kPerThread));
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Ids 1 and 2 are used up, so position 0 must hold 3 and position 39,999 must hold 40,002.
        ASSERT_EQ(all[i], static_cast<std::int64_t>(i) + 3)
            << "ids are not a run of distinct consecutive numbers";
    }
    EXPECT_EQ(IdGenerator::nextID(), kThreads * kPerThread + 3);
}

} // namespace
} // namespace quantelo
