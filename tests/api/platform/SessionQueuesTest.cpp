/*
 * Checks that two sets of session queues made side by side carry the expected labels and share no
 * thread, and that being on one set's queue does not count as being on the other's.
 */
#include "platform/SessionQueues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

namespace quantelo {
namespace {

TEST(SessionQueuesTest, EachSetHasFourNamedQueuesOfItsOwn) {
    const auto first = SessionQueues::create();
    const auto second = SessionQueues::create();
    EXPECT_EQ(first->quoteCalculationQueue().label(), "quote_calculation_queue");
    EXPECT_EQ(first->tradeQueue().label(), "trade_queue");
    EXPECT_EQ(first->brandingQueue().label(), "branding_queue");
    EXPECT_EQ(first->historyRequestQueue().label(), "historyRequestQueue");

    std::set<std::thread::id> threadIds;
    for (const auto* queues : {first.get(), second.get()}) {
        for (SerialQueue* q : {&queues->quoteCalculationQueue(), &queues->tradeQueue(),
                               &queues->brandingQueue(), &queues->historyRequestQueue()}) {
            // The sync returns after the insert, so the eight threads write the set one after
            // another without a lock. Both sets stay alive, so no thread id can be reused: 2 sets
            // of 4 queues give 8 ids.
            q->sync([&] { threadIds.insert(std::this_thread::get_id()); });
        }
    }
    EXPECT_EQ(threadIds.size(), 8u);
    // One set's trade queue is not the other's: an item of one is not on the other.
    first->tradeQueue().sync([&] { EXPECT_FALSE(second->tradeQueue().isCurrent()); });
}

} // namespace
} // namespace quantelo
