/*
 * Checks that code tied to a serial queue passes on that queue and ends the process anywhere else,
 * with a message naming the queue. Passing checks run inside sync; failing ones run as death tests
 * in a child process, so this process goes on with its queues and checkers unchanged.
 */
#include "platform/QueueAffinity.h"

#include "platform/QueueChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace quantelo {
namespace {

class QueueAffinityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the checks compiled out nothing would die and the death tests would fail, so the
        // test body is skipped.
        if (!QUANTELO_QUEUE_CHECKS) {
            GTEST_SKIP() << "queue checks are compiled out (NDEBUG without QUANTELO_ASSERT_QUEUES)";
        }
        // The checked code runs queue threads: the child starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(QueueAffinityTest, PassesOnItsQueueAndStopsAnywhereElse) {
    auto queue = std::make_shared<SerialQueue>("test.home");
    SerialQueue other("test.other");
    bool ran = false;
    queue->sync([&] {
        assertOnQueue(*queue);
        ran = true;
    });
    EXPECT_TRUE(ran);

    EXPECT_DEATH(assertOnQueue(*queue), "must run on queue \"test.home\"");
    // Being on some other queue is not enough. The pattern also wants this file's name, so the
    // message must point to the caller.
    EXPECT_DEATH(other.sync([&] { assertOnQueue(*queue); }),
                 "QueueAffinityTest.cpp:[0-9]+ must run on queue");
    EXPECT_DEATH(std::thread([&] { assertOnQueue(*queue); }).join(), "test.home");
}

TEST_F(QueueAffinityTest, ACheckerBoundToAQueueStopsOffIt) {
    auto home = std::make_shared<SerialQueue>("test.home");
    SerialQueue other("test.other");
    const QueueChecker checker(*home);
    home->sync([&] { checker.check(); });
    EXPECT_DEATH(checker.check(), "must run on queue \"test.home\"");
    EXPECT_DEATH(other.sync([&] { checker.check(); }),
                 "QueueAffinityTest.cpp:[0-9]+ must run on queue \"test.home\"");
}

TEST_F(QueueAffinityTest, AnUnboundCheckerTakesTheQueueOfItsFirstCheckAndKeepsIt) {
    SerialQueue first("test.first");
    SerialQueue second("test.second");
    // Off every queue, even the first check stops: there is no queue to bind to.
    EXPECT_DEATH(QueueChecker().check(), "must run on queue");

    // The first check binds it to test.first and the second passes there. Each death test's child
    // runs this test again from the start, so it repeats the binding before its own failing check.
    QueueChecker checker;
    first.sync([&] { checker.check(); });
    first.sync([&] { checker.check(); });
    EXPECT_DEATH(second.sync([&] { checker.check(); }), "must run on queue \"test.first\"");
    EXPECT_DEATH(checker.check(), "test.first");
    // A copy (a store moved into place) belongs to the same queue.
    const QueueChecker copy = checker;
    first.sync([&] { copy.check(); });
    EXPECT_DEATH(second.sync([&] { copy.check(); }), "test.first");
}

} // namespace
} // namespace quantelo
