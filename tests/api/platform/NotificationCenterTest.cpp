#include "platform/NotificationCenter.h"

#include "platform/SerialQueue.h"
#include "support/ManualMainQueue.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

TEST(NotificationCenterTest, ObserversMatchByNameAndObjectOnThePostingThread) {
    auto center = std::make_shared<NotificationCenter>();
    auto sender = std::make_shared<int>(1);
    auto other = std::make_shared<int>(2);
    std::vector<std::string> calls;

    center->addObserver("changed", [&](const Notification&) { calls.push_back("any object"); });
    center->addObserver("changed", sender.get(), [&](const Notification& n) {
        calls.push_back("from sender");
        ASSERT_NE(n.objectAs<std::shared_ptr<int>>(), nullptr);
        EXPECT_EQ(**n.objectAs<std::shared_ptr<int>>(), 1);
    });
    center->addObserver("", [&](const Notification& n) { calls.push_back("all:" + n.name); });
    std::thread::id calledOn;
    center->addObserver("other", [&](const Notification&) { calledOn = std::this_thread::get_id(); });

    center->post(Notification("changed", sender));
    EXPECT_EQ(calls, (std::vector<std::string>{"any object", "from sender", "all:changed"}));
    calls.clear();
    center->post(Notification("changed", other));
    EXPECT_EQ(calls, (std::vector<std::string>{"any object", "all:changed"}));
    calls.clear();
    center->post("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"all:other"}));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

// Observers of the name, of every name and of one object come in the order
// they were added, also after some of them went and others came.
TEST(NotificationCenterTest, RemovalsKeepTheOrderOfTheObserversLeft) {
    auto center = std::make_shared<NotificationCenter>();
    auto sender = std::make_shared<int>(1);
    std::vector<std::string> calls;
    const auto note = [&calls](std::string what) {
        return [&calls, what = std::move(what)](const Notification&) { calls.push_back(what); };
    };
    const ObserverToken a = center->addObserver("n", note("a"));
    const ObserverToken b = center->addObserver("", note("b (every name)"));
    const ObserverToken c = center->addObserver("n", sender.get(), note("c (sender)"));
    const ObserverToken d = center->addObserver("other", note("d (other)"));
    const ObserverToken e = center->addObserver("", note("e (every name)"));
    const ObserverToken f = center->addObserver("n", note("f"));
    center->removeObserver(a);
    center->removeObserver(e);
    center->removeObserver(e); // twice: nothing
    center->addObserver("n", note("g"));
    center->addObserver("", note("h (every name)"));
    center->removeObserver(d);

    center->post(Notification("n", sender));
    EXPECT_EQ(calls, (std::vector<std::string>{"b (every name)", "c (sender)", "f", "g", "h (every name)"}));
    calls.clear();
    center->removeObserver(b);
    center->removeObserver(c);
    center->removeObserver(f);
    center->post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"g", "h (every name)"}));
    calls.clear();
    center->post("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"h (every name)"}));
    EXPECT_EQ(center->observerCount(), 2u);
}

TEST(NotificationCenterTest, NotificationCarriesObjectAndUserInfo) {
    Notification n("quote", 42, UserInfo{{"symbol", std::string("EURUSD")}, {"count", 3}});
    ASSERT_NE(n.objectAs<int>(), nullptr);
    EXPECT_EQ(*n.objectAs<int>(), 42);
    EXPECT_EQ(n.objectAs<std::string>(), nullptr);
    EXPECT_EQ(n.objectID, nullptr);
    ASSERT_NE(n.userInfoValue<std::string>("symbol"), nullptr);
    EXPECT_EQ(*n.userInfoValue<std::string>("symbol"), "EURUSD");
    EXPECT_EQ(n.userInfoValue<std::string>("count"), nullptr);
    EXPECT_EQ(n.userInfoValue<int>("missing"), nullptr);
    EXPECT_EQ(Notification("plain").userInfoValue<int>("count"), nullptr);
}

// On the main thread, where removal waits for calls on other threads: the
// observer's own call is not waited for.
TEST(NotificationCenterTest, AddAndRemoveFromInsideObservers) {
    test::ScopedManualMainQueue main;
    auto center = std::make_shared<NotificationCenter>();
    int selfRemoving = 0;
    int added = 0;
    ObserverToken self = 0;
    self = center->addObserver("n", [&](const Notification&) {
        ++selfRemoving;
        center->removeObserver(self);
        center->addObserver("n", [&](const Notification&) { ++added; });
    });
    center->post("n");
    center->post("n");
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 1); // added during the first post, called by the second
    EXPECT_EQ(center->observerCount(), 1u);
}

TEST(NotificationCenterTest, RegistrationRemovesItsObserver) {
    auto center = std::make_shared<NotificationCenter>();
    int calls = 0;
    {
        auto registration = observe(center, "n", [&](const Notification&) { ++calls; });
        center->post("n");
        ObserverRegistration moved = std::move(registration);
        center->post("n");
    }
    center->post("n");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center->observerCount(), 0u);
}

// Once removeObserver returns on the main thread, a call running on another
// thread has finished, so the observer's captures may be destroyed.
TEST(NotificationCenterTest, RemovalOnTheMainThreadWaitsForCallsOnOtherThreads) {
    test::ScopedManualMainQueue main;
    auto center = std::make_shared<NotificationCenter>();
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    auto token = center->addObserver("n", [&](const Notification&) {
        entered.set_value();
        std::this_thread::sleep_for(100ms);
        finished = true;
    });
    std::thread poster([&] { center->post("n"); });
    entered.get_future().wait();
    center->removeObserver(token);
    EXPECT_TRUE(finished.load()) << "removal returned while the call was still running";
    poster.join();
}

// A post that picked its observers before a removal calls nothing of the
// removed one afterwards, whether the removal came from the main thread or
// from a library queue.
TEST(NotificationCenterTest, RemovedObserverIsNotCalledByAPostAlreadyUnderWay) {
    for (const bool fromLibraryQueue : {false, true}) {
        SCOPED_TRACE(fromLibraryQueue ? "removed on a library queue" : "removed on the main thread");
        test::ScopedManualMainQueue main;
        SerialQueue library("test.library");
        auto center = std::make_shared<NotificationCenter>();
        std::promise<void> firstEntered;
        std::promise<void> release;
        auto released = release.get_future().share();
        std::atomic<int> secondCalls{0};
        center->addObserver("n", [&](const Notification&) {
            firstEntered.set_value();
            released.wait();
        });
        auto second = center->addObserver("n", [&](const Notification&) { ++secondCalls; });

        std::thread poster([&] { center->post("n"); }); // holds both observers, stuck in the first
        firstEntered.get_future().wait();
        if (fromLibraryQueue) {
            library.sync([&] { center->removeObserver(second); });
        } else {
            center->removeObserver(second);
        }
        release.set_value();
        poster.join();
        EXPECT_EQ(secondCalls.load(), 0);
    }
}

// A library queue removes an observer while the observer, called on the main
// thread, waits for that queue. Were the removal to wait for the main thread's
// call, neither could go on; the queue must stay free.
TEST(NotificationCenterTest, RemovalOnALibraryQueueNeverWaitsForTheMainThread) {
    test::ScopedManualMainQueue main;
    auto library = std::make_shared<SerialQueue>("test.library");
    auto center = std::make_shared<NotificationCenter>();
    int calls = 0;
    bool queueAnswered = false;
    ObserverToken token = 0;
    token = center->addObserver("n", [&](const Notification&) {
        ++calls;
        library->async([&] { center->removeObserver(token); });
        // The queue's turn after the removal; bounded, so a fault fails the test
        // instead of hanging it.
        auto reached = std::make_shared<std::promise<void>>();
        auto answer = reached->get_future();
        library->async([reached] { reached->set_value(); });
        queueAnswered = answer.wait_for(test::patience(5s)) == std::future_status::ready;
    });
    center->post("n"); // on the main thread
    EXPECT_TRUE(queueAnswered) << "the library queue waited for the main thread";
    library->sync([] {});
    EXPECT_EQ(center->observerCount(), 0u);
    center->post("n");
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace quantelo
