#include "foundation/concurrency/RWLock.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// All readers hold the lock together; a writer gets in only after the last one
// has let go.
TEST(RWLockTest, ReadersShareAndWriterWaitsForThemAll) {
    RWLock lock;
    constexpr int kReaders = 8;
    std::atomic<int> holding{0};
    std::atomic<bool> release{false};
    std::atomic<int> maxTogether{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back([&] {
            ReadGuard guard(lock);
            int now = ++holding;
            int seen = maxTogether.load();
            while (now > seen && !maxTogether.compare_exchange_weak(seen, now)) {
            }
            while (!release.load()) {
                std::this_thread::sleep_for(1ms);
            }
            --holding;
        });
    }
    auto deadline = test::deadlineAfter(10s);
    while (holding.load() < kReaders && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(holding.load(), kReaders) << "readers did not hold the lock together";

    std::atomic<bool> writerIn{false};
    std::atomic<int> readersWhenWriterIn{-1};
    std::thread writer([&] {
        WriteGuard guard(lock);
        readersWhenWriterIn = holding.load();
        writerIn = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(writerIn.load());
    release = true;
    writer.join();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_TRUE(writerIn.load());
    EXPECT_EQ(readersWhenWriterIn.load(), 0);
    EXPECT_EQ(maxTogether.load(), kReaders);
}

// Readers that overlap one another keep the lock read-held all the time; the
// writer must still get in promptly.
TEST(RWLockTest, SteadyReadersDoNotStarveWriter) {
    RWLock lock;
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                ReadGuard guard(lock);
                ++reads;
                std::this_thread::sleep_for(200us);
            }
        });
    }
    while (reads.load() < 100) {
        std::this_thread::sleep_for(1ms);
    }
    // The writer takes the lock a few times on a thread of its own; should it
    // starve, the readers are stopped after a while so that the test fails
    // instead of hanging.
    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        for (int round = 0; round < 5; ++round) {
            lock.writeLock();
            lock.unlock();
        }
        writerDone = true;
    });
    auto deadline = test::deadlineAfter(5s);
    while (!writerDone.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    bool doneWhileReadersRan = writerDone.load();
    stop = true;
    writer.join();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_TRUE(doneWhileReadersRan) << "the writer starved behind the readers";
}

} // namespace
} // namespace quantelo
