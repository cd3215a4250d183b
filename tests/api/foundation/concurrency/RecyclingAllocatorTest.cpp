#include "foundation/concurrency/RecyclingAllocator.h"

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

struct Record {
    explicit Record(int n) : number(n), text("record " + std::to_string(n)) {}
    int number;
    std::string text;
    std::array<double, 8> padding{};
};

// Runs `body` on a thread of its own while another thread holds every block
// the shared list had, so that the blocks counted as reused are only those
// the body released: earlier tests of the program, or earlier runs of the
// same test, leave blocks of this size on the free lists (the main thread's
// own list among them).
void withEmptyFreeLists(const std::function<void()>& body) {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool done = false;
    std::thread holder([&] {
        // A thread's first record takes the whole shared list.
        const auto first = makeRecycled<Record>(-1);
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    std::thread(body).join();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    holder.join();
}

// Records made while others are released on other threads keep their values;
// with recycling on, the blocks the other threads released are used again.
TEST(RecyclingAllocator, BlocksReleasedOnAnyThreadServeLaterRecords) {
    withEmptyFreeLists([] {
        std::vector<std::shared_ptr<const Record>> made;
        for (int i = 0; i < 64; ++i)
            made.push_back(makeRecycled<Record>(i));
        std::set<const void*> released;
        for (const auto& record : made)
            released.insert(record.get());
        std::thread reader([handed = std::move(made)]() mutable {
            for (int i = 0; i < static_cast<int>(handed.size()); ++i)
                EXPECT_EQ(handed[static_cast<std::size_t>(i)]->number, i);
            handed.clear();
        });
        reader.join();

        std::vector<std::shared_ptr<const Record>> again;
        [[maybe_unused]] int reused = 0;
        for (int i = 0; i < 64; ++i) {
            again.push_back(makeRecycled<Record>(100 + i));
            reused += released.count(again.back().get()) != 0;
        }
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(again[static_cast<std::size_t>(i)]->number, 100 + i);
            EXPECT_EQ(again[static_cast<std::size_t>(i)]->text, "record " + std::to_string(100 + i));
        }
#if QUANTELO_RECYCLE_BLOCKS
        EXPECT_GT(reused, 0);
#endif
    });
}

// A thread keeps only a few of the blocks it releases for itself: while a
// thread that only releases is still running, most of what it released serves
// the thread that makes records, and the rest does once it ends.
TEST(RecyclingAllocator, AThreadThatOnlyReleasesKeepsFewBlocks) {
    withEmptyFreeLists([] {
        constexpr int kCount = 300;
        std::vector<std::shared_ptr<const Record>> made;
        std::set<const void*> released;
        for (int i = 0; i < kCount; ++i) {
            made.push_back(makeRecycled<Record>(i));
            released.insert(made.back().get());
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool releasedAll = false;
        bool done = false;
        std::thread reader([&, handed = std::move(made)]() mutable {
            handed.clear();
            std::unique_lock lock(mutex);
            releasedAll = true;
            changed.notify_all();
            changed.wait(lock, [&] { return done; });
        });
        const auto makeAndCountReused = [&](int n) {
            std::vector<std::shared_ptr<const Record>> again;
            int reused = 0;
            for (int i = 0; i < n; ++i) {
                again.push_back(makeRecycled<Record>(1000 + i));
                reused += released.erase(again.back().get()) != 0;
                EXPECT_EQ(again.back()->number, 1000 + i);
            }
            return std::pair(reused, std::move(again));
        };
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return releasedAll; });
        }
        auto [whileRunning, first] = makeAndCountReused(kCount);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        reader.join();
        auto [afterwards, second] = makeAndCountReused(kCount);
#if QUANTELO_RECYCLE_BLOCKS
        EXPECT_GE(whileRunning, kCount - 64);
        EXPECT_EQ(whileRunning + afterwards, kCount);
#else
        (void)whileRunning;
        (void)afterwards;
#endif
    });
}

// Many threads releasing while one makes: nothing is handed out twice.
TEST(RecyclingAllocator, ConcurrentReleasesNeverShareABlock) {
    constexpr int kRounds = 200;
    constexpr int kPerRound = 32;
    std::vector<std::thread> releasers;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::shared_ptr<const Record>> batch;
        std::set<const void*> live;
        for (int i = 0; i < kPerRound; ++i) {
            batch.push_back(makeRecycled<Record>(i));
            EXPECT_TRUE(live.insert(batch.back().get()).second);
        }
        releasers.emplace_back([batch = std::move(batch)]() mutable { batch.clear(); });
        if (releasers.size() == 4) {
            for (auto& thread : releasers)
                thread.join();
            releasers.clear();
        }
    }
    for (auto& thread : releasers)
        thread.join();
}

// Arrays go to the heap as usual.
TEST(RecyclingAllocator, ArraysAreOrdinaryAllocations) {
    std::vector<int, RecyclingAllocator<int>> numbers{1, 2, 3};
    numbers.resize(100, 7);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[99], 7);
}

} // namespace
} // namespace quantelo
