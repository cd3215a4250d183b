#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// With nothing installed, posting works and runs on a thread of its own.
TEST(MainQueueTest, StandInRunsPostsBeforeAnythingIsInstalled) {
    std::promise<std::pair<std::thread::id, bool>> ran;
    MainQueue::async([&] { ran.set_value({std::this_thread::get_id(), MainQueue::isCurrent()}); });
    auto result = ran.get_future();
    ASSERT_EQ(result.wait_for(test::patience(10s)), std::future_status::ready);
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
    EXPECT_EQ(done.get_future().wait_for(test::patience(10s)), std::future_status::ready);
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

// A post from off the library queues (the main thread's own, another
// thread's) does not wait for the end of a library item whose posts are
// waiting: it wakes the main thread at once, which runs every post in order;
// the item's own wake-up at its end finds nothing more.
TEST(MainQueueTest, APostFromOffTheLibraryQueuesWaitsForNoItemsEnd) {
    test::ScopedManualMainQueue main;
    SerialQueue library("main-queue-long-item");
    std::promise<void> posted;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> seen;
    library.async([&seen, &posted, released] {
        MainQueue::async([&seen] { seen.push_back("library"); });
        posted.set_value();
        released.wait();
    });
    ASSERT_EQ(posted.get_future().wait_for(test::patience(10s)), std::future_status::ready);
    EXPECT_EQ(main->pending(), 0u) << "the item's wake-up waits for its end";
    MainQueue::async([&seen] { seen.push_back("main"); });
    std::thread other([&seen] { MainQueue::async([&seen] { seen.push_back("other"); }); });
    other.join();
    EXPECT_EQ(main->pending(), 1u) << "the main thread's post woke it, the other's joined";
    main->drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"library", "main", "other"}));
    release.set_value();
    library.sync([] {});
    main->drain();
    EXPECT_EQ(seen.size(), 3u);
}

// Notifications share a task only with the notifications for the same centre
// posted right before them: every post, of either kind and from any thread,
// runs in the order posted, and a centre gone by then receives nothing.
TEST(MainQueueTest, NotificationsAndTasksRunInTheOrderPosted) {
    test::ScopedManualMainQueue main;
    auto first = std::make_shared<NotificationCenter>();
    auto second = std::make_shared<NotificationCenter>();
    auto gone = std::make_shared<NotificationCenter>();
    auto dropped = std::make_shared<NotificationCenter>();
    std::vector<std::string> seen;
    const auto record = [&seen](const std::string& prefix) {
        return [&seen, prefix](const Notification& n) { seen.push_back(prefix + n.name); };
    };
    first->addObserver("", record("1:"));
    second->addObserver("", record("2:"));
    gone->addObserver("", record("gone:"));
    // Drops the last owner of its centre on the first notification.
    dropped->addObserver("", [&seen, &dropped](const Notification& n) {
        seen.push_back("dropped:" + n.name);
        dropped.reset();
    });
    SerialQueue library("main-queue-notifications");
    library.sync([&] {
        MainQueue::postNotification(first, Notification("a"));
        MainQueue::postNotification(first, Notification("b"));
        MainQueue::async([&seen] { seen.push_back("task"); });
        MainQueue::postNotification(first, Notification("c"));
        MainQueue::postNotification(second, Notification("d"));
        MainQueue::postNotification(first, Notification("e"));
        MainQueue::postNotification(gone, Notification("f"));
        MainQueue::postNotification(dropped, Notification("x"));
        MainQueue::postNotification(dropped, Notification("y"));
    });
    std::thread other([&] { MainQueue::postNotification(first, Notification("g")); });
    other.join();
    MainQueue::postNotification(first, Notification("h"));
    gone.reset();
    EXPECT_EQ(main->drain(), 1u);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:a", "1:b", "task", "1:c", "2:d", "1:e", "dropped:x", "1:g",
                                              "1:h"}));

    // Once the batch has run, a notification starts a new one.
    MainQueue::postNotification(first, Notification("i"));
    EXPECT_EQ(main->drain(), 1u);
    EXPECT_EQ(seen.back(), "1:i");
}

// What a task still waiting when its queue is swapped out holds goes after the
// swap has let go of the main queue's lock: a capture whose destructor asks
// which thread is the main one (an observer's removal does), removes an
// observer or posts again does not wait for ever. The swap back to the
// stand-in is the application's last step; a swap to another installed queue
// hands what the dying captures post to that queue.
TEST(MainQueueDeathTest, TasksLeftWaitingAtASwapDieWithoutTheMainQueuesLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Asks the main queue, removes its observer and posts once more as it goes.
    struct Capture {
        std::shared_ptr<NotificationCenter> center;
        ObserverRegistration observation;
        std::shared_ptr<std::atomic<int>> reposted;
        ~Capture() {
            (void)MainQueue::isCurrent();
            (void)MainQueue::isOffInstalledThread();
            observation.reset();
            MainQueue::async([reposted = reposted] { ++*reposted; });
        }
    };
    const auto capture = [](const std::shared_ptr<std::atomic<int>>& reposted) {
        auto held = std::make_shared<Capture>();
        held->center = std::make_shared<NotificationCenter>();
        held->observation = observe(held->center, "n", [](const Notification&) {});
        held->reposted = reposted;
        return held;
    };
    EXPECT_EXIT(
        {
            alarm(30); // a swap that waits for itself fails as SIGALRM
            const auto reposted = std::make_shared<std::atomic<int>>(0);
            int failures = 0;
            {
                // Swapped for another installed queue: posted from the main
                // thread and from a library queue, neither run.
                test::ScopedManualMainQueue next;
                auto first = std::make_shared<test::ManualMainQueue>();
                const auto before = MainQueue::install(first);
                MainQueue::async([held = capture(reposted)] {});
                SerialQueue library("main-queue-swap");
                library.sync([&] { MainQueue::async([held = capture(reposted)] {}); });
                MainQueue::install(before);
                first.reset();
                // What the captures posted as they went waits on the queue now installed.
                failures += next->drain() == 1 && *reposted == 2 ? 0 : 1;
            }
            {
                // Swapped back to the stand-in, as at the application's end.
                auto last = std::make_shared<test::ManualMainQueue>();
                const auto before = MainQueue::install(last);
                MainQueue::async([held = capture(reposted)] {});
                MainQueue::install(before);
            }
            std::_Exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
