/*
 * Drives an inactivity timer through the same notification center that it listens to, with time
 * scaled down so that a full period takes 600 ms. Status notifications start, keep or stop the
 * countdown, input notifications restart it, and expiry runs a closure that only bumps a counter.
 * The tests read that counter and isCounting() to tell a running countdown from a finished or
 * stopped one. Assertions about time leave wide gaps between the moments they check, because the
 * expiry arrives while the test thread sleeps.
 */
#include "session/connection/TimeoutUtil.h"

#include "session/connection/SessionNotification.h"
#include "session/connection/SessionStatus.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// One "minute" lasts 40 ms here; the branding asks for 15 of them (600 ms).
class TimeoutUtilTest : public ::testing::Test {
protected:
    // The minutes closure reads the atomic whenever it is called, so a test can change the
    // branding's answer after the object has been built.
    std::shared_ptr<TimeoutUtil> make() {
        auto util = TimeoutUtil::create(
            center_, [this] { return minutes_.load(); }, 40ms);
        util->setExceededClosure([this] { ++expired_; });
        return util;
    }
    void status(SessionStatus status) {
        center_->post(Notification(SessionNotification::connectionStatusDidChanged(), status));
    }
    void input() { center_->post(SessionNotification::eventApplication()); }
    // Returns true for a higher count too, so a test that wants exactly one expiry has to compare
    // the counter itself afterwards.
    bool waitForExpiry(int count, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = test::deadlineAfter(timeout);
        while (expired_.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return expired_.load() >= count;
    }

    std::shared_ptr<NotificationCenter> center_ = std::make_shared<NotificationCenter>();
    std::atomic<std::int64_t> minutes_{15};
    // Atomic because the closure increments it while the test thread is sleeping or polling.
    std::atomic<int> expired_{0};
};

TEST_F(TimeoutUtilTest, WithoutATimeoutNothingCounts) {
    minutes_ = -1;
    auto util = make();
    // Taken after make(), so the observers that the object registers at creation are already in
    // the baseline.
    const std::size_t observers = center_->observerCount();
    status(SessionStatus::ready);
    EXPECT_FALSE(util->hasTimeout());
    EXPECT_FALSE(util->isCounting());
    EXPECT_EQ(center_->observerCount(), observers); // input is not observed
    input();
    EXPECT_FALSE(util->isCounting());
}

TEST_F(TimeoutUtilTest, InputRestartsTheCountdown) {
    auto util = make();
    const auto started = std::chrono::steady_clock::now();
    status(SessionStatus::ready);
    EXPECT_TRUE(util->isCounting());
    std::this_thread::sleep_until(started + 400ms);
    input(); // at "minute 10": the expiry moves to 15 minutes after it
    // The first countdown would have ended at 600 ms and the restarted one ends at 1000 ms (400 +
    // 600); 800 ms lies between them.
    std::this_thread::sleep_until(started + 800ms);
    EXPECT_EQ(expired_.load(), 0);
    EXPECT_TRUE(waitForExpiry(1));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1000ms);
    // Expiry runs the closure once and leaves the object idle until input.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(expired_.load(), 1);
    EXPECT_FALSE(util->isCounting());
    input();
    EXPECT_TRUE(util->isCounting());
}

TEST_F(TimeoutUtilTest, StatusesAndTheDisableSwitch) {
    auto util = make();
    status(SessionStatus::ready);
    ASSERT_TRUE(util->isCounting());
    status(SessionStatus::reconnecting); // keeps the countdown
    EXPECT_TRUE(util->isCounting());
    // The payload is a plain int, not a SessionStatus, and must leave the countdown alone.
    center_->post(Notification(SessionNotification::connectionStatusDidChanged(), 2)); // not a status
    EXPECT_TRUE(util->isCounting());

    util->setDisable(true);
    EXPECT_FALSE(util->isCounting());
    input(); // no longer observed
    EXPECT_FALSE(util->isCounting());
    status(SessionStatus::ready); // disabled: nothing starts
    EXPECT_FALSE(util->isCounting());
    util->setDisable(false); // a new full period
    EXPECT_TRUE(util->isCounting());

    status(SessionStatus::empty);
    EXPECT_FALSE(util->isCounting());
    input();
    EXPECT_FALSE(util->isCounting());
    // Longer than the 600 ms period, so a countdown that had survived would show up in the
    // counter.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(expired_.load(), 0);
}

TEST_F(TimeoutUtilTest, InputAfterTheBrandingSwitchedTheTimeoutOffStops) {
    auto util = make();
    status(SessionStatus::ready);
    ASSERT_TRUE(util->isCounting());
    // Changing the value posts nothing; the next input is what brings the new setting into effect.
    minutes_ = -1;
    input();
    EXPECT_FALSE(util->isCounting());
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(expired_.load(), 0);
}

} // namespace
} // namespace quantelo
