#include "platform/NotificationCenter.h"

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

TEST(NotificationCenterTest, AddAndRemoveFromInsideObservers) {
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

// Once removeObserver returns, a call running on another thread has finished and
// no new call starts, so the observer's captures may be destroyed.
TEST(NotificationCenterTest, RemovalWaitsForCallsOnOtherThreads) {
    auto center = std::make_shared<NotificationCenter>();
    auto state = std::make_unique<std::atomic<int>>(0);
    std::promise<void> entered;
    std::atomic<bool> enteredOnce{false};
    auto token = center->addObserver("n", [&, s = state.get()](const Notification&) {
        if (!enteredOnce.exchange(true)) {
            entered.set_value();
        }
        std::this_thread::sleep_for(30ms);
        s->fetch_add(1);
    });
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop.load()) {
            center->post("n");
        }
    });
    entered.get_future().wait();
    center->removeObserver(token);
    int atRemoval = state->load();
    state.reset(); // a late call would now touch freed memory
    std::this_thread::sleep_for(50ms);
    stop = true;
    poster.join();
    EXPECT_GE(atRemoval, 1);
}

} // namespace
} // namespace quantelo
