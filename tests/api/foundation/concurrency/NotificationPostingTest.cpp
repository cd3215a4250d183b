/*
 * Checks how posted notifications travel from the posting call through the main queue to the
 * observers of a centre. The fixture replaces the main queue with one that the test drains by
 * hand, so a test posts first, sees that nothing has arrived, then drains and looks at what the
 * observers recorded. Observers run inside the drain on the test's own thread, which is why they
 * can write to plain local variables.
 */
#include "foundation/concurrency/NotificationPosting.h"
#include "support/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

class NotificationPostingTest : public ::testing::Test {
protected:
    test::ScopedManualMainQueue main;
    std::shared_ptr<NotificationCenter> center = NotificationCenter::defaultCenter();
};

TEST_F(NotificationPostingTest, PostFromMainThreadIsNotDeliveredBeforeItReturns) {
    std::vector<std::thread::id> delivered;
    auto registration = observe(
        center, "test.main", [&](const Notification&) { delivered.push_back(std::this_thread::get_id()); });
    // One post names the centre and the other does not; both reach the observer because the
    // fixture's centre is the default one.
    postNotificationOnMain(center, Notification("test.main"));
    EXPECT_TRUE(delivered.empty());
    postNotification("test.main");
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
        // The flag gathers over all deliveries, so a single one off the main thread is enough to
        // fail the test at the end.
        offMain |= !MainQueue::isCurrent();
        seen.push_back(*n.objectAs<int>());
    });
    constexpr int kPosts = 500;
    std::thread poster([] {
        for (int i = 0; i < kPosts; ++i) {
            postNotificationWithObject("test.order", i);
        }
    });
    // After the join all 500 posts are queued, so the single drain below must deliver every one of
    // them.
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
    auto registration = observe(center, "", [&](const Notification& n) {
        // A search backwards from position 0 can match only at the start, so this is a prefix
        // test: "test.wrap.plain" is kept, "my.test.wrap" would be dropped.
        if (n.name.rfind("test.wrap", 0) == 0) {
            seen.push_back(n);
        }
    });
    postNotification("test.wrap.plain");
    postNotificationWithObject("test.wrap.object", std::string("obj"));
    postNotificationWithUserInfo("test.wrap.info", UserInfo{{"k", 1}});
    postNotificationWithObjectAndUserInfo("test.wrap.both", 7, UserInfo{{"k", 2}});
    postNotificationWithUserInfo("test.wrap.noinfo", std::nullopt);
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

TEST_F(NotificationPostingTest, GoneCentreReceivesNothing) {
    auto local = std::make_shared<NotificationCenter>();
    int calls = 0;
    local->addObserver("test.gone", [&](const Notification&) { ++calls; });
    postNotificationOnMain(local, Notification("test.gone"));
    // This drops the test's only strong reference while the post is still queued. The drain still
    // counts one wake-up, but a queued post must not keep its centre alive, so the observer is not
    // called.
    local.reset();
    EXPECT_EQ(main->drain(), 1u);
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace quantelo
