/*
 * Drives timer sources through their life: created suspended, given a handler and a schedule,
 * resumed, suspended, cancelled or released. Some sources tick on a serial queue and others are
 * created without one. Handlers count ticks in atomics that the test thread polls with a time
 * limit. To show that ticking has stopped, a test first lets a running tick finish, then compares
 * the count before and after a pause.
 */
#include "platform/TimerSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using Clock = TimerSource::Clock;

// Polls about once a millisecond and tests the condition before the deadline, so a condition that
// already holds succeeds even with a zero timeout. A timeout is returned as false and fails
// nothing by itself, so callers wrap the call in an expectation.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(TimerSourceTest, StartsSuspendedAndTicksOnItsQueueOnceResumed) {
    auto queue = std::make_shared<SerialQueue>("test.timer");
    auto timer = TimerSource::create(queue);
    std::atomic<int> ticks{0};
    std::atomic<int> offQueue{0};
    timer->setEventHandler([&] {
        offQueue += queue->isCurrent() ? 0 : 1;
        ++ticks;
    });
    // The first tick is due at once, so the 40 ms pause would show about four ticks if the source
    // did not start suspended.
    timer->schedule(Clock::now(), 10ms);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(ticks.load(), 0);
    EXPECT_TRUE(timer->isSuspended());

    timer->resume();
    EXPECT_TRUE(waitFor([&] { return ticks.load() >= 3; }));
    timer->suspend();
    // An empty item run through sync waits out a tick already on the queue. Without it that tick
    // could raise the count after it is read.
    queue->sync([] {});
    int atSuspend = ticks.load();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks.load(), atSuspend);
    EXPECT_EQ(offQueue.load(), 0);

    timer->resume();
    EXPECT_TRUE(waitFor([&] { return ticks.load() > atSuspend; }));
    timer->cancel();
    queue->sync([] {});
    int atCancel = ticks.load();
    timer->resume(); // no effect on a cancelled source
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks.load(), atCancel);
    EXPECT_TRUE(timer->isCancelled());
}

TEST(TimerSourceTest, ExtraResumesAreIgnoredAndSuspensionsNest) {
    auto timer = TimerSource::create();
    std::atomic<int> ticks{0};
    timer->setEventHandler([&] { ++ticks; });
    timer->schedule(Clock::now(), 5ms);
    timer->resume();
    timer->resume(); // would over-resume; ignored
    ASSERT_TRUE(waitFor([&] { return ticks.load() >= 1; }));
    timer->suspend(); // one suspend stops it again
    EXPECT_TRUE(timer->isSuspended());
    // This source was given no queue to sync with, so a pause gives a tick already under way time
    // to finish before the count is taken.
    std::this_thread::sleep_for(20ms);
    int stopped = ticks.load();
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(ticks.load(), stopped);
    // Suspensions are counted: this second one makes two, the next resume leaves one, and the
    // resume after that lets ticks through again.
    timer->suspend();
    timer->resume();
    EXPECT_TRUE(timer->isSuspended()); // still one suspension outstanding
    timer->resume();
    EXPECT_TRUE(waitFor([&] { return ticks.load() > stopped; }));
    timer->cancel();
}

TEST(TimerSourceTest, SlowHandlerOnThePoolNeverOverlapsItself) {
    auto timer = TimerSource::create();
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> ticks{0};
    timer->setEventHandler([&] {
        if (++running > 1) {
            ++overlaps;
        }
        std::this_thread::sleep_for(5ms);
        --running;
        ++ticks;
    });
    // The 1 ms interval is shorter than the 5 ms handler, so ticks fall due while one is still
    // running, which is what could make two overlap.
    timer->schedule(Clock::now(), 1ms);
    timer->resume();
    EXPECT_TRUE(waitFor([&] { return ticks.load() >= 10; }));
    timer->cancel();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(overlaps.load(), 0);
}

TEST(TimerSourceTest, ZeroIntervalFiresOnceAtItsDeadline) {
    auto queue = std::make_shared<SerialQueue>("test.oneshot");
    auto timer = TimerSource::create(queue);
    std::atomic<int> ticks{0};
    Clock::time_point firedAt{};
    timer->setEventHandler([&] {
        firedAt = Clock::now();
        ++ticks;
    });
    auto deadline = Clock::now() + 30ms;
    timer->schedule(deadline, Clock::duration::zero());
    timer->resume();
    ASSERT_TRUE(waitFor([&] { return ticks.load() == 1; }));
    // A repeating source would raise the count during this pause; a zero interval must leave it at
    // 1.
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(ticks.load(), 1);
    queue->sync([] {});
    EXPECT_GE(firedAt, deadline);
}

// A source whose last owner lets go stops; nothing runs on freed memory.
TEST(TimerSourceTest, ReleasedSourceStopsTicking) {
    // Declared outside the block because the handler holds a reference to it and a last tick may
    // still be running when the source is released.
    std::atomic<int> ticks{0};
    {
        auto timer = TimerSource::create();
        timer->setEventHandler([&] { ++ticks; });
        timer->schedule(Clock::now(), 2ms);
        timer->resume();
        ASSERT_TRUE(waitFor([&] { return ticks.load() >= 2; }));
    }
    std::this_thread::sleep_for(20ms);
    int after = ticks.load();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks.load(), after);
}

// A handler replaced goes after the source's lock: what its captures do as
// they go (ask the source whether it is suspended) does not wait for ever.
TEST(TimerSourceDeathTest, AReplacedHandlerGoesAfterTheSourcesLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct AsksItsSource {
        TimerSource* source = nullptr;
        ~AsksItsSource() { (void)source->isSuspended(); }
    };
    // The handler is the sole owner of the captured object, so replacing it runs the destructor
    // that calls back into the source. The child exits with 0 only once the three handler calls
    // have returned, and _Exit skips the destructors of its locals.
    EXPECT_EXIT(
        {
            alarm(30); // a replacement that waits for itself fails as SIGALRM
            auto timer = TimerSource::create();
            auto held = std::make_shared<AsksItsSource>();
            held->source = timer.get();
            timer->setEventHandler([held = std::move(held)] {});
            timer->setEventHandler([] {});
            timer->setEventHandler(nullptr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
