/*
 * Checks that notifications meant for the main thread are queued rather than delivered at once,
 * and reach their observers in posting order when the main queue is drained. A test registers an
 * observer, posts through the free functions and calls main->drain(), which runs the observers on
 * the test's own thread. What they record therefore needs no lock, even where another thread did
 * the posting.
 */
#include "platform/NotificationPosting.h"
#include "support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

class NotificationPostingTest : public ::testing::Test {
protected:
    // Lives as long as the fixture, so the locals of a test body, registrations included, are gone
    // before it is.
    test::ScopedManualMainQueue main;
    std::shared_ptr<NotificationCenter> center = NotificationCenter::defaultCenter();
};

TEST_F(NotificationPostingTest, PostFromMainThreadIsNotDeliveredBeforeItReturns) {
    std::vector<std::thread::id> delivered;
    // The registration has to stay in a named local: its destructor removes the observer, and the
    // drain below would then find nobody to call.
    auto registration = observe(
        center, "test.main", [&](const Notification&) { delivered.push_back(std::this_thread::get_id()); });
    postNotificationOnMain(center, Notification("test.main"));
    EXPECT_TRUE(delivered.empty());
    postNotification(center, "test.main");
    EXPECT_TRUE(delivered.empty());
    // Both in one wake-up of the main thread.
    EXPECT_EQ(main->drain(), 1u);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0], std::this_thread::get_id());
}

TEST_F(NotificationPostingTest, PostsFromOneThreadArriveInOrderOnTheMainThread) {
    std::vector<int> seen;
    bool offMain = false;
    auto registration = observe(center, "test.order", [&](const Notification& n) {
        // Accumulated with |= so that a single call off the main thread is still visible after
        // later calls on it.
        offMain |= !MainQueue::isCurrent();
        seen.push_back(*n.objectAs<int>());
    });
    constexpr int kPosts = 500;
    std::thread poster([this] {
        for (int i = 0; i < kPosts; ++i) {
            postNotificationWithObject(center, "test.order", i);
        }
    });
    // All posts must be queued before the drain. Without the join it could run with only some of
    // them there, and the count would vary from run to run.
    poster.join();
    EXPECT_TRUE(seen.empty());
    main->drain();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i) {
        ASSERT_EQ(seen[i], i);
    }
    EXPECT_FALSE(offMain);
}

TEST_F(NotificationPostingTest, WrappersBuildTheNotification) {
    std::vector<Notification> seen;
    // The empty name observes every name, so the handler filters by prefix; rfind with position 0
    // can match only at the start of the name.
    auto registration = observe(center, "", [&](const Notification& n) {
        if (n.name.rfind("test.wrap", 0) == 0) {
            seen.push_back(n);
        }
    });
    postNotification(center, "test.wrap.plain");
    postNotificationWithObject(center, "test.wrap.object", std::string("obj"));
    postNotificationWithUserInfo(center, "test.wrap.info", UserInfo{{"k", 1}});
    postNotificationWithObjectAndUserInfo(center, "test.wrap.both", 7, UserInfo{{"k", 2}});
    // A nullopt must arrive as no user info at all, not as an empty map.
    postNotificationWithUserInfo(center, "test.wrap.noinfo", std::nullopt);
    main->drain();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen[0].object.has_value());
    EXPECT_FALSE(seen[0].userInfo.has_value());
    EXPECT_EQ(*seen[1].objectAs<std::string>(), "obj");
    EXPECT_FALSE(seen[1].userInfo.has_value());
    EXPECT_FALSE(seen[2].object.has_value());
    EXPECT_EQ(*seen[2].userInfoValue<int>("k"), 1);
    EXPECT_EQ(*seen[3].objectAs<int>(), 7);
    EXPECT_EQ(*seen[3].userInfoValue<int>("k"), 2);
    EXPECT_FALSE(seen[4].userInfo.has_value());
}

// Shared-pointer objects and notifications without one travel without a
// Notification of their own and share one on the main thread: observers must
// still see each as posted, in order among those posted whole, and each object
// must be let go once the batch has run.
TEST_F(NotificationPostingTest, PointerObjectsArriveAsPostedAmongWholeNotifications) {
    // What the observer saw, taken down during the call. The objectID is only compared, never
    // followed, and keeps nothing alive.
    struct Seen {
        std::string name;
        std::string object; // "int:N", "null int", "text:T", "value:N" or "none"
        const void* objectID;
        bool hasUserInfo;
    };
    std::vector<Seen> seen;
    std::vector<Notification> copies;
    auto registration = observe(center, "", [&](const Notification& n) {
        if (n.name.rfind("test.ptr", 0) != 0) {
            return;
        }
        std::string object = "none";
        if (const auto* number = n.objectAs<std::shared_ptr<const int>>()) {
            // An empty shared pointer still counts as an object: objectAs finds it, and only the
            // pointer inside is null. That sets "null int" apart from "none".
            object = *number ? "int:" + std::to_string(**number) : "null int";
        } else if (const auto* text = n.objectAs<std::shared_ptr<std::string>>()) {
            object = "text:" + **text;
        } else if (const auto* value = n.objectAs<int>()) {
            object = "value:" + std::to_string(*value);
        } else if (n.object.has_value()) {
            object = "other";
        }
        seen.push_back({n.name, object, n.objectID, n.userInfo.has_value()});
        copies.push_back(n);
    });
    const auto one = std::make_shared<const int>(1);
    const auto two = std::make_shared<const int>(2);
    const auto text = std::make_shared<std::string>("x");
    const auto three = std::make_shared<const int>(3);
    int onlyTwo = 0;
    // Filtered by the address of `two`, so of the eight posts only test.ptr.b may reach it; the
    // posts without an object and the one with a null pointer must not.
    auto filtered = observe(
        center, "", [&](const Notification&) { ++onlyTwo; }, two.get());
    // Counts the owners of the first object without being one.
    const std::weak_ptr<const int> watchOne = one;
    {
        // Moving a copy in hands that reference over to the post, so nothing in this scope still
        // holds it when the counts are read.
        auto posted = one;
        postNotificationWithObject(center, "test.ptr.a", std::move(posted));
    }
    postNotificationWithObject(center, "test.ptr.b", two);
    postNotificationWithObject(center, "test.ptr.c", text);
    postNotification(center, "test.ptr.d");
    postNotificationWithObject(center, "test.ptr.e", std::shared_ptr<const int>());
    postNotificationWithUserInfo(center, "test.ptr.f", UserInfo{{"k", 1}});
    postNotificationWithObject(center, "test.ptr.g", 7);
    postNotificationWithObject(center, "test.ptr.h", three);
    // Eight posts of mixed kinds still make one wake-up.
    EXPECT_EQ(main->drain(), 1u);

    // Name, object, objectID and whether there is user info. The ID is the pointee's address for
    // shared pointers; it is null for the plain value 7, the null pointer and the posts without an
    // object.
    const std::vector<std::tuple<std::string, std::string, const void*, bool>> expected = {
        {"test.ptr.a", "int:1", one.get(), false},   {"test.ptr.b", "int:2", two.get(), false},
        {"test.ptr.c", "text:x", text.get(), false}, {"test.ptr.d", "none", nullptr, false},
        {"test.ptr.e", "null int", nullptr, false},  {"test.ptr.f", "none", nullptr, true},
        {"test.ptr.g", "value:7", nullptr, false},   {"test.ptr.h", "int:3", three.get(), false},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::get<0>(expected[i]));
        EXPECT_EQ(seen[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(seen[i].object, std::get<1>(expected[i]));
        EXPECT_EQ(seen[i].objectID, std::get<2>(expected[i]));
        EXPECT_EQ(seen[i].hasUserInfo, std::get<3>(expected[i]));
    }
    EXPECT_EQ(onlyTwo, 1);
    // A copy an observer keeps is its own: later notifications of the group
    // did not change it.
    EXPECT_EQ(**copies[0].objectAs<std::shared_ptr<const int>>(), 1);
    EXPECT_EQ(copies[0].name, "test.ptr.a");
    // Only the copy holds the first object now.
    EXPECT_EQ(watchOne.use_count(), 2);
    // The two owners were `one` and copies[0]. Clearing the copies leaves `one` alone, so the
    // count falls to 1; a reference still held by the batch would show as one more.
    copies.clear();
    EXPECT_EQ(watchOne.use_count(), 1);
}

// A queued post does not keep its centre alive. The drain still reports one wake-up, but the
// observer is not called.
TEST_F(NotificationPostingTest, GoneCentreReceivesNothing) {
    auto local = std::make_shared<NotificationCenter>();
    int calls = 0;
    local->addObserver("test.gone", [&](const Notification&) { ++calls; });
    postNotificationOnMain(local, Notification("test.gone"));
    local.reset();
    EXPECT_EQ(main->drain(), 1u);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quantelo
