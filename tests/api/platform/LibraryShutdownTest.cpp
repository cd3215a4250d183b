#include "platform/LibraryShutdown.h"
#include "platform/GlobalPool.h"
#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "support/ExitChecks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Stands for the library's static objects (the session, the language tables,
// the formatter caches): built after the queues and destroyed by exit. An item
// that reaches it once it is gone ends the process with code 3.
std::atomic<bool> tablesGone{false};

struct Tables {
    std::vector<int> values = std::vector<int>(256, 1);
    ~Tables() { tablesGone = true; }

    int read() const {
        if (tablesGone.load()) {
            std::_Exit(3);
        }
        int sum = 0;
        for (int value : values) {
            sum += value;
        }
        return sum;
    }
};

Tables& tables() {
    static Tables instance;
    return instance;
}

// Ends the child with code 5 when the condition does not hold.
void require(bool condition) {
    if (!condition) {
        std::_Exit(5);
    }
}

// exit() with queues, timers and the pool busy: everything that was waiting
// runs while the static objects are intact, nothing runs after, and no library
// thread is left running.
TEST(LibraryShutdownDeathTest, ExitWithBusyQueuesRunsNothingAgainstDestroyedObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60); // a hang at exit fails as SIGALRM
            test::failExitIfThreadsOutliveIt();
            static auto* kept = new SerialQueue("exit.kept"); // never destroyed, as the library's own
            auto owned = std::make_shared<SerialQueue>("exit.owned");
            tables();
            for (int i = 0; i < 300; ++i) {
                kept->async([] {
                    tables().read();
                    std::this_thread::sleep_for(1ms);
                });
                owned->async([] { tables().read(); });
                MainQueue::async([] { tables().read(); });
            }
            kept->after(1h, [] { std::_Exit(6); }); // not due at exit: dropped
            auto onPool = TimerSource::create();
            onPool->setEventHandler([] { tables().read(); });
            onPool->schedule(TimerSource::Clock::now(), 1ms);
            onPool->resume();
            auto onQueue = TimerSource::create(owned);
            onQueue->setEventHandler([] { tables().read(); });
            onQueue->schedule(TimerSource::Clock::now(), 1ms);
            onQueue->resume();
            dispatchGlobal([] {
                std::this_thread::sleep_for(50ms);
                tables().read();
            });
            std::this_thread::sleep_for(20ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// After the shutdown nothing waits for a thread that is gone: sync runs its
// item on the caller as an item of the queue, async items are dropped, and so
// are timers and pool items; queues made later behave the same.
TEST(LibraryShutdownDeathTest, AfterTheShutdownSyncRunsOnTheCallerAndTheRestIsDropped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            SerialQueue queue("shutdown.before");
            std::atomic<int> drained{0};
            for (int i = 0; i < 50; ++i) {
                queue.async([&] {
                    std::this_thread::sleep_for(1ms);
                    ++drained;
                });
            }
            std::thread syncing([&] { queue.sync([&] { drained += 1000; }); });
            std::this_thread::sleep_for(5ms);
            LibraryShutdown::run();
            syncing.join();
            require(LibraryShutdown::hasBegun());
            require(drained.load() == 1050); // queued before the shutdown: ran

            std::atomic<int> late{0};
            queue.async([&] { ++late; });
            queue.after(0ms, [&] { ++late; });
            dispatchGlobal([&] { ++late; });
            auto timer = TimerSource::create();
            timer->setEventHandler([&] { ++late; });
            timer->schedule(TimerSource::Clock::now(), 1ms);
            timer->resume();
            SerialQueue made("shutdown.after");
            made.async([&] { ++late; });

            const auto caller = std::this_thread::get_id();
            bool onCaller = false;
            bool current = false;
            queue.sync([&] {
                onCaller = std::this_thread::get_id() == caller;
                current = queue.isCurrent();
            });
            require(onCaller && current && !queue.isCurrent());
            bool madeRan = false;
            made.sync([&] { madeRan = made.isCurrent(); });
            require(madeRan);
            bool refused = false;
            try {
                queue.sync([&] { queue.sync([] {}); });
            } catch (const std::logic_error&) {
                refused = true;
            }
            require(refused);
            std::this_thread::sleep_for(50ms);
            require(late.load() == 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// exit() called from an item of a queue: the shutdown does not wait for the
// calling thread itself.
TEST(LibraryShutdownDeathTest, ExitFromAQueueItemDoesNotWaitForItself) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            static auto* queue = new SerialQueue("exit.from-item");
            static auto* other = new SerialQueue("exit.other");
            other->async([] { std::this_thread::sleep_for(20ms); });
            queue->async([] { std::exit(0); });
            for (;;) {
                std::this_thread::sleep_for(1s);
            }
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
