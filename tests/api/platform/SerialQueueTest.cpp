#include "platform/SerialQueue.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Four submitters post numbered items at once: no two items overlap, the
// queue's thread runs them all, and each submitter's items keep their order.
TEST(SerialQueueTest, RunsOneItemAtATimeInSubmissionOrder) {
    SerialQueue queue("test.serial");
    constexpr int kSubmitters = 4;
    constexpr int kItems = 1500;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> offQueue{0};
    std::vector<std::vector<int>> seen(kSubmitters); // written only on the queue

    std::vector<std::thread> submitters;
    for (int s = 0; s < kSubmitters; ++s) {
        submitters.emplace_back([&, s] {
            for (int i = 0; i < kItems; ++i) {
                queue.async([&, s, i] {
                    if (++running != 1) {
                        ++overlaps;
                    }
                    if (!queue.isCurrent()) {
                        ++offQueue;
                    }
                    seen[s].push_back(i);
                    if (i % 100 == 0) {
                        std::this_thread::sleep_for(50us); // widen the window for an overlap
                    }
                    --running;
                });
            }
        });
    }
    for (auto& t : submitters) {
        t.join();
    }
    queue.sync([] {});
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(offQueue.load(), 0);
    for (int s = 0; s < kSubmitters; ++s) {
        ASSERT_EQ(seen[s].size(), static_cast<std::size_t>(kItems));
        for (int i = 0; i < kItems; ++i) {
            ASSERT_EQ(seen[s][i], i) << "submitter " << s;
        }
    }
}

TEST(SerialQueueTest, SyncRunsOnTheQueueAndWaits) {
    SerialQueue queue("test.sync");
    std::thread::id ranOn;
    bool current = false;
    queue.async([] { std::this_thread::sleep_for(20ms); });
    queue.sync([&] {
        ranOn = std::this_thread::get_id();
        current = queue.isCurrent();
    });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(current);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
}

// An idle queue lends itself to the caller: the item runs on the calling
// thread as an item of the queue (what it defers included), and an item
// posted meanwhile waits for it. A busy queue runs it on its own thread,
// after what came first. Errors reach the caller and the queue goes on.
TEST(SerialQueueTest, SyncHereIfIdleRunsOnTheCallerOnlyWhileNothingElseRuns) {
    SerialQueue queue("test.lent");
    std::thread::id ranOn;
    bool current = false;
    std::vector<std::string> seen; // touched by the caller and by items of the queue only
    std::atomic<bool> postedRan{false};
    // The thread may still be finishing its start or a last item: asked
    // again until it is idle.
    for (int attempt = 0; attempt < 200 && ranOn != std::this_thread::get_id(); ++attempt) {
        std::this_thread::sleep_for(2ms);
        queue.syncHereIfIdle([&] { ranOn = std::this_thread::get_id(); });
    }
    ASSERT_EQ(ranOn, std::this_thread::get_id()) << "an idle queue never lent itself";
    queue.syncHereIfIdle([&] {
        ranOn = std::this_thread::get_id();
        current = queue.isCurrent();
        Task deferred = [&] { seen.push_back("deferred"); };
        EXPECT_TRUE(SerialQueue::deferToItemEnd(deferred));
        queue.async([&] {
            seen.push_back("posted");
            postedRan = true;
        });
        std::this_thread::sleep_for(30ms);
        EXPECT_FALSE(postedRan.load()) << "an item ran beside the lent one";
        seen.push_back("body");
    });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(current);
    EXPECT_FALSE(queue.isCurrent());
    queue.sync([] {});
    EXPECT_EQ(seen, (std::vector<std::string>{"body", "deferred", "posted"}));

    std::atomic<bool> firstDone{false};
    bool afterFirst = false;
    queue.async([&] {
        std::this_thread::sleep_for(30ms);
        firstDone = true;
    });
    queue.syncHereIfIdle([&] {
        ranOn = std::this_thread::get_id();
        afterFirst = firstDone.load();
    });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(afterFirst);

    EXPECT_THROW(queue.syncHereIfIdle([] { throw std::runtime_error("boom"); }), std::runtime_error);
    bool ran = false;
    queue.syncHereIfIdle([&] { ran = true; });
    EXPECT_TRUE(ran);
    bool threw = false;
    queue.sync([&] {
        try {
            queue.syncHereIfIdle([] {});
        } catch (const std::logic_error&) {
            threw = true;
        }
    });
    EXPECT_TRUE(threw);
}

// What a lent item leaves for the queue's thread (an item posted, or one
// delayed, while the thread slept without a deadline) runs without another
// call waking the queue.
TEST(SerialQueueTest, WorkLeftByALentItemRunsWithoutAnotherCall) {
    struct Case {
        const char* left;
        bool delayed;
    };
    for (const Case c : {Case{"posted", false}, Case{"delayed", true}}) {
        SerialQueue queue("test.lent.left");
        std::promise<void> ran;
        const std::thread::id caller = std::this_thread::get_id();
        bool lent = false;
        for (int attempt = 0; attempt < 200 && !lent; ++attempt) {
            std::this_thread::sleep_for(2ms);
            queue.syncHereIfIdle([&] {
                // Run by the queue's thread, the queue was not idle: asked again.
                lent = std::this_thread::get_id() == caller;
                if (!lent) {
                    return;
                }
                Task item = [&] { ran.set_value(); };
                if (c.delayed) {
                    queue.after(5ms, std::move(item));
                } else {
                    queue.async(std::move(item));
                }
                // The thread has gone back to sleep by now.
                std::this_thread::sleep_for(20ms);
            });
        }
        ASSERT_TRUE(lent) << c.left;
        EXPECT_EQ(ran.get_future().wait_for(test::patience(5s)), std::future_status::ready) << c.left;
    }
}

// Callers that borrow the idle queue and the items of its own thread never
// run at the same time, however they interleave: a plain counter that only
// items touch stays exact (a ThreadSanitizer build checks each hand-over).
TEST(SerialQueueTest, LentItemsAndTheQueuesOwnNeverOverlap) {
    SerialQueue queue("test.lent.many");
    int counter = 0; // touched by items of the queue only
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    const auto item = [&] {
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        ++counter;
        inside.fetch_sub(1);
    };
    constexpr int kCallers = 3;
    constexpr int kRounds = 300;
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                if (i % 3 == 0) {
                    queue.async(item);
                }
                queue.syncHereIfIdle(item);
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    int total = 0;
    queue.sync([&] { total = counter; });
    EXPECT_EQ(total, kCallers * (kRounds + kRounds / 3));
    EXPECT_FALSE(overlapped.load());
}

// Work deferred by an item runs on its thread after the item's body, in
// order, what it defers in turn included, before a sync caller goes on; an
// async item's too. Outside an item nothing is deferred.
TEST(SerialQueueTest, DeferredWorkRunsWhenTheItemEnds) {
    Task outside = [] {};
    EXPECT_FALSE(SerialQueue::deferToItemEnd(outside));
    EXPECT_TRUE(outside);

    SerialQueue queue("test.item-end");
    std::vector<std::string> seen;
    queue.sync([&] {
        Task first = [&] {
            seen.push_back("first");
            Task again = [&] { seen.push_back("again"); };
            EXPECT_TRUE(SerialQueue::deferToItemEnd(again));
        };
        Task second = [&] { seen.push_back("second"); };
        EXPECT_TRUE(SerialQueue::deferToItemEnd(first));
        EXPECT_TRUE(SerialQueue::deferToItemEnd(second));
        seen.push_back("body");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"body", "first", "second", "again"}));

    std::promise<std::vector<std::string>> later;
    auto order = std::make_shared<std::vector<std::string>>();
    queue.async([&, order] {
        Task deferred = [order] { order->push_back("deferred"); };
        SerialQueue::deferToItemEnd(deferred);
        order->push_back("body");
    });
    queue.async([&, order] { later.set_value(*order); });
    auto result = later.get_future();
    ASSERT_EQ(result.wait_for(test::patience(10s)), std::future_status::ready);
    EXPECT_EQ(result.get(), (std::vector<std::string>{"body", "deferred"}));
}

TEST(SerialQueueTest, SyncFromTheQueueItselfIsAnError) {
    SerialQueue queue("test.reentrant");
    std::promise<bool> threw;
    queue.async([&] {
        try {
            queue.sync([] {});
            threw.set_value(false);
        } catch (const std::logic_error&) {
            threw.set_value(true);
        }
    });
    auto result = threw.get_future();
    ASSERT_EQ(result.wait_for(test::patience(10s)), std::future_status::ready)
        << "sync from the queue deadlocked";
    EXPECT_TRUE(result.get());
}

TEST(SerialQueueTest, ExceptionInAnItemDoesNotStopTheQueue) {
    SerialQueue queue("test.throwing");
    queue.async([] { throw std::runtime_error("item failed"); });
    bool ran = false;
    queue.sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// A delayed item runs no sooner than its delay, and holds up neither an item
// posted after it nor a delayed item due before it. The items that must
// not run yet are an hour away, so that no stall of this thread between two
// posts can make one of them due first.
TEST(SerialQueueTest, AfterRunsNoSoonerThanItsDelayAndDoesNotHoldUpOthers) {
    SerialQueue queue("test.after");
    std::mutex m;
    std::vector<int> order;
    std::promise<void> done;
    queue.after(1h, [&] {
        std::lock_guard<std::mutex> lock(m);
        order.push_back(3600);
    });
    const auto posted = SerialQueue::Clock::now();
    SerialQueue::Clock::time_point ranAt{};
    queue.after(20ms, [&] {
        std::lock_guard<std::mutex> lock(m);
        order.push_back(20);
        ranAt = SerialQueue::Clock::now();
        done.set_value();
    });
    queue.async([&] {
        std::lock_guard<std::mutex> lock(m);
        order.push_back(0);
    });
    ASSERT_EQ(done.get_future().wait_for(test::patience(10s)), std::future_status::ready);
    queue.sync([] {});
    std::lock_guard<std::mutex> lock(m);
    // The item posted at once may run before or after the 20 ms one (a
    // stalled poster may post it late); the hour's item waits.
    EXPECT_EQ(std::count(order.begin(), order.end(), 0), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), 20), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), 3600), 0) << "an item due in an hour ran";
    EXPECT_GE(ranAt - posted, 20ms);
}

// An item posted while a delayed one waits runs without waiting for it.
TEST(SerialQueueTest, AnItemPostedAfterADelayedOneRunsFirst) {
    SerialQueue queue("test.after-first");
    std::atomic<bool> delayedRan{false};
    std::promise<bool> ran;
    queue.after(1h, [&] { delayedRan = true; });
    queue.async([&] { ran.set_value(delayedRan.load()); });
    auto result = ran.get_future();
    ASSERT_EQ(result.wait_for(test::patience(10s)), std::future_status::ready);
    EXPECT_FALSE(result.get()) << "it waited for the delayed item";
}

TEST(SerialQueueTest, DestructionRunsQueuedItemsAndDropsPendingDelayedOnes) {
    std::atomic<int> ran{0};
    std::atomic<bool> delayedRan{false};
    {
        SerialQueue queue("test.destroy");
        for (int i = 0; i < 100; ++i) {
            queue.async([&] { ++ran; });
        }
        queue.after(1h, [&] { delayedRan = true; });
    }
    EXPECT_EQ(ran.load(), 100);
    EXPECT_FALSE(delayedRan.load());
}

// The last owner may let go from inside an item of the queue itself.
TEST(SerialQueueTest, ReleasedFromItsOwnItemWithoutFault) {
    auto queue = std::make_shared<SerialQueue>("test.self-release");
    std::promise<void> released;
    std::atomic<int> afterRelease{0};
    auto* raw = queue.get();
    raw->async([&, q = std::move(queue)]() mutable {
        q->async([&] { ++afterRelease; });
        q.reset();
        released.set_value();
    });
    ASSERT_EQ(released.get_future().wait_for(test::patience(10s)), std::future_status::ready);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(afterRelease.load(), 1);
}

} // namespace
} // namespace quantelo
