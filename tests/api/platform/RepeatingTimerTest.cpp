#include "platform/RepeatingTimer.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

bool waitForCondition(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    auto deadline = test::deadlineAfter(timeout);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(RepeatingTimerTest, IntervalIsTruncatedToWholeSecondsAndMustBeFinite) {
    EXPECT_EQ(RepeatingTimer(2.9).seconds(), 2);
    EXPECT_EQ(RepeatingTimer(0.5).seconds(), 0);
    EXPECT_EQ(RepeatingTimer(-1.5).seconds(), -1);
    EXPECT_EQ(RepeatingTimer(60).seconds(), 60);
    EXPECT_THROW(RepeatingTimer{std::nan("")}, std::invalid_argument);
    EXPECT_THROW(RepeatingTimer{std::numeric_limits<double>::infinity()}, std::invalid_argument);
    EXPECT_THROW(RepeatingTimer{1e19}, std::invalid_argument);
}

// Suspend before any resume does nothing; a timer never resumed is destroyed
// without fault and never calls its handler.
TEST(RepeatingTimerTest, NeverResumedTimerIsHarmless) {
    std::atomic<int> ticks{0};
    {
        RepeatingTimer timer(1);
        timer.setEventHandler([&] { ++ticks; });
        timer.suspend();
        EXPECT_EQ(timer.state(), RepeatingTimer::State::suspended);
        std::this_thread::sleep_for(20ms);
    }
    {
        RepeatingTimer untouched(1); // no handler, no source
    }
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks.load(), 0);
}

// The first tick comes at once after resume: with an hour's period, a tick
// that waited for the period would never come within the test.
TEST(RepeatingTimerTest, TheFirstTickComesAtOnce) {
    RepeatingTimer timer(3600);
    std::atomic<int> ticks{0};
    timer.setEventHandler([&] { ++ticks; });
    timer.resume();
    ASSERT_TRUE(waitForCondition([&] { return ticks.load() == 1; })) << "the first tick did not come at once";
}

// A second resume changes nothing, so one suspend stops the ticks; a resume
// after a missed period ticks again.
TEST(RepeatingTimerTest, DoubleResumeResumesOnceAndSuspendStops) {
    RepeatingTimer timer(1);
    std::atomic<int> ticks{0};
    timer.setEventHandler([&] { ++ticks; });
    timer.resume();
    timer.resume();
    EXPECT_EQ(timer.state(), RepeatingTimer::State::resumed);
    ASSERT_TRUE(waitForCondition([&] { return ticks.load() == 1; }));
    timer.suspend();
    timer.suspend();
    EXPECT_EQ(timer.state(), RepeatingTimer::State::suspended);
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(ticks.load(), 1);
    timer.resume();
    EXPECT_TRUE(waitForCondition([&] { return ticks.load() == 2; }));
}

TEST(RepeatingTimerTest, ReleasedWhileResumedStopsTicking) {
    std::atomic<int> ticks{0};
    auto timer = std::make_unique<RepeatingTimer>(1);
    timer->setEventHandler([&] { ++ticks; });
    timer->resume();
    ASSERT_TRUE(waitForCondition([&] { return ticks.load() == 1; }));
    timer.reset();
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(ticks.load(), 1);
}

// Destruction while a tick is running waits for it, so the handler's captures
// may go right after the destructor returns.
TEST(RepeatingTimerTest, DestructionWaitsForARunningTick) {
    auto timer = std::make_unique<RepeatingTimer>(1);
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    timer->setEventHandler([&] {
        entered.set_value();
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    timer->resume();
    entered.get_future().wait();
    timer.reset();
    EXPECT_TRUE(finished.load());
}

TEST(RepeatingTimerTest, HandlerMayDestroyItsOwnTimer) {
    std::promise<void> done;
    auto* timer = new RepeatingTimer(1);
    timer->setEventHandler([&done, timer] {
        delete timer;
        done.set_value();
    });
    timer->resume();
    EXPECT_EQ(done.get_future().wait_for(test::patience(10s)), std::future_status::ready);
}

TEST(RepeatingTimerTest, HandlerCanBeReplaced) {
    RepeatingTimer timer(1);
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    timer.setEventHandler([&] { ++first; });
    EXPECT_TRUE(static_cast<bool>(timer.eventHandler()));
    timer.resume();
    ASSERT_TRUE(waitForCondition([&] { return first.load() == 1; }));
    timer.setEventHandler([&] { ++second; });
    ASSERT_TRUE(waitForCondition([&] { return second.load() == 1; }, 3s));
    EXPECT_EQ(first.load(), 1);
    timer.setEventHandler(nullptr);
}

} // namespace
} // namespace quantelo
