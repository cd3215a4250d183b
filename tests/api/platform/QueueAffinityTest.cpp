#include "platform/QueueAffinity.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace quantelo {
namespace {

class QueueAffinityTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_DEATH(other.sync([&] { assertOnQueue(*queue); }),
                 "QueueAffinityTest.cpp:[0-9]+ must run on queue");
    EXPECT_DEATH(std::thread([&] { assertOnQueue(*queue); }).join(), "test.home");
}

} // namespace
} // namespace quantelo
