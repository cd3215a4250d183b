#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// With nothing installed, posting works and runs on a thread of its own.
TEST(MainQueueTest, StandInRunsPostsBeforeAnythingIsInstalled) {
    std::promise<std::pair<std::thread::id, bool>> ran;
    MainQueue::async([&] { ran.set_value({std::this_thread::get_id(), MainQueue::isCurrent()}); });
    auto result = ran.get_future();
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    auto [thread, current] = result.get();
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(current);
    EXPECT_FALSE(MainQueue::isCurrent());
}

TEST(MainQueueTest, InstalledQueueReceivesPostsUntilRestored) {
    int ran = 0;
    {
        test::ScopedManualMainQueue main;
        EXPECT_TRUE(MainQueue::isCurrent());
        MainQueue::async([&] { ++ran; });
        std::thread other([&] { MainQueue::async([&] { ++ran; }); });
        other.join();
        EXPECT_EQ(ran, 0);
        // Both wait for the same wake-up.
        EXPECT_EQ(main->pending(), 1u);
        EXPECT_EQ(main->drain(), 1u);
        EXPECT_EQ(ran, 2);
    }
    // The stand-in is back: posts run without anyone draining them.
    std::promise<void> done;
    MainQueue::async([&] { done.set_value(); });
    EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

// A burst of posts from a library queue wakes the main thread once and runs
// in the order posted; what the batch posts in turn waits for the next wake-up.
TEST(MainQueueTest, ABurstFromALibraryQueueIsOneWakeUpRunInOrder) {
    test::ScopedManualMainQueue main;
    SerialQueue library("main-queue-test");
    std::vector<int> seen;
    library.sync([&] {
        for (int i = 0; i < 100; ++i) {
            MainQueue::async([&seen, i] {
                seen.push_back(i);
                if (i == 99) {
                    MainQueue::async([&seen] { seen.push_back(100); });
                }
            });
        }
    });
    EXPECT_EQ(main->pending(), 1u);
    EXPECT_TRUE(main->runOne());
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(seen[i], i);
    }
    EXPECT_EQ(main->pending(), 1u);
    EXPECT_TRUE(main->runOne());
    EXPECT_EQ(seen.back(), 100);
}

// The wake-up of posts from a library queue's item waits for that item's
// end: a main thread quicker than the item is still woken once for it.
TEST(MainQueueTest, PostsOfOneItemWakeTheMainThreadWhenTheItemEnds) {
    test::ScopedManualMainQueue main;
    SerialQueue library("main-queue-item-end");
    std::vector<std::size_t> pendingInside;
    int ran = 0;
    library.sync([&] {
        for (int i = 0; i < 3; ++i) {
            MainQueue::async([&ran] { ++ran; });
            pendingInside.push_back(main->pending());
        }
    });
    EXPECT_EQ(pendingInside, (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(main->pending(), 1u);
    EXPECT_EQ(main->drain(), 1u);
    EXPECT_EQ(ran, 3);
}

} // namespace
} // namespace quantelo
